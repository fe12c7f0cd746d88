/*
 * Builds and runs the SQL behind the word query and its related windows, over the word records in
 * fb and the groups in zb. The lookups that return whole fb records go through records, which runs
 * a WHERE clause after kColumns and copies each row's eight values into a Record in that fixed
 * order. Builders such as wordQuery, wordsMatching, groupQuery and rowsWhere only return statement
 * text with positional values, for the grid to run. Writes go through kvt::execute and hand back
 * its Change, and the clause builders append each value in the same order as its placeholder.
 */
#include "query_dao.h"

namespace kvt3::query::dao {

namespace {
// Record indices follow this order: 0 编号, 1 xh, 2 xh1, 3 da, 4 lx2, 5 lx3, 6 qbf, 7 hbf. The
// trailing space lets a WHERE clause be appended directly.
const QString kColumns = QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb ");

// nullopt only when the statement fails, with the native code preferred over the error text when
// error is given; a statement that finds nothing gives an empty list.
std::optional<QList<Record>> records(QSqlDatabase db, const QString& where,
                                     const QVariantList& values, QString* error) {
    kvt::Statement s(db, kColumns + where, values);
    if (!s.ok()) {
        if (error)
            *error = s.nativeCode().isEmpty() ? s.error() : s.nativeCode();
        return std::nullopt;
    }
    QList<Record> out;
    // A failed read ends the rows found so far, as a failed fetch did.
    while (s.next()) {
        Record r;
        r.reserve(8);
        for (int c = 0; c < 8; ++c)
            r << s.value(c);
        out << r;
    }
    return out;
}
} // namespace

// Placeholders in order: group from, group to, then the word, front, back and meaning patterns.
// The duplicates branch reads the cfdz view, so createDuplicateView must have run on this database
// first; it orders by word so repeats sit together.
rt::SqlSource wordQuery(const QueryValues& v, bool duplicates) {
    QString sql =
        kColumns + QStringLiteral("WHERE xh >= ? AND xh <= ? AND da LIKE ? AND qbf LIKE ? "
                                  "AND hbf LIKE ? AND lx2 LIKE ? ");
    sql += duplicates ? QStringLiteral("AND da IN (SELECT da FROM cfdz) ORDER BY da")
                      : QStringLiteral("ORDER BY xh ASC, xh1 ASC");
    return rt::SqlSource(sql, {v.xhq, v.xhz, v.da1, v.qbf1, v.hbf1, v.lx2});
}

// cfdz lists each da held by more than one record; IF NOT EXISTS lets the call repeat without
// error.
Change createDuplicateView(QSqlDatabase db) {
    return kvt::execute(db, QStringLiteral("CREATE VIEW IF NOT EXISTS cfdz AS SELECT da FROM fb "
                                           "GROUP BY da HAVING count(da) > 1"));
}

std::optional<QList<Record>> wordsEqual(QSqlDatabase db, const QString& word, QString* error) {
    return records(db, QStringLiteral("WHERE da = ?"), {word}, error);
}

std::optional<QList<Record>> wordsBeginning(QSqlDatabase db, const QString& word, QString* error) {
    // The word is not escaped, so a typed % or _ inside it still acts as a wildcard.
    return records(db, QStringLiteral("WHERE da LIKE ?"), {word + u'%'}, error);
}

std::optional<QList<Record>> wordsEnding(QSqlDatabase db, const QString& word, QString* error) {
    // The exact word is left out: for "ab", "cab" matches but "ab" itself does not.
    return records(db, QStringLiteral("WHERE da LIKE ? AND da <> ?"), {u'%' + word, word}, error);
}

std::optional<QList<Record>> wordsInside(QSqlDatabase db, const QString& word, QString* error) {
    // Only strictly inner matches: for "ab", "cabd" matches, while "abc", "cab" and "ab" are
    // excluded by the two NOT LIKE parts.
    return records(db, QStringLiteral("WHERE da LIKE ? AND NOT da LIKE ? AND NOT da LIKE ?"),
                   {u'%' + word + u'%', word + u'%', u'%' + word}, error);
}

// BETWEEN includes both bounds, so from 2 to 2 gives the words of length 2 only.
std::optional<QList<Record>> wordsOfLength(QSqlDatabase db, int from, int to, QString* error) {
    return records(db, QStringLiteral("WHERE length(da) BETWEEN ? AND ?"), {from, to}, error);
}

// The newest record is the one with the highest 编号 for that exact word. No error is collected, so
// a failed statement and a missing word both give nullopt.
std::optional<Record> newestRecord(QSqlDatabase db, const QString& word) {
    const auto found =
        records(db, QStringLiteral("WHERE 编号 = (SELECT max(编号) FROM fb WHERE da = ?)"), {word},
                nullptr);
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->first();
}

// The row moves only while it is still ungrouped (xh 0 or NULL) and its word still equals da;
// coalesce lets a NULL da match a NULL or '' word, and COLLATE BINARY makes letter case count.
// When either check fails no row changes.
Change moveIntoGroup(QSqlDatabase db, qint64 id, const QVariant& da, qint64 xh, qint64 xh1) {
    return kvt::execute(db,
                        QStringLiteral("UPDATE fb SET xh = ?, xh1 = ? WHERE 编号 = ? AND "
                                       "coalesce(da, '') = coalesce(?, '') COLLATE BINARY AND "
                                       "(xh = 0 OR xh IS NULL)"),
                        {xh, xh1, id, da});
}

Change storeDictionaryWord(QSqlDatabase db, const QString& da, const QString& lx2) {
    // qbf and hbf are stored as the text 'null', not as SQL NULL.
    return kvt::execute(
        db, QStringLiteral("INSERT INTO fb (da, lx2, qbf, hbf) VALUES (?, ?, 'null', 'null')"),
        {da, lx2});
}

Inserted insertIntoGroup(QSqlDatabase db, qint64 xh, qint64 xh1, const QVariant& da,
                         const QVariant& lx2, const QVariant& lx3) {
    // qbf and hbf get the text 'null', as in storeDictionaryWord.
    const Change c = kvt::execute(db,
                                  QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) "
                                                 "VALUES (?, ?, ?, ?, ?, 'null', 'null')"),
                                  {xh, xh1, da, lx2, lx3});
    // On failure the id is 0 and the message falls back to "记录未能插入" when the driver gave none.
    if (!c.ok())
        return {c.error.isEmpty() ? QStringLiteral("记录未能插入") : c.error, 0};
    // last_insert_rowid is read on the same connection right after the insert, so it gives this
    // row's id.
    const kvt::FirstValue id = kvt::firstValue(db, QStringLiteral("SELECT last_insert_rowid()"));
    if (!id.value)
        return {id.error.isEmpty() ? QStringLiteral("记录未能插入") : id.error, 0};
    return {{}, id.value->toLongLong()};
}

