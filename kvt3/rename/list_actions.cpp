/*
 * Acts on the rename grid's rows, numbered from 1: builds a row's source path, drops selected
 * rows, deletes the selected rows' files after asking through talk about each one, and picks a
 * folder to show.
 */
#include "list_actions.h"

#include "rename_list.h"

#include <grid/grid_data.h>
#include <rt/files.h>
#include <rt/gbk.h>

#include <QDir>

namespace kvt3::rename {

QString sourcePath(const rt::GridData& grid, int row) {
    // The two cells are joined as they are, with no separator added between folder and name.
    return sourceCell(grid, row, QStringLiteral("ypath")) +
           sourceCell(grid, row, QStringLiteral("filey"));
}

void removeSelected(rt::GridData& grid) {
    grid.deleteRows(grid.selectedRows());
}

int deleteSelectedFiles(rt::GridData& grid, const rt::Talk& talk) {
    const QString title = QStringLiteral("提示");
    int met = 0;
    int r = 1;
    // rowCount is read again on every pass because a deleted row shrinks the grid, and r only
    // moves past rows that stay.
    while (r <= grid.rowCount()) {
        if (!grid.isSelected(r)) {
            ++r;
            continue;
        }
        ++met;
        const QString path = sourcePath(grid, r);
        if (!rt::files::exists(path)) {
            talk(title, QStringLiteral("不存在文件") + path, rt::Icon::Information);
            ++r;
            continue;
        }
        const rt::Answer answer =
            talk(title,
                 QStringLiteral("按确定将删除文件，而且不能从回收站还原文件（") + path +
                     QStringLiteral("。）"),
                 rt::Icon::Question, rt::Buttons::OkCancel, 1);
        // Only the first answer goes on to delete; any other answer keeps both the file and its
        // row.
        if (answer != rt::Answer::First) {
            ++r;
            continue;
        }
        if (!rt::files::remove(path)) {
            talk(title, QStringLiteral("删除失败"), rt::Icon::Information);
            ++r;
            continue;
        }
        grid.deleteRow(r); // the next row moves up into r
    }
    return met;
}

QString folderToShow(const QString& target, const QString& source) {
    if (!target.isEmpty())
        return target;
    if (!source.isEmpty())
        return source;
    return QDir::homePath();
}

} // namespace kvt3::rename
