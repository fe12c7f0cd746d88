#pragma once
// What the review-reminder list decides, apart from its window: its columns,
// which rows are due, what a double click starts, the batch change over the
// listed groups and the time machine's answer.
#include "review.h"

#include <grid/cells.h>
#include <grid/grid_column.h>
#include <kvt3/base/structs.h>
#include <rt/talk.h>

#include <QSqlDatabase>
#include <QVariant>

#include <functional>

namespace rt {
class GridData;
}

namespace kvt3 {

// Number, title, study count and learning day.
QList<rt::GridColumn> reviewColumns();

// A row is due when its count and learning day put a review on day.
bool rowDue(const rt::GridData& list, int row, const QDate& day, const Offsets& fxd);
// The groups due on day, in list order.
QList<int> dueGroups(const rt::GridData& list, const QDate& day, const Offsets& fxd);
// Only the number cell shows anything: pink when due, framed when current.
rt::CellLook reviewCellLook(const rt::GridData& list, int row, const QString& column,
                            bool isCurrent, const QDate& day, const Offsets& fxd);

// What a double click on row opens the learning window with: the due groups
// and the row's group. Nothing for a click below the rows.
std::optional<KvtSt> reviewStart(const rt::GridData& list, int row, const QDate& day,
                                 const Offsets& fxd);

// The rows' groups for the self-test, in the rows' order; a row without a
// number adds nothing.
QList<int> selfTestGroups(const rt::GridData& list, const QList<int>& rows);

// "批量修改" over every listed group. ask runs the batch-change dialog and
// gives its instruction text, nullopt when it was closed. False when nothing ran
// (an empty list, a closed dialog, a refused or empty instruction) and the
// list stays as it is; every message said through talk.
bool changeListedGroups(QSqlDatabase db, const rt::GridData& list,
                        const std::function<std::optional<QVariant>()>& ask, const QDate& today,
                        const QDate& programDate, const Offsets& fxd, const rt::Talk& talk);

// The batch-change dialog's instruction: "zd1_none" (by today) or
// "zd2_none" (by the program date) when adjusting automatically, else the
// count, "c" and the date, "none" for a date left untyped.
QString batchInstruction(bool automatic, bool byToday, const QString& count, const QString& date);

// The time machine's day offset: the one it returned, or the present one
// when it was closed by its close box.
int timeMachineOffset(const std::optional<QVariant>& answer, int present);

} // namespace kvt3
