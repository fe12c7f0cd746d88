/*
 * Builds the default status text from today's date, adding the shifted program date only when ddts
 * is nonzero.
 */
#include "review.h"

#include <rt/clock.h>
#include <rt/statusline.h>

namespace kvt3 {

QString defaultStatusText(int ddts) {
    const QDate today = rt::Clock::today();
    QString text = QStringLiteral("今天是") + rt::dateText(today);
    if (ddts != 0)
        text += QStringLiteral(", 调整后的日期是") + rt::dateText(today.addDays(ddts));
    return text;
}

} // namespace kvt3
