#include "longloop.h"

#include "keys.h"
#include "statusline.h"
#include "timing.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace rt {

namespace {
// Lets through every event but user input other than Esc.
class InputGuard : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape)
                return false;
            // Eaten, but still held or released for the key state.
            if (!k->isAutoRepeat())
                KeyState::setDown(k->key(), e->type() == QEvent::KeyPress);
            return true;
        }
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};
} // namespace

LongLoop::LongLoop(QWidget* window, Guard guard) : m_window(window), m_busy(window) {
    if (guard == Guard::Guarded)
        m_guard.emplace();
}

// An Esc that stopped the loop is used up: its release may never come to a
// window of this program (a box can take it), and the next loop would stop
// at once.
LongLoop::~LongLoop() {
    KeyState::setDown(Qt::Key_Escape, false);
}

void LongLoop::status(const QString& text) {
    statusLine().setMicrohelp(text);
}

void LongLoop::progress(const QString& text, qint64 count) {
    statusLine().setMicrohelp(text + QString::number(count));
}

void LongLoop::yield() {
    rt::yield();
}

bool LongLoop::escapeHeld(bool withYield) {
    if (withYield) {
        rt::yield();
    } else {
        InputGuard guard;
        QCoreApplication::instance()->installEventFilter(&guard);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::instance()->removeEventFilter(&guard);
    }
    return KeyState::isDown(Qt::Key_Escape);
}

} // namespace rt
