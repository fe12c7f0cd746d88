/*
 * Switches a control between the phonetic face and the plain one. A dynamic property remembers the
 * state, and each switch sets the font family and the Base palette colour together. The phonetic
 * family depends on g_zjzt, the flag for the registered phonetic font.
 */
#include "faces.h"

#include <base/globals.h>

#include <rt/colours.h>

#include <QWidget>

namespace kvt3 {

namespace {
constexpr const char* kPhonetic = "kvtPhonetic";
constexpr int kWindowColour = 5;
constexpr int kTooltipColour = 24;

void setBackground(QWidget* control, int systemColour) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, rt::systemColour(systemColour));
    control->setPalette(p);
}
} // namespace

QString phoneticFace() {
    return g().g_zjzt ? kOwnPhoneticFace : kOutsidePhoneticFace;
}

void setFaceFamily(QWidget* control, const QString& family) {
    QFont f = control->font();
    f.setFamily(family);
    control->setFont(f);
}

bool isPhonetic(const QWidget* control) {
    // A control that was never switched has no property, which reads as false, so its first toggle
    // turns phonetic on.
    return control->property(kPhonetic).toBool();
}

void setPhonetic(QWidget* control, bool on) {
    control->setProperty(kPhonetic, on);
    setFaceFamily(control, on ? phoneticFace() : kPlainFace);
    setBackground(control, on ? kTooltipColour : kWindowColour);
}

void togglePhonetic(QWidget* control) {
    setPhonetic(control, !isPhonetic(control));
}

} // namespace kvt3
