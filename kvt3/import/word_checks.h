#pragma once
// The word bank's checks, listed in the import window's grid, and the
// repairs that act on those listings. A listing keeps each row's record id
// (and what the repair must still find there) with the row itself, so
// sorting, editing or removing rows never sends a repair to another record.
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace rt {
class GridData;
}

namespace kvt3::import {

// A listing's rows, or the code of the cursor that could not open (the
// window then ends the program).
struct Listing {
    int rows = 0;
    std::optional<QString> failedCode;
};

// Malformed records: id in dz, the finding in zw. The number of rows.
Listing listEntryFaults(QSqlDatabase db, rt::GridData& grid);

// Meanings that begin with "[": id in dz, meaning in zw.
Listing listBracketMeanings(QSqlDatabase db, rt::GridData& grid);
// "[kæt]猫" as "/ kæt/猫"; a text that does not begin with "[…]" stays.
QString bracketToSlashes(const QString& meaning);
// The listing's rows (only those) previewed in place.
void previewBrackets(rt::GridData& grid);
// Each listed row's text into its record while the record still holds the
// listed meaning. Stops at the first failure: its error text, or empty.
QString writeBracketsBack(QSqlDatabase db, rt::GridData& grid);

// Ungrouped records of words held more than once: word in dz, id in zw,
// sorted by word. The number of rows.
Listing listDuplicates(QSqlDatabase db, rt::GridData& grid);
// Of each word of the listing the ungrouped copy with the lowest id stays,
// and that one too goes when the word is held in a group. The rows dealt
// with leave the grid; a row whose count or delete failed stays, counted.
struct DuplicateDelete {
    int deleted = 0;
    int failed = 0;
    QString firstError; // the database's text of the first failure
};
DuplicateDelete deleteDuplicates(QSqlDatabase db, rt::GridData& grid);

} // namespace kvt3::import
