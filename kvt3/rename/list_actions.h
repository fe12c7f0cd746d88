#pragma once
// What the rename list does with clicks and with its selected rows: header
// sorts, Ctrl and Shift selection, the selected rows taken off the list and
// their source files deleted from the disk.
#include <grid/grid_clicks.h>
#include <rt/talk.h>

#include <QString>

namespace rt {
class GridData;
}

namespace kvt3::rename {

// The row's source file: its folder and name as listed (typed text trimmed).
QString sourcePath(const rt::GridData& grid, int row);

// Takes the selected rows off the list, from the last to the first.
void removeSelected(rt::GridData& grid);

// Asks once per selected row whose file exists, then deletes it for good
// and takes its row off the list; a missing file or a failed deletion is
// told and its row stays. Returns how many selected rows were met.
int deleteSelectedFiles(rt::GridData& grid, const rt::Talk& talk);

// The folder to show: the target folder, else the source folder, else home.
QString folderToShow(const QString& target, const QString& source);

} // namespace kvt3::rename
