/*
 * Gives long loops a millisecond clock, event-pumping waits and repeating timers that run either
 * on QTimer or on one static hand-run clock. While that clock is on, Timer::start adds the timer
 * to its list instead of starting a QTimer, and advance() moves now forward, firing the earliest
 * due timer and handling events after each firing.
 */
#include "timing.h"

#include "windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <limits>

namespace rt {

struct ManualClock {
    bool on = false;
    qint64 now = 0;
    quint64 order = 0;
    QList<Timer*> timers; // every live timer started on this clock

    // The earliest timer due by until wins; equal due times go to the one started first, and
    // stopped timers (interval 0) are passed over.
    Timer* nextDue(qint64 until) const {
        Timer* best = nullptr;
        for (Timer* t : timers)
            if (t->m_interval > 0 && t->m_due <= until &&
                (!best || t->m_due < best->m_due ||
                 (t->m_due == best->m_due && t->m_order < best->m_order)))
                best = t;
        return best;
    }

    // Fires the next timer due by until; false when none is.
    bool fireNext(qint64 until) {
        Timer* t = nextDue(until);
        if (!t)
            return false;
        // The next due time is set before the callback runs, so a start() or stop() inside it
        // wins; a 100 ms timer started at 0 and advanced 250 fires at 100 and 200, then waits for
        // 300.
        now = qMax(now, t->m_due);
        t->m_due += t->m_interval;
        t->m_fire();
        return true;
    }
};

namespace {
ManualClock& manual() {
    static ManualClock clock;
    return clock;
}

const QElapsedTimer& realClock() {
    // Started on first use, so the real clock counts from the first call.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

constexpr const char* kWindowTimer = "rt_window_timer";
} // namespace

qint64 monotonicMs() {
    return manual().on ? manual().now : realClock().elapsed();
}

void yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool wait(int ms, QWidget* window) {
    QPointer<QWidget> w(window);
    if (manual().on) {
        advance(ms);
    } else if (ms > 0) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        yield();
    }
    return !window || (w && w->isVisible());
}

Timer::Timer(QObject* parent, std::function<void()> fire)
    : QObject(parent), m_fire(std::move(fire)) {}

Timer::~Timer() {
    manual().timers.removeAll(this);
}

void Timer::start(qint64 ms) {
    stop();
    if (ms <= 0)
        return;
    m_interval = ms;
    if (manual().on) {
        m_due = manual().now + ms;
        m_order = ++manual().order;
        manual().timers << this;
        return;
    }
    if (!m_qt) {
        m_qt = new QTimer(this);
        connect(m_qt, &QTimer::timeout, this, [this] { m_fire(); });
    }
    // QTimer takes an int, so longer intervals are clamped to its largest value.
    m_qt->start(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
}

void Timer::stop() {
    m_interval = 0;
    manual().timers.removeAll(this);
    if (m_qt)
        m_qt->stop();
}

void setWindowTimer(QWidget* window, double seconds) {
    if (!window)
        return;
    auto* t = window->findChild<Timer*>(QLatin1String(kWindowTimer), Qt::FindDirectChildrenOnly);
    if (!t) {
        if (seconds <= 0)
            return;
        QPointer<QWidget> w(window);
        // The QPointer keeps a destroyed window's hooks from being called.
        t = new Timer(window, [w] {
            if (WindowHooks* h = w ? hooksOf(w) : nullptr)
                h->timer();
        });
        t->setObjectName(QLatin1String(kWindowTimer));
    }
    // 0.5 seconds becomes 500 ms; 0 or less stops an existing timer.
    t->start(qint64(seconds * 1000));
}

void setManualClock(bool on) {
    if (manual().on == on)
        return;
    manual().on = on;
    // Timers started on the other clock are no longer tracked here; now keeps its value.
    manual().timers.clear();
}

bool manualClock() {
    return manual().on;
}

void advance(qint64 ms) {
    ManualClock& c = manual();
    const qint64 until = c.now + qMax<qint64>(0, ms);
    // A timer that a callback starts and that falls due by until fires in this same call.
    while (c.fireNext(until))
        yield();
    c.now = qMax(c.now, until);
}

} // namespace rt
