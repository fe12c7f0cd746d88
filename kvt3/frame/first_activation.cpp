/*
 * The review list runs at the first due activation. speechNow is queued after the module by
 * whichever comes second: the activation or the first paint.
 */
#include "first_activation.h"

namespace kvt3 {

void FirstActivation::activated() {
    if (!m_due || m_running)
        return;
    m_running = true;
    m_steps.list();
    m_speechPending = true;
    if (m_painted)
        m_steps.afterModule([this] { speechNow(); });
}

void FirstActivation::painted() {
    if (m_painted)
        return;
    m_painted = true;
    m_steps.afterModule(m_steps.countDevices);
    if (m_speechPending)
        m_steps.afterModule([this] { speechNow(); });
}

// The pending guard makes a second queued call do nothing. Only a successful set-up clears m_due.
void FirstActivation::speechNow() {
    if (!m_speechPending)
        return;
    m_speechPending = false;
    if (m_steps.speech())
        m_due = false;
    m_running = false;
}

} // namespace kvt3
