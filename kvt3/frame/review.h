#pragma once
// The batch change of study records; the review schedule itself is shared
// with the companion.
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

// The change instruction of the batch-change dialog, parsed.
struct BatchChange {
    enum class Kind {
        Nothing,        // keeps count and date: no change, no refresh
        AutoToday,      // "zd1_none": due today at the present count
        AutoProgramDay, // "zd2_none": due on the program date
        DateOnly,
        CountOnly,
        CountAndDate,
    };
    Kind kind = Kind::Nothing;
    int count = 0;
    QDate date;
    QString error; // the message when the instruction is refused
};
BatchChange parseBatchChange(const QString& instruction);

// The first-learning date that makes a group with count cs due on base, or
// nothing for a count outside 1..7.
std::optional<QDate> autoAdjustedDate(int cs, const QDate& base, const Offsets& fxd);

} // namespace kvt3
