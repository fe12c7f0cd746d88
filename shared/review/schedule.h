#pragma once
// The review schedule both programs share: the review cycle in the settings,
// the pass total, and the due rule with its count in the database, kept
// together so the rule and its SQL cannot drift apart.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace kvt {

using Offsets = std::array<int, 8>; // fxd[1]..fxd[7], in days

// "1t2t4t7t15t": day counts each closed by a lower-case t. Index 1..7; a 0 or
// a missing entry takes its default (1, 2, 4, 7, 15, 30, 60), and so does an
// entry that is not a number or out of range; negatives stay.
Offsets parseReviewCycle(const QString& xxts);

// Pass total from the XXCS text: 0 and non-numbers count as 9.
int passTotal(const QString& xxcs1);

// A group with study count k (1..7) is due when its first-learning date plus
// the k-th offset is the day.
bool isDue(int cs, const QDate& sj, const QDate& day, const Offsets& fxd);

// The groups due on day under that rule, counted in the database.
int dueGroupCount(QSqlDatabase db, const QDate& day, const Offsets& fxd);

// The groups due on day under that rule, by group number, each with the
// count and date that make it due; on failure, the database's text.
struct DueGroup {
    int xh = 0;
    int cs = 0;
    QDate sj;
};
struct DueGroups {
    QList<DueGroup> groups;
    QString error;
    QString code; // the driver's own error code, as the cursor box shows it
};
DueGroups dueGroups(QSqlDatabase db, const QDate& day, const Offsets& fxd);

// The earliest day from today-15 to today+lastOffset on which a group was
// due, as a day offset; nothing when none was.
std::optional<int> earliestMissedDay(QSqlDatabase db, const QDate& today, const Offsets& fxd,
                                     int lastOffset);

// The dates the review list matches: day minus each offset, and day itself.
QList<QDate> reviewListDates(const QDate& day, const Offsets& fxd);

} // namespace kvt
