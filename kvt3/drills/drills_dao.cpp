#include "drills_dao.h"

#include <db/statement.h>

#include <QSqlError>
#include <QVariant>

namespace kvt3::dao {

std::optional<QList<MatchRow>> matchRows(QSqlDatabase db, int xh, QString* code) {
    // The index on (xh, xh1) answers both the filter and the order.
    kvt::Statement q(db, QStringLiteral("SELECT da, lx2, qbf FROM fb WHERE xh = ? ORDER BY xh1"),
                     {xh});
    QList<MatchRow> rows;
    while (q.next())
        rows << MatchRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    if (!q.ok()) {
        if (code)
            *code = q.nativeCode();
        return std::nullopt;
    }
    return rows;
}

} // namespace kvt3::dao
