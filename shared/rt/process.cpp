#include "process.h"

#include "clock.h"
#include "lifecycle.h"
#include "windows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace rt {

namespace {
HaltHook g_haltHook;
RestartHook g_restartHook;
RestartRefusal g_refusal;
std::unique_ptr<QLockFile> g_lock;

constexpr const char* kRestartedAt = "KVT_RESTARTED_AT";
constexpr qint64 kRestartWindowMs = 60'000;

// Under auto-commit the only transaction that can be open is an
// all-or-nothing save cut short: committing half of it would be lost data.
void closeConnections() {
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            db.rollback();
            db.close();
        }
    }
}

// In this user's own runtime folder (Qt makes one, mode 0700, when
// XDG_RUNTIME_DIR is unset): a lock under a fixed name in a shared folder
// could be taken first by someone else. A folder another user owns, or
// others may write in, is refused (Qt only warns about it). "" when there
// is none.
QString lockPath(const QString& program) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return {};
    const QFileInfo info(dir);
    if (!info.isDir() || info.ownerId() != ::getuid() ||
        (info.permissions() & (QFile::WriteGroup | QFile::WriteOther)))
        return {};
    return QDir(dir).filePath(program + QStringLiteral(".lock"));
}
} // namespace

void setHaltHook(HaltHook hook) {
    g_haltHook = std::move(hook);
}
void setRestartHook(RestartHook hook) {
    g_restartHook = std::move(hook);
}
void setRestartRefusal(RestartRefusal handler) {
    g_refusal = std::move(handler);
}

void halt(HaltMode mode, int exitCode) {
    if (g_haltHook)
        g_haltHook(mode, exitCode);
    if (mode == HaltMode::Orderly)
        windows().closeAll();
    runExitHooks();
    closeConnections();
    releaseSingleInstance();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

QString singleInstanceLockPath(const QString& program) {
    return lockPath(program);
}

QString noRuntimeFolderText() {
    return QStringLiteral("没有本用户专用的运行文件夹（XDG_RUNTIME_DIR），程序不能运行。");
}

bool acquireSingleInstance(const QString& program) {
    const QString path = lockPath(program);
    if (path.isEmpty())
        return false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    // A restarted process may meet its parent's lock for a moment.
    const int wait = qEnvironmentVariableIsSet(kRestartedAt) ? 5000 : 0;
    if (!lock->tryLock(wait))
        return false;
    g_lock = std::move(lock);
    return true;
}

void releaseSingleInstance() {
    if (g_lock)
        g_lock->unlock();
    g_lock.reset();
}

bool restartAllowed(RestartReason reason) {
    if (reason == RestartReason::Requested)
        return true;
    bool ok = false;
    const qint64 at = qgetenv(kRestartedAt).toLongLong(&ok);
    if (!ok)
        return true;
    return Clock::now().toMSecsSinceEpoch() - at > kRestartWindowMs ||
           Clock::now().toMSecsSinceEpoch() < at;
}

void restart(RestartReason reason) {
    if (!restartAllowed(reason)) {
        if (g_refusal)
            g_refusal();
        halt(HaltMode::Immediate, 1);
    }
    if (g_restartHook)
        g_restartHook();
    runExitHooks();
    closeConnections();
    releaseSingleInstance();
    QStringList args = QCoreApplication::arguments();
    const QString program = QCoreApplication::applicationFilePath();
    if (!args.isEmpty())
        args.removeFirst();
    // The child learns whether it was started for a fault; the instance lock
    // may still be held by this process for a moment either way.
    if (reason == RestartReason::Fault)
        qputenv(kRestartedAt, QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    else
        qputenv(kRestartedAt, "0");
    const bool started = QProcess::startDetached(program, args, QDir::currentPath());
    std::fflush(nullptr);
    ::_exit(started ? 0 : 1);
}

} // namespace rt
