#pragma once
// A temporary program folder as the set-up prepares one: kvt1.ini,
// micfg.ini and the rhyme layouts' help text, a fresh kvt.db made from the
// schema, and a data folder. The bank is a copy of one built once per test
// program: building it costs a disk flush per statement, a copy none.
#include <QString>
#include <QTemporaryDir>

namespace kvt::test {

// The bank a folder starts with: empty, or holding tests/fixtures/bank.sql.
enum class BankKind { Empty, Fixture };

class ProgramFolder {
public:
    explicit ProgramFolder(BankKind bank = BankKind::Empty);
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString database() const { return file(QStringLiteral("kvt.db")); }
    QString ini() const { return file(QStringLiteral("kvt1.ini")); }
    QString micfg() const { return file(QStringLiteral("micfg.ini")); }
    // Opens kvt.db as the default connection.
    bool connect() const;

private:
    QTemporaryDir m_dir;
};

// Makes a database file from resources/schema.sql; false with a message on failure.
bool createDatabase(const QString& path, QString* error = nullptr);

// Runs the statements of an .sql file (its "--" lines left out) on a
// database file in one transaction; false with a message on failure.
bool runSqlFile(const QString& database, const QString& sqlFile, QString* error = nullptr);

// A file's bytes ("" when it cannot be read), and a file made with bytes.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Executes statements on the default connection; fails the test on an error.
void execSql(const QString& sql);

} // namespace kvt::test
