#include "resize.h"

#include <grid/grid_view.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

namespace kvt {

double resizeFactor(int screenWidth, int screenHeight) {
    const double w = screenWidth / 1280.0;
    const double h = screenHeight / 768.0;
    return w >= h ? h : w;
}

int scaledPoints(int points, double factor) {
    return int(std::trunc(points * factor));
}

int gridZoom(double factor) {
    return int(std::floor(factor * 100));
}

namespace {
// The controls whose text size follows the factor; pictures, track bars and
// custom objects only move with the layout.
bool hasScaledText(const QWidget* w) {
    return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QLabel*>(w) &&
            !static_cast<const QLabel*>(w)->hasScaledContents()) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}
} // namespace

int fResize(QWidget* window, QSize screen) {
    if (!window)
        return 0;
    if (!screen.isValid()) {
        const QScreen* s = window->screen();
        if (!s)
            return 0;
        screen = s->size();
    }
    const double factor = resizeFactor(screen.width(), screen.height());
    if (factor == 1.0)
        return 0;
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false); // the in-between layouts are never painted
    // Only the client area grows or shrinks; the frame keeps its size.
    window->resize(int(std::trunc(window->width() * factor)),
                   int(std::trunc(window->height() * factor)));
    QWidget* client = window;
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        client = main->centralWidget();
    // Controls inside group boxes, tab pages or custom objects keep their design.
    const auto controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) {
        if (auto* grid = qobject_cast<rt::GridView*>(c)) {
            grid->setZoom(gridZoom(factor));
            continue;
        }
        if (!hasScaledText(c))
            continue;
        QFont f = c->font();
        if (f.pointSize() > 0) {
            f.setPointSize(qMax(1, scaledPoints(f.pointSize(), factor)));
            c->setFont(f);
        }
    }
    window->setUpdatesEnabled(updates);
    return 0;
}

} // namespace kvt
