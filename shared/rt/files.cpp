#include "files.h"

#include "environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rt::files {

namespace {
Result done() {
    return {true, {}};
}
Result failed(const QString& why) {
    return {false, why};
}
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies what src holds to out, every write checked; `total` counts the
// bytes written.
Result pump(QIODevice& src, QFileDevice& out, qint64& total) {
    char buf[65536];
    total = 0;
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        if (n < 0)
            return failed(src.errorString().isEmpty() ? QStringLiteral("读取失败")
                                                      : src.errorString());
        if (n == 0)
            return done();
        if (out.write(buf, n) != n)
            return failed(out.errorString().isEmpty() ? QStringLiteral("写入失败")
                                                      : out.errorString());
        total += n;
    }
}

// Copies what src holds into a new temporary file beside `to`, checking
// every write, the last flush and the size written; expected is the size
// the source should give, or -1 when it is not known.
Result copyToTemp(QIODevice& src, qint64 expected, const QString& to, QTemporaryFile& temp) {
    const QFileInfo target(to);
    temp.setFileTemplate(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return failed(temp.errorString());
    qint64 total = 0;
    if (const Result r = pump(src, temp, total); !r)
        return r;
    // On the disk before it takes a name, or a power cut could leave a
    // short file under the target's name after the source is gone.
    if (!temp.flush() || ::fsync(temp.handle()) != 0)
        return failed(temp.errorString().isEmpty() ? systemError() : temp.errorString());
    if ((expected >= 0 && total != expected) || temp.size() != total)
        return failed(QStringLiteral("复制的文件大小不对: %1").arg(to));
    return done();
}

// Puts a finished temporary file at `to`, never over a file already there.
Result placeNew(QTemporaryFile& temp, const QString& to) {
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray name = QFile::encodeName(to);
    temp.close();
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) ==
        0) {
        temp.setAutoRemove(false);
        return done();
    }
    if (errno == EEXIST)
        return failed(QStringLiteral("文件已经存在: ") + to);
    if (errno != EINVAL && errno != ENOSYS)
        return failed(systemError());
    // A file system without that rename: a hard link also refuses a taken name.
    if (::link(from.constData(), name.constData()) == 0)
        return done(); // the temporary name goes with temp
    if (errno == EEXIST)
        return failed(QStringLiteral("文件已经存在: ") + to);
    // Nor links (FAT): look, then rename.
    if (QFileInfo::exists(to))
        return failed(QStringLiteral("文件已经存在: ") + to);
    if (std::rename(from.constData(), name.constData()) != 0)
        return failed(systemError());
    temp.setAutoRemove(false);
    return done();
}
} // namespace

Result commit(QSaveFile& out, bool written) {
    QString why;
    if (!written || out.error() != QFileDevice::NoError || !out.flush())
        why = out.errorString().isEmpty() ? QStringLiteral("写入失败") : out.errorString();
    if (!why.isEmpty()) {
        out.cancelWriting();
        out.commit(); // removes the temporary file
        return failed(why);
    }
    if (!out.commit())
        return failed(out.errorString());
    return done();
}

Result writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile out(resolvePath(path));
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    return commit(out, out.write(bytes) == bytes.size());
}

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
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly))
        return failed(src.errorString());
    if (replace == Replace::Yes)
        return copy(src, toPath);
    QTemporaryFile temp;
    if (const Result r = copyToTemp(src, src.size(), to, temp); !r)
        return r;
    temp.setPermissions(src.permissions());
    return placeNew(temp, to);
}

Result copy(QIODevice& src, const QString& toPath) {
    // Written beside the target and renamed over it, so the target is whole
    // at every moment.
    QSaveFile out(resolvePath(toPath));
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    qint64 total = 0;
    if (const Result r = pump(src, out, total); !r) {
        commit(out, false);
        return r;
    }
    const bool whole = out.flush() && out.size() == total;
    if (!whole && out.error() == QFileDevice::NoError) {
        commit(out, false);
        return failed(QStringLiteral("复制的文件大小不对: %1").arg(resolvePath(toPath)));
    }
    return commit(out, whole);
}

Result move(const QString& fromPath, const QString& toPath) {
    const QString from = resolvePath(fromPath);
    const QString to = resolvePath(toPath);
    if (!QFileInfo::exists(from))
        return failed(QStringLiteral("文件不存在: ") + from);
    if (QFileInfo::exists(to))
        return failed(QStringLiteral("文件已经存在: ") + to);
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return done();
    if (errno == EEXIST)
        return failed(QStringLiteral("文件已经存在: ") + to);
    if (errno == EXDEV)
        return moveByCopy(from, to);
    if (errno != EINVAL && errno != ENOSYS)
        return failed(systemError());
    // A file system without that rename: Qt's rename, within this file system.
    QFile f(from);
    return f.rename(to) ? done() : failed(f.errorString());
}

Result moveByCopy(const QString& fromPath, const QString& toPath) {
    const QString from = resolvePath(fromPath);
    const QString to = resolvePath(toPath);
    if (!QFileInfo(from).isFile())
        return failed(QStringLiteral("文件不存在: ") + from);
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly))
        return failed(src.errorString());
    QTemporaryFile temp;
    if (const Result r = copyToTemp(src, src.size(), to, temp); !r)
        return r;
    temp.setPermissions(src.permissions());
    if (const Result r = placeNew(temp, to); !r)
        return r;
    src.close();
    // The copy is whole in place, and its name on the disk: only now may
    // the source go.
    if (const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    if (!QFile::remove(from))
        return failed(QStringLiteral("已复制到%1，但不能删除源文件: %2").arg(to, from));
    return done();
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
