#pragma once
// The word import window's grid: imported rows, and the line-break
// treatment of their texts.
#include "word_styles.h"

#include <grid/grid_column.h>

#include <QList>

#include <functional>

namespace rt {
class GridData;
}

namespace kvt3::import {

// dz (the word, or a record id) and zw (the text, a finding, or an id).
QList<rt::GridColumn> wordColumns();

// Meanings that want a second look: 50 bytes or more without outer blanks.
bool isLongMeaning(const QString& text);

void appendWordRows(rt::GridData& grid, const QList<WordRow>& rows);

// Reads a file in a line-by-line style and appends its rows: "" when read,
// else what to tell the user. When the file could not be opened or read to
// its end the rows read stay; a file with bytes that are no text adds
// nothing.
QString appendWordFile(rt::GridData& grid, WordStyle style, const QString& path,
                       const ImportOptions& options);

// Reads a file in a TAB style: TAB text whatever its name (.txt, .DAT or
// none), "" when read, else what to tell the user. A workbook or a file
// with bytes that are no text adds nothing.
QString appendTabFile(rt::GridData& grid, const QString& path);

// The text before its first "\n" mark (backslash, n).
QString cutAtLineMark(const QString& text);

// Every zw text: treatment 1 drops the marks, 2 makes them line feeds, 3
// cuts before the first; then, when asked, a cut to 50 bytes. Null stays.
enum class LineMark { Remove = 1, LineFeed = 2, CutBefore = 3 };
QVariant treatLineMarks(const QVariant& text, LineMark mark, bool cut50);
// `row`, when given, hears each row before it is treated.
void treatLineMarks(rt::GridData& grid, LineMark mark, bool cut50,
                    const std::function<void(int row)>& row = {});

} // namespace kvt3::import
