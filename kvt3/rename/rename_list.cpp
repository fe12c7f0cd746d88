/*
 * Builds the rename list kept in an rt::GridData: its columns, rows from a folder listing, a
 * filter on source names and the target folder per row. addRows stores each row's listed ypath and
 * filey as its row key, which sourceCell later compares with the cell to decide whether to trim
 * it; setTargets fills npath from the chosen folder and each row's zml.
 */
#include "rename_list.h"

#include <grid/grid_data.h>
#include <rt/files.h>
#include <rt/gbk.h>

#include <QFileInfo>

namespace kvt3::rename {

QList<rt::GridColumn> renameColumns() {
    using rt::ColumnType;
    auto text = [](const char* name, const char* heading, int width, int limit) {
        return rt::GridColumn{.name = QString::fromLatin1(name),
                              .heading = QString::fromUtf8(heading),
                              .width = width,
                              .limit = limit,
                              .editable = true};
    };
    QList<rt::GridColumn> c;
    // This order is the row layout addRows writes: xh, ypath, filey, filen, npath, jg, zml. xh is
    // the only Long column; the rest are editable text with a width and a length limit.
    c << rt::GridColumn{.name = QStringLiteral("xh"),
                        .type = ColumnType::Long,
                        .heading = QStringLiteral("序号"),
                        .width = 40,
                        .editable = true};
    c << text("ypath", "源文件路径", 170, 260) << text("filey", "源文件名", 120, 260)
      << text("filen", "目标文件名", 130, 260) << text("npath", "目标文件路径", 136, 260)
      << text("jg", "结果", 50, 4) << text("zml", "源文件夹子目录", 280, 200);
    return c;
}

QString withSlash(const QString& folder) {
    // Adds a slash only when one is missing, so "/a" and "/a/" both give "/a/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

namespace {

// Recurses depth first in the order rt::files::list returns. zml is the prefix past its first
// topLength characters: chosen "/a/" (length 3) and prefix "/a/b/c/" give "b/c/". Files of the
// chosen folder itself get an empty zml. A folder that is a symbolic link is skipped, not entered,
// so a link loop cannot recurse forever.
void walk(const QString& prefix, qsizetype topLength, bool hidden, QList<ListedFile>& out) {
    const QStringList names = rt::files::list(prefix, {.hidden = hidden, .folders = true});
    for (const QString& name : names) {
        const QFileInfo info(prefix + name);
        if (info.isDir()) {
            if (!info.isSymLink())
                walk(prefix + name + QLatin1Char('/'), topLength, hidden, out);
            continue;
        }
        out << ListedFile{prefix, name, prefix.mid(topLength)};
    }
}

} // namespace

QList<ListedFile> listFolder(const QString& folder, bool hidden) {
    const QString prefix = withSlash(folder);
    QList<ListedFile> out;
    for (const QString& name : rt::files::list(prefix, {.hidden = hidden, .folders = false}))
        out << ListedFile{prefix, name, {}};
    return out;
}

QList<ListedFile> listTree(const QString& folder, bool hidden) {
    const QString prefix = withSlash(folder);
    QList<ListedFile> out;
    walk(prefix, prefix.size(), hidden, out);
    return out;
}

void addRows(rt::GridData& grid, const QList<ListedFile>& files, bool tree, bool accumulate) {
    if (!accumulate)
        grid.reset();
    // base is the row count after any reset, so without accumulate numbers start at 1, and with it
    // they go on: 3 rows plus 2 files gives 4 and 5.
    const int base = grid.rowCount();
    QList<QVariantList> rows;
    rows.reserve(files.size());
    for (const ListedFile& f : files)
        rows << QVariantList{base + rows.size() + 1,
                             f.ypath,
                             f.filey,
                             QVariant(),
                             QVariant(),
                             QVariant(),
                             tree ? QVariant(f.zml) : QVariant()};
    grid.appendRows(std::move(rows));
    // Each row remembers its source as listed: names may begin or end with
    // blanks, and only a cell typed over is trimmed (sourceCell).
    for (int i = 0; i < files.size(); ++i)
        grid.setRowKey(base + i + 1, QVariantList{files[i].ypath, files[i].filey});
}

// The key holds [ypath, filey]; index 0 serves ypath and 1 any other column. A cell still equal to
// its listed text comes back as is, blanks kept; a typed-over cell, or a row whose key lacks two
// items, comes back trimmed.
QString sourceCell(const rt::GridData& grid, int row, const QString& column) {
    const QString value = grid.item(row, column).toString();
    const QVariantList listed = grid.rowKey(row).toList();
    const int at = column == QLatin1String("ypath") ? 0 : 1;
    if (listed.size() == 2 && listed[at].toString() == value)
        return value;
    return rt::trimBlanks(value);
}

void filterByName(rt::GridData& grid, const QString& text) {
    // The text is wrapped in % on both sides, so "ab" matches any filey holding "ab".
    grid.setFilter(rt::RowPredicate::like(QStringLiteral("filey"),
                                          QLatin1Char('%') + text + QLatin1Char('%')));
    grid.applyFilter();
}

void clearFilter(rt::GridData& grid) {
    grid.setFilter();
    grid.applyFilter();
}

// With keepTree a row gets the folder plus its zml, e.g. target "/t" and zml "b/" give "/t/b/"; a
// row whose zml is null gets no value.
void setTargets(rt::GridData& grid, const QString& target, bool keepTree) {
    const QString folder = withSlash(target);
    grid.beginBatch();
    for (int r = 1; r <= grid.rowCount(); ++r) {
        const QVariant zml = grid.item(r, QStringLiteral("zml"));
        QVariant path = folder;
        if (keepTree)
            path = zml.isNull() ? QVariant() : QVariant(folder + zml.toString());
        grid.setItem(r, QStringLiteral("npath"), path);
    }
    grid.endBatch();
}

} // namespace kvt3::rename
