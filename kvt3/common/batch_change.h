#pragma once
// The batch change of study records: the dialog's instruction and the
// automatic adjustment, shared by the review list and the group query.
#include <review/schedule.h>

#include <QDate>
#include <QString>
#include <optional>

namespace kvt3 {

using kvt::Offsets;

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
