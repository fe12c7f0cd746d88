#include "base_dao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kvt3::dao {

std::optional<QList<Word>> groupWords(QSqlDatabase db, int xh, QString* error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT da, lx2 FROM fb WHERE xh = ? ORDER BY xh1"));
    q.addBindValue(xh);
    if (!q.exec()) {
        // The handlers show the driver's code, as the old cursor error did.
        if (error)
            *error = q.lastError().nativeErrorCode();
        return std::nullopt;
    }
    QList<Word> words;
    while (q.next())
        words << Word{q.value(0).toString(), q.value(1).toString()};
    return words;
}

} // namespace kvt3::dao
