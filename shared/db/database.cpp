/*
 * Maps ODBC user data-source names to SQLite files and opens them with Qt's SQLite driver.
 * Registration and lookup go through the odbcinst profile functions, always in the user store.
 * openDatabaseFile opens a resolved path in WAL mode with full sync. DataSourceConnector tries a
 * connect, registers its name once on failure, and tries again. Dates are stored as yyyy-MM-dd
 * text and read back by hand.
 */
#include "database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <odbcinst.h>

namespace kvt {

namespace {
constexpr const char* kOdbcIni = "ODBC.INI";
constexpr const char* kDriver = "SQLite3";
constexpr const char* kListSection = "ODBC Data Sources";
// Used twice: as SQLite's busy wait, and as the limit of the WAL retry loop in openDatabaseFile.
constexpr int kBusyTimeoutMs = 5000;

QString installerError() {
    DWORD code = 0;
    char msg[SQL_MAX_MESSAGE_LENGTH + 1] = {};
    WORD len = 0;
    // Reads the first queued installer error. A call that fails but still reports a length keeps
    // that text; otherwise a fixed message is returned.
    if (SQLInstallerError(1, &code, msg, sizeof msg - 1, &len) == SQL_SUCCESS || len > 0)
        return QString::fromLocal8Bit(msg);
    return QStringLiteral("ODBC installer error");
}

// The user store, as the driver manager finds it (ODBCINI or the home folder).
struct UserMode {
    UWORD old = ODBC_BOTH_DSN;
    UserMode() {
        SQLGetConfigMode(&old);
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserMode() { SQLSetConfigMode(old); }
};

bool writeKey(const QByteArray& section, const char* key, const QByteArray* value) {
    return SQLWritePrivateProfileString(section.constData(), key,
                                        value ? value->constData() : nullptr, kOdbcIni);
}
} // namespace

bool isValidDataSourceName(const QString& name) {
    // Rejects empty names and names longer than 32 characters, any of the listed bracket and
    // punctuation characters, and control characters below 0x20.
    if (name.isEmpty() || name.size() > 32)
        return false;
    for (QChar c : name) {
        if (QStringLiteral("[]{}(),;?*=!@\\").contains(c) || c.unicode() < 0x20)
            return false;
    }
    // Inner spaces pass, but leading or trailing whitespace fails: "my dsn" is accepted, " mydsn"
    // is not.
    return name.trimmed() == name;
}

DbResult registerDataSource(const QString& name, const QString& databasePath) {
    if (!isValidDataSourceName(name))
        return {false, QStringLiteral("数据源名称无效: %1").arg(name), {}};
    UserMode mode;
    const QByteArray dsn = name.toUtf8();
    const QByteArray driver(kDriver);
    // The path is stored as an absolute path, so a relative path given here is pinned to the
    // current folder at registration time.
    const QByteArray file = QFile::encodeName(QFileInfo(databasePath).absoluteFilePath());
    // Each key is written in place, one by one: keys we do not write stay,
    // and a failed write leaves the entry that was there.
    if (!writeKey(dsn, "Driver", &driver) || !writeKey(dsn, "Database", &file) ||
        !writeKey(kListSection, dsn.constData(), &driver))
        return {false, installerError(), {}};
    return {true, {}, QFile::decodeName(file)};
}

DbResult resolveDataSource(const QString& name) {
    // The same message is returned for an invalid name and for a name with no Database key.
    const QString notFound =
        QStringLiteral("[unixODBC][Driver Manager]Data source name not found: %1").arg(name);
    if (!isValidDataSourceName(name))
        return {false, notFound, {}};
    UserMode mode;
    char buf[4096] = {};
    const QByteArray dsn = name.toUtf8();
    // Missing keys default to "", which becomes the empty path rejected below. One byte is held
    // back for the terminator.
    SQLGetPrivateProfileString(dsn.constData(), "Database", "", buf, sizeof buf - 1, kOdbcIni);
    const QString path = QFile::decodeName(buf);
    if (path.isEmpty())
        return {false, notFound, {}};
    return {true, {}, path};
}

DbResult openDatabaseFile(const QString& path, const QString& connection) {
    // Reopening under the same connection name first closes and drops the old connection.
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    // Checked before any connection is added, so a missing file leaves nothing registered under
    // the name.
    if (!QFileInfo(path).isFile())
        return {false, QStringLiteral("unable to open database file: %1").arg(path), {}};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // mode=rw: a missing file is an error, never a new empty database.
    db.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const QString error = db.lastError().text();
        // The handle is released before removeDatabase, since Qt warns when a connection is
        // removed while a handle to it is still held. The same applies at the second failure path.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return {false, error, {}};
    }
    // Both programs write the same file at once. The switch to WAL is
    // refused at once, without the busy timeout, while the other program
    // writes: it is tried again for as long as that timeout.
    QSqlQuery q(db);
    QElapsedTimer waited;
    waited.start();
    bool wal = q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The low byte of SQLite's extended result code is its primary code, and 5 is SQLITE_BUSY.
    const auto busy = [&q] { return (q.lastError().nativeErrorCode().toInt() & 0xff) == 5; };
    // Retries every 20 ms until the switch succeeds, an error other than busy occurs, or 5000 ms
    // pass (roughly 250 tries).
    while (!wal && busy() && waited.elapsed() < kBusyTimeoutMs) {
        QThread::msleep(20);
        wal = q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    // The count over sqlite_master confirms the file reads as a database; any failure undoes the
    // connection.
    if (!wal || !q.exec(QStringLiteral("PRAGMA synchronous=FULL")) ||
        !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString error = q.lastError().text();
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return {false, error, {}};
    }
    // Returns the path as passed in, not the absolute form used for the URI.
    return {true, {}, path};
}

DbResult connectDatabase(const QString& dataSource) {
    const DbResult resolved = resolveDataSource(dataSource);
    if (!resolved.ok)
        return resolved;
    return openDatabaseFile(resolved.value);
}

DbResult DataSourceConnector::connect() {
    const DbResult first = connectOnce();
    // Registers only when the first attempt fails and no registration has happened yet; later
    // failures are returned as they are.
    if (first.ok || m_registered)
        return first;
    return registerAndConnect();
}

DbResult DataSourceConnector::connectOnce() {
    return connectDatabase(m_settings.name);
}

DbResult DataSourceConnector::registerAndConnect() {
    if (!m_registered) {
        // Set before registering, so a failed registration is never repeated by this connector.
        m_registered = true;
        // A registration that fails shows up as the failed connect after it.
        registerDataSource(m_settings.name, m_settings.databasePath);
    }
    return connectOnce();
}

void disconnectDatabase() {
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase sqlca() {
    // Qt opens the default connection on this call if it is not already open.
    return QSqlDatabase::database();
}

QVariant dateValue(const QDate& date) {
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromValue(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // The stored form, read by hand: a format string parse costs more than
    // the query that fetched it.
    const QString t = value.toString();
    // Needs at least 10 characters, with dashes at positions 4 and 7. Anything after the tenth
    // character, such as a time part, is ignored.
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return {};
    const auto digits = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = t.at(i);
            // A non-digit makes the group -1, which fails the check below; for example
            // "abcd-01-02" gives an invalid date.
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    // Out-of-range parts such as month 13 still give an invalid QDate.
    return QDate(y, m, d);
}

} // namespace kvt
