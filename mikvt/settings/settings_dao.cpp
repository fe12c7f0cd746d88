#include "settings_dao.h"

#include <db/database.h>
#include <db/statement.h>

namespace mikvt {

QString markLearned(QSqlDatabase db, int first, int last, const QDate& day) {
    // Bounds widened by one and compared strictly, as the range was always read.
    return kvt::execute(db,
                        QStringLiteral("UPDATE zb SET sj = ?, cs = 1 WHERE xh > ? AND xh < ? AND "
                                       "cs = 0"),
                        {kvt::dateValue(day), qint64(first) - 1, qint64(last) + 1})
        .error;
}

} // namespace mikvt
