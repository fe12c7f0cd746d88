#pragma once
// The settings window's one statement on the word bank.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace mikvt {

// Marks the never-studied groups first..last as learned on day; a reversed
// range matches nothing. The database's text on failure, else empty.
QString markLearned(QSqlDatabase db, int first, int last, const QDate& day);

} // namespace mikvt
