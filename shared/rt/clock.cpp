#include "clock.h"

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

} // namespace rt