std::optional<qint64> lastPosition(QSqlDatabase db, qint64 xh) {
    const kvt::FirstValue v =
        kvt::firstValue(db, QStringLiteral("SELECT max(xh1) FROM fb WHERE xh = ?"), {xh});
    // nullopt both when the group holds no word (max gives NULL) and when the query failed.
    if (!v.value || v.value->isNull())
        return std::nullopt;
    return v.value->toLongLong();
}

} // namespace kvt3::query::dao

// w_xscx: the approximate query's statement.
namespace kvt3::query::dao {

// The terms are joined with OR inside one pair of parentheses so the range test applies to all of
// them. Example: two terms, the second a pattern, with Between 3..5 gives "WHERE (da = ? OR da
// LIKE ?) AND xh >= ? AND xh <= ?" with values [t0, t1, 3, 5]; any kind other than Ungrouped or
// Between adds no range test.
rt::SqlSource wordsMatching(const QList<WordTerm>& terms, const GroupRange& range) {
    QString sql = kColumns + QStringLiteral("WHERE (");
    QVariantList values;
    values.reserve(terms.size() + 2);
    for (qsizetype i = 0; i < terms.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(" OR ");
        sql += terms[i].like ? QStringLiteral("da LIKE ?") : QStringLiteral("da = ?");
        values << terms[i].value;
    }
    sql += u')';
    if (range.kind == GroupRange::Kind::Ungrouped) {
        sql += QStringLiteral(" AND xh = 0");
    } else if (range.kind == GroupRange::Kind::Between) {
        sql += QStringLiteral(" AND xh >= ? AND xh <= ?");
        values << range.from << range.to;
    }
    return rt::SqlSource(sql, values);
}

} // namespace kvt3::query::dao

