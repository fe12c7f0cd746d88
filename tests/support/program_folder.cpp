/*
 * Prepares temporary program folders and the SQLite banks they hold. builtBank makes each kind of
 * bank once per test program with runSqlFile; the fixture kind is a copy of the empty one with the
 * fixture script run on top. ProgramFolder copies the ini files, the help text and the chosen bank
 * into its own folder. The remaining helpers read and write files and run statements on the
 * default connection, failing the running test on error.
 */
#include "program_folder.h"

#include "test_env.h"

#include <db/database.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace kvt::test {

bool runSqlFile(const QString& database, const QString& sqlFile, QString* error) {
    QFile f(sqlFile);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QString sql;
    // Only whole lines whose trimmed text starts with "--" are dropped; a comment after a
    // statement on the same line stays.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            sql += line + u'\n';
    const QString name = QStringLiteral("kvt-test-sql-file");
    bool ok = true;
    {
        // A connection under its own name leaves the program's default connection untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        // Statements split only where a semicolon ends a line: "CREATE TABLE a(x);\nINSERT INTO a
        // VALUES(1);\n" gives two statements, while a semicolon inside a line does not split.
        for (const QString& statement : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
            // After the first failure the rest are skipped, so error names the first failing
            // statement.
            if (!ok || statement.trimmed().isEmpty())
                continue;
            if (!q.exec(statement)) {
                ok = false;
                if (error)
                    *error = q.lastError().text() + QStringLiteral(" in ") + statement;
            }
        }
        // The query, then the connection object at the block's end, are released before
        // removeDatabase, which needs no live handle on the connection.
        q = QSqlQuery();
        // A failure rolls back, so the script's changes are kept whole or not at all.
        ok = ok ? db.commit() : (db.rollback(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool createDatabase(const QString& path, QString* error) {
    return runSqlFile(path, sourcePath(QStringLiteral("resources/schema.sql")), error);
}

namespace {
// A plain copy: QFile::copy writes a temporary file and renames it, which
// costs a test's folder more than the copying.
bool copyFile(const QString& from, const QString& to) {
    std::error_code error;
    // With default options copy_file fails when the target exists, returning false rather than
    // overwriting.
    return std::filesystem::copy_file(QFile::encodeName(from).toStdString(),
                                      QFile::encodeName(to).toStdString(), error);
}

// The bank file of each kind, built on first use and kept for the test
// program's life.
QString builtBank(BankKind bank) {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kvt-test-bank-XXXXXX"));
    static QString built[2];
    // BankKind::Empty and Fixture index the two slots; an empty slot means not yet built or an
    // earlier failed build, which is then tried again.
    QString& path = built[int(bank)];
    if (!path.isEmpty())
        return path;
    QString error;
    const QString made = dir.filePath(bank == BankKind::Empty ? QStringLiteral("empty.db")
                                                              : QStringLiteral("fixture.db"));
    const bool ok =
        bank == BankKind::Empty
            ? createDatabase(made, &error)
            : copyFile(builtBank(BankKind::Empty), made) &&
                  runSqlFile(made, sourcePath(QStringLiteral("tests/fixtures/bank.sql")), &error);
    if (!ok) {
        qWarning("bank: %s", qPrintable(error));
        QFile::remove(made);
        return {};
    }
    path = made;
    return path;
}
} // namespace

ProgramFolder::ProgramFolder(BankKind bank) {
    copyFile(sourcePath(QStringLiteral("resources/kvt1.ini")), ini());
    // The copy is made readable and writable by its owner whatever the source's mode, so tests can
    // change settings in it.
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner);
    copyFile(sourcePath(QStringLiteral("resources/micfg.ini")), micfg());
    QFile::setPermissions(micfg(), QFile::ReadOwner | QFile::WriteOwner);
    copyFile(sourcePath(QStringLiteral("resources/口诀类型.txt")),
             file(QStringLiteral("口诀类型.txt")));
    const QString built = builtBank(bank);
    // A missing bank only warns here, so the folder is still made.
    if (built.isEmpty() || !copyFile(built, database()))
        qWarning("no bank in %s", qPrintable(path()));
    QDir(path()).mkpath(QStringLiteral("data"));
}

QString ProgramFolder::file(const QString& name) const {
    return QDir(path()).filePath(name);
}

bool ProgramFolder::connect() const {
    return kvt::openDatabaseFile(database()).ok;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write fails the test just as a failed open does.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + path), __FILE__, __LINE__);
}

void execSql(const QString& sql) {
    QSqlQuery q(kvt::sqlca());
    if (!q.exec(sql))
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql), __FILE__,
                     __LINE__);
}

} // namespace kvt::test
