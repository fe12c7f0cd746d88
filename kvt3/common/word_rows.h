#pragma once
// The grids of word records (the word query's result, the learning window's
// neighbours): their columns, and the popup actions they share on a row.
#include <grid/grid_data.h>
#include <rt/talk.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kvt3 {

// 编号, xh, xh1, da, lx2, lx3, qbf, hbf with their headings and widths.
QList<rt::GridColumn> wordRecordColumns();

// How a row action starts another window by name; the grid supplies the
// program's windows.
struct RowWindows {
    // Until the window closes.
    std::function<void(const QString& name, const QVariant& param)> exec;
    // Left open.
    std::function<void(const QString& name, const QVariant& param)> open;
};

// The group editor on the row's group; a word in no group is told so.
void editGroupOf(const rt::GridData& rows, int row, const RowWindows& windows,
                 const rt::Talk& talk);
// The phonetic display of the row's meaning.
void showPhoneticOf(const rt::GridData& rows, int row, const RowWindows& windows);
// The row's word, to the player the window passes.
void playWordOf(const rt::GridData& rows, int row, const std::function<void(const QString&)>& play);
// The word list, with the row's group in it when the row has one. A group
// whose words cannot be read opens nothing: its cursor's code comes back.
[[nodiscard]] std::optional<QString> openGroupWordList(QSqlDatabase db, const rt::GridData& rows,
                                                       int row, const RowWindows& windows);

} // namespace kvt3
