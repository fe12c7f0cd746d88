#pragma once
// The queue of the shuffled meaning recall: the words still to answer, the
// first one asked now; a forgotten word goes to the back again.
#include <QList>
#include <QString>
#include <QStringList>

namespace kvt3 {

class RandomSource;

struct RecallWord {
    QString word;
    QString meaning; // null where fewer meanings than words were passed
};

class RecallQueue {
public:
    // The list as passed; it never changes afterwards.
    void setList(const QStringList& words, const QStringList& meanings);
    int listSize() const { return int(m_list.size()); }

    // Appends the whole list in a new order (a downward Fisher-Yates with
    // one draw from 1 to j for each j).
    void reb(RandomSource& random);
    void clear() { m_queue.clear(); }

    bool isEmpty() const { return m_queue.isEmpty(); }
    int size() const { return int(m_queue.size()); }
    const RecallWord& front() const { return m_queue.front(); }
    const QList<RecallWord>& entries() const { return m_queue; }

    void remembered(); // the first word leaves the queue
    void forgotten();  // the first word is asked again after all the others

private:
    QList<RecallWord> m_list;
    QList<RecallWord> m_queue;
};

} // namespace kvt3
