/*
 * Counts the live BusyMark scopes in a dynamic property of the top-level window, beside a close
 * flag that deferClose sets. Marks taken from child widgets share their window's count. When the
 * last mark ends with the flag set, the flag is cleared and a close is posted to the event loop.
 */
#include "busy.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace rt {

namespace {
constexpr const char* kCount = "rt_busy";
constexpr const char* kPending = "rt_close_pending";
} // namespace

BusyMark::BusyMark(QWidget* window) : m_window(window ? window->window() : nullptr) {
    if (m_window)
        m_window->setProperty(kCount, m_window->property(kCount).toInt() + 1);
}

BusyMark::~BusyMark() {
    if (!m_window)
        return;
    const int left = m_window->property(kCount).toInt() - 1;
    m_window->setProperty(kCount, left);
    if (left == 0 && m_window->property(kPending).toBool()) {
        m_window->setProperty(kPending, false);
        QPointer<QWidget> w(m_window);
        // The close is queued rather than run here, so it happens after the busy loop has unwound.
        // The QPointer skips the close if the window is gone by then.
        QMetaObject::invokeMethod(
            m_window,
            [w] {
                if (w)
                    w->close();
            },
            Qt::QueuedConnection);
    }
}

bool isBusy(const QWidget* window) {
    return window && window->window()->property(kCount).toInt() > 0;
}

void deferClose(QWidget* window) {
    window->window()->setProperty(kPending, true);
}

bool closePending(const QWidget* window) {
    return window && window->window()->property(kPending).toBool();
}

} // namespace rt
