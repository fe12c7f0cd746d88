#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>
#include <db/statement.h>
#include <mikvt/review/sources.h>
#include <mikvt/review/study_count.h>
#include <mikvt/review/word_list.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using mikvt::CountRaise;

namespace {

const QDate kDay(2026, 3, 20);
const kvt::Offsets kFxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));
const QString kOther = QStringLiteral("kvt3");

bool addGroup(int xh, int cs, const QDate& sj) {
    return kvt::execute(kvt::sqlca(), "INSERT INTO zb (xh, bt, cs, sj) VALUES (?, ?, ?, ?)",
                        {xh, QStringLiteral("第%1课").arg(xh), cs, kvt::dateValue(sj)})
        .ok();
}

// Each group's study count, by group number.
QMap<int, int> counts() {
    QMap<int, int> cs;
    kvt::Statement rows(kvt::sqlca(), "SELECT xh, cs FROM zb ORDER BY xh");
    while (rows.next())
        cs[rows.value(0).toInt()] = rows.value(1).toInt();
    return cs;
}

QList<int> numbers(const QList<kvt::DueGroup>& groups) {
    QList<int> xh;
    for (const kvt::DueGroup& g : groups)
        xh << g.xh;
    return xh;
}

const QMap<int, int> kLoaded{{12, 1}, {15, 2}, {20, 3}, {30, 4}};

// Groups 12, 15 and 20 due on the day; 30 is a day early.
struct Bank {
    kvt::test::ProgramFolder folder;
    QList<kvt::DueGroup> due;

    bool make() {
        if (!folder.connect() || !addGroup(12, 1, kDay.addDays(-kFxd[1])) ||
            !addGroup(15, 2, kDay.addDays(-kFxd[2])) || !addGroup(20, 3, kDay.addDays(-kFxd[3])) ||
            !addGroup(30, 4, kDay.addDays(-kFxd[4] + 1)))
            return false;
        const mikvt::DueRead read = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        due = read.groups;
        return read.result.ok && numbers(due) == QList<int>({12, 15, 20});
    }
    QSqlDatabase other() const {
        if (!kvt::openDatabaseFile(folder.database(), kOther).ok)
            return {};
        return QSqlDatabase::database(kOther);
    }
};

} // namespace

