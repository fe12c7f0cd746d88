#pragma once
// "Today" for the whole program: one clock that tests can set.
#include <QDate>
#include <QDateTime>

namespace rt {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime& when); // tests
    static void clearFixed();
};

// The date form of texts shown to the user and written to files.
QString dateText(const QDate& date);
// Reads that form back, and the short forms older files hold: year first
// with "-", "/" or "." and one- or two-digit month and day, a two-digit year
// (00-49 is 20xx, 50-99 is 19xx), or month/day/year. Invalid when none fits.
QDate dateFromText(const QString& text);

} // namespace rt
