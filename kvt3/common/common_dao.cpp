/*
 * Runs the SQL of the common dialogs against tables zb and fb. It reads one zb row or one fb row
 * by key, and it updates or deletes an fb row by its id. For a batch change, applyBatchChange
 * turns a parsed BatchChange into one UPDATE per row through setCount, setDate or setCountAndDate,
 * and tallies the successes and failures. batchFailureText turns that tally into the box text. The
 * functions keep no state between calls; each statement runs on the database handle it is given.
 */
#include "common_dao.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/statement.h>

#include <QSqlError>
#include <QVariant>

namespace kvt3::dao {

std::optional<GroupRecord> groupRecord(QSqlDatabase db, int xh) {
    kvt::Statement q(db, QStringLiteral("SELECT xh, szbm, bmlx, bt, cs, sj FROM zb WHERE xh = ?"),
                     {xh});
    if (!q.next())
        return std::nullopt;
    // The stored number goes through kvt::groupNumber; a value it rejects gives nullopt, as if the
    // row were missing.
    const std::optional<int> number = kvt::groupNumber(q.value(0));
    if (!number)
        return std::nullopt;
    GroupRecord g;
    g.xh = *number;
    g.szbm = q.value(1).toString();
    g.bmlx = q.value(2).toString();
    g.bt = q.value(3).toString();
    // cs is read as 64-bit here, while the batch setters write an int.
    g.cs = q.value(4).toLongLong();
    g.sj = kvt::dateFromValue(q.value(5));
    return g;
}

RecordRead wordRecord(QSqlDatabase db, qint64 id) {
    kvt::Statement q(
        db, QStringLiteral("SELECT xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE 编号 = ?"), {id});
    if (!q.next())
        return {std::nullopt, q.error()}; // empty when no row has the id
    WordRecord r;
    r.xh1 = q.value(0).toLongLong();
    r.da = q.value(1).toString();
    r.lx2 = q.value(2).toString();
    r.lx3 = q.value(3).toString();
    r.qbf = q.value(4).toString();
    r.hbf = q.value(5).toString();
    return {r, {}};
}

Change updateWordRecord(QSqlDatabase db, qint64 id, const WordRecord& r) {
    return kvt::execute(
        db,
        QStringLiteral("UPDATE fb SET xh1 = ?, da = ?, lx2 = ?, lx3 = ?, qbf = ?, hbf = ? "
                       "WHERE 编号 = ?"),
        {r.xh1, r.da, r.lx2, r.lx3, r.qbf, r.hbf, id});
}

Change deleteWordRecord(QSqlDatabase db, qint64 id, const QVariant& da) {
    // Both sides are coalesced, so a null column matches a null or empty word. BINARY collation
    // compares exactly, so a word that differs only in letter case does not match and nothing is
    // deleted.
    return kvt::execute(db,
                        QStringLiteral("DELETE FROM fb WHERE 编号 = ? AND coalesce(da, '') = "
                                       "coalesce(?, '') COLLATE BINARY"),
                        {id, da});
}

// Batch change of one group; the database's error text, or empty.
QString setCount(QSqlDatabase db, int xh, int cs) {
    return kvt::execute(db, QStringLiteral("UPDATE zb SET cs = ? WHERE xh = ?"), {cs, xh}).error;
}

QString setDate(QSqlDatabase db, int xh, const QDate& sj) {
    // Each setter keeps only the error text of the Change, so an empty string means the statement
    // succeeded.
    return kvt::execute(db, QStringLiteral("UPDATE zb SET sj = ? WHERE xh = ?"),
                        {kvt::dateValue(sj), xh})
        .error;
}

QString setCountAndDate(QSqlDatabase db, int xh, int cs, const QDate& sj) {
    return kvt::execute(db, QStringLiteral("UPDATE zb SET cs = ?, sj = ? WHERE xh = ?"),
                        {cs, kvt::dateValue(sj), xh})
        .error;
}

BatchOutcome applyBatchChange(QSqlDatabase db, const QList<GroupRow>& rows,
                              const BatchChange& change, const QDate& today,
                              const QDate& programDate, const Offsets& fxd) {
    using Kind = BatchChange::Kind;
    BatchOutcome out;
    for (const GroupRow& row : rows) {
        QString error;
        switch (change.kind) {
        case Kind::AutoToday:
        case Kind::AutoProgramDay: {
            // The two automatic kinds differ only in the base day: today for AutoToday, the
            // program date for AutoProgramDay.
            const QDate base = change.kind == Kind::AutoToday ? today : programDate;
            const auto sj = autoAdjustedDate(row.cs, base, fxd);
            // A count outside 1..7 has no offset; that row is skipped and counted as neither
            // changed nor failed.
            if (!sj)
                continue;
            error = setDate(db, row.xh, *sj);
            break;
        }
        case Kind::DateOnly:
            error = setDate(db, row.xh, change.date);
            break;
        case Kind::CountOnly:
            error = setCount(db, row.xh, change.count);
            break;
        case Kind::CountAndDate:
            error = setCountAndDate(db, row.xh, change.count, change.date);
            break;
        // Nothing returns at the first row without touching it; an empty row list also yields the
        // zero outcome.
        case Kind::Nothing:
            return out;
        }
        if (error.isEmpty()) {
            ++out.changed;
        } else if (out.failed++ == 0) {
            out.firstError = error;
        }
    }
    return out;
}

QString batchFailureText(const BatchOutcome& outcome) {
    // When nothing failed the text is empty, even if some rows were changed or skipped.
    if (outcome.failed == 0)
        return {};
    return QStringLiteral("已修改%1个分组，%2个分组修改失败。出错信息:%3")
        .arg(outcome.changed)
        .arg(outcome.failed)
        .arg(outcome.firstError);
}

} // namespace kvt3::dao
