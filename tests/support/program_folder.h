#pragma once
// A temporary program folder as the set-up prepares one: kvt1.ini,
// micfg.ini and the rhyme layouts' help text, a fresh kvt.db made from the
// schema, and a data folder.
#include <QString>
#include <QTemporaryDir>

namespace kvt::test {

class ProgramFolder {
public:
    ProgramFolder();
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

// A file's bytes ("" when it cannot be read), and a file made with bytes.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Executes statements on the default connection; fails the test on an error.
void execSql(const QString& sql);

} // namespace kvt::test
