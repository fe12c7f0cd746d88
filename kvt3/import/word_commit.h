#pragma once
// The preview rows committed to the word bank: new words with their
// meanings, or explanations added to the words already stored. Rows go in
// batches, each row on its own: a failed row is undone alone and marked
// (selected) in the grid, a stored one is unmarked.
#include "word_styles.h"

#include <QSqlDatabase>

#include <functional>

namespace rt {
class GridData;
}

namespace kvt3::import {

struct CommitHooks {
    // Between rows, at most every `pauseMs`: the counter of the row about
    // to be written, then the pending events; the rows so far are committed.
    std::function<void(int row)> pause;
    std::function<bool()> escapeHeld;
    std::function<bool()> f5Held; // explanations: no more questions from here on
    // Whether a present explanation is extended without a question.
    std::function<bool()> noQuestion;
    std::function<void()> setNoQuestion;
    // OK (true) or Cancel to extend the word's present explanation.
    std::function<bool(const QString& word)> askExtend;
    int pauseMs = 50;
};

struct CommitOutcome {
    int failures = 0;
    QString firstError;     // the database's text of the first failure
    int skipped = 0;        // rows without a word or a text, passed over
    int unreached = 0;      // rows an Esc left, in the grid
    QList<WordRow> missing; // explanations of words the bank does not hold
};

// Meanings: a word the bank holds (in any record) is left alone; `cut50`
// cuts meanings to 50 bytes, and a failed row then shows the meaning as sent.
CommitOutcome commitMeanings(QSqlDatabase db, rt::GridData& grid, bool cut50,
                             const CommitHooks& hooks);
// Explanations: records with none get the text, records with one get CR LF
// and the text after it, once asked.
CommitOutcome commitExplanations(QSqlDatabase db, rt::GridData& grid, const CommitHooks& hooks);

// The missing words, a line each: word TAB text. An error text, or empty.
QString saveMissingWords(const QString& path, const QList<WordRow>& rows);

} // namespace kvt3::import
