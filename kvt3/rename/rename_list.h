#pragma once
// The rename list: its columns, the source-folder listing, the name filter
// and the target folder written into the rows.
#include <grid/grid_column.h>

#include <QList>
#include <QString>

namespace rt {
class GridData;
}

namespace kvt3::rename {

QList<rt::GridColumn> renameColumns();

struct ListedFile {
    QString ypath; // the file's folder, ending in "/"
    QString filey;
    QString zml; // the folder below the chosen one, each level ending in "/"
};

// The files of one folder (flat), or of its whole tree depth first, each
// folder's entries in case-insensitive order with a sub-folder's files at
// its place. Folder links are not followed.
QList<ListedFile> listFolder(const QString& folder, bool hidden);
QList<ListedFile> listTree(const QString& folder, bool hidden);

// Appends the files as rows; a flat listing leaves zml without a value.
// Without accumulate the list is emptied first. Numbers go on from the
// shown rows.
void addRows(rt::GridData& grid, const QList<ListedFile>& files, bool tree, bool accumulate);

// A row's ypath or filey: exactly as listed while the cell holds the listed
// text (a name may begin or end with a blank); text typed into the cell is
// trimmed of blanks.
QString sourceCell(const rt::GridData& grid, int row, const QString& column);

// The rows whose source name holds text ("%" and "_" stay wildcards).
void filterByName(rt::GridData& grid, const QString& text);
void clearFilter(rt::GridData& grid);

// npath of every shown row: the target folder, and with keepTree the row's
// zml below it (no value where zml has none).
void setTargets(rt::GridData& grid, const QString& target, bool keepTree);

// A folder path as the user chose it, ending in "/".
QString withSlash(const QString& folder);

} // namespace kvt3::rename
