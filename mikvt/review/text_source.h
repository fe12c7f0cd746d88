#pragma once
// The word list read from a text file: a word-bank CSV, or a hash word list
// (word#meaning#phonetic a line; a line without "#" titles a new group).
#include <grid/grid_data.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace rt {
class TextReader;
}

namespace mikvt {

// The name alone decides: one ending in lower-case "csv" is a word-bank CSV,
// every other (".CSV" too) a hash word list.
bool isCsvSource(const QString& path);

// The rows (da, lx2, yb) of a hash word list's lines. A list without a title
// line and more than ten words gets a header "无组标题" before each ten.
QList<QVariantList> hashListRows(const QStringList& lines);

struct TextLoad {
    int rows = 0;      // rows in the list after the load
    bool whole = true; // false: the file could not be opened or read to its end
};

// Replaces the list's rows with the lines the reader gives up to its end or
// its first error.
TextLoad loadHashList(rt::GridData& list, rt::TextReader& reader);

// Replaces the list's rows with the file's. What a file that cannot be read
// to its end holds up to there is kept; nothing is shown.
TextLoad txtload(rt::GridData& list, const QString& path);

} // namespace mikvt
