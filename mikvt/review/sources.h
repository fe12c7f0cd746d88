#pragma once
// The two database word sources of the word window: the groups due for
// review on a day, and a range of group numbers. Both append header and
// word rows to an empty word list; the caller connects, reports a cursor
// error and disconnects.
#include "review_dao.h"

#include <grid/grid_data.h>

#include <QList>
#include <QString>

namespace mikvt {

// The due list holds at most this many groups; later ones are not read.
constexpr int kMaxDueGroups = 1000;

// The groups due on day, each with the count and date that make it due (the
// study-count raise needs them), by group number.
DueRead wfxzq(QSqlDatabase db, const QDate& day, const kvt::Offsets& fxd);

// Appends entries 1..iend of zxh to list: per group a header row and its
// words; a group without words adds nothing.
LoadResult fxsjload(QSqlDatabase db, const QList<kvt::DueGroup>& zxh, int iend, rt::GridData& list);

// The two bounds of a range text as written, each at least 1.
struct GroupRange {
    int xhq = 1;
    int xhz = 1;
    bool operator==(const GroupRange&) const = default;
};
GroupRange parseGroupRange(const QString& gtfz);

// Appends the groups of the range to list, the bounds taken either way
// round, and records each group that has words in zxh.
LoadResult gtfzload(QSqlDatabase db, const QString& gtfz, rt::GridData& list, QList<int>& zxh);

} // namespace mikvt
