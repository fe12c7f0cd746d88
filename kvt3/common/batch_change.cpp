/*
 * Parses the batch-change dialog's instruction text into a kind, a count and a date, and refuses a
 * bad date or count with a message. It also computes the first-learning date used by the automatic
 * adjustment. The parse tests the date before the kind, so every instruction not ending in "none"
 * needs a valid date at its end.
 */
#include "batch_change.h"

namespace kvt3 {

BatchChange parseBatchChange(const QString& s) {
    BatchChange c;
    const bool endsNone = s.endsWith(QLatin1String("none"));
    if (s.startsWith(u'-') && endsNone)
        return c; // keeps both
    // The date is the last ten characters; e.g. "12c2024-03-05" gives the date 2024-03-05 and the
    // count 12.
    const QString tail = s.right(10);
    const QDate date = QDate::fromString(tail, QStringLiteral("yyyy-MM-dd"));
    // Only a "none" ending may leave the tail unparsed, and then the date stays invalid.
    if (!date.isValid() && !endsNone) {
        c.error = QStringLiteral("日期输入错误") + tail;
        return c;
    }
    // "zd1_none" and "zd2_none" pass the date test through their "none" ending.
    if (s.startsWith(QLatin1String("zd"))) {
        c.kind = s.startsWith(QLatin1String("zd1")) ? BatchChange::Kind::AutoToday
                                                    : BatchChange::Kind::AutoProgramDay;
        return c;
    }
    // The count is the text before the first 'c'. With no 'c', indexOf gives -1, the count text is
    // empty and reads as 0.
    const QString countText = s.left(qMax<qsizetype>(0, s.indexOf(u'c')));
    if (!s.startsWith(u'-')) {
        bool ok = true;
        const qint64 n = countText.isEmpty() ? 0 : countText.toLongLong(&ok);
        // The count is stored as the old 16-bit value: refuse what does not fit.
        if (!ok || n < 0 || n > 32767) {
            c.error = QStringLiteral("学习次数超出范围(0至32767):") + countText;
            return c;
        }
        c.count = int(n);
    }
    c.date = date;
    if (s.startsWith(u'-'))
        c.kind = BatchChange::Kind::DateOnly;
    else if (endsNone)
        c.kind = BatchChange::Kind::CountOnly;
    else
        c.kind = BatchChange::Kind::CountAndDate;
    return c;
}

std::optional<QDate> autoAdjustedDate(int cs, const QDate& base, const Offsets& fxd) {
    if (cs < 1 || cs > 7)
        return std::nullopt;
    // Goes back fxd[cs] days from base; e.g. cs 2 with fxd[2] = 3 and base 10 March gives 7 March.
    return base.addDays(-fxd[cs]);
}

} // namespace kvt3
