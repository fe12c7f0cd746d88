#pragma once
// Storing a rhyme text as numbered word groups: each title opens a group,
// each word row adds a word to it or moves the word in from the ungrouped
// pool. A group is stored whole or not at all.
#include "rhyme_layout.h"

#include <QList>
#include <QSqlDatabase>

namespace rt {
class GridData;
}

namespace kvt3::import {

struct RhymeStoreResult {
    bool done = false;     // the normal end, the grid then emptied
    QList<RhymeBox> boxes; // after a stop (the rows kept): what to tell, in order
};

// Stores the rows of the grid's column kj in the chosen layout family
// (simple: the tab layout).
RhymeStoreResult storeRhymes(QSqlDatabase db, rt::GridData& rows, bool simple);

} // namespace kvt3::import