// w_zbcaxun
#include <db/database.h>

namespace kvt3::query::dao {

// Placeholders in order: title pattern, least count, date from, date to, group from, group to;
// dates go through kvt::dateValue. The duplicates branch keeps titles held by more than one group,
// ordered by title.
rt::SqlSource groupQuery(const GroupQueryValues& v, bool duplicates) {
    QString sql = QStringLiteral("SELECT xh, szbm, bmlx, bt, cs, dq, sj FROM zb WHERE bt LIKE ? "
                                 "AND cs >= ? AND sj >= ? AND sj <= ? AND xh >= ? AND xh <= ? ");
    if (duplicates)
        sql += QStringLiteral("AND bt IN (SELECT bt FROM zb GROUP BY bt HAVING count(bt) > 1) "
                              "ORDER BY bt, xh");
    else
        sql += QStringLiteral("ORDER BY xh ASC");
    return rt::SqlSource(
        sql, {v.bt1, v.cs1, kvt::dateValue(v.sj1), kvt::dateValue(v.sj2), v.xhq, v.xhz});
}

Change setStudyRecord(QSqlDatabase db, qint64 xh, qint64 cs, int dq, const QDate& sj) {
    return kvt::execute(db, QStringLiteral("UPDATE zb SET cs = ?, dq = ?, sj = ? WHERE xh = ?"),
                        {cs, dq, kvt::dateValue(sj), xh});
}

// Sets dq to 0 on every group except xh, leaving at most that group marked as current.
Change clearCurrentExcept(QSqlDatabase db, qint64 xh) {
    return kvt::execute(db, QStringLiteral("UPDATE zb SET dq = 0 WHERE xh <> ?"), {xh});
}

std::optional<QList<QPair<QString, QString>>> groupWords(QSqlDatabase db, qint64 xh,
                                                         QString* error) {
    // Words come in their position order xh1; a NULL da or lx2 becomes an empty string through
    // toString.
    kvt::Statement s(db, QStringLiteral("SELECT da, lx2 FROM fb WHERE xh = ? ORDER BY xh1"), {xh});
    if (!s.ok()) {
        if (error)
            *error = s.nativeCode().isEmpty() ? s.error() : s.nativeCode();
        return std::nullopt;
    }
    QList<QPair<QString, QString>> out;
    while (s.next())
        out.append({s.value(0).toString(), s.value(1).toString()});
    return out;
}

} // namespace kvt3::query::dao

