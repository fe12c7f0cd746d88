#pragma once
// Time as long loops and windows see it: a monotonic clock, waits that keep
// the windows alive, and timers. Tests run the clock by hand, so nothing
// sleeps: advance() fires the due timers in order, and waits pass at once.
#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace rt {

// Milliseconds on the monotonic clock (the hand-run one in tests).
qint64 monotonicMs();

// Handles the pending events once.
void yield();

// Handles events for ms milliseconds. With a window, false when the window
// has closed meanwhile.
bool wait(int ms, QWidget* window = nullptr);

// A repeating timer on the monotonic clock. start() always begins a full
// interval; 0 or less stops it.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* parent, std::function<void()> fire);
    ~Timer() override;
    void start(qint64 ms);
    void stop();
    bool isActive() const { return m_interval > 0; }
    qint64 interval() const { return m_interval; }

private:
    friend struct ManualClock;
    std::function<void()> m_fire;
    qint64 m_interval = 0;
    qint64 m_due = 0;    // on the hand-run clock
    quint64 m_order = 0; // ties fire in the order they were started
    QTimer* m_qt = nullptr;
};

// The window timer: one per window, in seconds; 0 stops it. It runs the
// window's timer() hook.
void setWindowTimer(QWidget* window, double seconds);

// Tests: the clock runs by hand from now on (or again by itself).
void setManualClock(bool manual);
bool manualClock();
// Moves the hand-run clock on, firing each due timer in order with the
// events it causes handled after it.
void advance(qint64 ms);

} // namespace rt
