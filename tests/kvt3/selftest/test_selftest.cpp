// The self-test count and its error rate.
#include "scripted.h"

#include <selftest/display.h>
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
    void filters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("word") << "don't-stop." << "dontstop" << "'-.";
        QTest::newRow("letters only in 50 bytes") << QString(48, 'x') + "abc" << "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxab"
                                                  << "";
        QTest::newRow("one leading mark goes") << "n. 书桌" << "n" << " 书桌";
        QTest::newRow("only one") << "//ab 桌" << "ab" << "/ 桌";
        QTest::newRow("a tab stays at the end") << "v.\t走 \t" << "v" << "\t走 \t";
    }
    void filters() {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(QString, chinese);
        text.replace("\\t", "\t");
        QCOMPARE(kvt3::fhen(text), letters);
        QCOMPARE(kvt3::fhch(text), chinese.replace("\\t", "\t"));
    }

    void displayModes() {
        QCOMPARE(kvt3::shownMeaning(u'1', "/desk/ n. 书桌"), std::optional<QString>("/desk/ n. 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'2', "/desk/ n. 书桌"), std::optional<QString>("n. 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'3', "/desk/ n. 书桌"), std::optional<QString>(" 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'4', "x"), std::nullopt);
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
