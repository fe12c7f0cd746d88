#pragma once
// The word list's columns and its self-test count, which the graded meaning
// recall drill shares.
#include <grid/cells.h>
#include <grid/grid_data.h>

namespace kvt3 {

// cyhx1: the word, the meaning as shown, the learner's mark (对/错); every
// keystroke is taken at once, so readers see what is being typed.
QList<rt::GridColumn> cyhx1Columns();
// Its current-row marks: a lowered word, a blue meaning.
rt::CellStyle cyhx1CellStyle();
// A new test: every shown meaning and every mark emptied.
void clearAnswers(rt::GridData& rows);

struct MarkCount {
    int right = 0;
    int wrong = 0;
    int blank = 0;
};
// Rows 1 to ri; rows past the grid's end count as unmarked.
MarkCount countMarks(const rt::GridData& rows, int ri);

// wrong × 100 ÷ total with at most two decimals, halves up, no trailing
// zeros: 33.33, 3.13, 50. total must be at least 1.
QString errorRateText(int wrong, int total);

// The statistics line: all right, the error rate once all are marked, or the
// counts so far.
QString statisticsText(const MarkCount& count, int ri);

// A file name that is not taken, created empty to hold it: the path itself,
// else stem1.wav, stem2.wav and so on (the stem is the path less its
// four-character extension). Empty when no file can be created there.
QString freeWavName(const QString& path);
// The per-word recording file in a folder: the word's own name, or
// sentence.wav for a word longer than 50 GBK bytes or one that would leave
// the folder or make no file name.
QString wordWavPath(const QString& folder, const QString& word);

} // namespace kvt3
