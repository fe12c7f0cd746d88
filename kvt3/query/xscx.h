#pragma once
// What the approximate query decides, apart from its window: the terms of a
// word, the letter permutations, the look-up of one candidate and the run
// that ties them together, and the tools of its result grid.
#include "query_dao.h"

#include <grid/cells.h>
#include <grid/click_rules.h>
#include <grid/dictionary.h>
#include <grid/grid_data.h>

#include <QStringList>

#include <functional>

namespace kvt3::query {

// --- terms -------------------------------------------------------------------

// Positions and lengths count GBK bytes, as stored words were measured.
// Level 1 to 3, each merged with the lower ones when merge is set.
QList<dao::WordTerm> approximateTerms(const QString& word, int level, bool merge);
// Every part of two bytes or more, shortest first, left to right.
QList<dao::WordTerm> insideTerms(const QString& word);
// From em_2 and em_3: -1 for words in no group, an upper bound above 0 for
// a range, else every group.
dao::GroupRange groupRange(qint64 from, qint64 to);

// --- permutations --------------------------------------------------------------

// Takes each candidate in turn; false ends the walk.
using Candidate = std::function<bool(const QString& candidate)>;
// Every arrangement of the word's bytes, the word first and equal letters
// not told apart, ending after max(5040, limit) candidates.
void fullPermutations(const QString& word, qint64 limit, const Candidate& take);
// Each byte moved to the front, of the word and then of its reverse.
QStringList partialPermutations(const QString& word);

// --- look-up -------------------------------------------------------------------

enum class Source { Database = 1, Dictionary = 2, DatabaseThenDictionary = 3, ListOnly = 4 };

// One candidate into the result grid; the dictionary file (at the path given
// at each look-up) is read once, and again after a failed read.
class CandidateLookup {
public:
    enum class Outcome { Added, NotFound, NoFile, LoadFailed };
    Outcome lookUp(QSqlDatabase db, rt::GridData& grid, const QString& candidate, Source source,
                   const QString& dictionaryPath);
    bool loaded() const { return m_loaded; }
    // "提示" text of a failure under the dictionary source; "" otherwise.
    static QString message(Outcome outcome);

private:
    Outcome fromDictionary(rt::GridData& grid, const QString& candidate, const QString& path);
    rt::DictionaryTable m_table;
    bool m_loaded = false;
};

// --- the run -------------------------------------------------------------------

enum class Mode { Approximate, Inside, Full, Partial };

struct RunOptions {
    Mode mode = Mode::Approximate;
    int level = 1;
    bool merge = true;
    qint64 from = 0, to = 0; // em_2, em_3
    qint64 limit = 5040;     // em_4
    bool hideRepeats = true; // cbx_1
};

// Asked before each candidate of a full permutation with its number; false
// ends the run. The source is read afresh for each candidate.
struct RunHooks {
    std::function<bool(qint64 count)> step;
    std::function<Source()> source;
    std::function<QString()> dictionaryPath;
};

// The word (blanks trimmed) queried into the grid; the message to show under
// "提示", or "" when there is none. Candidates looked up go to *count.
QString runQuery(QSqlDatabase db, rt::GridData& grid, const QString& word,
                 const RunOptions& options, CandidateLookup& lookup, const RunHooks& hooks,
                 qint64* count = nullptr);

// --- result tools ----------------------------------------------------------------

// One row of each word in view, sorted by word; nothing on an empty grid.
void hideRepeatedWords(rt::GridData& grid);
// The words shown, one a line.
QString answersText(const rt::GridData& grid);
// The record id a double-click may open, or 0 for a row not from the bank.
qint64 recordId(const rt::GridData& grid, int row);

// The order of a result grid: heading sorts (the first descending, then
// turn about, whatever the column) and the sort by word that hiding repeats
// makes; rows shown again come back in the last of these orders.
class ResultOrder {
public:
    void headingClicked(rt::GridData& grid, const rt::GridHit& hit);
    void hideRepeats(rt::GridData& grid);
    // The grid was sorted by word elsewhere (a run hiding repeats).
    void sortedByWord();
    void showAll(rt::GridData& grid);

private:
    rt::HeaderSortToggle m_toggle;
    QString m_column = QStringLiteral("da");
    bool m_ascending = true;
};

} // namespace kvt3::query
