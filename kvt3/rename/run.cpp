/*
 * Carries out the rename list row by row, writing a result word into jg and copying or moving
 * ypath+filey to npath+filen. conflicts is computed over all rows before any file is touched, so a
 * row's result never depends on what earlier rows already wrote. step picks the file operation
 * from whether the folders match, whether the target exists and the options. Folders are created
 * only below the chosen target. A row with no filen or npath stops the whole run.
 */
#include "run.h"

#include "rename_list.h"

#include <grid/grid_data.h>
#include <rt/files.h>
#include <rt/gbk.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kvt3::rename {

namespace {

const QString kSuccess = QStringLiteral("成功");
const QString kFailed = QStringLiteral("失败");

// Trimmed cell text, used for filen and npath. Unlike the source columns, these are trimmed even
// when untouched.
QString cell(const rt::GridData& grid, int row, const char* column) {
    return rt::trimBlanks(grid.item(row, QString::fromLatin1(column)).toString());
}

// The target folder's levels below the chosen folder come from the list
// (zml) or were typed: each must be one plain name, and no level of the
// folder may climb.
bool plainFolder(const QString& npath, const QString& target) {
    // A "." or ".." level fails anywhere in npath. Only the part below the target is checked level
    // by level: target "/t" and npath "/t/a/b/" check "a" and "b". A path outside the target, or
    // an empty target, passes once it has no dot level.
    const QStringList all = npath.split(QLatin1Char('/'));
    for (const QString& level : all)
        if (level == QLatin1String(".") || level == QLatin1String(".."))
            return false;
    if (target.isEmpty())
        return true;
    const QString root = withSlash(target);
    if (!npath.startsWith(root))
        return true;
    QString below = npath.mid(root.size());
    if (below.endsWith(QLatin1Char('/')))
        below.chop(1);
    if (below.isEmpty())
        return true;
    for (const QString& level : below.split(QLatin1Char('/')))
        if (!plainName(level))
            return false;
    return true;
}

// Creates each level in turn: root "/t/" and npath "/t/a/b/" make "/t/a" and then "/t/a/b".
// SkipEmptyParts drops the empty piece after the final "/". Nothing is made outside the target.
void makeFolders(const QString& npath, const QString& target) {
    if (target.isEmpty())
        return;
    const QString root = withSlash(target);
    if (!npath.startsWith(root))
        return;
    QString path = root;
    for (const QString& level :
         npath.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += level;
        // A failure shows as the failed step that follows.
        rt::files::makeFolder(path);
        path += QLatin1Char('/');
    }
}

// A comparison key for a file. It is the resolved path when the file exists, the resolved folder
// plus the name when only the folder exists, and otherwise the cleaned absolute path.
QString canonical(const QString& folder, const QString& name) {
    const QFileInfo file(folder + name);
    if (file.exists())
        return file.canonicalFilePath();
    const QFileInfo dir(folder);
    if (dir.exists())
        return dir.canonicalFilePath() + QLatin1Char('/') + name;
    return QDir::cleanPath(file.absoluteFilePath());
}

// The four paths of one row as the run reads them: sources through sourceCell, targets trimmed.
struct Row {
    QString ypath, filey, filen, npath;
    bool complete() const { return !filen.isEmpty() && !npath.isEmpty(); }
    bool legal(const QString& target) const {
        return plainName(filen) && plainFolder(npath, target);
    }
};

Row readRow(const rt::GridData& grid, int r) {
    return {sourceCell(grid, r, QStringLiteral("ypath")),
            sourceCell(grid, r, QStringLiteral("filey")), cell(grid, r, "filen"),
            cell(grid, r, "npath")};
}

// A replacing copy into another folder must not overwrite a file that
// another row still reads, nor two of them one target.
QSet<int> conflicts(const rt::GridData& grid, const RunOptions& options) {
    // Moves and runs without replace never overwrite, so they get no conflicts. Every row's source
    // is counted; targets come only from complete, legal rows into another folder. A target
    // clashes when two rows write it, or when a row other than its first writer reads it: row 2
    // copying over b.txt while row 5 reads b.txt marks row 2.
    QSet<int> out;
    if (options.move || !options.replace)
        return out;
    const int n = grid.rowCount();
    QHash<QString, QList<int>> sources;
    QHash<QString, QList<int>> targets;
    for (int r = 1; r <= n; ++r) {
        const Row row = readRow(grid, r);
        sources[canonical(row.ypath, row.filey)] << r;
        if (row.complete() && row.legal(options.target) && row.ypath != row.npath)
            targets[canonical(row.npath, row.filen)] << r;
    }
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        bool clash = it.value().size() > 1;
        for (int s : sources.value(it.key()))
            clash = clash || s != it.value().first();
        if (clash)
            for (int r : it.value())
                out.insert(r);
    }
    return out;
}

// Same folder: an existing target gives 无效 for a move and 同名 for a copy, and the copy never
// replaces. Otherwise `present` is read before folders are made. An absent target is moved or
// copied to. An existing one gives 取消 without replace, 无效 for a move, else a replacing copy.
QString step(const Row& row, const RunOptions& options) {
    const QString from = row.ypath + row.filey;
    const QString to = row.npath + row.filen;
    const bool present = rt::files::exists(to);
    if (row.ypath == row.npath) {
        if (present)
            return options.move ? QStringLiteral("无效") : QStringLiteral("同名");
        const rt::files::Result r = options.move
                                        ? rt::files::move(from, to)
                                        : rt::files::copy(from, to, rt::files::Replace::No);
        return r ? kSuccess : kFailed;
    }
    if (!present) {
        makeFolders(row.npath, options.target);
        const rt::files::Result r =
            options.move
                ? rt::files::move(from, to)
                : rt::files::copy(
                      from, to, options.replace ? rt::files::Replace::Yes : rt::files::Replace::No);
        return r ? kSuccess : kFailed;
    }
    if (!options.replace)
        return QStringLiteral("取消");
    if (options.move)
        return QStringLiteral("无效");
    return rt::files::copy(from, to, rt::files::Replace::Yes) ? kSuccess : kFailed;
}

} // namespace

// Any slash, backslash or control character fails, so the name stays one level inside its folder.
bool plainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// n is fixed at the start and rows run 1..n in grid order. rowStarting fires before the Esc check,
// so the status names the row that Esc stops at. An early stop returns that row number: rows
// before it keep their jg, later rows are untouched, and the filter stays as it was.
RunResult runRows(rt::GridData& grid, const RunOptions& options, const RunHooks& hooks) {
    const int n = grid.rowCount();
    const QSet<int> clashes = conflicts(grid, options);
    for (int r = 1; r <= n; ++r) {
        if (hooks.rowStarting)
            hooks.rowStarting(r);
        if (hooks.escapeHeld && hooks.escapeHeld())
            return {RunStop::Escape, r};
        const Row row = readRow(grid, r);
        // A missing name or path stops the whole run here rather than marking only this row.
        if (row.filen.isEmpty())
            return {RunStop::NoName, r};
        if (row.npath.isEmpty())
            return {RunStop::NoPath, r};
        QString word;
        if (!row.legal(options.target))
            word = QStringLiteral("非法");
        else if (clashes.contains(r))
            word = QStringLiteral("冲突");
        else
            word = step(row, options);
        grid.setItem(r, QStringLiteral("jg"), word);
        if (hooks.rowDone)
            hooks.rowDone(r);
    }
    clearFilter(grid);
    return {RunStop::Done, n};
}

} // namespace kvt3::rename
