/*
 * Supplies the column list shared by the word-record grids and the row actions their popup menus
 * run. Each action reads cells of the clicked row by column name, with rows counted from 1, and a
 * row below 1 makes it do nothing. The actions start other windows only through the RowWindows
 * callbacks the grid passes in.
 */
#include "word_rows.h"

#include <db/group_number.h>
#include <kvt3/base/group_words.h>
#include <kvt3/base/structs.h>

namespace kvt3 {

namespace {
// Names and headings are UTF-8 literals, so the Chinese column names come through as written.
rt::GridColumn column(const char* name, rt::ColumnType type, const char* heading, int width) {
    return {.name = QString::fromUtf8(name),
            .type = type,
            .heading = QString::fromUtf8(heading),
            .width = width};
}
} // namespace

QList<rt::GridColumn> wordRecordColumns() {
    using rt::ColumnType;
    return {column("编号", ColumnType::Long, "编号", 50),
            column("xh", ColumnType::Long, "主序号", 50),
            column("xh1", ColumnType::Long, "分序号", 50),
            column("da", ColumnType::Text, "答案（单词）", 120),
            column("lx2", ColumnType::Text, "中文（释义）", 200),
            column("lx3", ColumnType::Text, "解释（备注）", 160),
            column("qbf", ColumnType::Text, "前部分", 120),
            column("hbf", ColumnType::Text, "后部分", 120)};
}

void editGroupOf(const rt::GridData& rows, int row, const RowWindows& windows,
                 const rt::Talk& talk) {
    if (row < 1)
        return;
    const QVariant xh = rows.item(row, QStringLiteral("xh"));
    // A null group number and one of 0 or below both mean the word has no group yet, so the user
    // is told and no editor opens.
    if (xh.isNull() || xh.toLongLong() < 1) {
        talk(QStringLiteral("提示"), QStringLiteral("还未对该单词进行分组"));
        return;
    }
    // exec waits for the group editor to close before returning.
    windows.exec(QStringLiteral("w_zbxs"), xh.toLongLong());
}

void showPhoneticOf(const rt::GridData& rows, int row, const RowWindows& windows) {
    if (row < 1)
        return;
    windows.exec(QStringLiteral("w_yb"), rows.item(row, QStringLiteral("lx2")).toString());
}

void playWordOf(const rt::GridData& rows, int row,
                const std::function<void(const QString&)>& play) {
    if (row < 1)
        return;
    play(rows.item(row, QStringLiteral("da")).toString());
}

std::optional<QString> openGroupWordList(QSqlDatabase db, const rt::GridData& rows, int row,
                                         const RowWindows& windows) {
    // Without a row there is no group number, so the word list opens empty.
    const std::optional<int> xh =
        row >= 1 ? kvt::groupNumber(rows.item(row, QStringLiteral("xh"))) : std::nullopt;
    DccsSt st;
    // Only a positive group number adds words to st; if reading them fails, their code goes back
    // to the caller and no window opens.
    if (xh && *xh > 0)
        if (std::optional<QString> code = appendGroupWords(db, st, *xh))
            return code;
    // st may still be empty here, and the word list opens with it either way.
    windows.open(QStringLiteral("w_dccs"), QVariant::fromValue(st));
    return std::nullopt;
}

} // namespace kvt3
