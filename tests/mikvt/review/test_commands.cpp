// The word window's navigation and drop commands on a small list.
#include "scripted.h"

#include <mikvt/review/commands.h>
#include <mikvt/review/cycle.h>
#include <mikvt/review/word_list.h>

#include <QtTest>

namespace {

// Groups 3, 7 and 9, each opened by its header row: rows 1-8.
std::unique_ptr<rt::GridData> groupedList() {
    // Row layout: 1 header 3, 2 a, 3 b, 4 header 7, 5 c, 6 d, 7 header 9, 8 e. Header rows hold
    // the group number in the word column and are shown as "第N组".
    auto list = mikvt::makeWordList();
    for (const auto& [da, lx2] : QList<std::pair<QString, QString>>{{"3", "t3"},
                                                                    {"a", "甲"},
                                                                    {"b", "乙"},
                                                                    {"7", "t7"},
                                                                    {"c", "丙"},
                                                                    {"d", "丁"},
                                                                    {"9", "t9"},
                                                                    {"e", "戊"}})
        list->appendRow({da, lx2, QString()});
    return list;
}

// The cycle with the row on screen as the display left it: meaning shown
// (reci past it, xxs 1) or only the word (reci on it, xxs 2).
void onScreen(mikvt::DisplayCycle& c, int row, bool meaning) {
    // gopen false means no first tick is pending. A 6000-wide screen keeps the fitting from
    // shrinking the type.
    c.gopen = false;
    c.screenWidth = 6000;
    c.view.st4Visible = meaning;
    // reci sits one past the row when its meaning is shown, on the row when only the word is. The
    // expected reci values below follow the same rule.
    c.reci = meaning ? row + 1 : row;
    c.xxs = meaning ? 1 : 2;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void words_data() {
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("meaning");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("meaningAfter");
        QTest::addColumn<int>("reci");
        // From the word of row 5 (reci 5), next shows row 6 with its meaning, leaving reci 7. From
        // row 5's meaning (reci 6), next shows row 6's word only.
        QTest::newRow("next from a meaning") << true << 5 << true << "d" << false << 6;
        QTest::newRow("next from a word") << true << 5 << false << "d" << true << 7;
        // On the last row, next does not wrap: it shows row 8 again.
        QTest::newRow("next from the last meaning") << true << 8 << true << "e" << false << 8;
        QTest::newRow("next from the last word") << true << 8 << false << "e" << true << 9;
        QTest::newRow("previous from a meaning") << false << 6 << true << "c" << false << 5;
        // Row 1 has no earlier row, so previous stays on the header of group 3.
        QTest::newRow("previous from row 1's meaning")
            << false << 1 << true << "第3组" << false << 1;
        QTest::newRow("previous from row 1's word") << false << 1 << false << "第3组" << true << 2;
    }
    void words() {
        QFETCH(bool, next);
        QFETCH(int, row);
        QFETCH(bool, meaning);
        QFETCH(QString, word);
        QFETCH(bool, meaningAfter);
        QFETCH(int, reci);
        const auto list = groupedList();
        mikvt::DisplayCycle c(*list);
        onScreen(c, row, meaning);
        // Only one of the two commands runs per case, chosen by the next flag.
        next ? mikvt::nextWord(c) : mikvt::previousWord(c);
        QCOMPARE(c.view.st2, word);
        QCOMPARE(c.view.st4Visible, meaningAfter);
        QCOMPARE(c.reci, reci);
    }

    void groups_data() {
        QTest::addColumn<int>("sjms");
        QTest::addColumn<QList<int>>("zxh");
        QTest::addColumn<int>("fzxh");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("reci");
        const QList<int> groups{3, 7, 9};
        // sjms 1 moves through the listed groups zxh from the current group fzxh. The header is
        // shown with its meaning, so reci lands one past the header row (row 7 gives 8).
        QTest::newRow("next after 7") << 1 << groups << 7 << true << "第9组" << 8;
        QTest::newRow("previous before 7") << 1 << groups << 7 << false << "第3组" << 2;
        // Past either end of zxh the jump stays on the end group.
        QTest::newRow("next after the last") << 1 << groups << 9 << true << "第9组" << 8;
        QTest::newRow("previous before the first") << 1 << groups << 3 << false << "第3组" << 2;
        // With sjms 2, both directions go to the last group, 9.
        QTest::newRow("not listed: the last") << 2 << groups << 0 << false << "第9组" << 8;
        QTest::newRow("not listed, next: the last") << 2 << groups << 0 << true << "第9组" << 8;
        // A due group without words has no header row: row 1.
        QTest::newRow("wordless group")
            << 1 << QList<int>{3, 7, 9, 12} << 9 << true << "第3组" << 2;
        // With sjms 3 and no zxh, the groups come from the header rows themselves. Next from 7
        // shows group 7 on row 4, and previous from 4 shows group 3.
        QTest::newRow("text file, next") << 3 << QList<int>{} << 7 << true << "第7组" << 5;
        QTest::newRow("text file, previous") << 3 << QList<int>{} << 4 << false << "第3组" << 2;
    }
    void groups() {
        QFETCH(int, sjms);
        QFETCH(QList<int>, zxh);
        QFETCH(int, fzxh);
        QFETCH(bool, next);
        QFETCH(QString, word);
        QFETCH(int, reci);
        const auto list = groupedList();
        mikvt::DisplayCycle c(*list);
        // Every case starts from the word of row 5 with meaning hidden.
        onScreen(c, 5, false);
        c.fzxh = fzxh;
        next ? mikvt::nextGroup(c, zxh, sjms) : mikvt::previousGroup(c, zxh, sjms);
        QCOMPARE(c.view.st2, word);
        // Any jump ends with the header's meaning visible and xxs 1, ready to show a word next.
        QVERIFY(c.view.st4Visible);
        QCOMPARE(c.reci, reci);
        QCOMPARE(c.xxs, 1);
    }

    // Text-file groups are numbered 1, 2, …: past the last one the last
    // stays; without any header row, row 1.
    void textFileGroupEdges() {
        auto list = mikvt::makeWordList();
        for (const char* da : {"1", "a", "2", "b"})
            list->appendRow({da, "x", QString()});
        mikvt::DisplayCycle c(*list);
        onScreen(c, 4, false);
        c.fzxh = 2;
        // Group 2 is the last header, so next keeps fzxh at 2 and shows it again.
        mikvt::nextGroup(c, {}, 3);
        QCOMPARE(c.fzxh, 2);
        QCOMPARE(c.view.st2, QString("第2组"));

        auto plain = mikvt::makeWordList();
        for (const char* da : {"a", "b"})
            plain->appendRow({da, "x", QString()});
        mikvt::DisplayCycle p(*plain);
        onScreen(p, 2, false);
        // A list without header rows sends the group jump to row 1, shown with its meaning.
        mikvt::previousGroup(p, {}, 3);
        QCOMPARE(p.view.st2, QString("a"));
        QVERIFY(p.view.st4Visible);
    }

    // Nothing to go to: nothing shown, nothing changed.
    void emptyGroupsOrList() {
        const auto list = groupedList();
        mikvt::DisplayCycle c(*list);
        onScreen(c, 5, false);
        const mikvt::WordView before = c.view;
        // Empty zxh with sjms 1 or 2 gives nothing to jump to, so reci and the whole view must
        // stay as they were.
        mikvt::nextGroup(c, {}, 1);
        mikvt::previousGroup(c, {}, 2);
        QCOMPARE(c.reci, 5);
        QVERIFY(c.view == before);

        const auto empty = mikvt::makeWordList();
        mikvt::DisplayCycle e(*empty);
        // On an empty list none of the commands may show anything, so st2 keeps its default.
        mikvt::nextGroup(e, {3}, 1);
        mikvt::nextWord(e);
        mikvt::previousWord(e);
        QCOMPARE(e.view.st2, mikvt::WordView().st2);
    }

    void drop_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("meaning");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("gone");
        // dropRow removes the row at reci. With the meaning of row 5 shown, reci is 6, so "d"
        // goes.
        QTest::newRow("the word on screen") << 5 << false << true << "c";
        QTest::newRow("meaning on screen: the next row") << 5 << true << true << "d";
        // A header row (row 4) and a reci past the last row (9) are both refused.
        QTest::newRow("a header row") << 4 << false << false << "";
        QTest::newRow("past the last row") << 8 << true << false << "";
    }
    void drop() {
        QFETCH(int, row);
        QFETCH(bool, meaning);
        QFETCH(bool, dropped);
        QFETCH(QString, gone);
        auto list = groupedList();
        mikvt::DisplayCycle c(*list);
        onScreen(c, row, meaning);
        const int reci = c.reci;
        // A drop shrinks the count dwrs from 8 to 7 but leaves reci alone, so reci now points at
        // the row that followed.
        QCOMPARE(mikvt::dropRow(c, *list), dropped);
        QCOMPARE(c.dwrs(), dropped ? 7 : 8);
        QCOMPARE(c.reci, reci);
        if (dropped)
            QCOMPARE(list->find(mikvt::Da, gone, 1, list->rowCount()), 0);
    }
};

KVT_REGISTER_TEST(TestCommands)
#include "test_commands.moc"
