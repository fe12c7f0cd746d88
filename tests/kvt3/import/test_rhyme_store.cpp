// Storing rhyme texts on a real word bank: numbering, positions, the move
// from the ungrouped pool, the meaning look-up, and what a stop keeps.
#include "import_fixture.h"

#include <kvt3/import/rhyme_store.h>

using namespace importtest;

namespace {

// Fixture holding a rhyme grid and the boxes of its last run. The store runs on the fixture's bank
// through kvt::sqlca().
struct Store : Bank {
    rt::GridData grid{kvt3::import::rhymeColumns()};

    QList<kvt3::import::RhymeBox> said; // what the window is to tell, in order

    // Fills the grid with one row per string, stores it, keeps the returned boxes in said and
    // returns done. simple is passed on as given.
    bool run(const QStringList& rows, bool simple = false) {
        fill(grid, rows);
        const kvt3::import::RhymeStoreResult r =
            kvt3::import::storeRhymes(kvt::sqlca(), grid, simple);
        said = r.boxes;
        return r.done;
    }
    QStringList titles() const {
        QStringList out;
        for (const auto& b : said)
            out << b.title;
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& b : said)
            out << b.text;
        return out;
    }
};

} // namespace

class TestRhymeStore : public QObject {
    Q_OBJECT
private slots:
    void numbering_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("words");
        // Group lines read number|title|code|association, and word lines read
        // record|group|place|word|meaning|front|back. Places count from 1 in each group: hen is
        // place 1 of group 2.
        QTest::newRow("empty bank")
            << ""
            << QStringList{"一组", "猫cat(猫)", "狗dog(狗)", "羊sheep(羊)", "二组", "鸡hen(鸡)"}
            << QStringList{"1|一组||", "2|二组||"}
            << QStringList{"1|1|1|cat|猫|猫|cat(猫)", "2|1|2|dog|狗|狗|dog(狗)",
                           "3|1|3|sheep|羊|羊|sheep(羊)", "4|2|1|hen|鸡|鸡|hen(鸡)"};
        // New groups are numbered on from the highest existing one: 7 gives 8.
        QTest::newRow("after the highest")
            << "insert into zb (xh, bt) values (7, '旧')" << QStringList{"一组", "猫cat(猫)"}
            << QStringList{"7|旧||", "8|一组||"} << QStringList{"1|8|1|cat|猫|猫|cat(猫)"};
        // A plain title takes the number after the group before it, so 200 leads to 201 and then
        // 202.
        QTest::newRow("plain titles go on from a bracketed one")
            << "" << QStringList{"春[200][一]", "猫cat(猫)", "夏", "狗dog(狗)", "秋", "羊sheep(羊)"}
            << QStringList{"200|春|一|[200][一]", "201|夏||", "202|秋||"}
            << QStringList{"1|200|1|cat|猫|猫|cat(猫)", "2|201|1|dog|狗|狗|dog(狗)",
                           "3|202|1|sheep|羊|羊|sheep(羊)"};
        // In the hash layout the trailing '#' is cut from the back, and a row starting with '#'
        // gets an empty front. The word keeps its case.
        QTest::newRow("hash layout")
            << "" << QStringList{"一组", "小猫#cat(猫)喵#", "二组", "#Dog(狗)"}
            << QStringList{"1|一组||", "2|二组||"}
            << QStringList{"1|1|1|cat|猫|小猫|cat(猫)喵", "2|2|1|Dog|狗||Dog(狗)"};
    }
    void numbering() {
        QFETCH(QString, before);
        QFETCH(QStringList, rows);
        Store s;
        QVERIFY(s.ready);
        if (!before.isEmpty())
            kvt::test::execSql(before);
        QVERIFY(s.run(rows));
        QTEST(groups(), "groups");
        QTEST(words(), "words");
        // A run that succeeds empties the grid and shows no box.
        QCOMPARE(s.grid.rowCount(), 0);
        QVERIFY(s.said.isEmpty());
    }

    // A number already in use stops the store before its group is
    // written; the groups before it stay.
    void takenNumber_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("catGroup");
        // Group 5 already exists. "一组" gets 6 and its cat is stored before 春[5] stops the run, so
        // dog is never written.
        QTest::newRow("bracketed")
            << QStringList{"一组", "猫cat(猫)", "春[5][一]", "狗dog(狗)"}
            << "标题为:春中的序号在数据库中已经存在" << QStringList{"5|旧||", "6|一组||"} << "6";
        // 春 takes 4, so the plain 夏 after it would be 5, which is taken.
        QTest::newRow("plain after a bracketed one")
            << QStringList{"春[4][一]", "猫cat(猫)", "夏", "狗dog(狗)"}
            << "标题为:夏中的序号在数据库中已经存在" << QStringList{"4|春|一|[4][一]", "5|旧||"}
            << "4";
    }
    void takenNumber() {
        QFETCH(QStringList, rows);
        QFETCH(QString, box);
        Store s;
        QVERIFY(s.ready);
        kvt::test::execSql("insert into zb (xh, bt) values (5, '旧')");
        kvt::test::execSql("insert into fb (xh, xh1, da, lx2, qbf, hbf) values "
                           "(5, 1, 'old', '旧', 'a', 'b')");
        // A stop returns false with one box titled "提示", and the grid keeps every row.
        QVERIFY(!s.run(rows));
        QCOMPARE(s.titles(), QStringList{"提示"});
        QCOMPARE(s.texts(), QStringList{box});
        QTEST(groups(), "groups");
        QFETCH(QString, catGroup);
        QCOMPARE(words(),
                 QStringList({"1|5|1|old|旧|a|b", "2|" + catGroup + "|1|cat|猫|猫|cat(猫)"}));
        QCOMPARE(s.grid.rowCount(), rows.size());
    }

    // One pool copy is moved in with its own meaning; with two, a new
    // record is made and both stay in the pool.
    void poolMove_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("words");
        // With one pool copy, record 1 itself moves to place 2 of group 1. It keeps its spelling
        // Fish and its meaning 老鱼 and takes the row's front and back.
        QTest::newRow("one copy") << 1
                                  << QStringList{"1|1|2|Fish|老鱼|小猫钓鱼|fish（鱼）真快乐",
                                                 "2|1|1|cat|猫|猫|cat(猫)",
                                                 "3|1|3|dog|狗|狗|dog(狗)"};
        // With two copies, both stay at 0|0. The row becomes a new record 4, lower-cased, with the
        // row's meaning.
        QTest::newRow("two copies")
            << 2
            << QStringList{"1|0|0|Fish|老鱼|null|null", "2|0|0|Fish|老鱼|null|null",
                           "3|1|1|cat|猫|猫|cat(猫)", "4|1|2|fish|鱼|小猫钓鱼|fish（鱼）真快乐",
                           "5|1|3|dog|狗|狗|dog(狗)"};
    }
    void poolMove() {
        QFETCH(int, copies);
        Store s;
        QVERIFY(s.ready);
        for (int i = 0; i < copies; ++i)
            kvt::test::execSql("insert into fb (xh, xh1, da, lx2, qbf, hbf) values "
                               "(0, 0, 'Fish', '老鱼', 'null', 'null')");
        QVERIFY(s.run({"一组", "猫cat(猫)", "小猫钓鱼Fish（鱼）真快乐", "狗dog(狗)"}));
        QTEST(words(), "words");
    }

    // Only the ungrouped copy moves in; a copy in another group keeps its
    // group, its position and its rhyme parts.
    void poolMoveLeavesGroupedCopies() {
        Store s;
        QVERIFY(s.ready);
        kvt::test::execSql("insert into zb (xh, bt, cs) values (4, '旧组', 0)");
        kvt::test::execSql(
            "insert into fb (xh, xh1, da, lx2, qbf, hbf) values "
            "(4, 2, 'fish', '鱼', '旧的', '鱼儿'), (0, 0, 'fish', '老鱼', 'null', 'null')");
        // The new group is 5, after 4. Only the pool copy, record 2, moves there, so a copy in a
        // group does not count as a second pool copy.
        QVERIFY(s.run({"一组", "猫cat(猫)", "小猫钓鱼fish（鱼）真快乐"}));
        QCOMPARE(words(), (QStringList{"1|4|2|fish|鱼|旧的|鱼儿",
                                       "2|5|2|fish|老鱼|小猫钓鱼|fish（鱼）真快乐",
                                       "3|5|1|cat|猫|猫|cat(猫)"}));
    }

    // A new record of a word already grouped takes the grouped meaning in
    // the bracket and tab layouts, unless that one is empty.
    void meaningLookUp_data() {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("meaning");
        const QStringList bracket{"一组", "小猫fish(鱼)"};
        const QStringList hash{"一组", "小猫#fish(鱼)"};
        const QStringList tab{"一组", "小猫\tfish(鱼)"};
        // Group 9 holds fish twice, and the new group is 10. The meaning taken is the second
        // record's, 老鱼, not 最早. When that one is empty, the row's own 鱼 stays instead of falling
        // back to 最早.
        QTest::newRow("bracket") << false << bracket << "老鱼"
                                 << "老鱼";
        QTest::newRow("bracket, stored empty") << false << bracket << ""
                                               << "鱼";
        QTest::newRow("tab") << true << tab << "老鱼"
                             << "老鱼";
        QTest::newRow("tab word first") << true << QStringList{"一组", "fish\t鱼"} << "老鱼"
                                        << "老鱼";
        // The hash layout keeps the row's meaning even when 老鱼 is stored.
        QTest::newRow("hash keeps the row's") << false << hash << "老鱼"
                                              << "鱼";
    }
    void meaningLookUp() {
        QFETCH(bool, simple);
        QFETCH(QStringList, rows);
        QFETCH(QString, stored);
        Store s;
        QVERIFY(s.ready);
        kvt::test::execSql("insert into zb (xh, bt) values (9, '旧')");
        kvt::test::execSql("insert into fb (xh, xh1, da, lx2) values (9, 1, 'fish', '最早'), "
                           "(9, 2, 'fish', '" +
                           stored + "')");
        QVERIFY(s.run(rows, simple));
        // value(0) gives an empty string when group 10 has no record, so a missing record fails
        // the compare.
        QTEST(lines("select lx2 from fb where xh = 10").value(0), "meaning");
    }

    void wordTwiceInText() {
        Store s;
        QVERIFY(s.ready);
        // The second "fish" takes 鱼, which the first row stored in the same run, in place of its
        // own 大鱼.
        QVERIFY(s.run({"一组", "小猫fish(鱼)", "二组", "大猫fish(大鱼)"}));
        QCOMPARE(lines("select xh, lx2 from fb order by 编号"), QStringList({"1|鱼", "2|鱼"}));
    }

    // A failed write undoes exactly its group: the words it moved in go
    // back to the pool as they were, and what was there before stays.
    void failedWrite_data() {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("boxes");
        // Groups 1 and 2 are stored. In group 3, dog is moved in from the pool and c is stored,
        // and then the insert of bad is refused. This undoes group 3 and puts dog back.
        QTest::newRow("word, bracket layout")
            << false << QStringList{"一组",      "a(a)", "二组",      "b(b)", "三组",
                                    "狗dog(狗)", "c(c)", "小bad(坏)", "四组", "d(d)"}
            << "before insert on fb when new.da = 'bad'"
            << QStringList{"插入或更新分表失败:主序号为:3,分序号为:3,出错信息: refused",
                           "提示:其它字段值bad|坏|小|bad(坏)", "提示:其它字段值坏",
                           "提示:位置3|6|9"};
        // Here the refusal hits the update that moves dog out of the pool into group 3.
        QTest::newRow("word moved, tab layout")
            << true << QStringList{"一组", "a\ta",        "二组", "b\tb", "三组",
                                   "c\tc", "狗\tdog(狗)", "四组", "d\td"}
            << "before update on fb when new.xh = 3"
            << QStringList{"插入或更新分表失败:三组出错信息:refused"};
        // Here the group's own insert is refused, before any of its words.
        QTest::newRow("title") << false
                               << QStringList{"一组", "a(a)", "二组", "b(b)", "三组", "c(c)"}
                               << "before insert on zb when new.bt = '三组'"
                               << QStringList{"插入主表失败:三组出错信息:refused"};
    }
    void failedWrite() {
        QFETCH(bool, simple);
        QFETCH(QStringList, rows);
        QFETCH(QString, trigger);
        QFETCH(QStringList, boxes);
        Store s;
        QVERIFY(s.ready);
        kvt::test::execSql("insert into fb (xh, xh1, da, lx2, qbf, hbf) values "
                           "(0, 0, 'dog', '犬', 'null', 'null')");
        // The trigger aborts with the text 'refused' whenever its condition holds, which makes
        // that one write fail inside the store.
        kvt::test::execSql("create trigger refuse " + trigger +
                           " begin select raise(abort, 'refused'); end");
        QVERIFY(!s.run(rows, simple));
        // What the bank holds when the boxes show: the failed group is gone
        // and the moved word back in the pool.
        QCOMPARE(lines("select (select count(*) from zb where xh = 3), "
                       "(select count(*) from fb where xh = 3), "
                       "(select xh from fb where da = 'dog')"),
                 QStringList{"0|0|0"});
        QStringList shown;
        for (const kvt3::import::RhymeBox& m : s.said) {
            // The database's text goes on after the trigger's own.
            const qsizetype at = m.text.indexOf("refused");
            // 7 is the length of "refused", so each text is cut right after it.
            shown << m.title + ":" + (at < 0 ? m.text : m.text.left(at + 7));
        }
        QCOMPARE(shown, boxes);
        // Groups 1 and 2 keep one word each, and dog is back in the pool with its old fields.
        QCOMPARE(lines("select xh, bt from zb order by xh"), QStringList({"1|一组", "2|二组"}));
        QCOMPARE(lines("select xh, xh1, da, lx2, qbf, hbf from fb where da = 'dog'"),
                 QStringList{"0|0|dog|犬|null|null"});
        QCOMPARE(lines("select xh, count(*) from fb group by xh order by xh"),
                 QStringList({"0|1", "1|1", "2|1"}));
        QCOMPARE(column(s.grid), rows);
    }

    // A row refused by a check keeps what its group stored so far.
    void refusedRowKeepsItsGroup() {
        Store s;
        QVERIFY(s.ready);
        // Nothing is undone here, unlike after a failed write. Group 1 and cat stay, and the grid
        // keeps all four rows.
        QVERIFY(!s.run({"一组", "猫cat(猫)", "书[1 2][一]", "狗dog(狗)"}));
        QCOMPARE(groups(), QStringList{"1|一组||"});
        QCOMPARE(words(), QStringList{"1|1|1|cat|猫|猫|cat(猫)"});
        QCOMPARE(
            s.texts(),
            QStringList{"标题为:书格式不符合导入条件。标题[]外不能有阿拉伯数字，[]内不能有空格"});
        QCOMPARE(s.grid.rowCount(), 4);
    }

    // Word rows need a title before them; an existing group never takes them.
    void rowsBeforeTheFirstTitle() {
        Store s;
        QVERIFY(s.ready);
        kvt::test::execSql("insert into zb (xh, bt) values (4, '旧')");
        // The check fires on row 1, before 一组 is written, so the run stores nothing and group 4
        // stays as it was.
        QVERIFY(!s.run({"猫cat(猫)", "一组", "狗dog(狗)"}));
        QCOMPARE(s.titles(), QStringList{"提示"});
        QCOMPARE(s.texts(), QStringList{"第1行前没有标题"});
        QCOMPARE(groups(), QStringList{"4|旧||"});
        QVERIFY(words().isEmpty());
    }

    void oneRowOnly_data() {
        QTest::addColumn<bool>("simple");
        QTest::newRow("complex") << false;
        QTest::newRow("simple") << true;
    }
    void oneRowOnly() {
        QFETCH(bool, simple);
        Store s;
        QVERIFY(s.ready);
        // A single row is refused whether simple is set or not, before anything is written, and
        // the grid keeps the row.
        QVERIFY(!s.run({"一组"}, simple));
        QCOMPARE(s.texts(), QStringList{"行数不够,不符合导入条件"});
        QVERIFY(groups().isEmpty());
        QCOMPARE(s.grid.rowCount(), 1);
    }
};

KVT_REGISTER_TEST(TestRhymeStore)
#include "test_rhyme_store.moc"
