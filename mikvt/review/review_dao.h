#pragma once
// The word bank reads of the two database word sources. A cursor that cannot
// be opened reports SQLite's own numeric code; a fetch that fails later ends
// the read and keeps what came before it.
#include <db/statement.h>
#include <review/schedule.h>

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace mikvt {

struct LoadResult {
    bool ok = true; // false: a cursor could not be opened
    int code = 0;   // SQLite's numeric code when not ok (-1 when it gave none)
    QString text;   // the database's text when not ok
};

// The groups due on day, by group number; a failed fetch keeps those read.
struct DueRead {
    QList<kvt::DueGroup> groups;
    LoadResult result;
};
DueRead readDueGroups(QSqlDatabase db, const QDate& day, const kvt::Offsets& fxd);

// One fetched row: group number, group title, word, stored meaning.
using WordRowSink =
    std::function<void(int xh, const QString& bt, const QString& da, const QString& lx2)>;

// The words of one group in position order.
LoadResult readGroupWords(QSqlDatabase db, int xh, const WordRowSink& row);
// The words of the groups from..to (both included), by group, then position.
LoadResult readRangeWords(QSqlDatabase db, int from, int to, const WordRowSink& row);

// Raises the study count of one due group by one, committed at once, only
// while it still has the count and date it was loaded with: a group raised
// meanwhile matches no row.
kvt::Change raiseStudyCount(QSqlDatabase db, const kvt::DueGroup& group);

} // namespace mikvt
