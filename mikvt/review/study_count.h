#pragma once
// The study-count raise of the due groups a review has shown: each group
// once, in its own committed statement, so a raise cut short by an error
// can be given again for the rest.
#include <review/schedule.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace mikvt {

struct CountRaise {
    int raised = 0;  // groups raised by this call
    int skipped = 0; // groups that had moved on meanwhile (another program raised them)
    QString error;   // the database's text of the statement that failed, or empty
    bool ok() const { return error.isEmpty(); }
};

// What the box after a raise says: the plain success when every group was
// raised, else how many were and how many another program had moved on.
struct RaiseWords {
    QString title, text;
};
RaiseWords raiseWords(const CountRaise& run);

// Raises each group of pending in list order and takes it off pending once
// done, raised or skipped. The first failing statement stops the run: it and
// the groups after it stay in pending for a repeat. An empty pending (a range
// or text list loads no due group) does nothing and needs no connection.
// Run it with no other query open on db: a held read makes a busy database
// fail at once instead of waiting.
CountRaise raiseStudyCounts(QSqlDatabase db, QList<kvt::DueGroup>& pending);

} // namespace mikvt
