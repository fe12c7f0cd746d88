/*
 * Checks that table zb has a bt column by running a query that returns no rows.
 */
#include "settings_dao.h"

#include <db/statement.h>

namespace kvt3::settings::dao {

QString titleColumnCheck(QSqlDatabase db) {
    kvt::Statement s(db, QStringLiteral("SELECT bt FROM zb LIMIT 0"));
    return s.error();
}

} // namespace kvt3::settings::dao
