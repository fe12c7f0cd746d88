// The self-test count and its error rate.
#include "scripted.h"

#include <selftest/statistics.h>

#include <QTest>

class TestSelfTest : public QObject {
    Q_OBJECT
private slots:
    void errorRate_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("thirds") << 1 << 3 << "33.33";
        QTest::newRow("two thirds, up") << 2 << 3 << "66.67";
        QTest::newRow("a half of a hundredth, up") << 1 << 32 << "3.13";
        QTest::newRow("whole") << 1 << 2 << "50";
        QTest::newRow("one decimal") << 1 << 8 << "12.5";
        QTest::newRow("all wrong") << 7 << 7 << "100";
        QTest::newRow("small") << 1 << 30000 << "0";
        QTest::newRow("just rounds up") << 1 << 20000 << "0.01";
    }
    void errorRate() {
        QFETCH(int, wrong);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(kvt3::errorRateText(wrong, total), text);
    }

    // Rows past the grid's end count as unmarked; only 对 and 错 count.
    void statistics_data() {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("ri");
        QTest::addColumn<QString>("text");
        QTest::newRow("all right") << QStringList{"对", "对"} << 2 << "全对。恭喜了！";
        QTest::newRow("all marked, some wrong") << QStringList{"对", "错", "对"} << 3
                                                << "出差次数:1;出差率:33.33%";
        QTest::newRow("not finished") << QStringList{"对", "", "错"} << 3 << "出差次数:1;正确次数:1";
        QTest::newRow("rows removed since the fill") << QStringList{"对"} << 3
                                                     << "出差次数:0;正确次数:1";
        QTest::newRow("rows added after it") << QStringList{"错", "对", ""} << 2
                                             << "出差次数:1;出差率:50%";
        QTest::newRow("empty list") << QStringList{} << 0 << "全对。恭喜了！";
    }
    void statistics() {
        QFETCH(QStringList, marks);
        QFETCH(int, ri);
        QFETCH(QString, text);
        rt::GridData rows(kvt3::cyhx1Columns());
        for (const QString& m : marks) {
            const int row = rows.insertRow(0);
            rows.setItem(row, "da", "w");
            rows.setItem(row, "dc", m);
        }
        const kvt3::MarkCount c = kvt3::countMarks(rows, ri);
        QCOMPARE(kvt3::statisticsText(c, ri), text);
    }
};

KVT_TEST_MAIN(TestSelfTest)
#include "test_selftest.moc"
