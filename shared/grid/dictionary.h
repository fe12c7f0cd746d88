#pragma once
// The dictionary file: a word and its meaning per line, TAB text (.txt) or
// CSV (.csv), held in memory with a hash of each word's first line, since
// some windows look up thousands of words in a row. Line breaks in a
// meaning are written as the two characters \n.
#include "grid_io.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <deque>

namespace rt {

class DictionaryTable {
public:
    // A file exists at the path; an empty path never.
    static bool exists(const QString& path);

    // Replaces the table with the file's lines; a failure (missing,
    // unreadable, empty, unknown extension) leaves it empty. Blank lines are
    // skipped; a line without a meaning gives an empty one.
    gridio::ImportResult load(const QString& path);

    int count() const { return int(m_words.size()); }
    // The first row (1-based) whose word equals the word exactly, letter
    // case counting; 0 when none.
    int find(const QString& word) const { return m_first.value(word, 0); }
    QString word(int row) const { return m_words.value(row - 1).toString(); }
    QString meaning(int row) const { return m_meanings.value(row - 1).toString(); }
    // What a look-up costs without the hash: a walk from the first row.
    int scan(const QString& word) const;

private:
    // Words and meanings are views of the file's text, or of m_unquoted for
    // quoted fields: a large file costs no string a line.
    QString m_text;
    std::deque<QString> m_unquoted;
    QList<QStringView> m_words, m_meanings;
    QHash<QStringView, int> m_first;
};

} // namespace rt
