#pragma once
// Storing a rhyme text as numbered word groups: each title opens a group,
// each word row adds a word to it or moves the word in from the ungrouped
// pool. A group is stored whole or not at all.
#include <QSqlDatabase>

namespace rt {
class GridData;
}

namespace kvt3::import {

// Stores the rows of the grid's column kj in the chosen layout family
// (simple: the tab layout). True at the normal end, the grid then emptied;
// false after a stop, told in message boxes, the rows kept.
bool storeRhymes(QSqlDatabase db, rt::GridData& rows, bool simple);

} // namespace kvt3::import
