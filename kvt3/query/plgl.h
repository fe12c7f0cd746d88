#pragma once
// What the two word-list dialogs hand back, and their text import with the
// words a line holds (the word lists share that rule), apart from their
// windows.
#include "query.h"

#include <QStringList>

#include <functional>

namespace kvt3::query {

// The runs of ASCII letters in a line; with apostropheIsLetter an
// apostrophe counts as a letter ("don't" stays one word).
QStringList extractWords(const QString& line, bool apostropheIsLetter);

// The custom order's answer from the list's rows: each word trimmed of
// blanks; a blank row between words an empty entry, none after the last.
QStringList orderedWords(const QStringList& rows);
// The batch filter's answer: the words of the non-blank rows, trimmed.
BatchFilter batchFilterOf(BatchFilter::Mode mode, const QStringList& rows);

struct WordImport {
    bool read = false; // the file could be opened and read
    bool limitReached = false;
    int added = 0;
};
// The words of a text file's lines in file order, each given to take, up to
// limit words (0: no limit). After every line (and when the file ends),
// afterLine gets the count of words taken plus one; false ends the import.
WordImport importWords(const QString& path, bool apostropheIsLetter, int limit,
                       const std::function<void(const QString& word)>& take,
                       const std::function<bool(int counter)>& afterLine = {});

} // namespace kvt3::query
