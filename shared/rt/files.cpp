#include "files.h"

#include "environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace rt::files {

namespace {
Result done() {
    return {true, {}};
}
Result failed(const QString& why) {
    return {false, why};
}
} // namespace

bool exists(const QString& path) {
    return QFileInfo::exists(resolvePath(path));
}

Result copy(const QString& fromPath, const QString& toPath, Replace replace) {
    const QString from = resolvePath(fromPath);
    const QString to = resolvePath(toPath);
    if (!QFileInfo(from).isFile())
        return failed(QStringLiteral("文件不存在: ") + from);
    if (QFileInfo::exists(to) && replace == Replace::No)
        return failed(QStringLiteral("文件已经存在: ") + to);
    if (replace == Replace::No) {
        QFile src(from);
        return src.copy(to) ? done() : failed(src.errorString());
    }
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly))
        return failed(src.errorString());
    return copy(src, toPath);
}

Result copy(QIODevice& src, const QString& toPath) {
    // QFile::copy never replaces: the copy is written beside the target and
    // renamed over it, so the target is whole at every moment.
    QSaveFile out(resolvePath(toPath));
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    char buf[65536];
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        if (n < 0) {
            out.cancelWriting();
            out.commit();
            return failed(src.errorString().isEmpty() ? QStringLiteral("读取失败")
                                                      : src.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buf, n) != n)
            return failed(out.errorString());
    }
    if (!out.commit())
        return failed(out.errorString());
    return done();
}

Result move(const QString& fromPath, const QString& toPath) {
    const QString from = resolvePath(fromPath);
    const QString to = resolvePath(toPath);
    if (!QFileInfo::exists(from))
        return failed(QStringLiteral("文件不存在: ") + from);
    if (QFileInfo::exists(to))
        return failed(QStringLiteral("文件已经存在: ") + to);
    QFile f(from);
    return f.rename(to) ? done() : failed(f.errorString());
}

Result remove(const QString& path) {
    QFile f(resolvePath(path));
    return f.remove() ? done() : failed(f.errorString());
}

Result makeFolder(const QString& path) {
    const QString p = resolvePath(path);
    if (QFileInfo(p).isDir())
        return done();
    return QDir().mkdir(p) ? done() : failed(QStringLiteral("不能建立文件夹: ") + p);
}

QStringList list(const QString& folder, ListOptions options) {
    QDir::Filters filter = QDir::Files | QDir::NoDotAndDotDot;
    if (options.folders)
        filter |= QDir::Dirs;
    if (options.hidden)
        filter |= QDir::Hidden;
    QStringList names = QDir(resolvePath(folder)).entryList(filter, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString findCaseInsensitive(const QString& folderPath, const QString& name, bool wantFolder) {
    const QString folder = resolvePath(folderPath);
    const QString exact = QDir(folder).filePath(name);
    const QFileInfo info(exact);
    if (info.exists() && (wantFolder ? info.isDir() : info.isFile()))
        return exact;
    QDirIterator it(folder,
                    (wantFolder ? QDir::Dirs : QDir::Files) | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList matches;
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) == 0)
            matches << it.filePath();
    }
    // Several spellings of one name: the same one every time.
    std::sort(matches.begin(), matches.end());
    return matches.value(0);
}

} // namespace rt::files
