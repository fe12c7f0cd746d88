#pragma once
// "Is this key held now": Esc, F5, Enter, A-Z, Ctrl and Shift, tracked by an
// application-wide event filter. Qt sees a key only when events are handled,
// so a long loop yields (or lets Esc through its input guard) before asking.
#include <QObject>

namespace rt {

class KeyState : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once.
    static void install();
    // Qt::Key_Escape, Key_F5, Key_Return (Enter on either key), Key_A..Key_Z,
    // Key_Control, Key_Shift.
    static bool isDown(int key);
    // Tests.
    static void setDown(int key, bool down);
    static void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace rt
