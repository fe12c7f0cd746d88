#include "study_count.h"

#include "review_dao.h"

namespace mikvt {

CountRaise raiseStudyCounts(QSqlDatabase db, QList<kvt::DueGroup>& pending) {
    CountRaise run;
    while (!pending.isEmpty()) {
        const kvt::Change change = raiseStudyCount(db, pending.first());
        if (!change.error.isEmpty()) {
            run.error = change.error;
            return run;
        }
        ++(change.rows > 0 ? run.raised : run.skipped);
        pending.removeFirst();
    }
    return run;
}

} // namespace mikvt
