/*
 * Raises the study count of each pending due group in turn, then turns the tally into the title
 * and text of the message shown afterwards.
 */
#include "study_count.h"

#include "review_dao.h"

namespace mikvt {

CountRaise raiseStudyCounts(QSqlDatabase db, QList<kvt::DueGroup>& pending) {
    CountRaise run;
    while (!pending.isEmpty()) {
        const kvt::Change change = raiseStudyCount(db, pending.first());
        // A failed update stops the run with that group still first in pending, so a later call
        // resumes from it.
        if (!change.error.isEmpty()) {
            run.error = change.error;
            return run;
        }
        ++(change.rows > 0 ? run.raised : run.skipped);
        pending.removeFirst();
    }
    return run;
}

RaiseWords raiseWords(const CountRaise& run) {
    const QString question = QStringLiteral("按取消退出,否则按确定。");
    // An empty pending list also reaches here and reads as success.
    if (run.skipped == 0)
        return {QStringLiteral("增加次数已成功"), question};
    if (run.raised == 0)
        return {QStringLiteral("提示"),
                QStringLiteral("%1组已被其他程序更改，学习次数未增加。\n").arg(run.skipped) +
                    question};
    return {QStringLiteral("增加次数已成功"),
            QStringLiteral("已增加%1组的学习次数，另有%2组已被其他程序更改，未增加。\n")
                    .arg(run.raised)
                    .arg(run.skipped) +
                question};
}

} // namespace mikvt
