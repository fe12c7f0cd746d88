#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>
#include <db/statement.h>
#include <review/schedule.h>

#include <QMap>

namespace {

const QDate kDay(2026, 3, 20);

bool addGroup(int xh, int cs, const QDate& sj) {
    return kvt::execute(kvt::sqlca(), "INSERT INTO zb (xh, cs, sj) VALUES (?, ?, ?)",
                        {xh, cs, kvt::dateValue(sj)})
        .ok();
}

// Groups around kDay, inserted out of number order.
const QMap<int, kvt::DueGroup> kGroups{
    {9, {9, 7, kDay.addDays(-60)}}, // due on the day
    {5, {5, 1, kDay.addDays(-1)}},  // due on the day
    {2, {2, 3, kDay.addDays(-4)}},  // due on the day
    {3, {3, 2, kDay.addDays(-4)}},  // near the day, due two days before
    {4, {4, 0, kDay.addDays(-1)}},  // not learned: never due
    {6, {6, 8, kDay.addDays(-60)}}, // past the last count: never due
    {7, {7, 1, QDate()}},           // no date: never due
    {8, {8, 4, kDay}},              // due a week on
    {1, {1, 2, kDay.addDays(-2)}},  // due on the day
};

} // namespace

class TestReview : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { kvt::disconnectDatabase(); }

    // A group is due when its date lies the offset of its count before the
    // day; the list comes by group number, and the count agrees with it.
    void dueGroups_data() {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<int>>("due");
        const QString standard = "1t2t4t7t15t30t60t";
        QTest::newRow("the day") << standard << 0 << QList<int>{1, 2, 5, 9};
        QTest::newRow("two days before") << standard << -2 << QList<int>{3};
        QTest::newRow("a week on") << standard << 7 << QList<int>{8};
        QTest::newRow("nothing due") << standard << 1 << QList<int>{};
        QTest::newRow("own cycle") << "2t2t4t7t15t30t60t" << 1 << QList<int>{5};
        QTest::newRow("own cycle, the day") << "2t2t4t7t15t30t60t" << 0 << QList<int>{1, 2, 9};
    }
    void dueGroups() {
        QFETCH(QString, cycle);
        QFETCH(int, offset);
        QFETCH(QList<int>, due);
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        for (const kvt::DueGroup& g : kGroups)
            QVERIFY(addGroup(g.xh, g.cs, g.sj));
        const kvt::Offsets fxd = kvt::parseReviewCycle(cycle);
        const QDate day = kDay.addDays(offset);

        const kvt::DueGroups found = kvt::dueGroups(kvt::sqlca(), day, fxd);
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QList<int> xh;
        for (const kvt::DueGroup& g : found.groups) {
            xh << g.xh;
            QCOMPARE(g.cs, kGroups.value(g.xh).cs);
            QCOMPARE(g.sj, kGroups.value(g.xh).sj);
            QVERIFY(kvt::isDue(g.cs, g.sj, day, fxd));
        }
        QCOMPARE(xh, due);
        QCOMPARE(kvt::dueGroupCount(kvt::sqlca(), day, fxd), int(due.size()));
    }

    // A stored number beyond 32 bits is no group: left out of the list.
    void dueGroupsSkipNumbersBeyond32Bits() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QVERIFY(addGroup(1, 1, kDay.addDays(-1)));
        QVERIFY(kvt::execute(kvt::sqlca(), "INSERT INTO zb (xh, cs, sj) VALUES (?, ?, ?)",
                             {qint64(3000000000), 1, kvt::dateValue(kDay.addDays(-1))})
                    .ok());
        const kvt::DueGroups found =
            kvt::dueGroups(kvt::sqlca(), kDay, kvt::parseReviewCycle("1t2t4t7t15t30t60t"));
        QCOMPARE(found.groups.size(), 1);
        QCOMPARE(found.groups.first().xh, 1);
    }

    void dueGroupsReportTheDatabase() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QVERIFY(kvt::execute(kvt::sqlca(), "DROP TABLE zb").error.isEmpty());
        const kvt::DueGroups found =
            kvt::dueGroups(kvt::sqlca(), kDay, kvt::parseReviewCycle(QString()));
        QVERIFY(found.groups.isEmpty());
        QVERIFY2(found.error.contains("zb"), qPrintable(found.error));
    }

    // The earliest day with a due group, from fifteen days back up to the
    // last day asked for: yesterday for the main program, today for the
    // companion.
    void earliestMissedDay_data() {
        QTest::addColumn<QList<int>>("dueDaysAgo");
        QTest::addColumn<int>("lastOffset");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("offset");
        QTest::newRow("ten and three") << QList<int>{10, 3} << -1 << true << -10;
        QTest::newRow("fifteen") << QList<int>{15} << -1 << true << -15;
        QTest::newRow("sixteen") << QList<int>{16} << -1 << false << 0;
        QTest::newRow("today, past only") << QList<int>{0} << -1 << false << 0;
        QTest::newRow("yesterday, past only") << QList<int>{1, 0} << -1 << true << -1;
        QTest::newRow("today included") << QList<int>{0} << 0 << true << 0;
        QTest::newRow("four and today") << QList<int>{0, 4} << 0 << true << -4;
        QTest::newRow("sixteen, today included") << QList<int>{16} << 0 << false << 0;
        QTest::newRow("tomorrow") << QList<int>{-1} << 0 << false << 0;
    }
    void earliestMissedDay() {
        QFETCH(QList<int>, dueDaysAgo);
        QFETCH(int, lastOffset);
        QFETCH(bool, found);
        QFETCH(int, offset);
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        int xh = 1;
        for (int ago : dueDaysAgo) // count 1 falls due one day after learning
            QVERIFY(addGroup(xh++, 1, kDay.addDays(-ago - 1)));
        const kvt::Offsets fxd = kvt::parseReviewCycle("1t2t4t7t15t30t60t");
        QCOMPARE(kvt::earliestMissedDay(kvt::sqlca(), kDay, fxd, lastOffset),
                 found ? std::optional<int>(offset) : std::nullopt);
    }
};

KVT_TEST_MAIN(TestReview)
#include "test_review.moc"
