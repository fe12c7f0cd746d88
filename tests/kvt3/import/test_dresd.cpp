// The spreadsheet import's logic: the column mapping, the sheet's row loop,
// the store run on a real bank, the dictionary look-up, grouping, the
// word-bank CSV and the duplicate filter.
#include "import_fixture.h"

#include <grid/grid_io.h>
#include <kvt3/import/dresd.h>
#include <rt/gbk.h>

#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace importtest;
using namespace kvt3::import;

namespace {

using Cells = QHash<QPair<int, int>, QString>;

// Wraps a cell map as a CellReader; the lambda holds its own copy of the map, so it stays usable
// after the caller's Cells is gone, and a (row, column) missing from the map reads as an empty
// cell.
CellReader reader(const Cells& cells) {
    return [cells](int row, int column) -> std::optional<QString> {
        const auto it = cells.find({row, column});
        if (it == cells.end())
            return std::nullopt;
        return *it;
    };
}

// A column of words from row 1, "" for an empty cell.
Cells wordColumn(const QStringList& words) {
    Cells c;
    // List index i goes to sheet row i + 1, column 1. Empty strings are left out of the map, so
    // they come back as nullopt.
    for (int i = 0; i < words.size(); ++i)
        if (!words[i].isEmpty())
            c.insert({i + 1, 1}, words[i]);
    return c;
}

// Field 0 of each row from readSheetRows is the word, which is what the row-loop and escape tests
// compare.
QStringList words(const QList<QVariantList>& rows) {
    QStringList out;
    for (const QVariantList& r : rows)
        out << r[0].toString();
    return out;
}

// The caller owns the grid; the tests pass a null parent and hold it in a unique_ptr.
rt::GridData* grid(QObject* parent, const QList<QStringList>& rows) {
    auto* g = new rt::GridData(dresdColumns(), parent);
    for (const QStringList& r : rows) {
        QVariantList cells;
        for (const QString& c : r)
            cells << (c == QLatin1String("<null>") ? QVariant() : QVariant(c));
        // Pads to the six columns px yb zwjs bz1 bz2 bz3, so a short row such as {"cat", "", "猫"}
        // has null remarks.
        while (cells.size() < 6)
            cells << QVariant();
        g->appendRow(cells);
    }
    return g;
}

// At two GBK bytes per character, chinese(30) is 60 bytes. That makes it useful for checking
// byte-length cuts that must not split a character.
QString chinese(int n) {
    return QString(n, QChar(0x732B)); // 猫, two GBK bytes
}

} // namespace

class TestDresd : public QObject {
    Q_OBJECT
private slots:
    // Slots 0–5 hold sheet column numbers, and slot 3 is remark 1's column. A repeat of word
    // column 1 in slot 3 clashes only when remark 1 is read. Column 0 can repeat even in read
    // remark slots, 1 and 11 are different columns, and word and meaning sharing column 3 always
    // clashes.
    void mappingCheck_data() {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<bool>>("remarks");
        QTest::addColumn<bool>("clashes");
        QTest::newRow("an unread remark may repeat")
            << QList<int>{1, 2, 0, 1, 5, 6} << QList<bool>{false, false, false} << false;
        QTest::newRow("a read remark may not")
            << QList<int>{1, 2, 0, 1, 5, 6} << QList<bool>{true, false, false} << true;
        QTest::newRow("0 repeats freely")
            << QList<int>{1, 2, 0, 4, 0, 6} << QList<bool>{true, true, false} << false;
        QTest::newRow("1 and 11 differ")
            << QList<int>{1, 11, 3, 4, 5, 6} << QList<bool>{true, true, true} << false;
        QTest::newRow("word and meaning")
            << QList<int>{3, 2, 3, 4, 5, 6} << QList<bool>{false, false, false} << true;
    }
    void mappingCheck() {
        QFETCH(QList<int>, columns);
        QFETCH(QList<bool>, remarks);
        SheetMapping m;
        for (int i = 0; i < 6; ++i)
            m.columns[i] = columns[i];
        for (int i = 0; i < 3; ++i)
            m.remarks[i] = remarks[i];
        QTEST(mappingClashes(m), "clashes");
    }

