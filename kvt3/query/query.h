#pragma once
// What the word query decides, apart from its window: the query's values,
// the dictionary it falls back on, the result filters, the selection tools,
// the further queries and the grouping of result rows.
#include "query_dao.h"

#include <grid/cells.h>
#include <grid/click_rules.h>
#include <grid/dictionary.h>
#include <grid/grid_data.h>
#include <kvt3/base/structs.h>
#include <rt/talk.h>

#include <QMetaType>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvt3::query {

// The record of the result grid, also that of every row a further query adds.
QList<rt::GridColumn> fbcxColumns();
// "总计:" and the rows that carry a record id.
QString footerText(const rt::GridData& grid);

// --- the query -------------------------------------------------------------

// A number field's value: empty or not a number gives 0.
qint64 numberOf(const QString& text);

struct Conditions {
    QString word, front, back, meaning; // sle_1, sle_2, sle_3, sle_4
    QString from, to;                   // em_1, em_2
};
// Patterns (typed % and _ stay wildcards) and the group range: an upper
// bound of 0 or none means 900000, -1 means 0.
dao::QueryValues queryValues(const Conditions& c);

// The dictionary file behind the word bank, read once per opening of the
// window; a failed read is tried again by the next query that needs it.
class Dictionary {
public:
    explicit Dictionary(const QString& path);
    bool present() const { return m_present; } // the file was there at opening
    // Rows read, or a negative code; -1 before the first read.
    qint64 newrec() const { return m_newrec; }
    // The load rule: reads the file when present and not yet read.
    qint64 ensureLoaded();
    // The meaning without its line-break marks; nullopt when the word (exact,
    // letter case counting) is not there or nothing is loaded.
    std::optional<QString> meaning(const QString& word) const;

private:
    QString m_path;
    bool m_present = false;
    qint64 m_newrec = -1;
    rt::DictionaryTable m_table;
};

// "查询": refills the grid (the filter first cleared) and, when nothing is
// found for a typed word, appends its dictionary row. Messages under "提示".
// The count retrieved, or -1 when the retrieval failed.
int runQuery(QSqlDatabase db, rt::GridData& grid, const Conditions& c, bool duplicates,
             Dictionary& dictionary, const rt::Talk& talk);

// --- result grid interaction ---------------------------------------------

// Header sorts and Ctrl/Shift selection of the result grid.
class ResultClicks {
public:
    // True when it was a plain click on a value (the window may speak it).
    bool click(rt::GridData& grid, int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods);
    int anchor() const { return m_selection.anchor(); }

private:
    rt::HeaderSortToggle m_sort; // ib_flag
    rt::ClickSelection m_selection{rt::ClickSelection::Plain::SelectAlone};
};

// --- filters ---------------------------------------------------------------

enum class Field { Word = 1, Meaning = 2, Remark = 3 };
// By the first character of the chosen item of the field list.
Field fieldOf(const QString& choice);
QString columnOf(Field field);

// Each returns the refusal to show under "提示", or "" when it filtered.
// Texts are trimmed; a quote matches itself, % and _ stay wildcards.
QString headFilter(rt::GridData& grid, Field field, const QString& wordText,
                   const QString& meaningText);
QString tailFilter(rt::GridData& grid, Field field, const QString& wordText,
                   const QString& meaningText);
QString emptyFilter(rt::GridData& grid, Field field);
QString duplicateFilter(rt::GridData& grid, Field field);
void cancelFilter(rt::GridData& grid);
// Sorts by word and removes each row whose word equals the kept row's
// before it (letter case counting); the rows removed.
int removeRepeatedWords(rt::GridData& grid);

// The batch-filter window's answer: how the words match, and the words.
struct BatchFilter {
    enum class Mode { Head, Tail, Contains };
    Mode mode = Mode::Head;
    QStringList words; // trimmed, none empty
};
// One predicate for all the words: plain words compare as text ignoring
// case, only words holding % or _ go through the pattern match.
rt::RowPredicate batchPredicate(const BatchFilter& filter);
QString batchFilter(rt::GridData& grid, const std::optional<BatchFilter>& filter);

// --- selection tools -----------------------------------------------------

// The selected block at the top of the grid.
int yxhs(const rt::GridData& grid);
// "选择" in mode selen: 1 all, 2 seven rows, else ten rows per click.
void selectStep(rt::GridData& grid, int selen);
QString selectStepHint(int selen);

// --- further queries -----------------------------------------------------

// Called once per word walked with the count so far; false ends the walk.
using Step = std::function<bool(qint64 count)>;

// The words of the selected rows, top to bottom; a null word stays null.
QVariantList selectedWords(const rt::GridData& grid);
// Reversed by GBK bytes, as lengths are counted in the system.
QString reversedWord(const QString& word);
int letterCount(const QString& word);

// A further query's message to show, or the code of the cursor that could
// not open (the window then ends the program; the query stopped there).
struct QueryOutcome {
    QString message;
    std::optional<QString> failedCode{};
};

// Each empties the grid and appends what it finds; a refusal is returned.
QueryOutcome reverseQuery(QSqlDatabase db, rt::GridData& grid, const Step& step);
QueryOutcome combinedMatch(QSqlDatabase db, rt::GridData& grid, const Step& step);
// Fills an empty grid from the word bank, or narrows the rows shown; the
// message to show ("" when the grid was filled).
QueryOutcome letterCountQuery(QSqlDatabase db, rt::GridData& grid, const QString& from,
                              const QString& to);

// One row per word, in list order: the newest record holding it, else its
// dictionary row (-1), else a not-found row (-2).
void customOrder(QSqlDatabase db, rt::GridData& grid, const QStringList& words,
                 Dictionary& dictionary, const Step& step);

// The words and meanings of the rows shown.
DccsSt shownWords(const rt::GridData& grid);
PpSt shownWordList(const rt::GridData& grid);

// --- grouping ---------------------------------------------------------------

// "追加分组" to the group typed in em_1; every message is shown here.
void appendToGroup(QSqlDatabase db, rt::GridData& grid, const QString& groupText,
                   const rt::Talk& talk);
// The selected rows for the rhyme composer; empty when none qualifies.
BkjSt composerList(const rt::GridData& grid);
// The selected rows leave the grid, bottom up.
void removeSelected(rt::GridData& grid);

} // namespace kvt3::query

Q_DECLARE_METATYPE(kvt3::query::BatchFilter)
Q_DECLARE_METATYPE(std::optional<kvt3::query::BatchFilter>)
