#pragma once
// The statements of the settings window.
#include <QSqlDatabase>
#include <QString>

namespace kvt3::settings::dao {

// SQLite text has no width to widen: the group title column only has to
// exist. Empty when it does, else the database's text.
QString titleColumnCheck(QSqlDatabase db);

} // namespace kvt3::settings::dao
