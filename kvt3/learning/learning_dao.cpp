/*
 * SQL for the learning window on the group table zb and the word table fb, run through the kvt
 * statement helpers. Column names are joined into the SQL text only after a check against fixed
 * lists, while every value goes in as a bound parameter. recordPass wraps its updates in a
 * kvt::Transaction and returns before commit whenever one update fails. Errors come back as text,
 * empty on success.
 */
#include "learning_dao.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/statement.h>

namespace kvt3::dao {

namespace {
// Column names come from the callers' fixed lists, never from input.
bool isGroupColumn(const char* c) {
    // Allow-list for the column name that groupText splices into its SELECT.
    return qstrcmp(c, "bt") == 0 || qstrcmp(c, "bmlx") == 0 || qstrcmp(c, "szbm") == 0;
}
bool isWordColumn(const char* c) {
    for (const char* known : {"qbf", "hbf", "lx3", "da", "lx2"})
        if (qstrcmp(c, known) == 0)
            return true;
    return false;
}

std::optional<QString> firstText(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    const kvt::FirstValue v = kvt::firstValue(db, sql, values);
    // No row gives nothing; a null column reads as "" through QVariant::toString.
    if (!v.value)
        return std::nullopt;
    return v.value->toString();
}

QString noGroup(int xh) {
    return QStringLiteral("主表中没有主序号为%1的记录").arg(xh);
}
} // namespace

std::optional<int> currentGroup(QSqlDatabase db) {
    const kvt::FirstValue v =
        kvt::firstValue(db, QStringLiteral("SELECT max(xh) FROM zb WHERE dq"));
    // max() returns a row even when no group is current, so the value is handed to groupNumber
    // instead of being assumed to be a number.
    return v.value ? kvt::groupNumber(*v.value) : std::nullopt;
}

std::optional<QString> groupText(QSqlDatabase db, const char* column, int xh) {
    Q_ASSERT(isGroupColumn(column));
    // Q_ASSERT is active only in debug builds; this check also keeps release builds from putting
    // an unknown name into the SQL.
    if (!isGroupColumn(column))
        return std::nullopt;
    return firstText(
        db, QStringLiteral("SELECT %1 FROM zb WHERE xh = ?").arg(QLatin1String(column)), {xh});
}

std::optional<QString> wordText(QSqlDatabase db, const char* column, int xh, int xh1) {
    Q_ASSERT(isWordColumn(column));
    if (!isWordColumn(column))
        return std::nullopt;
    return firstText(
        db, QStringLiteral("SELECT %1 FROM fb WHERE xh = ? AND xh1 = ?").arg(QLatin1String(column)),
        {xh, xh1});
}

std::optional<QList<RhymeParts>> rhymeParts(QSqlDatabase db, int xh, QString* error) {
    kvt::Statement q(db, QStringLiteral("SELECT qbf, hbf FROM fb WHERE xh = ? ORDER BY xh1"), {xh});
    QList<RhymeParts> parts;
    while (q.next())
        parts << RhymeParts{q.value(0), q.value(1)};
    // Checked after the loop, so a cursor that fails returns nothing rather than a partial list.
    if (!q.ok()) {
        if (error)
            *error = q.nativeCode();
        return std::nullopt;
    }
    return parts;
}

QString recordPass(QSqlDatabase db, int xh, bool firstLearning, const QDate& sj, bool count) {
    // With neither a date to store nor a count to add, no transaction is opened.
    if (!firstLearning && !count)
        return {};
    kvt::Transaction t(db);
    if (!t.begun())
        return t.error();
    // A group that is not there changes no row: that fails the pass too.
    const auto failed = [&](const kvt::Change& c) {
        return !c.error.isEmpty() ? c.error : noGroup(xh);
    };
    // The group gets its date and dq = 1, then dq is cleared on every other group, leaving it the
    // only current one; the second update may rightly change zero rows, so only its error counts.
    if (firstLearning) {
        const kvt::Change learned =
            kvt::execute(db, QStringLiteral("UPDATE zb SET sj = ?, dq = 1 WHERE xh = ?"),
                         {kvt::dateValue(sj), xh});
        if (learned.rows != 1)
            return failed(learned);
        const kvt::Change others =
            kvt::execute(db, QStringLiteral("UPDATE zb SET dq = 0 WHERE xh <> ?"), {xh});
        if (!others.error.isEmpty())
            return others.error;
    }
    if (count) {
        const kvt::Change counted =
            kvt::execute(db, QStringLiteral("UPDATE zb SET cs = cs + 1 WHERE xh = ?"), {xh});
        if (counted.rows != 1)
            return failed(counted);
    }
    // commit's result is the error text, or "" when done.
    return t.commit();
}

QString resetCount(QSqlDatabase db, int xh) {
    const kvt::Change c =
        kvt::execute(db, QStringLiteral("UPDATE zb SET cs = 0 WHERE xh = ?"), {xh});
    if (!c.error.isEmpty())
        return c.error;
    // No error but zero rows changed means no group has that number.
    return c.rows == 1 ? QString() : noGroup(xh);
}

rt::SqlSource neighbours(const QString& pattern) {
    // The pattern is bound as given, so the caller supplies the % wildcards.
    return rt::SqlSource(QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb "
                                        "WHERE da LIKE ? ORDER BY xh DESC, xh1 ASC, 编号"),
                         {pattern});
}

} // namespace kvt3::dao
