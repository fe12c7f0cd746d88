#include "review_dao.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/statement.h>

namespace mikvt {

namespace {

LoadResult failure(const QString& nativeCode, const QString& text) {
    bool ok = false;
    const int code = nativeCode.toInt(&ok);
    return {false, ok && code != 0 ? code : -1, text};
}

// Fetches every row; a statement that did not run is the cursor error, a
// fetch that fails after it ends the read.
LoadResult readWords(kvt::Statement& rows, const WordRowSink& row) {
    if (!rows.ok())
        return failure(rows.nativeCode(), rows.error());
    while (rows.next()) {
        // A stored number beyond 32 bits is no group.
        const std::optional<int> xh = kvt::groupNumber(rows.value(0));
        if (!xh)
            continue;
        row(*xh, rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString());
    }
    return {};
}

} // namespace

DueRead readDueGroups(QSqlDatabase db, const QDate& day, const kvt::Offsets& fxd) {
    kvt::DueGroups due = kvt::dueGroups(db, day, fxd);
    DueRead read{std::move(due.groups), {}};
    // The statement reads its first row as it runs: an error before any row
    // is the cursor's, one after rows is a failed fetch.
    if (due.error.isEmpty() || !read.groups.isEmpty())
        return read;
    read.result = failure(due.code, due.error);
    return read;
}

LoadResult readGroupWords(QSqlDatabase db, int xh, const WordRowSink& row) {
    kvt::Statement rows(db,
                        QStringLiteral("SELECT zb.xh, zb.bt, fb.da, fb.lx2 FROM zb, fb "
                                       "WHERE zb.xh = ? AND zb.xh = fb.xh ORDER BY fb.xh1"),
                        {xh});
    return readWords(rows, row);
}

LoadResult readRangeWords(QSqlDatabase db, int from, int to, const WordRowSink& row) {
    kvt::Statement rows(db,
                        QStringLiteral("SELECT zb.xh, zb.bt, fb.da, fb.lx2 FROM zb, fb "
                                       "WHERE zb.xh BETWEEN ? AND ? AND zb.xh = fb.xh "
                                       "ORDER BY zb.xh, fb.xh1"),
                        {from, to});
    return readWords(rows, row);
}

kvt::Change raiseStudyCount(QSqlDatabase db, const kvt::DueGroup& group) {
    return kvt::execute(
        db, QStringLiteral("UPDATE zb SET cs = cs + 1 WHERE xh = ? AND cs = ? AND sj = ?"),
        {group.xh, group.cs, kvt::dateValue(group.sj)});
}

} // namespace mikvt
