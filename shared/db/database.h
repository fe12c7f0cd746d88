#pragma once
// The one database connection of a program: the user data source names the
// database file; connecting resolves the name and opens that file.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

namespace kvt {

struct DbResult {
    bool ok = false;
    QString error; // the database's or driver manager's own text
    QString value; // e.g. the resolved database path
};

// A name the driver manager accepts: 1 to 32 characters, none of []{}(),;?*=!@ or a backslash
bool isValidDataSourceName(const QString& name);

// Writes the user data source key by key, so keys written by others stay:
// the SQLite3 driver, Database = the file, and the list entry.
DbResult registerDataSource(const QString& name, const QString& databasePath);
// The database file that the user data source names.
DbResult resolveDataSource(const QString& name);

// Resolves the data source and opens its file read-write (never creating a
// missing one) as the program's default connection. The name alone: the
// SQLite file has no login, so the settings' user and password are never
// joined into anything. A name the driver manager would not take is refused.
DbResult connectDatabase(const QString& dataSource);
// What the settings name for a connection: the user data source and the
// database file a registration points the source at.
struct DataSourceSettings {
    QString name;
    QString databasePath;
};

// Connects through the data source and registers it again at most once in
// its life: a program that keeps one connector for the run rewrites a source
// that is missing or names another file once, and reports every later
// failure as it is. It shows nothing; the caller reports.
class DataSourceConnector {
public:
    DataSourceConnector() = default;
    explicit DataSourceConnector(DataSourceSettings settings) : m_settings(std::move(settings)) {}

    const DataSourceSettings& settings() const { return m_settings; }
    bool registered() const { return m_registered; }

    // One connect; when it fails and no registration was made yet, registers
    // the source and connects once more.
    DbResult connect();
    // One connect, no registration.
    DbResult connectOnce();
    // Registers the source (unless this connector did already) and connects.
    DbResult registerAndConnect();

private:
    DataSourceSettings m_settings;
    bool m_registered = false;
};

// Opens a database file directly (the companion, tools, tests).
DbResult
openDatabaseFile(const QString& path,
                 const QString& connection = QLatin1String(QSqlDatabase::defaultConnection));
void disconnectDatabase();
QSqlDatabase sqlca();

// Dates are stored as 'yyyy-MM-dd' text: bind them through this, never as a
// QDateTime, or equality with stored dates fails.
QVariant dateValue(const QDate& date);
QDate dateFromValue(const QVariant& value);

} // namespace kvt
