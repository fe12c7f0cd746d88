// The word query's logic on the fixture bank: the query and its dictionary
// fall-back, clicks and selection tools, filters, further queries, the
// custom order and the grouping of rows.
#include "query_fixture.h"
using namespace querytest;
namespace q = kvt3::query;

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    // The expected words come in the query's order. That order puts the ungrouped zoo first and
    // the extra dog inserted by queryTable, in group 6, last.
    void queryTable_data() {
        QTest::addColumn<QStringList>("fields"); // word, front, back, meaning, from, to
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<QStringList>("words");
        const QStringList all{"apple", "banana", "pear",  "cat",  "dog",  "ice cream", "don't",
                              "in",    "inch",   "begin", "find", "tent", "god",       "level"};
        // Null rhyme parts never match, even with every field empty.
        QTest::newRow("all empty")
            << QStringList(6) << false << QStringList{"zoo"} + all + QStringList{"dog"};
        QTest::newRow("one group")
            << QStringList({"", "", "", "", "2", "2"}) << false << QStringList({"cat", "dog"});
        QTest::newRow("from 3, no upper bound")
            << QStringList({"", "", "", "", "3", ""}) << false
            << QStringList({"ice cream", "don't", "in", "inch", "begin", "find", "tent", "god",
                            "level", "dog"});
        // An upper bound of -1 selects the ungrouped words, so 0 to -1 gives only zoo and 5 to -1
        // gives none.
        QTest::newRow("-1: the ungrouped")
            << QStringList({"", "", "", "", "0", "-1"}) << false << QStringList({"zoo"});
        QTest::newRow("5 to -1: none")
            << QStringList({"", "", "", "", "5", "-1"}) << false << QStringList();
        QTest::newRow("blanks trimmed")
            << QStringList({" cat ", "", "", "", "", ""}) << false << QStringList({"cat"});
        // _ stands for one character, and the pattern must cover the whole word. "d_g" matches
        // both dogs but not "god".
        QTest::newRow("_ is a wildcard")
            << QStringList({"d_g", "", "", "", "", ""}) << false << QStringList({"dog", "dog"});
        // "b%n" matches the words that begin with b and end with n.
        QTest::newRow("% is a wildcard") << QStringList({"b%n", "", "", "", "", ""}) << false
                                         << QStringList({"banana", "begin"});
        QTest::newRow("a quote is data")
            << QStringList({"don't", "", "", "", "", ""}) << false << QStringList({"don't"});
        QTest::newRow("front part") << QStringList({"", "一", "", "", "", ""}) << false
                                    << QStringList({"pear", "cat", "dog"});
        QTest::newRow("meaning") << QStringList({"", "", "", "狗", "", ""}) << false
                                 << QStringList({"dog", "dog"});
        // With duplicates on, only words stored more than once are listed. Apple appears once: its
        // twin (id 9) makes it a duplicate but, having null parts, is not itself shown. Dog
        // appears twice.
        QTest::newRow("duplicates in word order")
            << QStringList(6) << true << QStringList({"apple", "dog", "dog"});
        // Within groups 2 to 2 only the group-2 dog is listed. The second dog lies outside the
        // range, yet it still makes dog a duplicate, while cat stays out.
        QTest::newRow("duplicates within the conditions")
            << QStringList({"", "", "", "", "2", "2"}) << true << QStringList({"dog"});
    }
    void queryTable() {
        QFETCH(QStringList, fields);
        QFETCH(bool, duplicates);
        QFETCH(QStringList, words);
        Bank b;
        QVERIFY(b.ready);
        // A second dog in another group; apple's twin (id 9) has null parts.
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                           "(6, 1, 'dog', '狗', '', 'null', 'null')");
        // The grid takes the query window's columns, so the values runQuery fills line up with
        // column(grid, "da").
        rt::GridData grid(q::fbcxColumns());
        // A dictionary with an empty path, so a query that finds nothing gives the plain not-found
        // message without a look-up.
        q::Dictionary none{QString()};
        const q::Conditions c{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
        // runQuery returns the number of rows it put in the grid, which must equal the expected
        // word count.
        const int n = q::runQuery(kvt::sqlca(), grid, c, duplicates, none, rt::boxes());
        QCOMPARE(column(grid, "da"), words);
        QCOMPARE(n, int(words.size()));
        QCOMPARE(b.ui.messages.texts(),
                 words.isEmpty() ? QStringList({"没有找到符合条件的记录"}) : QStringList());
        if (duplicates) {
            // Twice: the view made the first time serves the second.
            QCOMPARE(q::runQuery(kvt::sqlca(), grid, c, duplicates, none, rt::boxes()), n);
            QCOMPARE(column(grid, "da"), words);
        }
    }

    // Nothing found for a typed word: its dictionary row, or why not.
    void fallBack_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meaning"); // empty: no row
        QTest::addColumn<QString>("message");
        // The typed word is trimmed before the look-up. The "\n" marker stored inside the meaning
        // is removed, so 斑马\n动物 becomes 斑马动物.
        QTest::newRow("found, marks removed") << " zebra "
                                              << "斑马动物"
                                              << "";
        QTest::newRow("a quote is found") << "can't"
                                          << "不能"
                                          << "";
        QTest::newRow("letter case counts") << "Zebra"
                                            << ""
                                            << "字典中找不到";
        QTest::newRow("not there") << "nothing"
                                   << ""
                                   << "字典中找不到";
        // With no word typed there is nothing to look up, so the general not-found message appears
        // instead of the dictionary one.
        QTest::newRow("no word typed") << ""
                                       << ""
                                       << "没有找到符合条件的记录";
    }
    void fallBack() {
        QFETCH(QString, word);
        QFETCH(QString, meaning);
        QFETCH(QString, message);
        Bank b;
        QVERIFY(b.ready);
        // b.dictionary writes the given text as the dictionary file and returns its path. Each
        // line holds a word, a tab and its meaning.
        q::Dictionary dictionary(b.dictionary("zebra\t斑马\\n动物\r\ncan't\t不能\r\n"));
        rt::GridData grid(q::fbcxColumns());
        // The group range leaves out every stored word.
        q::runQuery(kvt::sqlca(), grid, {word, "", "", "", "90", "91"}, false, dictionary,
                    rt::boxes());
        QCOMPARE(b.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (meaning.isEmpty()) {
            QCOMPARE(grid.rowCount(), 0);
            return;
        }
        // A dictionary row carries id -1, no group or position, the trimmed word and the meaning.
        // It also counts in the footer total.
        QCOMPARE(grid.rowValues(1),
                 QVariantList({-1, {}, {}, rt::trimBlanks(word), meaning, {}, {}, {}}));
        QCOMPARE(q::footerText(grid), QString("总计:1"));
    }

    // Read once per opening; a failed read is reported and tried again.
    void dictionaryLoadedOnce() {
        Bank b;
        QVERIFY(b.ready);
        const QString path = b.dictionary(""); // empty: a failed read
        q::Dictionary dictionary(path);
        rt::GridData grid(q::fbcxColumns());
        q::runQuery(kvt::sqlca(), grid, {"zebra", "", "", "", "", ""}, false, dictionary,
                    rt::boxes());
        QCOMPARE(b.ui.messages.shown.size(), 1);
        // After the prefix, the message ends with a negative error code.
        QVERIFY(b.ui.messages.texts()[0].startsWith("导入文件出错，不能从字典查询,出错号:-"));
        // The file is rewritten with a word, and the next query reads it because the earlier read
        // had failed.
        b.dictionary("zebra\t斑马\r\n");
        q::runQuery(kvt::sqlca(), grid, {"zebra", "", "", "", "", ""}, false, dictionary,
                    rt::boxes());
        QCOMPARE(column(grid, "lx2"), QStringList({"斑马"}));
        // After a successful read the file is not read again, so the changed meaning does not
        // show.
        b.dictionary("zebra\t另一个\r\n");
        q::runQuery(kvt::sqlca(), grid, {"zebra", "", "", "", "", ""}, false, dictionary,
                    rt::boxes());
        QCOMPARE(column(grid, "lx2"), QStringList({"斑马"}));
        // Without the file at opening there is no look-up at all.
        q::Dictionary missing(b.folder.file("none.txt"));
        b.ui.messages.clear();
        q::runQuery(kvt::sqlca(), grid, {"zebra", "", "", "", "", ""}, false, missing, rt::boxes());
        QCOMPARE(b.ui.messages.texts(), QStringList({"没有找到符合条件的记录"}));
    }

    // Clicks on ten rows: Ctrl, Shift and the anchor; plain clicks on a
    // value select nothing.
    void clicks_data() {
        QTest::addColumn<QString>(
            "script"); // kind:row, kinds c(trl) s(hift) v(alue) e(mpty place) h(eader)
        QTest::addColumn<QList<int>>("preselected");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("anchor");
        // Ctrl on the same row twice selects it and then unselects it; the anchor stays on that
        // row.
        QTest::newRow("ctrl twice") << "c3 c3" << QList<int>{} << QList<int>{} << 3;
        // With no anchor set, Shift adds just the clicked row to the rows already selected and
        // makes it the anchor.
        QTest::newRow("shift without anchor adds")
            << "s4" << QList<int>{1, 2} << QList<int>{1, 2, 4} << 4;
        // Shift selects from the anchor to the clicked row, here upwards, without moving the
        // anchor.
        QTest::newRow("shift keeps the anchor")
            << "c5 s2" << QList<int>{} << QList<int>{2, 3, 4, 5} << 5;
        // A second Shift click replaces the first range: rows 2 to 4 drop out and 5 to 8 are
        // selected.
        QTest::newRow("second shift from the same anchor")
            << "c5 s2 s8" << QList<int>{} << QList<int>{5, 6, 7, 8} << 5;
        // A plain click on a value is reported (click returns true) but changes neither the
        // selection nor the anchor.
        QTest::newRow("value click keeps the anchor")
            << "c3 v9 s6" << QList<int>{} << QList<int>{3, 4, 5, 6} << 3;
        // A click on an empty place selects that row alone, unselecting rows 1 and 2.
        QTest::newRow("empty place selects alone")
            << "e4" << QList<int>{1, 2} << QList<int>{4} << 4;
        // Ctrl on the header, written as capital C, leaves the selection alone, sets the anchor to
        // 0 and does not sort.
        QTest::newRow("ctrl on the header") << "C0" << QList<int>{1} << QList<int>{1} << 0;
    }
    void clicks() {
        QFETCH(QString, script);
        QFETCH(QList<int>, preselected);
        QFETCH(QList<int>, selected);
        QFETCH(int, anchor);
        rt::GridData grid;
        fillWords(grid, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
        for (int row : preselected)
            grid.setSelected(row);
        q::ResultClicks clicks;
        for (const QString& step : script.split(' ')) {
            // Each step is a kind letter followed by a row number. c, s and v hit a cell in "da",
            // e hits nothing, and C hits the "da" header. Ctrl goes with c and C, Shift with s.
            const QChar kind = step[0];
            const int row = step.mid(1).toInt();
            const rt::GridHit cell{rt::GridHit::Cell, "da"};
            const rt::GridHit header{rt::GridHit::Heading, "da"};
            const bool value = kind == 'c' || kind == 's' || kind == 'v';
            const Qt::KeyboardModifiers mods = kind == 'c' || kind == 'C' ? Qt::ControlModifier
                                               : kind == 's'              ? Qt::ShiftModifier
                                                                          : Qt::NoModifier;
            const bool said = clicks.click(grid, row,
                                           value         ? cell
                                           : kind == 'e' ? rt::GridHit{}
                                                         : header,
                                           mods);
            // click reports true only for the plain value click.
            QCOMPARE(said, kind == 'v');
        }
        QCOMPARE(grid.selectedRows(), selected);
        QCOMPARE(clicks.anchor(), anchor);
        // The only header click in these scripts carries Ctrl, and the rows stay in their filled
        // order.
        QCOMPARE(column(grid, "da").first(), QString("a")); // no sort with Ctrl
    }

    // One direction flag for all columns: descending first.
    void headerSort() {
        rt::GridData grid;
        fillWords(grid, {"b", "c", "a"});
        q::ResultClicks clicks;
        // The first header click sorts descending: c, b, a.
        clicks.click(grid, 0, {rt::GridHit::Heading, "da"}, Qt::NoModifier);
        QCOMPARE(column(grid, "da"), QStringList({"c", "b", "a"}));
        // A click on another column flips the single direction, so the id column sorts ascending.
        // Since fillWords numbers the rows in fill order, this gives b, c, a.
        clicks.click(grid, 0, {rt::GridHit::Heading, "编号"}, Qt::NoModifier);
        QCOMPARE(column(grid, "da"), QStringList({"b", "c", "a"}));
        // The same column again flips back to descending.
        clicks.click(grid, 0, {rt::GridHit::Heading, "编号"}, Qt::NoModifier);
        QCOMPARE(column(grid, "da"), QStringList({"a", "c", "b"}));
        // Header sorts leave nothing selected.
        QVERIFY(grid.selectedRows().isEmpty());
    }

    void selectTool_data() {
        QTest::addColumn<int>("selen");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("preselected");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("lastSelected"); // rows 1..n selected, plus the preselected
        // Each selectStep call selects a further block of rows. In these rows, selen 2 gives
        // blocks of 7, 3 gives blocks of 10 and 1 selects everything.
        QTest::newRow("7 rows, 7 lines") << 2 << 7 << QList<int>{} << 1 << 7;
        // With eight lines, the first call selects 1 to 7 and the second adds the eighth. A third
        // call finds nothing left and keeps 1 to 8.
        QTest::newRow("7 rows, 8 lines, once") << 2 << 8 << QList<int>{} << 1 << 7;
        QTest::newRow("7 rows, 8 lines, twice") << 2 << 8 << QList<int>{} << 2 << 8;
        QTest::newRow("7 rows, 8 lines, thrice") << 2 << 8 << QList<int>{} << 3 << 8;
        // With rows 1 to 3 already selected, the step counts 10 rows on from that top block, up to
        // row 13.
        QTest::newRow("10 rows after a top block") << 3 << 30 << QList<int>{1, 2, 3} << 1 << 13;
        // Row 1 is unselected, so the first step starts at row 1 and selects 1 to 7, which takes
        // in the preselected 5 and 6. A second step goes on from that block to 14.
        QTest::newRow("row 1 unselected starts at 1") << 2 << 20 << QList<int>{5, 6} << 1 << 7;
        QTest::newRow("then on from the block") << 2 << 20 << QList<int>{5, 6} << 2 << 14;
        QTest::newRow("all") << 1 << 5 << QList<int>{2} << 1 << 5;
        // An empty grid gives an empty selection.
        QTest::newRow("all of nothing") << 1 << 0 << QList<int>{} << 1 << 0;
    }
    void selectTool() {
        QFETCH(int, selen);
        QFETCH(int, rows);
        QFETCH(QList<int>, preselected);
        QFETCH(int, clicks);
        QFETCH(int, lastSelected);
        rt::GridData grid;
        QStringList words;
        for (int i = 1; i <= rows; ++i)
            words << QString::number(i);
        fillWords(grid, words);
        for (int row : preselected)
            grid.setSelected(row);
        for (int i = 0; i < clicks; ++i)
            q::selectStep(grid, selen);
        QList<int> expected;
        for (int i = 1; i <= lastSelected; ++i)
            expected << i;
        for (int row : preselected)
            if (!expected.contains(row))
                expected << row;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(grid.selectedRows(), expected);
    }

    void topBlock() {
        rt::GridData grid;
        fillWords(grid, {"a", "b", "c", "d", "e", "f"});
        for (int row : {1, 2, 3, 4, 6})
            grid.setSelected(row);
        // yxhs counts the selected rows that run unbroken from row 1. Rows 1 to 4 give 4 even
        // though row 6 is selected too.
        QCOMPARE(q::yxhs(grid), 4);
        grid.setSelected(1, false);
        // With row 1 unselected there is no top block, so the count is 0.
        QCOMPARE(q::yxhs(grid), 0);
    }

    // The match filters: trimmed texts, quotes as data, wildcards kept.
    void matchFilters_data() {
        QTest::addColumn<bool>("head");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown"); // words, or meanings for fields 2 and 3
        // Texts are trimmed and matched regardless of letter case: " ab " picks abc and Abd but
        // not xab.
        QTest::newRow("head, blanks, any case") << true << 1 << " ab " << QStringList{"abc", "Abd"};
        // The quote counts as a character, so "don't" does not pick "dont".
        QTest::newRow("head, a quote")
            << true << 1 << "don't" << QStringList{"don't", "don't stop"};
        QTest::newRow("head, two quotes") << true << 1 << "'a'" << QStringList{"'a'b"};
        // _ stands for one character, so "d_nt" fits the four letters of dont but not don't.
        QTest::newRow("head, _ wildcard") << true << 1 << "d_nt" << QStringList{"dont"};
        QTest::newRow("tail on the word") << false << 1 << "ab" << QStringList{"xab"};
        // On the word, the tail filter matches the end: "n%p" picks the word ending in p somewhere
        // after an n.
        QTest::newRow("tail, % wildcard") << false << 1 << "n%p" << QStringList{"don't stop"};
        QTest::newRow("head on the meaning") << true << 2 << "它's" << QStringList{"它's 猫"};
        // On the meaning and the remark, the tail filter matches anywhere in the text.
        QTest::newRow("whole on the meaning") << false << 2 << "'s" << QStringList{"它's 猫"};
        QTest::newRow("whole on the remark") << false << 3 << "备" << QStringList{"备注"};
    }
    void matchFilters() {
        QFETCH(bool, head);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        kvt::test::ScriptedUi ui;
        rt::GridData grid;
        // Rows 1 to 8 are filled in this order, with a null word in row 7. Rows 1 to 3 also get a
        // meaning or a remark.
        fillWords(grid, {"don't", "dont", "don't stop", "abc", "Abd", "xab", QString(), "'a'b"});
        grid.setItem(1, "lx2", "它's 猫");
        grid.setItem(2, "lx2", "狗");
        grid.setItem(3, "lx3", "备注");
        // The box for the other field holds "zzz", which no row contains. A match therefore shows
        // that only the chosen field's box is read.
        const QString wordText = field == 1 ? text : "zzz";
        const QString meaningText = field == 1 ? "zzz" : text;
        // fieldOf takes the field from the number before the dot.
        const q::Field f = q::fieldOf(QString::number(field) + ".x");
        // Each filter returns an empty string when it accepts, and it hides the rows that do not
        // match.
        const QString refusal = head ? q::headFilter(grid, f, wordText, meaningText)
                                     : q::tailFilter(grid, f, wordText, meaningText);
        QCOMPARE(refusal, QString());
        QCOMPARE(column(grid, q::columnOf(f)), shown);
        // Each filter stands alone against all rows.
        q::cancelFilter(grid);
        QCOMPARE(grid.rowCount(), 8);
    }

    // Every refusal comes back as message text and leaves the rows as they were.
    void filterRefusals() {
        kvt::test::ScriptedUi ui;
        rt::GridData empty(q::fbcxColumns());
        // On an empty result every filter refuses before any text is checked.
        QCOMPARE(q::headFilter(empty, q::Field::Word, "a", "a"), QString("结果为空不能过滤"));
        QCOMPARE(q::tailFilter(empty, q::Field::Word, "a", "a"), QString("结果为空不能过滤"));
        QCOMPARE(q::emptyFilter(empty, q::Field::Word), QString("结果为空不能过滤"));
        QCOMPARE(q::duplicateFilter(empty, q::Field::Word),
                 QString("查询结果无记录，不能进行重复过滤"));
        QCOMPARE(q::batchFilter(empty, q::BatchFilter{{}, {"a"}}),
                 QString("在查询结果记录数为零的情况下，不能进行过滤"));
        rt::GridData grid;
        fillWords(grid, {"a"});
        // A blank word text counts as empty.
        QCOMPARE(q::headFilter(grid, q::Field::Word, "  ", "a"),
                 QString("答案右边的文本框内容不能为空"));
        // The remark, like the meaning, reads the second text box.
        QCOMPARE(q::headFilter(grid, q::Field::Remark, "a", ""),
                 QString("中文右边的文本框内容不能为空"));
        QCOMPARE(q::tailFilter(grid, q::Field::Word, "", "a"), QString("答案右边的内容不能为空"));
        QCOMPARE(q::tailFilter(grid, q::Field::Meaning, "a", " "),
                 QString("中文右边的内容不能为空"));
        // An empty optional, or words that are all blank, give the batch filter nothing to filter
        // with.
        QCOMPARE(q::batchFilter(grid, std::nullopt), QString("过滤条件为空不能过滤"));
        QCOMPARE(q::batchFilter(grid, q::BatchFilter{{}, {" ", ""}}),
                 QString("过滤条件为空不能过滤"));
        // None of the refusals hid the single row.
        QCOMPARE(grid.rowCount(), 1);
    }

    void emptyAndDuplicateFilters() {
        rt::GridData grid;
        // Row 3 holds an empty word and row 5 a null one. Remarks are set on rows 1, 2 and 4.
        fillWords(grid, {"b", "a", "", "a", QString(), "B"});
        grid.setItem(1, "lx3", "x");
        grid.setItem(2, "lx3", "z");
        grid.setItem(4, "lx3", "z");
        // The empty filter keeps the rows whose word is empty or null, which are ids 3 and 5.
        QCOMPARE(q::emptyFilter(grid, q::Field::Word), QString());
        QCOMPARE(column(grid, "编号"), QStringList({"3", "5"}));
        // The duplicate filter brings every row back first, then keeps one of
        // each run (b and B are one); the null row sorted first stays as the
        // first row, and the row after it ("") drops out.
        QCOMPARE(q::duplicateFilter(grid, q::Field::Word), QString());
        QCOMPARE(column(grid, "da"), QStringList({"", "a", "b"}));
        // The null word is kept as the first row and reads as "" in the column.
        QVERIFY(grid.item(1, "da").isNull());
        QCOMPARE(q::duplicateFilter(grid, q::Field::Remark), QString());
        // On the remark, the two "z" rows count as one.
        QCOMPARE(column(grid, "lx3"), QStringList({"z", "x"}));
    }

    void repeatedWordsRemoved() {
        rt::GridData grid;
        fillWords(grid, {"a", "b", "a", "c", "a", "A"});
        // A filter is active before the removal. Cancelling it brings all six rows back, so the
        // removal sees them all.
        q::headFilter(grid, q::Field::Word, "c", "");
        QCOMPARE(grid.rowCount(), 1);
        q::cancelFilter(grid);
        // removeRepeatedWords returns how many rows it removed: two of the three "a" rows. "A"
        // differs in case and stays, and the rows end up ordered a, A, b, c.
        QCOMPARE(q::removeRepeatedWords(grid), 2);
        QCOMPARE(column(grid, "da"), QStringList({"a", "A", "b", "c"}));
        // The removed rows are gone: cancelling the filter does not bring them back.
        q::cancelFilter(grid);
        QCOMPARE(grid.rowCount(), 4);
        // Hidden rows take no part.
        fillWords(grid, {"a", "a", "b"});
        q::headFilter(grid, q::Field::Word, "b", "");
        // Only "b" is shown, so the two hidden "a" rows are not counted as repeats.
        QCOMPARE(q::removeRepeatedWords(grid), 0);
        q::cancelFilter(grid);
        QCOMPARE(grid.rowCount(), 3);
        // A case variant between two of the same word: the second still goes.
        fillWords(grid, {"apple", "Apple", "apple", "APPLE", "Apple"});
        // One "apple" and one "Apple" go, leaving one of each spelling.
        QCOMPARE(q::removeRepeatedWords(grid), 2);
        QCOMPARE(column(grid, "da"), QStringList({"apple", "Apple", "APPLE"}));
    }

    void batch_data() {
        // mode is the int value of BatchFilter::Mode. These rows use 0 for head, 1 for tail and 2
        // for contains.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("shown");
        // Words are trimmed, and a row shown for any one of them stays, regardless of letter case.
        QTest::newRow("head") << 0 << QStringList{"ab", " cd "} << QStringList{"abc", "CDx"};
        QTest::newRow("tail") << 1 << QStringList{"x"} << QStringList{"CDx", "a%x"};
        QTest::newRow("contains") << 2 << QStringList{"B"} << QStringList{"abc", "xbz"};
        QTest::newRow("a quote") << 0 << QStringList{"it's"} << QStringList{"it's"};
        // _ and % act as wildcards within the chosen mode.
        QTest::newRow("wildcards") << 0 << QStringList{"_b"} << QStringList{"abc", "xbz"};
        QTest::newRow("percent") << 1 << QStringList{"%x"} << QStringList{"CDx", "a%x"};
    }
    void batch() {
        QFETCH(int, mode);
        QFETCH(QStringList, words);
        QFETCH(QStringList, shown);
        rt::GridData grid;
        // The null word in row 5 is never shown.
        fillWords(grid, {"abc", "CDx", "xbz", "it's", QString(), "a%x"});
        QCOMPARE(q::batchFilter(grid, q::BatchFilter{q::BatchFilter::Mode(mode), words}),
                 QString());
        QCOMPARE(column(grid, "da"), shown);
    }

    // --- further queries -------------------------------------------------

    void reverseQuery() {
        Bank b;
        QVERIFY(b.ready);
        QCOMPARE(q::reversedWord("dog"), QString("god"));
        QCOMPARE(q::reversedWord(rt::fromGbk("\xb0\xa1")), rt::fromGbk("\xa1\xb0")); // by bytes
        rt::GridData grid;
        fillWords(grid, {"dog", "cat", "level", "dog", QString()});
        const auto always = [](qint64) { return true; };
        // With nothing selected, the query asks for a selection and changes nothing.
        QCOMPARE(q::reverseQuery(kvt::sqlca(), grid, always).message,
                 QString("请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择"));
        for (int row : {1, 3, 4, 5})
            grid.setSelected(row);
        // The selected rows are dog, level, dog and the null word. Each word's reverse is looked
        // up in the bank, the null row adds nothing, and the rows found replace the grid.
        QCOMPARE(q::reverseQuery(kvt::sqlca(), grid, always).message, QString("反向查询完成"));
        QCOMPARE(column(grid, "da"), QStringList({"god", "level", "god"}));
        QCOMPARE(column(grid, "编号"), QStringList({"17", "18", "17"}));
        // The new rows come unselected.
        QVERIFY(grid.selectedRows().isEmpty());
        // Esc after the first word: the rows found so far stay.
        grid.selectAll();
        QList<qint64> counts;
        // The step gets the count of words done so far, and returning false stops the query. It is
        // called only after the first word, god, so only that word's reverse, dog, is kept.
        q::reverseQuery(kvt::sqlca(), grid, [&counts](qint64 n) {
            counts << n;
            return false;
        });
        QCOMPARE(counts, QList<qint64>({1}));
        QCOMPARE(column(grid, "da"), QStringList({"dog"}));
        // An empty result is refused with its own message.
        rt::GridData none(q::fbcxColumns());
        QCOMPARE(q::reverseQuery(kvt::sqlca(), none, always).message,
                 QString("还没有查询结果。在查询结果中选择后，才能进行反向查询"));
    }

    void combinedMatch() {
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid;
        fillWords(grid, {"in", "x", "in"});
        // Only the first row, "in", is selected, so "x" is not looked for.
        grid.setSelected(1);
        QCOMPARE(q::combinedMatch(kvt::sqlca(), grid, [](qint64) { return true; }).message,
                 QString("完成"));
        // The rows found for "in" replace the grid.
        QCOMPARE(column(grid, "da"), QStringList({"in", "inch", "begin", "pineapple", "find"}));
        // tent begins and ends with t: twice; a word selected twice: twice.
        fillWords(grid, {"t", "in", "in"});
        grid.selectAll();
        q::combinedMatch(kvt::sqlca(), grid, [](qint64) { return true; });
        const QStringList found = column(grid, "da");
        QCOMPARE(found.count("tent"), 2);
        QCOMPARE(found.count("inch"), 2);
        QCOMPARE(found.count("find"), 2);
        // Esc after the first word: its rows stay, the rest are not looked for.
        fillWords(grid, {"in", "t"});
        grid.selectAll();
        // The step returns false after the first word, so only the matches for "in" are kept and
        // "t" is not looked for.
        q::combinedMatch(kvt::sqlca(), grid, [](qint64) { return false; });
        QCOMPARE(column(grid, "da"), QStringList({"in", "inch", "begin", "pineapple", "find"}));
        rt::GridData none(q::fbcxColumns());
        QVERIFY(q::combinedMatch(kvt::sqlca(), none, [](qint64) {
                    return true;
                }).message.startsWith("还没有查询结果"));
    }

    void letterCount() {
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        // The two bounds come from the 序号起 and 序号止 boxes, and empty or non-numeric bounds are
        // refused.
        QCOMPARE(q::letterCountQuery(kvt::sqlca(), grid, "", "3").message,
                 QString("请在序号起及序号止旁输入数字，将分别作为单词字母的下限及上限"));
        QCOMPARE(q::letterCountQuery(kvt::sqlca(), grid, "x", "3").message,
                 QString("请在序号起及序号止旁输入数字，将分别作为单词字母的下限及上限"));
        // A lower bound above the upper one is refused, and the grid stays empty.
        QCOMPARE(q::letterCountQuery(kvt::sqlca(), grid, "5", "3").message,
                 QString("单词字母个数的下限（即低值）不能大于上限（即高值）"));
        QCOMPARE(grid.rowCount(), 0);
        // On an empty grid the query searches the bank and returns no message. The words are
        // sorted before comparing, so only the set is checked.
        QCOMPARE(q::letterCountQuery(kvt::sqlca(), grid, "3", "3").message, QString());
        QStringList words = column(grid, "da");
        words.sort();
        QCOMPARE(words, QStringList({"cat", "dog", "god", "zoo"}));
        // In the grid: bytes, so a Chinese character counts two; null stays.
        fillWords(grid, {"cat", "apple", "猫", "dog", QString(), "ab", "abcd", "pig"});
        QCOMPARE(q::letterCountQuery(kvt::sqlca(), grid, "2", "3").message,
                 QString("在结果中挑选结束"));
        // "猫" counts 2 and stays within 2 to 3, while apple (5) and abcd (4) drop out. The null
        // word stays and reads as "".
        QCOMPARE(column(grid, "da"), QStringList({"cat", "猫", "dog", "", "ab", "pig"}));
    }

    // A cursor that cannot open stops a further query at its first word and
    // gives the code for the window to end the program; nothing is shown.
    void furtherQueryCursorFailure_data() {
        QTest::addColumn<int>("query"); // 0 reverse, 1 combined, 2 letter count
        QTest::newRow("reverse query") << 0;
        QTest::newRow("combined match") << 1;
        QTest::newRow("letter count") << 2;
    }
    void furtherQueryCursorFailure() {
        QFETCH(int, query);
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        // The letter count needs no selection and starts from an empty grid.
        if (query != 2) {
            fillWords(grid, {"dog", "in"});
            grid.selectAll();
        }
        // Renaming the fb table makes the cursor fail to open.
        kvt::test::execSql("ALTER TABLE fb RENAME TO fb_old");
        QList<qint64> steps;
        // Each call is recorded, so the check below can show that the stop came before any word.
        const q::Step step = [&steps](qint64 n) {
            steps << n;
            return true;
        };
        const q::QueryOutcome o = query == 0   ? q::reverseQuery(kvt::sqlca(), grid, step)
                                  : query == 1 ? q::combinedMatch(kvt::sqlca(), grid, step)
                                               : q::letterCountQuery(kvt::sqlca(), grid, "1", "3");
        QVERIFY(o.failedCode);
        QVERIFY(!o.failedCode->isEmpty());
        QCOMPARE(o.message, QString());
        QVERIFY(steps.isEmpty());
        // The grid ends empty even when two rows were selected.
        QCOMPARE(grid.rowCount(), 0);
        QVERIFY(b.ui.messages.shown.isEmpty());
    }

    void customOrder() {
        Bank b;
        QVERIFY(b.ready);
        q::Dictionary dictionary(b.dictionary("zebra\t斑马\\n动物\r\ncan't\t不能\r\n"));
        rt::GridData grid(q::fbcxColumns());
        QList<qint64> counts;
        // Every word gives exactly one row, in the given order, whether it is found or not. The
        // step is called once per word with the count so far.
        q::customOrder(kvt::sqlca(), grid, {"apple", "zebra", "nothing", "APPLE", "can't", ""},
                       dictionary, [&counts](qint64 n) {
                           counts << n;
                           return true;
                       });
        QCOMPARE(counts, QList<qint64>({1, 2, 3, 4, 5, 6}));
        // The newest apple record (the ungrouped one), as stored.
        QCOMPARE(grid.rowValues(1), QVariantList({9, 0, 0, "apple", "苹果", "", {}, {}}));
        // A word missing from the bank comes from the dictionary with id -1, its meaning cleaned
        // of the "\n" marker.
        QCOMPARE(grid.rowValues(2), QVariantList({-1, {}, {}, "zebra", "斑马动物", "", {}, {}}));
        // A word found nowhere gets id -2 and carries only the word.
        QCOMPARE(grid.rowValues(3), QVariantList({-2, {}, {}, "nothing", {}, {}, {}, {}}));
        // "APPLE" finds the stored apple and shows the word as stored.
        QCOMPARE(grid.item(4, "da"), QVariant("apple"));
        QCOMPARE(grid.item(5, "编号"), QVariant(-1));
        // An empty word still gives a not-found row.
        QCOMPARE(grid.rowValues(6), QVariantList({-2, {}, {}, "", {}, {}, {}, {}}));
        // Stopped after the second word.
        grid.reset();
        q::customOrder(kvt::sqlca(), grid, {"apple", "zebra", "nothing"}, dictionary,
                       [](qint64 n) { return n < 2; });
        QCOMPARE(column(grid, "da"), QStringList({"apple", "zebra"}));
        // No dictionary file: every word missing from the bank is not found.
        q::Dictionary missing(QString{});
        grid.reset();
        q::customOrder(kvt::sqlca(), grid, {"zebra"}, missing, [](qint64) { return true; });
        QCOMPARE(grid.item(1, "编号"), QVariant(-2));
    }

    // --- grouping -----------------------------------------------------------

    // Group 3 holds positions 1-2: an ungrouped word moves, another group's
    // word and a dictionary word are copied, a not-found row is skipped.
    void appendToGroup() {
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        grid.appendRow({8, 0, 0, "pineapple", "菠萝", "", {}, {}});
        grid.appendRow({4, 2, 1, "cat", "/kæt/ 猫", "", "一只", "在睡觉"});
        grid.appendRow({-1, {}, {}, "zebra", "斑马", {}, {}, {}});
        grid.appendRow({-2, {}, {}, "nothing", {}, {}, {}, {}});
        // Ice cream is already in group 3, at position 1.
        grid.appendRow({6, 3, 1, "ice cream", "冰淇淋", "", {}, {}});
        grid.selectAll();
        const int before = value("SELECT count(*) FROM fb").toInt();
        // Positions go on from 3: pineapple, cat and zebra get 3, 4 and 5 in row order. The
        // message counts these three.
        q::appendToGroup(kvt::sqlca(), grid, "3", rt::boxes());
        QCOMPARE(b.ui.messages.texts(), QStringList({"插入成功。共插入记录数：3"}));
        // The not-found row gets no group, and ice cream keeps its place at 3/1.
        QCOMPARE(column(grid, "xh"), QStringList({"3", "3", "3", "", "3"}));
        QCOMPARE(column(grid, "xh1"), QStringList({"3", "4", "5", "", "1"}));
        // The ungrouped pineapple record itself is moved into group 3.
        QCOMPARE(value("SELECT xh || '/' || xh1 FROM fb WHERE 编号 = 8"), QVariant("3/3"));
        // The grouped cat record stays where it was, and a copy is added instead.
        QCOMPARE(value("SELECT xh || '/' || xh1 FROM fb WHERE 编号 = 4"), QVariant("2/1"));
        // Two new records: the copies of cat and zebra. The move adds none.
        QCOMPARE(value("SELECT count(*) FROM fb").toInt(), before + 2);
        // The copies' rows stand for the copies now.
        const qint64 catCopy = grid.item(2, "编号").toLongLong();
        // The cat copy has a new id, above 18.
        QVERIFY(catCopy > 18);
        QCOMPARE(
            value(QString("SELECT da || xh || xh1 || qbf FROM fb WHERE 编号 = %1").arg(catCopy)),
            QVariant("cat34null"));
        const qint64 zebra = grid.item(3, "编号").toLongLong();
        QCOMPARE(
            value(QString("SELECT da || xh1 || qbf || hbf FROM fb WHERE 编号 = %1").arg(zebra)),
            QVariant("zebra5nullnull"));
    }

    // A pasted or stale id that names another word, or a word already in a
    // group, is not moved; the rows after it take its position.
    void appendToGroupFailures() {
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        grid.appendRow({11, 0, 0, "cat", {}, {}, {}, {}}); // pasted: 11 is zoo
        grid.appendRow({5, 0, 0, "dog", {}, {}, {}, {}});  // stale: dog is in group 2
        grid.appendRow({10, 0, 0, "dont", {}, {}, {}, {}});
        grid.selectAll();
        q::appendToGroup(kvt::sqlca(), grid, "3", rt::boxes());
        // Each failed row shows its own error box, and the success message counts only dont.
        QCOMPARE(b.ui.messages.titles(), QStringList({"分表更新错误", "分表更新错误", "提示"}));
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"出错信息:记录不存在或已改变", "出错信息:记录不存在或已改变",
                              "插入成功。共插入记录数：1"}));
        QCOMPARE(value("SELECT xh || '/' || xh1 || da FROM fb WHERE 编号 = 11"),
                 QVariant("0/0zoo"));
        QCOMPARE(value("SELECT xh || '/' || xh1 || da FROM fb WHERE 编号 = 5"), QVariant("2/2dog"));
        // dont takes position 3, the first free one, because the failed rows used no position.
        QCOMPARE(value("SELECT xh || '/' || xh1 FROM fb WHERE 编号 = 10"), QVariant("3/3"));
        // The failed rows keep their old positions in the grid.
        QCOMPARE(column(grid, "xh1"), QStringList({"0", "0", "3"}));
        b.ui.messages.clear();
        // An empty group number, a group that does not exist and an empty result are each refused
        // with their own message.
        q::appendToGroup(kvt::sqlca(), grid, "", rt::boxes());
        q::appendToGroup(kvt::sqlca(), grid, "77", rt::boxes());
        rt::GridData none(q::fbcxColumns());
        q::appendToGroup(kvt::sqlca(), none, "3", rt::boxes());
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"在序号起旁的文本框中输入要追加的分组号（已存在的分组）",
                              "不存在分组为77的分组",
                              "还没有查询结果。在查询结果中选择后，才能追加分组"}));
    }

    void composerList() {
        rt::GridData grid(q::fbcxColumns());
        grid.appendRow({8, 0, 0, "pineapple", "菠萝", "x", {}, {}});
        grid.appendRow({4, 2, 1, "cat", "猫", "", {}, {}});
        grid.appendRow({-1, {}, {}, "zebra", "斑马", {}, {}, {}});
        grid.appendRow({-2, {}, {}, "nothing", {}, {}, {}, {}});
        grid.appendRow({11, 0, {}, "zoo", {}, {}, {}, {}});
        grid.selectAll();
        // composerList reads the selected rows and leaves the not-found row (-2) out of the words.
        // In bh only pineapple keeps its id; the grouped cat, the dictionary zebra and zoo, whose
        // position is null, give 0.
        const kvt3::BkjSt st = q::composerList(grid);
        QCOMPARE(st.dz, QStringList({"pineapple", "cat", "zebra", "zoo"}));
        QCOMPARE(st.bh, QList<qint64>({8, 0, 0, 0}));
        // bz carries the remark column, "x" for pineapple.
        QCOMPARE(st.bz.first(), QString("x"));
        // removeSelected takes out every selected row, which here is all of them.
        q::removeSelected(grid);
        QCOMPARE(grid.rowCount(), 0);
    }
};

KVT_REGISTER_TEST(TestQuery)
#include "test_query.moc"
