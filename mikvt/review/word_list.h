#pragma once
// The word list the word window cycles: three text columns, rows from 1.
// A row whose word column reads as a number opens a group (its number, its
// title); the word rows below it belong to that group.
#include <grid/grid_data.h>

#include <QList>
#include <QString>
#include <memory>

namespace mikvt {

enum WordColumn { Da = 1, Lx2 = 2, Yb = 3 };

// da (50 bytes), lx2 (160), yb (50); no table stands behind it.
std::unique_ptr<rt::GridData> makeWordList();

// The numeric test that tells a group's header row from a word row: blanks
// around a decimal number are allowed; an empty text is not a number.
bool readsAsNumber(const QString& text);
// The whole value of a number read that way (0 when it is not one).
int numberValue(const QString& text);

// Writes fetched (group, title, word, stored text) rows: a header row before
// the first row of each group, then the word with its leading transcription
// split off. Group numbers opened are added to groups when given.
class WordRowWriter {
public:
    explicit WordRowWriter(rt::GridData& list, QList<int>* groups = nullptr)
        : m_list(list), m_groups(groups) {}

    void add(int xh, const QString& bt, const QString& da, const QString& lx2);
    // A new cursor: its first row opens a group even when the number repeats.
    void restart() { m_open = false; }

private:
    rt::GridData& m_list;
    QList<int>* m_groups;
    bool m_open = false;
    int m_xh = 0;
};

} // namespace mikvt