class TestStudyCount : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        kvt::disconnectDatabase();
        if (QSqlDatabase::contains(kOther)) {
            QSqlDatabase::database(kOther, false).close();
            QSqlDatabase::removeDatabase(kOther);
        }
    }

    void threeRaised() {
        Bank bank;
        QVERIFY(bank.make());
        QList<kvt::DueGroup> pending = bank.due;
        const CountRaise run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 3);
        QCOMPARE(run.skipped, 0);
        QVERIFY(pending.isEmpty());
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));

        // Nothing is left to raise: a repeat changes nothing.
        QCOMPARE(mikvt::raiseStudyCounts(kvt::sqlca(), pending).raised, 0);
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));
    }

    // The main program records a pass of group 15 after the load: that group
    // has moved on and is not raised a second time.
    void raisedMeanwhileNotTwice() {
        Bank bank;
        QVERIFY(bank.make());
        QSqlDatabase kvt3 = bank.other();
        QVERIFY(kvt3.isOpen());
        QVERIFY(kvt::execute(kvt3, "UPDATE zb SET cs = cs + 1 WHERE xh = ?", {15}).ok());

        QList<kvt::DueGroup> pending = bank.due;
        const CountRaise run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 2);
        QCOMPARE(run.skipped, 1);
        QVERIFY(pending.isEmpty());
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));
    }

    // The second of three fails: the first keeps its raise, the rest wait for
    // a repeat, which raises them and not the first again.
    void secondFailsThenRepeat() {
        Bank bank;
        QVERIFY(bank.make());
        kvt::test::execSql("CREATE TRIGGER hold15 BEFORE UPDATE ON zb WHEN old.xh = 15 "
                           "BEGIN SELECT RAISE(ABORT, 'group 15 is held'); END");
        QList<kvt::DueGroup> pending = bank.due;
        CountRaise run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY(!run.ok());
        QVERIFY2(run.error.contains("group 15 is held"), qPrintable(run.error));
        QCOMPARE(run.raised, 1);
        QCOMPARE(numbers(pending), QList<int>({15, 20}));
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 2}, {20, 3}, {30, 4}}));

        // Still failing: nothing more changes.
        run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY(!run.ok());
        QCOMPARE(run.raised, 0);
        QCOMPARE(numbers(pending), QList<int>({15, 20}));
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 2}, {20, 3}, {30, 4}}));

        kvt::test::execSql("DROP TRIGGER hold15");
        run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 2);
        QVERIFY(pending.isEmpty());
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));
    }

    // Another program holds a write transaction past the busy wait: the first
    // statement fails with the database's text after waiting, and nothing is
    // raised until a repeat after the other program is done.
    void writeLockedPastTheWait() {
        Bank bank;
        QVERIFY(bank.make());
        // The connection's own wait is 5 s; a short one keeps the test quick.
        kvt::test::execSql("PRAGMA busy_timeout = 300");
        QSqlDatabase kvt3 = bank.other();
        QVERIFY(kvt3.isOpen());
        QSqlQuery hold(kvt3);
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));

        QList<kvt::DueGroup> pending = bank.due;
        QElapsedTimer waited;
        waited.start();
        CountRaise run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY(waited.elapsed() >= 250);
        QVERIFY(!run.ok());
        QVERIFY2(run.error.contains("locked"), qPrintable(run.error));
        QCOMPARE(run.raised, 0);
        QCOMPARE(numbers(pending), QList<int>({12, 15, 20}));

        QVERIFY(hold.exec("COMMIT"));
        QCOMPARE(counts(), kLoaded);
        run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 3);
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));
    }

    // A write held for a moment by another program, which changes the bank
    // meanwhile: the statements wait for it instead of failing at once.
    void writeLockWaitedFor() {
        Bank bank;
        QVERIFY(bank.make());
        const QString path = bank.folder.database();
        std::promise<bool> locked;
        std::thread holder([path, &locked] {
            const QString name = QStringLiteral("holder");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                const bool open = db.open();
                {
                    QSqlQuery q(db);
                    const bool ok = open && q.exec("BEGIN IMMEDIATE") &&
                                    q.exec("UPDATE zb SET bt = 'later' WHERE xh = 30");
                    locked.set_value(ok);
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    q.exec("COMMIT");
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        const bool held = locked.get_future().get();
        QList<kvt::DueGroup> pending = bank.due;
        const CountRaise run = mikvt::raiseStudyCounts(kvt::sqlca(), pending);
        holder.join();
        QVERIFY(held);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 3);
        QCOMPARE(counts(), (QMap<int, int>{{12, 2}, {15, 3}, {20, 4}, {30, 4}}));
    }

    // A range list loads no due group, so nothing is raised and no
    // connection is needed; groups without the count and date of a due load
    // (what a range's numbers would give) match nothing either.
    void rangeRaisesNothing() {
        Bank bank;
        QVERIFY(bank.make());
        for (int xh : {12, 15, 20})
            QVERIFY(kvt::execute(kvt::sqlca(),
                                 "INSERT INTO fb (xh, xh1, da, lx2) VALUES (?, 1, ?, ?)",
                                 {xh, QStringLiteral("w%1").arg(xh), QStringLiteral("n. 词")})
                        .ok());
        const auto list = mikvt::makeWordList();
        QList<int> zxh;
        QVERIFY(mikvt::gtfzload(kvt::sqlca(), "10-20", *list, zxh).ok);
        QCOMPARE(zxh, QList<int>({12, 15, 20}));

        QList<kvt::DueGroup> none;
        CountRaise run = mikvt::raiseStudyCounts(QSqlDatabase(), none);
        QVERIFY(run.ok());
        QCOMPARE(run.raised + run.skipped, 0);

        QList<kvt::DueGroup> bare;
        for (int xh : zxh)
            bare << kvt::DueGroup{xh, 0, {}};
        run = mikvt::raiseStudyCounts(kvt::sqlca(), bare);
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.raised, 0);
        QCOMPARE(run.skipped, 3);
        QCOMPARE(counts(), kLoaded);
    }

    // The box says what the run did: success only when a group was raised.
    void wordsAfterARaise_data() {
        QTest::addColumn<int>("raised");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("all raised") << 3 << 0 << "增加次数已成功"
                                    << "按取消退出,否则按确定。";
        QTest::newRow("some moved on")
            << 2 << 1 << "增加次数已成功"
            << "已增加2组的学习次数，另有1组已被其他程序更改，未增加。\n按取消退出,否则按确定。";
        QTest::newRow("all moved on")
            << 0 << 3 << "提示"
            << "3组已被其他程序更改，学习次数未增加。\n按取消退出,否则按确定。";
    }
    void wordsAfterARaise() {
        QFETCH(int, raised);
        QFETCH(int, skipped);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const mikvt::RaiseWords said = mikvt::raiseWords({raised, skipped, {}});
        QCOMPARE(said.title, title);
        QCOMPARE(said.text, text);
    }
};

KVT_REGISTER_TEST(TestStudyCount)
#include "test_study_count.moc"
