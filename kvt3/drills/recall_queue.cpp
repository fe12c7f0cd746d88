/*
 * Keeps the fixed list apart from the working queue. reb appends a shuffled copy, remembered drops
 * the front and forgotten moves it to the back.
 */
#include "recall_queue.h"

#include "random.h"

#include <utility>

namespace kvt3 {

void RecallQueue::setList(const QStringList& words, const QStringList& meanings) {
    m_list.clear();
    for (int i = 0; i < words.size(); ++i)
        m_list.append({words[i], i < meanings.size() ? meanings[i] : QString()});
}

void RecallQueue::reb(RandomSource& random) {
    const int n = int(m_list.size());
    QList<int> ki(n);
    for (int j = 0; j < n; ++j)
        ki[j] = j;
    // For n = 3 the draws range over 1..3, 1..2, then 1..1, and the last swap is always with
    // itself.
    for (int j = n; j >= 1; --j)
        std::swap(ki[j - 1], ki[random.draw(1, j) - 1]);
    for (int k : ki)
        m_queue.append(m_list[k]);
}

void RecallQueue::remembered() {
    if (!m_queue.isEmpty())
        m_queue.removeFirst();
}

void RecallQueue::forgotten() {
    if (m_queue.isEmpty())
        return;
    m_queue.append(m_queue.front());
    m_queue.removeFirst();
}

} // namespace kvt3
