#pragma once
// The review schedule: which groups are due on the program date, and the
// batch change of study records.
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kvt3 {

using Offsets = std::array<int, 8>; // fxd[1]..fxd[7]

// A group with study count k (1..7) is due when its first-learning date plus
// the k-th offset is the day.
bool isDue(int cs, const QDate& sj, const QDate& day, const Offsets& fxd);

// The dates the review list matches: day minus each offset, and day itself.
QList<QDate> reviewListDates(const QDate& day, const Offsets& fxd);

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
