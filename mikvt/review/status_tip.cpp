/*
 * Builds the tooltip text: a heading chosen by the data source, followed by the list's total row
 * count and the current row.
 */
#include "status_tip.h"

#include <mikvt/base/globals.h>

#include <rt/clock.h>

namespace mikvt {

QString usmess(const Globals& G, int total, int current, const QDate& today) {
    QString head;
    switch (G.sjms) {
    case 1:
        // f1t2 marks source 1 with nothing due having switched to the group range, so the heading
        // names that range.
        if (G.f1t2)
            head = QStringLiteral("当前无复习的分组，转分组起止：") + G.gtfz;
        else if (G.dqsj == today)
            head = QStringLiteral("按复习周期复习当前组");
        else
            head = QStringLiteral("按复习周期,复习日期为") + rt::dateText(G.dqsj) +
                   QStringLiteral("的记录");
        break;
    case 2:
        head = QStringLiteral("分组起止：") + G.gtfz;
        break;
    case 3:
        head = QStringLiteral("文本文件,文件名：") + G.wbwj;
        break;
    default:
        return {};
    }
    return head + QStringLiteral("。总记录数:") + QString::number(total) +
           QStringLiteral(";当前记录数:") + QString::number(current);
}

} // namespace mikvt
