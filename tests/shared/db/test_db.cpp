/*
 * Exercises the shared database layer on real SQLite files. It covers bound statements and their
 * errors, scoped transactions, batched row writes with per-row undo, locking between two
 * connections, the switch to WAL, schema defaults, the due-group count, registering and connecting
 * named data sources, password hashing and how dates are bound. Many tests connect a
 * ProgramFolder, which makes kvt::sqlca() the connection the helpers work on, and cleanup
 * disconnects after each test. Two local helpers read one value through sqlca and give the ini
 * path that registration edits.
 */
#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/password.h>
#include <db/row_batch.h>
#include <db/statement.h>
#include <review/schedule.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <thread>

using kvt::test::execSql;

namespace {

// Prepares the query on sqlca, binds the values in order and returns column 0 of the first row. A
// failed exec and an empty result both give an invalid QVariant.
QVariant scalar(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(kvt::sqlca());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// The ODBC ini file that registration writes, taken from the environment. registerAndConnect
// removes and rewrites this file.
QString odbcIni() {
    return qEnvironmentVariable("ODBCINI");
}

} // namespace

class TestDb : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after every test function, so a connection left in sqlca does not carry
    // over.
    void cleanup() { kvt::disconnectDatabase(); }

    // Group numbers are 32-bit: a stored value beyond is no group number.
    void groupNumbers_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("number"); // -1: none
        QTest::newRow("a number") << QVariant(qint64(5)) << 5;
        QTest::newRow("the largest") << QVariant(qint64(2147483647)) << 2147483647;
        QTest::newRow("one beyond") << QVariant(qint64(2147483648)) << -1;
        QTest::newRow("below the smallest") << QVariant(qint64(-2147483649)) << -1;
        QTest::newRow("null") << QVariant() << -1;
        QTest::newRow("text") << QVariant("abc") << -1;
    }
    // groupNumber gives nullopt for values outside the 32-bit int range, for null and for text.
    // value_or turns that into -1, so no row stores -1 itself.
    void groupNumbers() {
        QFETCH(QVariant, stored);
        QFETCH(int, number);
        QCOMPARE(kvt::groupNumber(stored).value_or(-1), number);
    }

    // Bound values, the database's own text on failure, a count, a first
    // value, and the read of an empty result.
    void statements() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        // The first title looks like SQL but is bound as a plain value. zb survives, and the count
        // below matches the title as stored text.
        const kvt::Change added = kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (?, ?), (?, ?)",
                                               {1, "a'); DROP TABLE zb; --", 2, "b"});
        QVERIFY(added.ok());
        QCOMPARE(added.rows, 2);
        QCOMPARE(kvt::count(db, "SELECT count(*) FROM zb WHERE bt = ?", {"a'); DROP TABLE zb; --"}),
                 std::optional<qint64>(1));
        QCOMPARE(kvt::firstValue(db, "SELECT bt FROM zb WHERE xh = ?", {2}).value,
                 std::optional<QVariant>("b"));
        // A query with no row is neither a value nor an error: value is empty and error is empty
        // too.
        const kvt::FirstValue none = kvt::firstValue(db, "SELECT bt FROM zb WHERE xh = ?", {9});
        QVERIFY(!none.value && none.error.isEmpty());
        // xh 1 already exists, so the insert breaks zb's key. The error carries SQLite's own
        // UNIQUE text.
        const kvt::Change failed =
            kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (?, ?)", {1, "c"});
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error.contains("UNIQUE", Qt::CaseInsensitive), qPrintable(failed.error));
        const kvt::FirstValue bad = kvt::firstValue(db, "SELECT nosuch FROM zb");
        QVERIFY(!bad.value && bad.error.contains("nosuch"));
        QCOMPARE(kvt::count(db, "SELECT nosuch FROM zb"), std::nullopt);
        // A Statement whose prepare fails reports not ok and yields no rows. It still keeps the
        // driver's code.
        kvt::Statement failing(db, "SELECT nosuch FROM zb");
        QVERIFY(!failing.ok() && !failing.next());
        QCOMPARE(failing.nativeCode(), QString("1")); // the driver's code, for the cursor box
        // next() is called until it returns false. ok() afterwards separates the end of rows from
        // a failure.
        kvt::Statement rows(db, "SELECT xh FROM zb ORDER BY xh");
        QList<int> xh;
        while (rows.next())
            xh << rows.value(0).toInt();
        QVERIFY(rows.ok());
        QCOMPARE(xh, (QList<int>{1, 2}));
    }

    // A transaction commits once, rolls back when its scope is left without
    // a commit (an exception too), refuses a second one inside it, and a
    // failing commit rolls back and says why.
    void transactions() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        // Counts the zb rows, or gives -1 if the count itself fails.
        auto groups = [&db] { return kvt::count(db, "SELECT count(*) FROM zb").value_or(-1); };
        {
            kvt::Transaction t(db);
            QVERIFY(t.begun());
            QVERIFY(kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (1, 'a')").ok());
            // A second Transaction on a connection that already has one open does not begin. Its
            // commit returns an error rather than committing the outer transaction.
            kvt::Transaction inner(db);
            QVERIFY(!inner.begun() && !inner.error().isEmpty());
            QVERIFY(!inner.commit().isEmpty());
            // An empty string from commit means success, so the row for xh 1 stays.
            QCOMPARE(t.commit(), QString());
        }
        QCOMPARE(groups(), 1);
        {
            // t is destroyed without a commit, which rolls back xh 2, so the count stays at 1.
            kvt::Transaction t(db);
            QVERIFY(kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (2, 'b')").ok());
        } // left without a commit
        QCOMPARE(groups(), 1);
        // The exception unwinds through t's destructor, which rolls back xh 3.
        try {
            kvt::Transaction t(db);
            QVERIFY(kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (3, 'c')").ok());
            throw std::runtime_error("midway");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(groups(), 1);
        // The commit itself fails: a trigger breaks a deferred foreign key,
        // which the database checks only at the commit.
        execSql("PRAGMA foreign_keys = ON");
        execSql("CREATE TABLE child (p INTEGER REFERENCES zb (xh) DEFERRABLE INITIALLY DEFERRED)");
        // Every insert into zb now adds a child row pointing at xh 99, which never exists. Because
        // the key is deferred, each statement passes and only COMMIT fails.
        execSql("CREATE TRIGGER orphan AFTER INSERT ON zb BEGIN INSERT INTO child (p) VALUES (99); "
                "END");
        {
            kvt::Transaction t(db);
            QVERIFY(kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (4, 'd')").ok());
            // A failed commit returns SQLite's reason and leaves t not begun. The Transaction made
            // after the block begins, which shows nothing stayed open.
            const QString why = t.commit();
            QVERIFY2(why.contains("FOREIGN KEY", Qt::CaseInsensitive), qPrintable(why));
            QVERIFY(!t.begun());
        }
        QCOMPARE(groups(), 1);
        kvt::Transaction again(db); // nothing was left open
        QVERIFY(again.begun());
    }

    // Rows in transactions of three: a failed row is undone alone, the rows
    // before it stay; a commit that fails takes back its rows and names them.
    void rowBatch() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        execSql("PRAGMA foreign_keys = ON");
        execSql("CREATE TABLE child (p INTEGER REFERENCES zb (xh) DEFERRABLE INITIALLY DEFERRED)");
        execSql("CREATE TRIGGER orphan AFTER INSERT ON zb WHEN NEW.bt = 'orphan' BEGIN "
                "INSERT INTO child (p) VALUES (999); END");
        kvt::Prepared insert(db, "INSERT INTO zb (xh, bt) VALUES (?, ?)");
        QVERIFY(insert.ok());
        // Transactions of three rows. Rows 1 and 2 write 1, 101, 2 and 102.
        kvt::RowBatch batch(db, 3);
        // Each row writes its group and a second group 100 above it.
        auto row = [&](int xh, const QString& title) {
            return batch.row(xh, [&]() -> QString {
                if (QString e = insert.run({xh, title}); !e.isEmpty())
                    return e;
                return insert.run({xh + 100, title});
            });
        };
        QVERIFY(row(1, "a").ok());
        QVERIFY(row(2, "b").ok());
        execSql("INSERT INTO zb (xh, bt) VALUES (103, 'taken')"); // inside the open transaction
        const auto failed = row(3, "c");                          // its second insert fails
        // Row 3 wrote 3, then its 103 collided with the row inserted directly. Only row 3's own 3
        // is undone, and nothing was committed, so commitError is empty.
        QVERIFY(!failed.error.isEmpty() && failed.commitError.isEmpty());
        QCOMPARE(batch.pending(), 2);
        // Row 4 is the third successful row, which commits 1, 2, 4, 101, 102, 104 and the direct
        // 103.
        const auto third = row(4, "d"); // the transaction is full: committed
        QVERIFY(third.ok());
        QCOMPARE(batch.pending(), 0);
        QVERIFY(row(5, "e").ok());
        QVERIFY(row(6, "orphan").ok());
        // Rows 5, 6 and 7 fill the next transaction. Row 6 left an orphan child, so the commit
        // after row 7 fails, taking 105 to 107 too.
        const auto lost = row(7, "g"); // this commit breaks the deferred key
        QVERIFY(lost.error.isEmpty());
        QVERIFY2(lost.commitError.contains("FOREIGN KEY", Qt::CaseInsensitive),
                 qPrintable(lost.commitError));
        QCOMPARE(lost.lost, (QList<qint64>{5, 6, 7}));
        // Row 8 starts a fresh transaction, and the final commit keeps 8 and 108.
        QVERIFY(row(8, "h").ok());
        QVERIFY(batch.commit().ok());
        QCOMPARE(scalar("SELECT group_concat(xh) FROM (SELECT xh FROM zb ORDER BY xh)").toString(),
                 QString("1,2,4,8,101,102,103,104,108"));
    }

    // A row of one statement undone by the statement's own rollback: what
    // its trigger wrote goes with it, the rows before stay.
    void rowBatchStatementUndo() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        // RAISE(ABORT) undoes the current INSERT but keeps the transaction. The echo row the
        // trigger wrote, xh+100, goes with it.
        execSql("CREATE TRIGGER refuse AFTER INSERT ON zb WHEN NEW.bt = 'bad' BEGIN "
                "INSERT INTO zb (xh, bt) VALUES (NEW.xh + 100, 'echo'); "
                "SELECT RAISE(ABORT, 'refused'); END");
        kvt::Prepared insert(db, "INSERT INTO zb (xh, bt) VALUES (?, ?)");
        // Size 10 is never reached, so everything stays in one transaction until the explicit
        // commit.
        kvt::RowBatch batch(db, 10, kvt::RowBatch::Undo::Statement);
        auto row = [&](int xh, const QString& title) {
            return batch.row(xh, [&] { return insert.run({xh, title}); });
        };
        QVERIFY(row(1, "a").ok());
        QVERIFY(!row(2, "bad").error.isEmpty());
        QCOMPARE(batch.pending(), 1);
        QVERIFY(row(3, "c").ok());
        QVERIFY(batch.commit().ok());
        QCOMPARE(scalar("SELECT group_concat(xh) FROM (SELECT xh FROM zb ORDER BY xh)").toString(),
                 QString("1,3"));
    }

    // A row after which the database has rolled the whole transaction back
    // names the rows lost with it, and the rows after it start afresh.
    void rowBatchTransactionRolledBack_data() {
        QTest::addColumn<bool>("statementUndo");
        QTest::newRow("savepoint per row") << false;
        QTest::newRow("statement undo") << true;
    }
    void rowBatchTransactionRolledBack() {
        QFETCH(bool, statementUndo);
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        // RAISE(ROLLBACK) ends the whole open transaction in both undo modes. Row 3's result
        // reports an error, a commit error and rows 1 and 2 as lost. Row 4 then begins a new
        // transaction, so only 4 is left.
        execSql("CREATE TRIGGER gone BEFORE INSERT ON zb WHEN NEW.bt = 'gone' BEGIN "
                "SELECT RAISE(ROLLBACK, 'rolled back'); END");
        kvt::Prepared insert(db, "INSERT INTO zb (xh, bt) VALUES (?, ?)");
        kvt::RowBatch batch(db, 10,
                            statementUndo ? kvt::RowBatch::Undo::Statement
                                          : kvt::RowBatch::Undo::Savepoint);
        auto row = [&](int xh, const QString& title) {
            return batch.row(xh, [&] { return insert.run({xh, title}); });
        };
        QVERIFY(row(1, "a").ok());
        QVERIFY(row(2, "b").ok());
        const auto gone = row(3, "gone");
        QVERIFY(!gone.error.isEmpty() && !gone.commitError.isEmpty());
        QCOMPARE(gone.lost, (QList<qint64>{1, 2}));
        QVERIFY(row(4, "d").ok());
        const auto end = batch.commit();
        QVERIFY2(end.ok() && end.lost.isEmpty(), qPrintable(end.commitError));
        QCOMPARE(scalar("SELECT group_concat(xh) FROM (SELECT xh FROM zb ORDER BY xh)").toString(),
                 QString("4"));
    }

    // The other program writes between a save's read and its write: the save
    // waits for it (the other one waits in turn) instead of being refused.
    void secondWriterBetweenReadAndWrite_data() {
        QTest::addColumn<bool>("batch");
        QTest::newRow("transaction") << false;
        QTest::newRow("row batch") << true;
    }
    void secondWriterBetweenReadAndWrite() {
        QFETCH(bool, batch);
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        execSql("INSERT INTO zb (xh, bt, cs) VALUES (1, 'a', 0)");
        QString otherError;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(folder.database());
            // A 50 ms busy timeout makes other give up quickly rather than wait out the save.
            other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=50");
            QVERIFY(other.open());
            // The order under test is a read through db, then other's write, then db's own write.
            // other's write is refused, and db's write succeeds.
            const auto save = [&]() -> QString {
                if (!kvt::count(db, "SELECT cs FROM zb WHERE xh = 1"))
                    return "no read";
                otherError = kvt::execute(other, "UPDATE zb SET cs = cs + 1").error;
                return kvt::execute(db, "UPDATE zb SET bt = 'b' WHERE xh = 1").error;
            };
            if (batch) {
                kvt::RowBatch rows(db);
                const auto r = rows.row(1, save);
                QVERIFY2(r.ok(), qPrintable(r.error));
                QVERIFY(rows.commit().ok());
            } else {
                kvt::Transaction t(db);
                QVERIFY(t.begun());
                QCOMPARE(save(), QString());
                QCOMPARE(t.commit(), QString());
            }
            // The other one's raise was refused while the save held the bank.
            QVERIFY(otherError.contains("locked"));
            // Once the save has committed, other's same update goes through.
            QVERIFY(kvt::execute(other, "UPDATE zb SET cs = cs + 1").ok());
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        // "b1" is db's new title plus cs raised once, by other's second attempt. The refused
        // attempt added nothing.
        QCOMPARE(scalar("SELECT bt || cs FROM zb").toString(), QString("b1"));
    }

    // A bank not yet in WAL mode while the other program writes: the first
    // connect waits for it instead of failing.
    void walSwitchWaitsForAWriter() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kvt.db");
        QVERIFY(kvt::test::createDatabase(path));
        sqlite3* other = nullptr;
        // other works in rollback-journal mode. BEGIN IMMEDIATE takes SQLite's reserved lock, and
        // the switch to WAL cannot take the exclusive lock it needs while that lock is held.
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // A write pending: the switch would need the lock the writer holds.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO zb (xh, bt) VALUES (1, 'a')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The commit runs on its own thread after 300 ms, so openDatabaseFile must wait and get
        // through rather than fail at once. Only this thread uses other until join.
        std::thread writer([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        const kvt::DbResult opened = kvt::openDatabaseFile(path);
        writer.join();
        sqlite3_close(other);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QCOMPARE(scalar("PRAGMA journal_mode").toString(), QString("wal"));
        // One row shows the pending insert was committed, not lost, by the switch.
        QCOMPARE(scalar("SELECT count(*) FROM zb").toInt(), 1);
    }

    void defaultsAndKeys() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        // The rows leave xh, xh1, cs and dq to their defaults, which read back as 0.
        execSql("INSERT INTO fb (da, lx2, qbf, hbf) VALUES ('cat', '/kat/ 猫', 'null', 'null')");
        execSql("INSERT INTO fb (da, lx2, qbf, hbf) VALUES ('Cat', '猫', 'null', 'null')");
        execSql("INSERT INTO fb (da, lx2, qbf, hbf) VALUES ('dog', '[dɒg] 狗', 'null', 'null')");
        execSql("INSERT INTO fb (da, lx2, qbf, hbf) VALUES ('cat', '猫3', 'null', 'null')");
        execSql("INSERT INTO zb (xh, bt) VALUES (1, '标题')");
        QCOMPARE(scalar("SELECT xh || '/' || xh1 FROM fb WHERE da = 'dog'").toString(),
                 QString("0/0"));
        QCOMPARE(scalar("SELECT cs || '/' || dq FROM zb WHERE xh = 1").toString(), QString("0/0"));
        // Words compare without regard to case; the newest row has the largest 编号.
        QCOMPARE(scalar("SELECT count(*) FROM fb WHERE da = ?", {"CAT"}).toInt(), 3);
        QCOMPARE(scalar("SELECT lx2 FROM fb WHERE 编号 = (SELECT max(编号) FROM fb WHERE da = ?)",
                        {"cat"})
                     .toString(),
                 QString("猫3"));
        // The GROUP BY folds 'cat' and 'Cat' into one group of three, and 'dog' stays single, so
        // one word is duplicated.
        QCOMPARE(scalar("SELECT count(*) FROM (SELECT da FROM fb GROUP BY da HAVING count(da) > 1)")
                     .toInt(),
                 1);
        // SQLite's LIKE has no bracket class, so '[%' matches just the one meaning that starts
        // with '['.
        QCOMPARE(scalar("SELECT count(*) FROM fb WHERE lx2 LIKE '[%'").toInt(), 1);
        // The bank starts with one password row whose user1 and pw are both empty.
        QCOMPARE(scalar("SELECT count(*) FROM password WHERE user1 = '' AND pw = ''").toInt(), 1);
        // Creating the duplicate view twice leaves one view and the same answer.
        QSqlQuery q(kvt::sqlca());
        const QString view = "create view cfdz as select  da from  fb group by  da having "
                             "count(da) > 1;";
        // The second CREATE VIEW fails because the view exists. The one view still gives one
        // duplicated word.
        QVERIFY(q.exec(view));
        QVERIFY(!q.exec(view));
        QCOMPARE(scalar("SELECT count(*) FROM cfdz").toInt(), 1);
    }

    void dueRule() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        const QDate d(2026, 3, 20);
        // Offsets indexed by cs. Group 1 has cs 3, and f[3] is 4, its days since sj. Group 5 has
        // cs 7, and f[7] is 60. Group 2's f[2] is 2, not 4, and cs 8 has no offset. One day later
        // the gaps are 5 and 61, so none is due.
        const kvt::Offsets f{0, 1, 2, 4, 7, 15, 30, 60};
        auto group = [](int xh, int cs, const QDate& sj) {
            QSqlQuery q(kvt::sqlca());
            q.prepare("INSERT INTO zb (xh, cs, sj) VALUES (?, ?, ?)");
            q.addBindValue(xh);
            q.addBindValue(cs);
            // sj is stored as yyyy-MM-dd text through dateValue, as datesBindAsText shows.
            q.addBindValue(kvt::dateValue(sj));
            QVERIFY(q.exec());
        };
        group(1, 3, d.addDays(-4));  // due
        group(2, 2, d.addDays(-4));  // near a review day, not due
        group(3, 8, d.addDays(-60)); // count 8 is never due
        group(4, 0, d.addDays(-1));  // not learned: never due
        group(5, 7, d.addDays(-60)); // due
        QCOMPARE(kvt::dueGroupCount(kvt::sqlca(), d, f), 2);
        QCOMPARE(kvt::dueGroupCount(kvt::sqlca(), d.addDays(1), f), 0);
    }

    void registerAndConnect() {
        QTemporaryDir dir;
        const QString db = dir.filePath("kvt.db");
        QVERIFY(kvt::test::createDatabase(db));
        // Starts from a file that already has a kvt1 section with a Timeout key and an old Driver.
        QFile::remove(odbcIni());
        {
            QFile ini(odbcIni());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[kvt1]\nTimeout=2000\nDriver=old\n");
        }
        QVERIFY(kvt::registerDataSource("kvt1", db).ok);
        // Registering twice still leaves one [kvt1] section. Driver is replaced, Timeout is kept,
        // and the list of data sources is added.
        QVERIFY(kvt::registerDataSource("kvt1", db).ok);
        QCOMPARE(kvt::resolveDataSource("kvt1").value, db);
        QFile ini(odbcIni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        QVERIFY2(text.contains("Timeout=2000"), qPrintable(text)); // a key we do not write stays
        QVERIFY(text.contains("Driver=SQLite3"));
        QCOMPARE(text.count("[kvt1]"), 1);
        QVERIFY(text.contains("[ODBC Data Sources]"));

        const kvt::DbResult ok = kvt::connectDatabase("kvt1");
        QVERIFY2(ok.ok, qPrintable(ok.error));
        kvt::disconnectDatabase();

        // A missing file fails and is not made.
        QFile::remove(db);
        const kvt::DbResult missing = kvt::connectDatabase("kvt1");
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
        QVERIFY(!QFile::exists(db));
        QVERIFY(!kvt::connectDatabase("nosuchdsn").ok);
        QVERIFY(!kvt::registerDataSource("bad;name", db).ok);
        QVERIFY(!kvt::connectDatabase("kvt1;Database=/etc/passwd").ok);
        // A file that is no database fails too.
        QFile junk(db);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are no SQLite file, so the open is refused even though the path
        // exists.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!kvt::connectDatabase("kvt1").ok);
    }

    // The first connect fails on a source that is missing or names another
    // file; one registration points it at the database and the retry gets in.
    void connectorRegistersOnceAndRetries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stray");
        QTest::newRow("source missing") << "fresh1"
                                        << "";
        QTest::newRow("another file") << "moved1"
                                      << "/nowhere/kvt.db";
    }
    // The first connect fails because the source is missing or points elsewhere. The connector
    // then registers the name with the database path once and retries, and registered() reports
    // that it did.
    void connectorRegistersOnceAndRetries() {
        QFETCH(QString, name);
        QFETCH(QString, stray);
        kvt::test::ProgramFolder folder;
        if (!stray.isEmpty())
            QVERIFY(kvt::registerDataSource(name, stray).ok);
        QVERIFY(!kvt::connectDatabase(name).ok);
        kvt::DataSourceConnector source({name, folder.database()});
        const kvt::DbResult r = source.connect();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(source.registered());
        QCOMPARE(kvt::resolveDataSource(name).value, folder.database());
        QCOMPARE(kvt::count(kvt::sqlca(), "SELECT count(*) FROM password"),
                 std::optional<qint64>(1));
        kvt::disconnectDatabase();

        // Later in the run the source goes astray: the failure is reported,
        // and the source is not registered a second time.
        QVERIFY(kvt::registerDataSource(name, "/nowhere/later.db").ok);
        const kvt::DbResult later = source.connect();
        QVERIFY(!later.ok);
        QVERIFY2(later.error.contains("/nowhere/later.db"), qPrintable(later.error));
        QCOMPARE(kvt::resolveDataSource(name).value, QString("/nowhere/later.db"));
    }

    // A retry that fails too is reported, and the next connect neither
    // registers nor retries again; a source that works needs no registration.
    void connectorReportsTheSecondFailure() {
        kvt::test::ProgramFolder folder;
        const QString gone = folder.file("gone.db");
        // The file does not exist, so the single registration happens and the retry fails, naming
        // the path. The file is not created.
        kvt::DataSourceConnector source({"gone1", gone});
        const kvt::DbResult failed = source.connect();
        QVERIFY(!failed.ok);
        QVERIFY2(failed.error.contains(gone), qPrintable(failed.error));
        QVERIFY(source.registered());
        QCOMPARE(kvt::resolveDataSource("gone1").value, gone);
        QVERIFY(!QFile::exists(gone));

        QVERIFY(kvt::registerDataSource("gone1", folder.database() + ".old").ok);
        // This second failure neither registers nor retries, so the other path set just before
        // remains.
        QVERIFY(!source.connect().ok);
        QCOMPARE(kvt::resolveDataSource("gone1").value, folder.database() + ".old");

        QVERIFY(kvt::registerDataSource("fine1", folder.database()).ok);
        // fine1 connects at the first try. Its connector never registers, so the gone path is
        // never written for it.
        kvt::DataSourceConnector fine({"fine1", gone});
        QVERIFY(fine.connect().ok);
        QVERIFY(!fine.registered());
        QCOMPARE(kvt::resolveDataSource("fine1").value, folder.database());
    }

    void dataSourceNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "kvt1" << true;
        QTest::newRow("blank inside") << "my words" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("semicolon") << "a;DRIVER=x" << false;
        QTest::newRow("bracket") << "a]" << false;
        QTest::newRow("equals") << "a=b" << false;
        // 33 characters is already too long. Blanks inside a name are allowed, while ';', ']' and
        // '=' are refused.
        QTest::newRow("too long") << QString(33, 'a') << false;
    }
    void dataSourceNames() {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(kvt::isValidDataSourceName(name), valid);
    }

    void passwords() {
        const QString h = kvt::hashPassword("pässwort", kvt::HashCost::minimal()).value();
        QVERIFY(kvt::isPasswordHash(h));
        // Each hash is salted, so two hashes of one password differ. Both still check against the
        // password itself.
        QVERIFY(h != kvt::hashPassword("pässwort", kvt::HashCost::minimal()).value()); // salted
        QVERIFY(kvt::checkPassword(h, "pässwort").admitted);
        QVERIFY(!kvt::checkPassword(h, "Pässwort").admitted);
        QVERIFY(!kvt::checkPassword(h, "pässwort ").admitted);
        // The empty password hashes to empty, which admits only the empty input. A missing stored
        // value admits nothing.
        QCOMPARE(kvt::hashPassword("", kvt::HashCost::minimal()).value(), QString(""));
        QVERIFY(kvt::checkPassword(QString(""), "").admitted);
        QVERIFY(!kvt::checkPassword(QString(""), "x").admitted);
        QVERIFY(!kvt::checkPassword(std::nullopt, "").admitted);
        // A stored value that is no hash is compared as plain text, matching case exactly. A match
        // also sets rehash.
        const kvt::PasswordCheck plain = kvt::checkPassword(QString("old"), "old");
        QVERIFY(plain.admitted && plain.rehash);
        QVERIFY(!kvt::checkPassword(QString("old"), "OLD").admitted);
    }

    // The cost the caller passes is the one the hash is made and kept with.
    void passwordHashCost_data() {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("interactive") << true;
        QTest::newRow("minimal") << false;
    }
    void passwordHashCost() {
        QFETCH(bool, interactive);
        const kvt::HashCost cost =
            interactive ? kvt::HashCost::interactive() : kvt::HashCost::minimal();
        const QString h = kvt::hashPassword("pw", cost).value();
        // The hash text carries the memory divided by 1024 as m and the op count as t. So it
        // records the very cost passed in.
        const QString params = QString("$m=%1,t=%2,").arg(cost.memory / 1024).arg(cost.ops);
        QVERIFY2(h.contains(params), qPrintable(h));
        QVERIFY(kvt::checkPassword(h, "pw").admitted);
    }

    void bindValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("bound");
        // A null QVariant that holds a QString type. An unset date binds as a typed null, not as
        // an invalid QVariant.
        const QVariant null(QMetaType::fromType<QString>());
        // Dates bind as ISO text. Date-times use a space instead of 'T' and have no milliseconds.
        QTest::newRow("date as stored text")
            << QVariant(QDate(2024, 1, 5)) << QVariant("2024-01-05");
        QTest::newRow("date-time without T")
            << QVariant(QDateTime(QDate(2024, 1, 5), QTime(10, 11, 12)))
            << QVariant("2024-01-05 10:11:12");
        QTest::newRow("unset date") << QVariant(QDate()) << null;
        QTest::newRow("unset date-time") << QVariant(QDateTime()) << null;
        QTest::newRow("number unchanged") << QVariant(7) << QVariant(7);
        QTest::newRow("null unchanged") << QVariant() << QVariant();
    }
    void bindValues() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, bound);
        const QVariant got = kvt::bindValue(value);
        QCOMPARE(got, bound);
        // QVariant equality treats a null string and an empty one as equal, so null-ness is
        // compared as well.
        QCOMPARE(got.isNull(), bound.isNull());
    }

    // A date-time finds the row stored with it; the driver's own binding
    // ('T', milliseconds) would not.
    void dateTimeMatchesStoredText() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QSqlDatabase db = kvt::sqlca();
        QVERIFY(kvt::execute(db, "INSERT INTO zb (xh, bt) VALUES (1, '2024-01-05 10:11:12')").ok());
        const QDateTime when(QDate(2024, 1, 5), QTime(10, 11, 12));
        QCOMPARE(kvt::count(db, "SELECT count(*) FROM zb WHERE bt = ?", {when}),
                 std::optional<qint64>(1));
        // columnNames gives the AS alias n for xh, with bt unchanged.
        kvt::Statement named(db, "SELECT xh AS n, bt FROM zb");
        QCOMPARE(named.columnNames(), (QStringList{"n", "bt"}));
    }

    void datesBindAsText() {
        QCOMPARE(kvt::dateValue(QDate(2024, 1, 5)).toString(), QString("2024-01-05"));
        QVERIFY(kvt::dateValue(QDate()).isNull());
        // A plain date and the same date followed by a midnight time both parse. Month 13, slashes
        // and non-digit years give an invalid QDate.
        QCOMPARE(kvt::dateFromValue("2024-01-05"), QDate(2024, 1, 5));
        QCOMPARE(kvt::dateFromValue("2024-01-05 00:00:00"), QDate(2024, 1, 5));
        QVERIFY(!kvt::dateFromValue(QVariant()).isValid());
        QVERIFY(!kvt::dateFromValue("2024-13-05").isValid());
        QVERIFY(!kvt::dateFromValue("2024/01/05").isValid());
        QVERIFY(!kvt::dateFromValue("20x4-01-05").isValid());
    }
};

KVT_TEST_MAIN(TestDb)
#include "test_db.moc"
