#pragma once
// A group's words for a word list, read once for every window that opens one.
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kvt3 {

struct DccsSt;

// Adds the group's words and meanings in position order to the list; the
// code of a cursor that cannot open, the list then left as it was.
std::optional<QString> appendGroupWords(QSqlDatabase db, DccsSt& list, int xh);

} // namespace kvt3
