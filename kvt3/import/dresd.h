#pragma once
// The spreadsheet import window's work on its word grid: reading a sheet by
// a column mapping, storing rows in the word bank, completing them from the
// dictionary, grouping, the word-bank CSV and the row tools.
#include <grid/dictionary.h>
#include <grid/grid_column.h>
#include <grid/grid_data.h>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvt3::import {

// px, yb, zwjs, bz1, bz2, bz3.
QList<rt::GridColumn> dresdColumns();

// The red rule of yb and zwjs: their trimmed GBK lengths reach 50 together.
bool meaningTooLong(const rt::GridData& grid, int row);

// A text that the old number test took: digits with an optional sign and
// one decimal point.
bool readsAsNumber(const QString& text);

// --- reading a sheet ---------------------------------------------------------

struct SheetMapping {
    // File columns (0 = not read) of px, yb, zwjs, bz1, bz2, bz3.
    int columns[6] = {1, 2, 3, 4, 5, 6};
    // Whether bz1..bz3 are read at all.
    bool remarks[3] = {true, false, false};
    int startRow = 1;
    bool cutMeaning = true;
};

// -1 when a column number other than 0 stands twice among the fields read
// (px, yb, zwjs always, each remark only while it is read), else 0.
int zfli(const SheetMapping& mapping, int column);
bool mappingClashes(const SheetMapping& mapping);

using CellReader = std::function<std::optional<QString>(int row, int column)>;
// Told after every row added, with the count so far; false stops the read.
using RowAdded = std::function<bool(int added)>;

// The rows of a sheet from the start row until four blank word cells in a
// row (or until told to stop), six cells each, ready for the grid. The
// meaning is cut to 47 - (phonetic's bytes), or to 50 without a phonetic,
// never inside a character.
QList<QVariantList> readSheetRows(const CellReader& cell, const SheetMapping& mapping,
                                  const RowAdded& added);

// A row check for readSheetRows: false once escapeHeld tells Esc is held;
// paint (the counter and a yield) at most every 50 ms.
RowAdded stopOnEscape(std::function<void(int added)> paint, std::function<bool()> escapeHeld);

// --- storing in the word bank ------------------------------------------------

struct StoreOptions {
    bool remark1 = true;
    bool remark2 = false;
    bool remark3 = false;
    bool replaceMeaning = true;
};

struct StoreRun {
    int invalid = 0;  // rows that failed the content checks
    int refusals = 0; // refusals, a row may have several
};

// Called at most every 50 ms with the last row shown as progress, after the
// rows so far have been committed, so the window may repaint.
using Progress = std::function<void(int row)>;

// Each row of the grid into fb: a new word is inserted, a known word gets
// its remarks and, on request, its meaning. Rows end selected when they stay
// (failed checks, refusals); a refused row carries its reason in bz3 unless
// bz3 is stored. A row whose statement fails is undone whole.
StoreRun storeRows(QSqlDatabase db, rt::GridData& grid, const StoreOptions& options,
                   const Progress& progress);

// The phonetic put in front of every meaning of the word that does not begin
// with "/". Rows whose statement ran end selected; the others carry why in bz1.
void supplementPhonetics(QSqlDatabase db, rt::GridData& grid, const Progress& progress);

// "/ " + trimmed + "/" unless it starts with "/" or "[" already.
QString delimitPhonetic(const QString& phonetic);

// --- dictionary look-up -------------------------------------------------------

// Everything before the first \n mark.
QString jq1n(const QString& text);

struct LookupOptions {
    int treatment = 1; // 1 removes \n marks, 2 makes them line feeds, 3 keeps, 4 cuts at the first
    bool cut50 = false;
    bool split = false;     // the phonetic part to yb
    bool onlyEmpty = false; // only rows without a meaning
    bool toRemark = false;  // into bz1 instead of zwjs
};

// Fills the rows' meanings from the dictionary; false when no row was found.
bool lookUpRows(rt::GridData& grid, const rt::DictionaryTable& dictionary,
                const LookupOptions& options, const Progress& progress);

// One line per row: zwjs, or bz1.
QString meaningsText(const rt::GridData& grid, bool fromRemark);

// --- grouping, word-bank CSV, row tools ----------------------------------------

// A label row (px = the group number) before every size words.
void groupRows(rt::GridData& grid, int size);
// Removes every row whose px reads as a number.
void ungroupRows(rt::GridData& grid);

// da, lx2, yb: the companion's word list.
QList<rt::GridColumn> wordBankColumns();
// The grid's px, zwjs and yb as a word list.
void fillWordBank(const rt::GridData& grid, rt::GridData& store);
// "存盘" and the day of the month.
QString defaultExportName(const QDate& today);

// Sorted by word, every repeat hidden.
void hideRepeats(rt::GridData& grid);

// Each row selected exactly when its trimmed px is one of the words.
void selectWords(rt::GridData& grid, const QStringList& words, const Progress& progress);

} // namespace kvt3::import
