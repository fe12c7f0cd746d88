// The word bank's checks and repairs: the entry check, the bracket
// phonetics listed, previewed and written back, and the duplicate cleanup,
// on listings sorted, edited or cut before the repair.
#include "word_fixture.h"

#include <kvt3/import/word_checks.h>

#include <QPushButton>

using namespace importtest;
using kvt::test::execSql;

class TestWordChecks : public QObject {
    Q_OBJECT
private slots:
    void entryCheck() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values (' lead', 'm'), ('trail ', 'm'), ('', null), "
                "(null, 'a\tb'), ('1st', 'm'), ('好', 'm'), ('fine', '')");
        t.w->cb_12->click();
        QCOMPARE(
            t.shown(),
            QStringList({"1|首字符不是英文字母", "1|英文字母尾部有空格", "2|英文字母尾部有空格",
                         "3|首字符不是英文字母", "3|单词或基本释义为空", "4|中文首部有tab符",
                         "4|单词或基本释义为空", "5|首字符不是英文字母", "6|首字符不是英文字母"}));
        QCOMPARE(t.w->holds(), kvt3::import::WDrwb::Holds::Findings);
        QCOMPARE(t.grid().columnAt(1).heading, QString("编号"));
        QCOMPARE(t.grid().columnAt(2).heading, QString("错误信息"));
    }

    void entryCheckFindsNothing() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values ('fine', 'm')");
        t.w->cb_12->click();
        QCOMPARE(t.grid().rowCount(), 0);
        QCOMPARE(t.w->holds(), kvt3::import::WDrwb::Holds::Words);
        QCOMPARE(t.ui.messages.texts(), QStringList({"没有检查出错误"}));
    }

    // A check whose cursor cannot open ends the program, as every word
    // cursor does.
    void checkWithoutItsCursorEnds_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("entry check") << "cb_12";
        QTest::newRow("brackets") << "cb_7";
        QTest::newRow("duplicates") << "cb_4";
    }
    void checkWithoutItsCursorEnds() {
        QFETCH(QString, button);
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("alter table fb rename to fb_gone");
        QAbstractButton* b = button == "cb_12"  ? t.w->cb_12
                             : button == "cb_7" ? t.w->cb_7
                                                : t.w->cb_4;
        bool halted = false;
        try {
            b->click();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(t.ui.messages.titles(), QStringList{"数据库错!cur_product"});
    }

    void bracketPreview_data() {
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("preview");
        QTest::newRow("phonetic") << "[tri:]树"
                                  << "/ tri:/树";
        QTest::newRow("no letter") << "[。] 句号"
                                   << "/ 。/句号";
        QTest::newRow("with a slash") << "[kæt]猫/猫科"
                                      << "/ kæt/猫/猫科";
        QTest::newRow("no closing bracket") << "[kæt 猫"
                                            << "[kæt 猫";
        QTest::newRow("previewed already") << "/ kæt/猫"
                                           << "/ kæt/猫";
    }
    void bracketPreview() {
        QFETCH(QString, meaning);
        QFETCH(QString, preview);
        QCOMPARE(kvt3::import::bracketToSlashes(meaning), preview);
    }

    // The listing sorted, a row edited and a row cut before the preview and
    // the write-back: each text reaches its own record, the cut one none.
    void bracketRepair() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values ('a', '[ei]甲'), ('b', '/ bi:/乙'), "
                "('c', '[si:]丙'), ('d', '[di:]丁'), ('e', null)");
        t.w->cb_7->click();
        QCOMPARE(t.shown(), QStringList({"1|[ei]甲", "3|[si:]丙", "4|[di:]丁"}));
        QVERIFY(!t.w->cb_7->isEnabled());
        t.w->gridClicked(0, {rt::GridHit::Heading, "zw"}, Qt::NoModifier); // descending: 3, 1, 4
        t.grid().setItem(1, 1, "999");        // the shown id means nothing
        t.grid().setItem(2, 2, "甲 by hand"); // no "[" left: the preview keeps it
        t.grid().deleteRow(3);
        t.w->cb_9->click();
        QCOMPARE(t.shown(), QStringList({"999|/ si:/丙", "1|甲 by hand"}));
        t.w->cb_10->click();
        QCOMPARE(lines("select lx2 from fb order by 编号"),
                 QStringList({"甲 by hand", "/ bi:/乙", "/ si:/丙", "[di:]丁", ""}));
        QCOMPARE(t.ui.messages.texts(), QStringList({"已完成"}));
        QCOMPARE(t.grid().rowCount(), 0);
        QVERIFY(t.w->cb_7->isEnabled());
    }

    // A record changed since the listing is not overwritten; the rows before
    // it stay written, and a second write-back does not fail on them.
    void bracketWriteBackStopsAtAChangedRecord() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values ('a', '[ei]甲'), ('b', '[bi:]乙')");
        t.w->cb_7->click();
        t.w->cb_9->click();
        execSql("update fb set lx2 = 'changed' where 编号 = 2");
        t.w->cb_10->click();
        QCOMPARE(lines("select lx2 from fb order by 编号"), QStringList({"/ ei/甲", "changed"}));
        QCOMPARE(t.ui.messages.shown.size(), 1);
        QVERIFY(t.ui.messages.shown[0].text.startsWith("出错信息:"));
        QCOMPARE(t.grid().rowCount(), 2);
        execSql("update fb set lx2 = '[bi:]乙' where 编号 = 2");
        t.w->cb_10->click();
        QCOMPARE(lines("select lx2 from fb order by 编号"), QStringList({"/ ei/甲", "/ bi:/乙"}));
    }

    // Refilled, cleared or pasted into: the preview and the write-back are
    // gone, and rows that are no listing never reach the bank.
    void bracketStepsOnlyOnTheirListing_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("clear") << "clear";
        QTest::newRow("paste") << "paste";
        QTest::newRow("entry check") << "check";
    }
    void bracketStepsOnlyOnTheirListing() {
        QFETCH(QString, action);
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values ('1x', '[ei]甲')");
        t.w->cb_7->click();
        t.w->cb_9->click();
        QVERIFY(t.w->cb_10->isEnabled());
        if (action == "clear")
            t.w->cb_8->click();
        else if (action == "paste") {
            t.ui.clipboard.setText("1\t[zz]x\r\n");
            t.w->cb_2->click();
        } else
            t.w->cb_12->click();
        QVERIFY(!t.w->cb_9->isEnabled());
        QVERIFY(!t.w->cb_10->isEnabled());
        kvt3::import::previewBrackets(t.grid());
        QCOMPARE(kvt3::import::writeBracketsBack(kvt::sqlca(), t.grid()), QString());
        const QString lx2 = lines("select lx2 from fb").join(' ');
        QVERIFY2(!lx2.contains("zz") && !lx2.contains("首字符"), qPrintable(lx2));
    }

    // Of each word's ungrouped copies the lowest id stays, unless the word is
    // in a group; words only in groups are never listed.
    void duplicateCleanup() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (xh, xh1, da, lx2) values "
                "(0, 0, 'b', '1'), (0, 0, 'a', '2'), (0, 0, 'b', '3'), (0, 0, 'b', '4'), "
                "(0, 0, 'c', '5'), (2, 1, 'c', '6'), (3, 1, 'g', '7'), (3, 2, 'g', '8'), "
                "(0, 0, 'solo', '9'), (0, 0, 'a', '10')");
        t.w->cb_4->click();
        QCOMPARE(t.shown(), QStringList({"a|2", "a|10", "b|1", "b|3", "b|4", "c|5"}));
        QVERIFY(!t.w->cb_4->isEnabled());
        QVERIFY(t.w->cb_5->isEnabled());
        t.w->gridClicked(0, {rt::GridHit::Heading, "zw"}, Qt::NoModifier); // sorted by id, as text
        t.grid().setItem(1, 2, "6"); // the shown id means nothing
        t.grid().deleteRow(t.grid().find(2, "1", 1, t.grid().rowCount())); // b's first copy
        t.w->cb_5->click();
        QCOMPARE(lines("select 编号 from fb order by 编号"),
                 QStringList({"1", "2", "3", "6", "7", "8", "9"}));
        QCOMPARE(t.grid().rowCount(), 0);
        QVERIFY(t.w->cb_4->isEnabled());
        t.w->cb_4->click(); // the copy cut from the listing is found again
        QCOMPARE(t.shown(), QStringList({"b|1", "b|3"}));
    }

    // Once the grid holds something else, the delete touches no record.
    void duplicateDeleteOnlyOnItsListing() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2) values ('a', '1'), ('a', '2')");
        t.w->cb_4->click();
        t.w->cb_8->click();
        t.w->cb_5->click();
        QCOMPARE(t.ui.messages.texts().last(),
                 QString("先单击“检查重词”按钮，如没有查检出重复多余的记录，不用进行删除操作"));
        t.put({"a|2", "a|1"});
        t.w->cb_5->click();
        QCOMPARE(lines("select 编号 from fb order by 编号"), QStringList({"1", "2"}));
    }

    // A count that fails deletes nothing: the row stays.
    void failedCountDeletesNothing() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (xh, xh1, da, lx2) values (0, 0, 'a', '1'), (2, 1, 'a', '2')");
        QCOMPARE(kvt3::import::listDuplicates(kvt::sqlca(), t.grid()).rows, 1);
        execSql("alter table fb rename column xh to xh_gone");
        const kvt3::import::DuplicateDelete d =
            kvt3::import::deleteDuplicates(kvt::sqlca(), t.grid());
        QCOMPARE(d.deleted, 0);
        QCOMPARE(d.failed, 1);
        execSql("alter table fb rename column xh_gone to xh");
        QCOMPARE(lines("select 编号 from fb order by 编号"), QStringList({"1", "2"}));
        QCOMPARE(t.shown(), QStringList({"a|1"}));
    }

    // A delete the database refuses is counted and said, with its text;
    // its row stays, the others go.
    void refusedDeleteIsSaid() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (xh, xh1, da, lx2) values (0, 0, 'a', '1'), (0, 0, 'a', '2'), "
                "(0, 0, 'b', '3'), (0, 0, 'b', '4')");
        execSql("create trigger keep before delete on fb when old.da = 'a' begin "
                "select raise(abort, 'kept by a trigger'); end");
        t.w->cb_4->click();
        t.w->cb_5->click();
        QCOMPARE(t.ui.messages.texts().last(),
                 QString("有1个记录未能删除，留在数据窗口中。出错信息:kept by a trigger"));
        QCOMPARE(lines("select 编号 from fb order by 编号"), QStringList({"1", "2", "3"}));
        QCOMPARE(t.shown(), QStringList({"a|2"}));
    }
};

KVT_REGISTER_TEST(TestWordChecks)
#include "test_word_checks.moc"
