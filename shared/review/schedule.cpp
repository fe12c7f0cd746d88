#include "schedule.h"

#include <db/database.h>
#include <rt/gbk.h>

#include <QSqlQuery>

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
    QString sql = QStringLiteral("SELECT count(dq) FROM zb WHERE ");
    QVariantList values;
    for (int k = 1; k <= 7; ++k) {
        if (k > 1)
            sql += QStringLiteral(" OR ");
        sql += QStringLiteral("(sj = ? AND cs = ?)");
        values << dateValue(day.addDays(-fxd[k])) << k;
    }
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return 0; // a failed count: no group due that day
    return q.value(0).toInt();
}

QList<QDate> reviewListDates(const QDate& day, const Offsets& fxd) {
    QList<QDate> dates;
    for (int k = 1; k <= 7; ++k)
        dates << day.addDays(-fxd[k]);
    dates << day;
    return dates;
}

} // namespace kvt
