#pragma once
// The rhyme grid's rows from text: a text file's lines, and the help text
// on the layouts.
#include <grid/grid_column.h>

#include <QList>
#include <QString>

namespace rt {
class GridData;
}

namespace kvt3::import {

// The one column kj, "口诀".
QList<rt::GridColumn> rhymeColumns();

// Appends each line of the file, blanks trimmed, that is not empty: "" when
// read, else what to tell the user. When the file could not be opened or
// read to its end the rows read until then stay; a file with bytes that are
// no text adds nothing and is named by its lines ("第3行有不能识别的字节").
QString appendRhymeFile(rt::GridData& grid, const QString& path);
// The same rule for pasted text: whole lines, TABs and quotes as they are.
void appendRhymeText(rt::GridData& grid, const QString& text);

// The whole text of the help file, empty when it cannot be read.
QString readHelpText(const QString& path);

} // namespace kvt3::import
