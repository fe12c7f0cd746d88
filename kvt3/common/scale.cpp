/*
 * Scales the dialog's own point-sized fonts and its size by the resize factor for the screen taken
 * at start-up.
 */
#include "scale.h"

#include <kvt3/base/globals.h>

#include <ui/resize.h>

#include <QWidget>

#include <cmath>

namespace kvt3 {

void scaleToScreen(QWidget* dialog) {
    if (g().newwidth1 <= 0 || g().newheight1 <= 0)
        return; // no screen taken: the design size stays
    const double r = kvt::resizeFactor(g().newwidth1, g().newheight1);
    if (r == 1.0)
        return;
    for (QWidget* c : dialog->findChildren<QWidget*>()) {
        // Top-level child windows are skipped, since they scale themselves.
        if (c->isWindow())
            continue;
        QFont f = c->font();
        // Only fonts set on the control itself are scaled. Pixel-sized fonts report a point size
        // of -1 and are left as they are.
        if (f.pointSize() > 0 && c->testAttribute(Qt::WA_SetFont)) {
            f.setPointSize(qMax(1, kvt::scaledPoints(f.pointSize(), r)));
            c->setFont(f);
        }
    }
    // Width and height are truncated; e.g. a width of 301 at a factor of 1.1 gives 331.
    dialog->resize(int(std::trunc(dialog->width() * r)), int(std::trunc(dialog->height() * r)));
}

} // namespace kvt3
