#pragma once
// What the rename list does with clicks and with its selected rows: header
// sorts, Ctrl and Shift selection, the selected rows taken off the list and
// their source files deleted from the disk.
#include <grid/click_rules.h>
#include <grid/grid_view.h>

#include <QString>

namespace rt {
class GridData;
}

namespace kvt3::rename {

// A plain click on a heading sorts by that column, descending first, then
// ascending, and so on over all columns. Rows are selected only with Ctrl
// or Shift held; a plain click on a row does nothing.
class ListClicks {
public:
    void click(rt::GridData& grid, int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods);
    int anchor() const { return m_selection.anchor(); }

private:
    rt::HeaderSortToggle m_sort;
    rt::ClickSelection m_selection{rt::ClickSelection::Plain::Ignore};
};

// The row's source file: its folder and name, each trimmed of blanks.
QString sourcePath(const rt::GridData& grid, int row);

// Takes the selected rows off the list, from the last to the first.
void removeSelected(rt::GridData& grid);

// Asks once per selected row whose file exists, then deletes it for good
// and takes its row off the list; a missing file or a failed deletion is
// told and its row stays. Returns how many selected rows were met.
int deleteSelectedFiles(rt::GridData& grid);

// The folder to show: the target folder, else the source folder, else home.
QString folderToShow(const QString& target, const QString& source);

} // namespace kvt3::rename
