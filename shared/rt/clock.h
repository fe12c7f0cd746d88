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

} // namespace rt
