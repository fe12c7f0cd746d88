#include "keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSet>

namespace rt {

namespace {
QSet<int>& held() {
    static QSet<int> keys;
    return keys;
}

int tracked(int key) {
    if (key == Qt::Key_Enter)
        return Qt::Key_Return;
    if (key == Qt::Key_Escape || key == Qt::Key_F5 || key == Qt::Key_Return ||
        key == Qt::Key_Control || key == Qt::Key_Shift || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return 0;
}
} // namespace

void KeyState::install() {
    static KeyState* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new KeyState;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool KeyState::isDown(int key) {
    return held().contains(tracked(key));
}

void KeyState::setDown(int key, bool down) {
    if (const int k = tracked(key); k && down)
        held().insert(k);
    else
        held().remove(k);
}

void KeyState::clear() {
    held().clear();
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // X11 auto-repeat sends release and press pairs while the key is held.
        if (!k->isAutoRepeat() && watched->isWidgetType())
            setDown(k->key(), event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::ApplicationDeactivate:
        clear(); // releases elsewhere are not seen
        break;
    case QEvent::WindowBlocked:
        // A box or dialog now takes the keys: a release meant for the
        // window it blocks would be dropped, and the key stay held.
        clear();
        break;
    default:
        break;
    }
    return false;
}

} // namespace rt
