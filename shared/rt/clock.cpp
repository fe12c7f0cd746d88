/*
 * Keeps a settable current time and converts dates to and from text. While a valid time is fixed,
 * Clock::now returns it; clearFixed goes back to the system clock.
 */
#include "clock.h"

#include <QRegularExpression>

namespace rt {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now() {
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}
void Clock::setFixed(const QDateTime& when) {
    g_fixed = when;
}
void Clock::clearFixed() {
    g_fixed = QDateTime();
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromText(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,4})([-/.])(\\d{1,2})\\2(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const QString first = m.captured(1);
    const QString last = m.captured(4);
    int year = 0;
    int month = 0;
    int day = 0;
    // Digit counts decide which part is the year. "2023-5-7" is year first. "5/7/2023" is
    // month/day/year, and only with "/". "23.05.07" has a two-digit year: 23 gives 2023, 87 gives
    // 1987. The backreference forces one separator, and shapes such as "5-7-2023" are rejected.
    if (first.size() >= 3 && last.size() <= 2) {
        year = first.toInt();
        month = m.captured(3).toInt();
        day = last.toInt();
    } else if (first.size() <= 2 && last.size() == 4 && m.captured(2) == u"/") {
        month = first.toInt();
        day = m.captured(3).toInt();
        year = last.toInt();
    } else if (first.size() == 2 && last.size() <= 2) {
        const int yy = first.toInt();
        year = yy < 50 ? 2000 + yy : 1900 + yy;
        month = m.captured(3).toInt();
        day = last.toInt();
    } else {
        return {};
    }
    return QDate(year, month, day); // invalid for 2023-02-30 and the like
}

} // namespace rt
