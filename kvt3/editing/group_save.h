#pragma once
// Saving a group and its words: the stored form of a word row, the check of
// the positions and the group editor's save.
#include "editing_dao.h"

#include <grid/grid_data.h>
#include <rt/talk.h>

namespace kvt3 {

// Word, meaning and rhyme parts trimmed of blanks, an empty rhyme part as
// the text "null", the remark as it stands (null stays null).
dao::WordRecord storedWord(const rt::GridData& rows, int row);

// The rows' positions are exactly 1 to n, each once, in any order.
bool positionsComplete(const rt::GridData& rows);

// The header fields as typed.
struct GroupHeader {
    QString number, szbm, bmlx, bt, cs, sj;
};

// The group editor's save: the checks, then every complete row and the group
// record in one transaction; a failing statement rolls back the click's
// writes. Rows written before a missing answer or meaning stay written; a
// renumber that would leave a stored word without its answer or meaning
// under the old number writes nothing. The study count and day are written
// only when they differ from `loaded`, and only over the values loaded:
// when the other program has changed them since, nothing is written, the
// box names the stored ones and they become `loaded`, so that a second save
// writes the user's on purpose. True when the group was saved; every
// refusal has been shown.
bool saveGroup(QSqlDatabase db, int lsxh, const GroupHeader& header, const rt::GridData& rows,
               dao::StudyCount& loaded, const rt::Talk& talk);

// The word-bank entry window's save: a new group numbered from 1 in row
// order, or, without a title, the words alone outside any group. A number
// that a group record or a word carries is refused.
enum class EntrySave { Refused, Grouped, Ungrouped };
EntrySave saveEntry(QSqlDatabase db, const GroupHeader& header, const rt::GridData& rows,
                    const rt::Talk& talk);

// The rhyme composer's save: a new group (study count 0, first learning
// 1990-01-02) from the rows; a row's entry in bh1 moves that record into the
// group, 0 inserts a new one. A number that a group record or a word carries
// is refused. True when saved.
bool saveRhyme(QSqlDatabase db, const GroupHeader& header, const rt::GridData& rows,
               const QList<qint64>& bh1, const rt::Talk& talk);

} // namespace kvt3
