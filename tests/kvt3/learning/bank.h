#pragma once
// The fixture word bank in the test's database, and a single value read back.
#include "program_folder.h"

#include <db/database.h>

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace kvt3::test {

inline void loadBank() {
    QFile f(QStringLiteral(KVT_FIXTURES_DIR "/bank.sql"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString sql;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.startsWith(QLatin1String("--")))
            sql += line + u'\n';
    for (const QString& statement : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            kvt::test::execSql(statement);
}

inline QVariant value(const QString& sql) {
    QSqlQuery q(kvt::sqlca());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

} // namespace kvt3::test