    // A run of four blank rows from the start row ends the read, but three blank rows do not. In
    // "start row before four blanks", rows 5–8 are blank, so row 9's "w" is never reached. Words
    // are trimmed, so "   " counts as blank, and word column 0 reads nothing.
    void rowLoop_data() {
        QTest::addColumn<QStringList>("column");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("wordColumn");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three blanks between")
            << QStringList{"a", "", "", "", "b"} << 1 << 1 << QStringList{"a", "b"};
        QTest::newRow("four blanks end it")
            << QStringList{"a", "", "", "", "", "b"} << 1 << 1 << QStringList{"a"};
        QTest::newRow("start row before four blanks")
            << QStringList{"", "", "", "", "", "", "", "", "w"} << 5 << 1 << QStringList{};
        QTest::newRow("start row") << QStringList{"x", "y", "z"} << 2 << 1 << QStringList{"y", "z"};
        QTest::newRow("blanks only are blank")
            << QStringList{"  a ", "   ", "b"} << 1 << 1 << QStringList{"a", "b"};
        QTest::newRow("no word column") << QStringList{"a", "b"} << 1 << 0 << QStringList{};
    }
    void rowLoop() {
        QFETCH(QStringList, column);
        QFETCH(int, start);
        QFETCH(int, wordColumn);
        SheetMapping m;
        m.startRow = start;
        m.columns[0] = wordColumn;
        Cells cells = ::wordColumn(column);
        // Row 2 gets a meaning in column 3 while its word is blank in most cases. The expected
        // lists show the row is still dropped.
        cells.insert({2, 3}, "has a meaning"); // a blank word skips its row all the same
        QTEST(words(readSheetRows(reader(cells), m, {})), "expected");
    }

    // Phonetic "/abcdefgh/" is 10 bytes, so the meaning may take 47 − 10 = 37 bytes: 37 'm's, or
    // 18 two-byte characters (36 bytes), because half a character is dropped. With no phonetic the
    // limit is 50: "a" plus 24 characters is 49 bytes. A 47-byte phonetic leaves nothing.
    void meaningCut_data() {
        QTest::addColumn<QString>("phonetic");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("expected");
        QTest::newRow("47 - n") << "/abcdefgh/" << QString(60, 'm') << true << QString(37, 'm');
        QTest::newRow("Chinese ends whole")
            << "/abcdefgh/" << chinese(30) << true << chinese(18); // 36 of 37 bytes
        QTest::newRow("no phonetic: 50") << ""
                                         << "a" + chinese(30) << true << "a" + chinese(24);
        QTest::newRow("47 bytes leave nothing") << QString(47, 'p') << "meaning" << true << "";
        QTest::newRow("uncut") << "/ab/" << chinese(40) << false << chinese(40);
    }
    void meaningCut() {
        QFETCH(QString, phonetic);
        QFETCH(QString, meaning);
        QFETCH(bool, cut);
        SheetMapping m;
        m.cutMeaning = cut;
        // With a default SheetMapping, column 2 is the phonetic, 3 the meaning, 4 remark 1 and 5
        // remark 2; the checks below show remark 1 read and remark 2 not.
        Cells cells{{{1, 1}, "cat"}, {{1, 3}, meaning}, {{1, 4}, "r1"}, {{1, 5}, "r2"}};
        if (!phonetic.isEmpty())
            cells.insert({1, 2}, phonetic);
        const QList<QVariantList> rows = readSheetRows(reader(cells), m, {});
        QCOMPARE(rows.size(), 1);
        QTEST(rows[0][2].toString(), "expected");
        // Field 1 stays null when there is no phonetic cell; it does not become an empty string.
        QCOMPARE(rows[0][1].isNull(), phonetic.isEmpty());
        QCOMPARE(rows[0][3].toString(), QString("r1"));
        QVERIFY(rows[0][4].isNull()); // remark 2 is not read
    }

    void escapeStopsAtTheRowItIsHeldOn() {
        bool held = false;
        // The reader never returns a blank, so the four-blank rule cannot end the loop. Only the
        // stop check can.
        const CellReader cells = [&held](int row, int) -> std::optional<QString> {
            if (row == 3)
                held = true;
            return QString("w%1").arg(row);
        };
        int painted = 0;
        // stopOnEscape's first callable is called with each row number and counts rows; its second
        // reports the held key. Row 3 is still in the result, so the check runs after a row is
        // read.
        const QList<QVariantList> rows =
            readSheetRows(cells, SheetMapping{},
                          stopOnEscape([&painted](int) { ++painted; }, [&held] { return held; }));
        QCOMPARE(words(rows), (QStringList{"w1", "w2", "w3"}));
    }

