#pragma once
// A long loop of a window: it marks the window busy (a close waits for the
// loop), counts as a guarded loop where it holds back the program's end,
// shows its progress on the status line and stops when Esc is held.
#include "busy.h"

#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace rt {

class LongLoop {
public:
    enum class Guard { None, Guarded };
    LongLoop(QWidget* window, Guard guard);
    ~LongLoop();
    LongLoop(const LongLoop&) = delete;
    LongLoop& operator=(const LongLoop&) = delete;

    // The status line shows text, or text followed by the counter.
    void status(const QString& text);
    void progress(const QString& text, qint64 count);
    // Handles the pending events once; everything may happen meanwhile.
    void yield();
    // Whether Esc is held now. With yield, the pending events are handled
    // first; without, only Esc gets through while they are handled, so the
    // loop's window cannot be used meanwhile.
    bool escapeHeld(bool withYield);
    // False once the loop's window has gone.
    bool windowAlive() const { return !m_window.isNull(); }

private:
    QPointer<QWidget> m_window;
    BusyMark m_busy;
    std::optional<GuardedLoop> m_guard;
};

} // namespace rt
