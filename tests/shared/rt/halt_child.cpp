// Opens a database, leaves a transaction open with a row in it, and halts:
// the test that starts it reads what stayed in the file.
#include <rt/lifecycle.h>
#include <rt/process.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString marker = QString::fromLocal8Bit(argv[2]);
    rt::addExitHook([marker] {
        QFile f(marker);
        f.open(QIODevice::WriteOnly); // the exit hooks ran
    });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open())
        return 3;
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO t VALUES (1)")); // committed on its own
    db.transaction();
    q.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    rt::halt(rt::HaltMode::Immediate);
}