    // Each row alone on a bank; "|" joins da, lx2, lx3 of fb in record order.
    void store_data() {
        // Each case runs alone on a fresh bank.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("row"); // px yb zwjs bz1 bz2 bz3
        QTest::addColumn<QString>("options"); // 1 2 3: remarks read, z: replace meaning
        QTest::addColumn<QStringList>("bank");
        // "stays" says whether row 1 is still selected after the run, i.e. left for the user to
        // look at.
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("bz3");
        QTest::addColumn<QString>("counts"); // invalid/refusals as 0 or +

        // known gives cat and dog existing records; the fail triggers abort any update of lx2 or
        // lx3.
        const QString known =
            "insert into fb (da, lx2, lx3) values ('cat', '猫', 'old'), ('dog', '狗', 'x')";
        const QString failLx2 = "create trigger t before update of lx2 on fb begin "
                                "select raise(abort, 'lx2 refused'); end";
        const QString failLx3 = "create trigger t before update of lx3 on fb begin "
                                "select raise(abort, 'lx3 refused'); end";
        // A bare phonetic is wrapped as "/ kæt/" in front of the meaning. Remark 1 is empty, so
        // lx3 is null, and bz3 keeps "b3" because remark 3 is not read.
        QTest::newRow("new word, phonetic delimited")
            << QStringList{} << QStringList{"cat", "kæt", "猫", "", "", "b3"} << "1z"
            << QStringList{"cat|/ kæt/猫|null"} << false << "b3"
            << "0/0";
        // The word is trimmed, a bracketed phonetic goes in unchanged, and the read remarks 1 and
        // 3 are concatenated as "a"+"c".
        QTest::newRow("phonetic in brackets kept, remarks joined")
            << QStringList{} << QStringList{" cat ", "[kæt]", "猫", "a", "b", "c"} << "13z"
            << QStringList{"cat|[kæt]猫|ac"} << false << "c"
            << "0/0";
        // Store cuts at 50 bytes including the phonetic: 50 − 5 ("/abc/") leaves 45 bytes, so 22
        // characters (44 bytes).
        QTest::newRow("meaning cut at 50 bytes, whole characters")
            << QStringList{} << QStringList{"cat", "/abc/", chinese(30)} << "z"
            << QStringList{"cat|/abc/" + chinese(22) + "|null"} << false << ""
            << "0/0";
        QTest::newRow("a number is no word")
            << QStringList{} << QStringList{"2024", "", "年", "", "", "old"} << "1z"
            << QStringList{} << true << "old"
            << "+/0";
        QTest::newRow("no meaning, remark alone")
            << QStringList{} << QStringList{"cat", "", "", "note"} << "1"
            << QStringList{"cat|null|note"} << false << ""
            << "0/0";
        // The same row as the case above: when replacing, an empty meaning is counted as invalid
        // and nothing is inserted.
        QTest::newRow("no meaning refused when replacing")
            << QStringList{} << QStringList{"cat", "", "", "note"} << "1z" << QStringList{} << true
            << ""
            << "+/0";
        // Without z the existing meaning stays, and the new remark is appended to lx3 after a CR
        // LF.
        QTest::newRow("remark appended, meaning kept")
            << QStringList{known} << QStringList{"cat", "", "新", "new"} << "1"
            << QStringList{"cat|猫|old\r\nnew", "dog|狗|x"} << false << ""
            << "0/0";
        // All four cat records are updated. The lowercase text 'null' and SQL NULL are treated as
        // empty and replaced. 'keep  ' loses its trailing spaces before the append. Uppercase
        // 'NULL' is kept as text.
        QTest::newRow("empty first remark: the others keep theirs")
            << QStringList{"insert into fb (da, lx2, lx3) values ('cat', 'a', 'null'), "
                           "('cat', 'b', 'keep  '), ('cat', 'c', NULL), ('cat', 'd', 'NULL')"}
            << QStringList{"cat", "", "x", "new"} << "1"
            << QStringList{"cat|a|new", "cat|b|keep\r\nnew", "cat|c|new", "cat|d|NULL\r\nnew"}
            << false << ""
            << "0/0";
        QTest::newRow("known, nothing to add")
            << QStringList{known} << QStringList{"cat", "", "新"} << "1"
            << QStringList{"cat|猫|old", "dog|狗|x"} << true << "库中已有该单词，无需再插入该单词"
            << "0/+";
        // The meaning is replaced, so the row leaves the selection, yet bz3 gets a note and a
        // refusal is counted.
        QTest::newRow("known, meaning replaced without a remark")
            << QStringList{known} << QStringList{"cat", "k", "新"} << "1z"
            << QStringList{"cat|/ k/新|old", "dog|狗|x"} << false << "备注为空"
            << "0/+";
        // When bz3 is read as remark 3, no reason is written into it, even though the row is
        // refused.
        QTest::newRow("no reasons while bz3 is stored")
            << QStringList{known} << QStringList{"cat", "", "新"} << "3"
            << QStringList{"cat|猫|old", "dog|狗|x"} << true << ""
            << "0/+";
        // The lx2 update aborts, and lx3 is still "old", so the remark append was undone with it.
        // bz3 gets a prefix plus the database's message.
        QTest::newRow("failed meaning undoes the remark")
            << QStringList{known, failLx2} << QStringList{"cat", "", "新", "new"} << "1z"
            << QStringList{"cat|猫|old", "dog|狗|x"} << true << "更新基本释义时出错：lx2 refused"
            << "0/+";
        QTest::newRow("failed remark")
            << QStringList{known, failLx3} << QStringList{"cat", "", "新", "new"} << "1z"
            << QStringList{"cat|猫|old", "dog|狗|x"} << true << "更新备注时出错：lx3 refused"
            << "0/+";
        QTest::newRow("failed insert")
            << QStringList{"create trigger t before insert on fb begin "
                           "select raise(abort, 'no'); end"}
            << QStringList{"cat", "", "猫"} << "1z" << QStringList{} << true << "插入时出错：no"
            << "0/+";
    }
    // The setup SQL runs on the fresh bank before the grid row is stored.
    void store() {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, row);
        QFETCH(QString, options);
        Bank b;
        QVERIFY(b.ready);
        for (const QString& sql : setup)
            kvt::test::execSql(sql);
        std::unique_ptr<rt::GridData> g(grid(nullptr, {row}));
        StoreOptions o;
        o.remark1 = options.contains('1');
        o.remark2 = options.contains('2');
        o.remark3 = options.contains('3');
        o.replaceMeaning = options.contains('z');
        // The empty last argument passes no progress callback.
        const StoreRun run = storeRows(kvt::sqlca(), *g, o, {});
        QTEST(lines("select da, lx2, lx3 from fb order by 编号"), "bank");
        QTEST(g->isSelected(1), "stays");
        QTEST(g->item(1, "bz3").toString(), "bz3");
        // Only zero versus non-zero is compared, so the counts themselves are free to change.
        QTEST(QString("%1/%2").arg(run.invalid ? "+" : "0", run.refusals ? "+" : "0"), "counts");
    }

    // First run: cat's lx2 update aborts, so row 1 stays selected, while dog is stored. Deleting
    // row 2 keeps dog from being stored twice.
    void storingAgainAfterAFailureAppendsOnce() {
        Bank b;
        QVERIFY(b.ready);
        kvt::test::execSql("insert into fb (da, lx2, lx3) values ('cat', '猫', 'old')");
        kvt::test::execSql("create trigger t before update of lx2 on fb begin "
                           "select raise(abort, 'no'); end");
        std::unique_ptr<rt::GridData> g(
            grid(nullptr, {{"cat", "", "新", "new"}, {"dog", "", "狗", "d"}}));
        storeRows(kvt::sqlca(), *g, {}, {});
        QCOMPARE(g->selectedRows(), QList<int>{1});
        g->deleteRows({2});
        kvt::test::execSql("drop trigger t");
        // With default options the rerun replaces cat's meaning and appends "new" exactly once,
        // which shows the first attempt's append was not kept.
        const StoreRun again = storeRows(kvt::sqlca(), *g, {}, {});
        QCOMPARE(again.refusals, 0);
        QCOMPARE(lines("select da, lx2, lx3 from fb order by 编号"),
                 (QStringList{"cat|新|old\r\nnew", "dog|狗|d"}));
    }

    // The companion holds a write as the store run starts: the run waits
    // for it, and every row is stored.
    void storeWhileTheOtherProgramWrites() {
        Bank b;
        QVERIFY(b.ready);
        kvt::test::execSql("insert into zb (xh, bt, cs) values (1, 'g', 0)");
        sqlite3* other = nullptr;
        // A second connection opened directly on the same database file.
        QCOMPARE(sqlite3_open(QFile::encodeName(b.folder.database()).constData(), &other),
                 SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, so storeRows starts while the other
        // connection holds it.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE zb SET cs = cs + 1", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        // Releases the lock after 300 ms. storeRows has to wait it out rather than refuse rows.
        std::thread raise([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        std::unique_ptr<rt::GridData> g(
            grid(nullptr, {{"cat", "", "猫"}, {"dog", "", "狗"}, {"cow", "", "牛"}}));
        const StoreRun run = storeRows(kvt::sqlca(), *g, {}, [](int) {});
        // Joined before sqlite3_close, so the handle is not closed while the thread may still be
        // committing on it.
        raise.join();
        sqlite3_close(other);
        QCOMPARE(run.refusals, 0);
        QCOMPARE(lines("select da from fb order by 编号"), (QStringList{"cat", "dog", "cow"}));
        // cs is 1, so the other connection's update was committed, not lost.
        QCOMPARE(lines("select cs from zb"), QStringList{"1"});
    }

    void aFailedCommitRefusesItsRows() {
        Bank b;
        QVERIFY(b.ready);
        // A deferred constraint fails only when the rows are committed.
        kvt::test::execSql("PRAGMA foreign_keys = ON");
        kvt::test::execSql("create table parent (id integer primary key)");
        kvt::test::execSql(
            "create table child (p integer references parent(id) deferrable initially deferred)");
        kvt::test::execSql("create trigger t after insert on fb when new.da = 'bad' begin "
                           "insert into child values (42); end");
        // The "bad" insert queues a child row pointing at a parent that does not exist; with the
        // deferred key this fails only at commit.
        std::unique_ptr<rt::GridData> g(grid(nullptr, {{"good", "", "好"}, {"bad", "", "坏"}}));
        const StoreRun run = storeRows(kvt::sqlca(), *g, {}, {});
        QVERIFY(run.refusals > 0);
        // Both rows are refused, "good" included: they were committed together, so one failed
        // commit rejects both and fb ends empty.
        QCOMPARE(g->selectedRows(), (QList<int>{1, 2}));
        QCOMPARE(g->item(1, "bz3").toString(),
                 QString("其他原因导入失败：FOREIGN KEY constraint failed"));
        QCOMPARE(g->item(2, "bz3").toString(),
                 QString("其他原因导入失败：FOREIGN KEY constraint failed"));
        QCOMPARE(lines("select da from fb"), QStringList{});
    }

    void supplement() {
        Bank b;
        QVERIFY(b.ready);
        // The cat records start with a bare meaning, a slash phonetic, a bracket phonetic and
        // NULL; bad's update is made to abort.
        kvt::test::execSql("insert into fb (da, lx2) values ('cat', '猫'), ('cat', '/k/猫'), "
                           "('cat', '[k]猫'), ('cat', NULL), ('bad', '坏')");
        kvt::test::execSql("create trigger t before update of lx2 on fb when new.da = 'bad' "
                           "begin select raise(abort, 'no phonetic for bad'); end");
        std::unique_ptr<rt::GridData> g(grid(
            nullptr, {{"cat", "kæt"}, {"", "x"}, {"dog", "   "}, {"cow", "<null>"}, {"bad", "b"}}));
        // Rows 2 and 5 are preselected to show that the run resets the selection.
        g->setSelected(2);
        g->setSelected(5);
        supplementPhonetics(kvt::sqlca(), *g, {});
        // Only a leading "/…/" counts as an existing phonetic: "[k]猫" still gets "/ kæt/" in
        // front, while "/k/猫" is left alone.
        QCOMPARE(lines("select lx2 from fb order by 编号"),
                 (QStringList{"/ kæt/猫", "/k/猫", "/ kæt/[k]猫", "", "坏"}));
        // dog is unknown: its statement ran all the same.
        QCOMPARE(g->selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(g->item(2, "bz1").toString(), QString("单词或音标为空不能进行补充操作"));
        QCOMPARE(g->item(4, "bz1").toString(), QString("单词或音标为空不能进行补充操作"));
        QVERIFY(g->item(5, "bz1").toString().contains("no phonetic for bad"));
    }

    // The dictionary holds two apple entries, and only the first is used. Its meaning contains a
    // literal backslash-n mark. Treatment 1 drops the marks, 2 turns them into line feeds, 3 keeps
    // them and 4 cuts at the first mark. s moves a leading "/…/" into yb and clears yb when there
    // is none. A case mismatch clears the meaning and reports nothing found. c cuts "a" plus 30
    // characters to 1 + 24×2 = 49 bytes. e leaves a meaning of " " in place. r writes to bz1 and
    // leaves zwjs alone.
    void lookUp_data() {
        QTest::addColumn<QString>(
            "options"); // treatment digit, c cut, s split, e only empty, r remark
        QTest::addColumn<QStringList>("row"); // px yb zwjs bz1
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("found");
        QTest::newRow("marks removed") << "1" << QStringList{"apple", "y", "z", "b"}
                                       << QStringList{"y", "/ˈæpl/苹果水果", "b"} << true;
        QTest::newRow("marks to line feeds")
            << "2" << QStringList{"apple"} << QStringList{"", "/ˈæpl/苹果\n水果", ""} << true;
        QTest::newRow("marks kept")
            << "3" << QStringList{"apple"} << QStringList{"", "/ˈæpl/苹果\\n水果", ""} << true;
        QTest::newRow("cut at the first mark")
            << "4" << QStringList{"apple"} << QStringList{"", "/ˈæpl/苹果", ""} << true;
        QTest::newRow("phonetic split off")
            << "1s" << QStringList{"apple", "old"} << QStringList{"/ˈæpl/", "苹果水果", ""} << true;
        QTest::newRow("no phonetic to split")
            << "1s" << QStringList{"it's", "old"} << QStringList{"", "它是", ""} << true;
        QTest::newRow("case counts, the meaning is cleared")
            << "1" << QStringList{"Apple", "y", "z"} << QStringList{"y", "", ""} << false;
        QTest::newRow("cut to 50 bytes, whole characters")
            << "3c" << QStringList{"long"} << QStringList{"", "a" + chinese(24), ""} << true;
        QTest::newRow("only empty meanings: a blank is a meaning")
            << "1e" << QStringList{"apple", "", " "} << QStringList{"", " ", ""} << false;
        QTest::newRow("into remark 1") << "4r" << QStringList{"apple", "", "z", "b"}
                                       << QStringList{"", "z", "/ˈæpl/苹果"} << true;
    }
    void lookUp() {
        QFETCH(QString, options);
        QFETCH(QStringList, row);
        kvt::test::ProgramFolder folder;
        const QString path = folder.file("dict.txt");
        // The file has tab-separated word and meaning lines ending in CR LF. "\\n" in the source
        // puts a backslash and an n into the file, not a line feed.
        kvt::test::writeFile(path, (QString("apple\t/ˈæpl/苹果\\n水果\r\n"
                                            "apple\t第二个\r\n"
                                            "it's\t它是\r\n"
                                            "long\ta%1\r\n")
                                        .arg(chinese(30)))
                                       .toUtf8());
        rt::DictionaryTable dictionary;
        QVERIFY(dictionary.load(path).ok());
        std::unique_ptr<rt::GridData> g(grid(nullptr, {row}));
        LookupOptions o;
        // The first character of options is the treatment digit.
        o.treatment = options.left(1).toInt();
        o.cut50 = options.contains('c');
        o.split = options.contains('s');
        o.onlyEmpty = options.contains('e');
        o.toRemark = options.contains('r');
        const bool found = lookUpRows(*g, dictionary, o, {});
        QTEST(QStringList({g->item(1, "yb").toString(), g->item(1, "zwjs").toString(),
                           g->item(1, "bz1").toString()}),
              "expected");
        QTEST(found, "found");
    }

    void meaningsAreOneLineARow() {
        std::unique_ptr<rt::GridData> g(
            grid(nullptr, {{"a", "", "甲"}, {"b", "", "<null>", "r"}, {"c", "", "丙"}}));
        // One CR LF-ended line per row: zwjs when false, bz1 when true, with null as an empty
        // line.
        QCOMPARE(meaningsText(*g, false), QString("甲\r\n\r\n丙\r\n"));
        QCOMPARE(meaningsText(*g, true), QString("\r\nr\r\n\r\n"));
    }

    void grouping_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("labels"); // rows holding 1, 2, ...
        // Each label row sits before its group: with size 10, 11 words give labels at row 1 and
        // row 1 + 10 + 1 = 12; 25 words also get row 12 + 10 + 1 = 23. A size of 0 adds no labels.
        QTest::newRow("exactly one group") << 10 << 10 << QList<int>{1};
        QTest::newRow("one word over") << 11 << 10 << QList<int>{1, 12};
        QTest::newRow("25 by 10") << 25 << 10 << QList<int>{1, 12, 23};
        QTest::newRow("empty grid") << 0 << 5 << QList<int>{};
        QTest::newRow("no size: nothing") << 3 << 0 << QList<int>{};
    }
    void grouping() {
        QFETCH(int, words);
        QFETCH(int, size);
        QFETCH(QList<int>, labels);
        rt::GridData g(dresdColumns());
        for (int i = 1; i <= words; ++i)
            g.appendRow({QString("w%1").arg(i)});
        groupRows(g, size);
        // The grid grows by exactly one row per label.
        QCOMPARE(g.rowCount(), words + labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(g.item(labels[i], "px").toString(), QString::number(i + 1));
        // Removing them gives the words back, and numbers typed as words go too.
        g.appendRow({"3.5"});
        g.insertRow(0);
        ungroupRows(g);
        QStringList left = column(g);
        // What is left is the words plus the one empty row, which ungroupRows keeps.
        QCOMPARE(left.size(), words + 1);
        QCOMPARE(left.last(), QString()); // an empty word stays
    }

    // The export as the companion reads it back: three fields, a comma and a
    // quote inside one, label records.
    void wordBankRoundTrip() {
        kvt::test::ProgramFolder folder;
        std::unique_ptr<rt::GridData> g(grid(nullptr, {{"cat", "kæt", "猫, a \"pet\"", "remark"},
                                                       {"dog", "<null>", "狗\n犬"},
                                                       {"it's", "", ""}}));
        // Three words with size 5 give one label row "1" before them.
        groupRows(*g, 5);
        rt::GridData store(wordBankColumns());
        // Field 1 of the word bank is the word, field 2 the meaning and field 3 the phonetic; the
        // remark is not carried over.
        fillWordBank(*g, store);
        const QString path = folder.file("存盘07.csv");
        // The CSV is written in GBK, as the byte check on "狗" below shows.
        QVERIFY(rt::gridio::saveAs(store, path, rt::gridio::Format::Csv, false).ok);
        QVERIFY(kvt::test::readFile(path).contains(rt::toGbk("狗")));
        rt::GridData back(wordBankColumns());
        // Four records: the label plus three words. The quoted comma, the inner quotes and the
        // line feed inside a meaning all survive, and the null phonetic reads back as "".
        QCOMPARE(rt::gridio::importFile(back, path).rows, 4);
        QList<QStringList> rows;
        for (int r = 1; r <= back.rowCount(); ++r)
            rows << QStringList{back.item(r, 1).toString(), back.item(r, 2).toString(),
                                back.item(r, 3).toString()};
        QCOMPARE(rows, (QList<QStringList>{{"1", "", ""},
                                           {"cat", "猫, a \"pet\"", "kæt"},
                                           {"dog", "狗\n犬", ""},
                                           {"it's", "", ""}}));
        QCOMPARE(defaultExportName(QDate(2026, 3, 7)), QString("存盘07"));
    }

    void repeatsHidden() {
        std::unique_ptr<rt::GridData> g(
            grid(nullptr, {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}}));
        // b,1 a,2 b,3 a,4 leaves "a" then "b". Each shows its first row by original order, and the
        // two repeats are counted by filteredCount.
        hideRepeats(*g);
        QCOMPARE(column(*g), (QStringList{"a", "b"}));
        QCOMPARE(g->item(1, "yb").toString(), QString("2")); // the first of its run
        QCOMPARE(g->filteredCount(), 2);
    }

    void wordsSelectRows() {
        std::unique_ptr<rt::GridData> g(
            grid(nullptr, {{" apple "}, {" Apple "}, {"<null>"}, {"pear"}, {"apple"}}));
        g->setSelected(4);
        // Matching ignores surrounding spaces but not case, so " apple ", " Apple " and "apple"
        // match, while the null word never does. The earlier selection of row 4 is cleared.
        selectWords(*g, {"Apple", "apple"}, {});
        QCOMPARE(g->selectedRows(), (QList<int>{1, 2, 5}));
        // A new call replaces the selection, and "Apple" matches only row 2.
        selectWords(*g, {"Apple"}, {});
        QCOMPARE(g->selectedRows(), (QList<int>{2}));
    }
};

KVT_REGISTER_TEST(TestDresd)
#include "test_dresd.moc"