// w_zbcaxun: the workbooks, the lyric file and the word book.
namespace kvt3::query::dao {

// The select is prepared once and run again for each group passed to words.
GroupWordReader::GroupWordReader(QSqlDatabase db)
    : m_select(db, QStringLiteral("SELECT qbf, hbf, da, lx2, lx3, xh1 FROM fb WHERE xh = ? "
                                  "ORDER BY xh1")) {}

std::optional<QList<GroupWord>> GroupWordReader::words(qint64 xh, QString* error) {
    // run returns the error text, empty on success.
    if (const QString e = m_select.run({xh}); !e.isEmpty()) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    QList<GroupWord> out;
    while (m_select.next())
        out.append({m_select.value(0), m_select.value(1), m_select.value(2), m_select.value(3),
                    m_select.value(4), m_select.value(5)});
    return out;
}

qint64 highestGroupNumber(QSqlDatabase db) {
    const kvt::FirstValue v = kvt::firstValue(db, QStringLiteral("SELECT max(xh) FROM zb"));
    // A NULL or failed max, or any value below 1, gives 0.
    const qint64 xh = v.value && !v.value->isNull() ? v.value->toLongLong() : 0;
    return xh < 1 ? 0 : xh;
}

QStringList groupTitles(QSqlDatabase db) {
    kvt::Statement s(db, QStringLiteral("SELECT bt FROM zb WHERE bt IS NOT NULL"));
    QStringList out;
    while (s.next())
        out << s.value(0).toString();
    return out;
}

// Both inserts are prepared once and reused for every group and word written.
WorkbookInserts::WorkbookInserts(QSqlDatabase db)
    : m_group(db, QStringLiteral("INSERT INTO zb (xh, szbm, bmlx, bt) VALUES (?, ?, ?, ?)")),
      m_word(db, QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)")) {}

QString WorkbookInserts::group(qint64 xh, const QVariant& szbm, const QVariant& bmlx,
                               const QVariant& bt) {
    return m_group.run({xh, szbm, bmlx, bt});
}

QString WorkbookInserts::word(qint64 xh, qint64 xh1, const QVariant& da, const QVariant& lx2,
                              const QVariant& lx3, const QVariant& qbf, const QVariant& hbf) {
    return m_word.run({xh, xh1, da, lx2, lx3, qbf, hbf});
}

} // namespace kvt3::query::dao

// w_choose_receiver: the combined query's statement.
#include "condition.h"

namespace kvt3::query::dao {

namespace {
// Builds the clause by recursion, appending each test's value as its placeholder is written. And
// and Or read exactly two parts, Not one.
QString whereText(const cond::Node& n, QVariantList& values) {
    using cond::Node;
    using cond::Op;
    switch (n.kind) {
    case Node::Kind::And:
    case Node::Kind::Or: {
        // The values follow the text's order: the left part first.
        const QString left = whereText(n.parts[0], values);
        const QString right = whereText(n.parts[1], values);
        return u'(' + left +
               (n.kind == Node::Kind::And ? QStringLiteral(") AND (") : QStringLiteral(") OR (")) +
               right + u')';
    }
    case Node::Kind::Not:
        return QStringLiteral("NOT (") + whereText(n.parts[0], values) + u')';
    case Node::Kind::Test:
        break;
    }
    const QString column = cond::columnName(n.column);
    // The null tests take no placeholder, so no value is appended for them.
    if (n.op == Op::IsNull)
        return column + QStringLiteral(" IS NULL");
    if (n.op == Op::IsNotNull)
        return column + QStringLiteral(" IS NOT NULL");
    static const QHash<Op, QString> ops{
        {Op::Eq, QStringLiteral(" = ?")},      {Op::Ne, QStringLiteral(" <> ?")},
        {Op::Lt, QStringLiteral(" < ?")},      {Op::Gt, QStringLiteral(" > ?")},
        {Op::Le, QStringLiteral(" <= ?")},     {Op::Ge, QStringLiteral(" >= ?")},
        {Op::Like, QStringLiteral(" LIKE ?")}, {Op::NotLike, QStringLiteral(" NOT LIKE ?")}};
    values << n.value;
    return column + ops.value(n.op);
}
} // namespace

// Example: Or(word Like "a%", Not(meaning IsNull)) gives "WHERE (da LIKE ?) OR (NOT (lx2 IS
// NULL))" with values ["a%"], if cond::columnName maps those columns to da and lx2.
rt::SqlSource rowsWhere(const cond::Node& condition) {
    QVariantList values;
    const QString where = whereText(condition, values);
    return rt::SqlSource(kColumns + QStringLiteral("WHERE ") + where, values);
}

} // namespace kvt3::query::dao
