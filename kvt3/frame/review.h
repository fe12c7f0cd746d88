#pragma once
// The review list's helpers; the schedule is shared with the companion, the
// batch change with the group query.
#include <kvt3/common/batch_change.h>
#include <review/schedule.h>

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kvt3 {

// The default status-line text: today, and the program date when shifted.
QString defaultStatusText(int ddts);

using kvt::isDue;
using kvt::Offsets;
using kvt::parseReviewCycle;
using kvt::passTotal;
using kvt::reviewListDates;

} // namespace kvt3
