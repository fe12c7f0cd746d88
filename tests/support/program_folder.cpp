#include "program_folder.h"

#include "test_env.h"

#include <db/database.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace kvt::test {

bool createDatabase(const QString& path, QString* error) {
    QFile schema(sourcePath(QStringLiteral("resources/schema.sql")));
    if (!schema.open(QIODevice::ReadOnly)) {
        if (error)
            *error = schema.errorString();
        return false;
    }
    QString sql;
    for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n'))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            sql += line + u'\n';
    const QString name = QStringLiteral("kvt-test-create");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& statement : sql.split(u';', Qt::SkipEmptyParts)) {
            if (!ok || statement.trimmed().isEmpty())
                continue;
            if (!q.exec(statement)) {
                ok = false;
                if (error)
                    *error = q.lastError().text();
            }
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

ProgramFolder::ProgramFolder() {
    QFile::copy(sourcePath(QStringLiteral("resources/kvt1.ini")), ini());
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(sourcePath(QStringLiteral("resources/micfg.ini")), micfg());
    QFile::setPermissions(micfg(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(sourcePath(QStringLiteral("resources/口诀类型.txt")),
                file(QStringLiteral("口诀类型.txt")));
    QString error;
    if (!createDatabase(database(), &error))
        qWarning("schema: %s", qPrintable(error));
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
