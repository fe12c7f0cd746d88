#pragma once
// The statements of the learning window: the group and its words, the
// hints, the pass of a group and the reset of a finished cycle.
#include <grid/sql_source.h>

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvt3::dao {

// The highest group marked current; nothing when none is (or only null).
std::optional<int> currentGroup(QSqlDatabase db);

// One column of zb (bt, bmlx, szbm) or of a word (qbf, hbf, lx3, da, lx2)
// at a position; nullopt when no row is found. A null column reads as "".
std::optional<QString> groupText(QSqlDatabase db, const char* column, int xh);
std::optional<QString> wordText(QSqlDatabase db, const char* column, int xh, int xh1);

// The rhyme parts of a group in position order; nullopt when the cursor
// cannot open (its code in error). A null part stays a null QVariant.
struct RhymeParts {
    QVariant qbf, hbf;
};
std::optional<QList<RhymeParts>> rhymeParts(QSqlDatabase db, int xh, QString* error = nullptr);

// The pass of a group, all in one transaction that must change exactly the
// group's row: a first learning stores its date and makes the group the only
// current one; a counted pass adds one to the count. The error text, or "".
QString recordPass(QSqlDatabase db, int xh, bool firstLearning, const QDate& sj, bool count);
// The count of a group back to 0; the error text, or "".
QString resetCount(QSqlDatabase db, int xh);

// The query pane: records whose word is like the pattern, the newest group
// first, ungrouped records last, positions in order.
rt::SqlSource neighbours(const QString& pattern);

} // namespace kvt3::dao
