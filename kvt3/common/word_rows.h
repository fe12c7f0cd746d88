#pragma once
// The grids of word records (the word query's result, the learning window's
// neighbours): their columns, and the popup actions they share on a row.
#include <grid/grid_data.h>

#include <QList>
#include <QString>

namespace kvt3 {

// 编号, xh, xh1, da, lx2, lx3, qbf, hbf with their headings and widths.
QList<rt::GridColumn> wordRecordColumns();

// The group editor on the row's group; a word in no group is told so.
void editGroupOf(const rt::GridData& rows, int row);
// The phonetic display of the row's meaning.
void showPhoneticOf(const rt::GridData& rows, int row);
// The row's word by the play mode; window names the caller for errors.
void playWordOf(const rt::GridData& rows, int row, const QString& window);
// The word list, with the row's group in it when the row has one.
void openGroupWordList(const rt::GridData& rows, int row);

} // namespace kvt3
