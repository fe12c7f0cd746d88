#pragma once
// The statements of the word query: the conditions' query, the duplicate
// view, the further queries that append rows, and the few writes of its rows.
#include <db/statement.h>
#include <grid/sql_source.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvt3::query::dao {

using kvt::Change;

// The eight columns of a result row, in the grid's order.
using Record = QVariantList;

// The six values of the query, already made into patterns and bounds.
struct QueryValues {
    qint64 xhq = 0;
    qint64 xhz = 900000;
    QString da1, qbf1, hbf1, lx2;
};

// The conditions' query; with duplicates only words held more than once,
// in word order, else by group and position.
rt::SqlSource wordQuery(const QueryValues& v, bool duplicates);
// The view of repeated words, made once and left in the database.
Change createDuplicateView(QSqlDatabase db);

// Records found by one statement, appended in the database's order. A
// statement that cannot run gives nullopt and its code in error.
std::optional<QList<Record>> wordsEqual(QSqlDatabase db, const QString& word,
                                        QString* error = nullptr);
// The combined match of one word: its three steps in order.
std::optional<QList<Record>> wordsBeginning(QSqlDatabase db, const QString& word,
                                            QString* error = nullptr);
std::optional<QList<Record>> wordsEnding(QSqlDatabase db, const QString& word,
                                         QString* error = nullptr);
std::optional<QList<Record>> wordsInside(QSqlDatabase db, const QString& word,
                                         QString* error = nullptr);
// Words whose length (in characters, as the database counts) lies in range.
std::optional<QList<Record>> wordsOfLength(QSqlDatabase db, int from, int to,
                                           QString* error = nullptr);
// The newest record holding the word; nullopt when none (or on an error).
std::optional<Record> newestRecord(QSqlDatabase db, const QString& word);

// A row moves its record only while the record still holds the row's word
// and is in no group, so a pasted or stale id never reaches another word.
Change moveIntoGroup(QSqlDatabase db, qint64 id, const QVariant& da, qint64 xh, qint64 xh1);

// A dictionary word stored: its rhyme parts marked empty.
Change storeDictionaryWord(QSqlDatabase db, const QString& da, const QString& lx2);
// A copy into a group; the new record's id on success.
struct Inserted {
    QString error;
    qint64 id = 0;
    bool ok() const { return error.isEmpty() && id > 0; }
};
Inserted insertIntoGroup(QSqlDatabase db, qint64 xh, qint64 xh1, const QVariant& da,
                         const QVariant& lx2, const QVariant& lx3);
// The highest position of a group; nullopt when no record carries it.
std::optional<qint64> lastPosition(QSqlDatabase db, qint64 xh);

} // namespace kvt3::query::dao

// w_xscx: the approximate query's statement.
namespace kvt3::query::dao {

// One comparison with da: equality, or a LIKE pattern ("_" one character).
struct WordTerm {
    bool like = false;
    QString value;
    bool operator==(const WordTerm&) const = default;
};
// The group numbers a query keeps to.
struct GroupRange {
    enum class Kind { All, Ungrouped, Between };
    Kind kind = Kind::All;
    qint64 from = 0, to = 0;
};
// The terms joined by OR, inside the range; every value bound.
rt::SqlSource wordsMatching(const QList<WordTerm>& terms, const GroupRange& range);

} // namespace kvt3::query::dao

// w_zbcaxun
#include <QDate>

namespace kvt3::query::dao {

// The six values of the group query.
struct GroupQueryValues {
    QString bt1 = QStringLiteral("%%");
    int cs1 = 0;
    QDate sj1, sj2;
    qint64 xhq = 0;
    qint64 xhz = 900000;
};
// Groups in number order; with duplicates only titles held by two groups or
// more in the whole table, grouped by title.
rt::SqlSource groupQuery(const GroupQueryValues& v, bool duplicates);

// One study record written back; a number that matches no group changes no
// row, which Change::ok() reports.
Change setStudyRecord(QSqlDatabase db, qint64 xh, qint64 cs, int dq, const QDate& sj);
// Every other group loses the current flag.
Change clearCurrentExcept(QSqlDatabase db, qint64 xh);

// The words of a group by position: each entry its word and its meaning.
std::optional<QList<QPair<QString, QString>>> groupWords(QSqlDatabase db, qint64 xh,
                                                         QString* error = nullptr);

} // namespace kvt3::query::dao

// w_zbcaxun: the workbooks, the lyric file and the word book.
#include <db/row_batch.h>

namespace kvt3::query::dao {

// A word of a group as the exports write it.
struct GroupWord {
    QVariant qbf, hbf, da, lx2, lx3, xh1;
};

// The words of one group after another, in position order, by one
// statement prepared once.
class GroupWordReader {
public:
    explicit GroupWordReader(QSqlDatabase db);
    // nullopt when the statement cannot run, with its error.
    std::optional<QList<GroupWord>> words(qint64 xh, QString* error = nullptr);

private:
    kvt::Prepared m_select;
};

// The highest group number, 0 when there is none or it is below 1.
qint64 highestGroupNumber(QSqlDatabase db);
// Every title the groups hold.
QStringList groupTitles(QSqlDatabase db);

// The inserts of the workbook import, prepared once; each returns the
// database's error text or "".
class WorkbookInserts {
public:
    explicit WorkbookInserts(QSqlDatabase db);
    QString group(qint64 xh, const QVariant& szbm, const QVariant& bmlx, const QVariant& bt);
    QString word(qint64 xh, qint64 xh1, const QVariant& da, const QVariant& lx2,
                 const QVariant& lx3, const QVariant& qbf, const QVariant& hbf);

private:
    kvt::Prepared m_group;
    kvt::Prepared m_word;
};

} // namespace kvt3::query::dao

// w_choose_receiver: the combined query's statement.
namespace kvt3::query::cond {
struct Node;
} // namespace kvt3::query::cond
namespace kvt3::query::dao {

// The rows of fb meeting the condition; its column names and operators come
// from fixed texts, its values are bound.
rt::SqlSource rowsWhere(const cond::Node& condition);

} // namespace kvt3::query::dao
