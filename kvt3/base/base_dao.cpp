#include "base_dao.h"

#include <db/statement.h>

#include <QSqlError>
#include <QVariant>

namespace kvt3::dao {

std::optional<QList<Word>> groupWords(QSqlDatabase db, int xh, QString* error) {
    kvt::Statement q(db, QStringLiteral("SELECT da, lx2 FROM fb WHERE xh = ? ORDER BY xh1"), {xh});
    QList<Word> words;
    while (q.next())
        words << Word{q.value(0).toString(), q.value(1).toString()};
    if (!q.ok()) {
        // The handlers show the driver's code, as the old cursor error did.
        if (error)
            *error = q.nativeCode();
        return std::nullopt;
    }
    return words;
}

} // namespace kvt3::dao
