#include "schedule.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/statement.h>
#include <rt/gbk.h>

#include <limits>

namespace kvt {

namespace {
constexpr Offsets kDefaultOffsets{0, 1, 2, 4, 7, 15, 30, 60};

// A decimal number, optionally signed; anything else is 0.
int integerValue(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// An offset is subtracted from dates: one whose negative is no int is as bad
// as a text that is no number.
int dayCount(const QString& text) {
    const int v = integerValue(text);
    return v == std::numeric_limits<int>::min() ? 0 : v;
}

// The due rule as a condition on zb, with its values in order.
struct DueCondition {
    QString sql;
    QVariantList values;
};
DueCondition dueCondition(const QDate& day, const Offsets& fxd) {
    DueCondition c;
    for (int k = 1; k <= 7; ++k) {
        if (k > 1)
            c.sql += QStringLiteral(" OR ");
        c.sql += QStringLiteral("(sj = ? AND cs = ?)");
        c.values << dateValue(day.addDays(-fxd[k])) << k;
    }
    return c;
}
} // namespace

Offsets parseReviewCycle(const QString& xxts) {
    Offsets fxd{};
    // The cycle is scanned byte by byte in GBK, as it always was: only the
    // lower-case "t" byte closes a number.
    const QByteArray x = rt::toGbk(xxts);
    int closers = 0;
    qsizetype previous = -1; // byte index of the previous closer
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i) != 't')
            continue;
        ++closers;
        if (closers <= 7)
            fxd[closers] = dayCount(rt::fromGbk(x.mid(previous + 1, i - previous - 1)));
        previous = i;
    }
    for (int k = 1; k <= 7; ++k)
        if (fxd[k] == 0)
            fxd[k] = kDefaultOffsets[k];
    return fxd;
}

int passTotal(const QString& xxcs1) {
    const int n = integerValue(xxcs1);
    return n == 0 ? 9 : n;
}

bool isDue(int cs, const QDate& sj, const QDate& day, const Offsets& fxd) {
    if (cs < 1 || cs > 7 || !sj.isValid())
        return false;
    return sj.addDays(fxd[cs]) == day;
}

int dueGroupCount(QSqlDatabase db, const QDate& day, const Offsets& fxd) {
    const DueCondition c = dueCondition(day, fxd);
    // A failed count: no group due that day.
    return int(
        count(db, QStringLiteral("SELECT count(dq) FROM zb WHERE ") + c.sql, c.values).value_or(0));
}

DueGroups dueGroups(QSqlDatabase db, const QDate& day, const Offsets& fxd) {
    const DueCondition c = dueCondition(day, fxd);
    Statement rows(db,
                   QStringLiteral("SELECT xh, cs, sj FROM zb WHERE ") + c.sql +
                       QStringLiteral(" ORDER BY xh"),
                   c.values);
    DueGroups due;
    while (rows.next()) {
        // A stored number beyond 32 bits is no group.
        if (const std::optional<int> xh = groupNumber(rows.value(0)))
            due.groups << DueGroup{*xh, rows.value(1).toInt(), dateFromValue(rows.value(2))};
    }
    due.error = rows.error();
    due.code = rows.nativeCode();
    return due;
}

std::optional<int> earliestMissedDay(QSqlDatabase db, const QDate& today, const Offsets& fxd,
                                     int lastOffset) {
    for (int offset = -15; offset <= lastOffset; ++offset)
        if (dueGroupCount(db, today.addDays(offset), fxd) > 0)
            return offset;
    return std::nullopt;
}

QList<QDate> reviewListDates(const QDate& day, const Offsets& fxd) {
    QList<QDate> dates;
    for (int k = 1; k <= 7; ++k)
        dates << day.addDays(-fxd[k]);
    dates << day;
    return dates;
}

} // namespace kvt
