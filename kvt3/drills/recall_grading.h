#pragma once
// The graded meaning recall: the learner marks each row 对 or 错 on the word
// list's columns (cyhx1); its statistics line is the word list's.
#include <grid/grid_data.h>

namespace kvt3 {

// A pass needs every row 1..ri marked 对; an unmarked row is not right.
bool allRight(const rt::GridData& rows, int ri);

// The words read aloud: the whole list `passes` times in grid order, each
// word trimmed of blanks and followed by two blanks. Meanings are not read.
QString readAloudText(const rt::GridData& rows, int passes);

} // namespace kvt3
