/*
 * Switches a field between phonetic and plain display by a flag kept as a dynamic property on the
 * control, changing the font family and the Base background colour together.
 */
#include "faces.h"

#include <rt/colours.h>

#include <QWidget>

namespace kvt {

namespace {
constexpr const char* kPhonetic = "kvtPhonetic";
constexpr int kWindowColour = 5;
constexpr int kTooltipColour = 24;

// Only the Base role changes, the background of editable text; other palette colours stay.
void setBackground(QWidget* control, int systemColour) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, rt::systemColour(systemColour));
    control->setPalette(p);
}
} // namespace

QString phoneticFace(bool ownRegistered) {
    return ownRegistered ? kOwnPhoneticFace : kOutsidePhoneticFace;
}

void setFaceFamily(QWidget* control, const QString& family) {
    QFont f = control->font();
    f.setFamily(family);
    control->setFont(f);
}

// A control never set reads false, so it counts as plain.
bool isPhonetic(const QWidget* control) {
    return control->property(kPhonetic).toBool();
}

void setPhonetic(QWidget* control, bool on, bool ownRegistered) {
    control->setProperty(kPhonetic, on);
    setFaceFamily(control, on ? phoneticFace(ownRegistered) : kPlainFace);
    setBackground(control, on ? kTooltipColour : kWindowColour);
}

void togglePhonetic(QWidget* control, bool ownRegistered) {
    setPhonetic(control, !isPhonetic(control), ownRegistered);
}

} // namespace kvt
