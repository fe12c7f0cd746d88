/*
 * Gives test executables a throwaway user environment and path helpers. isolateEnvironment points
 * user and XDG variables into one temporary folder kept for the whole process; FileSizeLimit
 * lowers the soft file-size limit for its scope; sourcePath and buildPath resolve paths against
 * overridable tree roots.
 */
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace kvt::test {

void isolateEnvironment() {
    // Static, so the folder is created once, reused by later calls and deleted at process exit.
    static QTemporaryDir home(QDir::tempPath() + "/kvt-test-home-XXXXXX");
    const QByteArray path = QFile::encodeName(home.path());
    qputenv("HOME", path);
    qputenv("ODBCINI", path + "/.odbc.ini");
    const QByteArray runtime = path + "/runtime";
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    // Owner-only access, as the XDG spec requires of the runtime directory.
    QFile::setPermissions(QString::fromLocal8Bit(runtime),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_DATA_HOME", path + "/data");
    qputenv("XDG_CONFIG_HOME", path + "/config");
    // No test reaches the user's sound server.
    qunsetenv("PULSE_SERVER");
}

FileSizeLimit::FileSizeLimit(long long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    m_old = r.rlim_cur;
    // Only the soft limit changes; the hard limit stays, so the destructor can raise it back to
    // m_old.
    r.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = rlim_t(m_old);
    setrlimit(RLIMIT_FSIZE, &r);
}

QString sourcePath(const QString& relative) {
    // KVT_SOURCE_DIR set at run time overrides the compiled-in default.
    return QDir(qEnvironmentVariable("KVT_SOURCE_DIR", QStringLiteral(KVT_SOURCE_DIR)))
        .filePath(relative);
}

QString buildPath(const QString& relative) {
    return QDir(qEnvironmentVariable("KVT_BINARY_DIR", QStringLiteral(KVT_BINARY_DIR)))
        .filePath(relative);
}

} // namespace kvt::test
