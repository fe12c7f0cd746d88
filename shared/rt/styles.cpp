/*
 * Converts between the layout units saved positions use and pixels, and applies geometry, flag and
 * opacity changes to windows. A flag change is made only when the flag differs, and a visible
 * window is shown again after it. Opacity is reported through an X11 query for a compositing
 * manager. Dragging goes through an event filter owned by the window.
 */
#include "styles.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <xcb/xcb.h>

namespace rt {

int unitsToPixelsX(int units) {
    // Truncates: 100 units give int(21.88) = 21 pixels, and 21 pixels give back lround(95.97) = 96
    // units, not 100.
    return int(units / 4.57);
}
int unitsToPixelsY(int units) {
    return units / 4;
}
int pixelsToUnitsX(int pixels) {
    return int(std::lround(pixels * 4.57));
}
int pixelsToUnitsY(int pixels) {
    return pixels * 4;
}
// Rounded as positionToUnits rounds, so a saved position comes back where
// it was (layout sizes keep unitsToPixelsX's truncation).
QPoint positionFromUnits(const QPoint& u) {
    // For example, pixel 21 saves as 96 units and comes back as lround(21.01) = 21.
    return {int(std::lround(u.x() / 4.57)), unitsToPixelsY(u.y())};
}
QPoint positionToUnits(const QPoint& p) {
    return {pixelsToUnitsX(p.x()), pixelsToUnitsY(p.y())};
}

void maximise(QWidget* w) {
    // Without a window manager the maximised state alone gives no size.
    if (const QScreen* s = w->screen())
        w->setGeometry(s->availableGeometry());
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void centre(QWidget* w) {
    // frameGeometry includes the window frame, so the whole frame is centred in the screen area
    // left free by panels.
    if (const QScreen* s = w->screen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        w->move(r.topLeft());
    }
}

void fixSize(QWidget* w, const QSize& size) {
    w->setFixedSize(size);
}

namespace {
void setFlag(QWidget* w, Qt::WindowType flag, bool on) {
    // The early return keeps an unchanged window from being hidden and shown again.
    if (w->windowFlags().testFlag(flag) == on)
        return;
    const bool shown = w->isVisible();
    w->setWindowFlag(flag, on);
    if (shown)
        w->show();
}

class DragMover : public QObject {
public:
    using QObject::QObject;

protected:
    // Keeps the press point's offset from the frame's top-left and moves the window so that point
    // stays under the cursor; returning false lets the widget still receive every mouse event.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton)
                m_offset = m->globalPosition().toPoint() - w->frameGeometry().topLeft();
            // A press of any other button ends a drag in progress.
            m_dragging = m->button() == Qt::LeftButton;
        } else if (e->type() == QEvent::MouseMove && m_dragging) {
            w->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_offset);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
        return false;
    }

private:
    QPoint m_offset;
    bool m_dragging = false;
};
} // namespace

void setTitleBar(QWidget* w, bool shown) {
    setFlag(w, Qt::CustomizeWindowHint, !shown);
    setFlag(w, Qt::WindowTitleHint, shown);
}

void setFrameless(QWidget* w, bool frameless) {
    setFlag(w, Qt::FramelessWindowHint, frameless);
}

void setTopMost(QWidget* w, bool topMost) {
    setFlag(w, Qt::WindowStaysOnTopHint, topMost);
}

bool isTopMost(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool compositorRunning() {
    // False without an X11 connection, as on another platform or before a GUI application exists.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const QByteArray name = "_NET_WM_CM_S0";
    // With only_if_exists set, an atom no client has made comes back as none instead of being
    // created, which means no compositor.
    const xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t a = atom->atom;
    free(const_cast<xcb_intern_atom_reply_t*>(atom));
    if (a == XCB_ATOM_NONE)
        return false;
    // A compositing manager owns the _NET_WM_CM_S0 selection for screen 0; any owner counts as
    // running.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    free(owner);
    return running;
}

void setOpacity(QWidget* w, double opacity) {
    // Out-of-range values are clamped: 1.5 becomes 1.0 and -0.2 becomes 0.0.
    w->setWindowOpacity(qBound(0.0, opacity, 1.0));
}

double effectiveOpacity(const QWidget* w) {
    // The stored opacity is kept, but 1.0 is reported while no compositor would draw it.
    return compositorRunning() ? w->windowOpacity() : 1.0;
}

void enableDragToMove(QWidget* w) {
    // The filter's parent is the window, so Qt deletes it along with the window.
    w->installEventFilter(new DragMover(w));
}

} // namespace rt
