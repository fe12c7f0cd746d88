#include "drills_dao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kvt3::dao {

std::optional<QList<MatchRow>> matchRows(QSqlDatabase db, int xh, QString* code) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The index on (xh, xh1) answers both the filter and the order.
    q.prepare(QStringLiteral("SELECT da, lx2, qbf FROM fb WHERE xh = ? ORDER BY xh1"));
    q.addBindValue(xh);
    if (!q.exec()) {
        if (code)
            *code = q.lastError().nativeErrorCode();
        return std::nullopt;
    }
    QList<MatchRow> rows;
    while (q.next())
        rows << MatchRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

} // namespace kvt3::dao
