// The approximate query apart from its window: terms, the group range, the
// statement on the bank, permutations, the candidate look-up and the run.
#include "query_fixture.h"

#include <kvt3/query/word_list.h>
#include <kvt3/query/xscx.h>

#include <algorithm>

using namespace querytest;
namespace q = kvt3::query;

namespace {

// Builds the text each term would add to the where clause: an exact term becomes da='value' and a
// like term becomes da like 'value', joined with " or ". The value goes in as it stands, so a
// quote in a word is not doubled here. An empty list gives an empty string, which the rows
// expecting "" rely on.
QString render(const QList<kvt3::query::dao::WordTerm>& terms) {
    QStringList out;
    for (const auto& t : terms)
        out << (t.like ? QStringLiteral("da like '%1'") : QStringLiteral("da='%1'")).arg(t.value);
    return out.join(QStringLiteral(" or "));
}

// Grid rows are numbered from 1, so the loop runs 1..rowCount. Each 编号 is read as a 64-bit number
// and the list is sorted, so the expected ids compare without depending on the order in which the
// run added its rows.
QList<qint64> ids(const rt::GridData& grid) {
    QList<qint64> out;
    for (int row = 1; row <= grid.rowCount(); ++row)
        out << grid.item(row, QStringLiteral("编号")).toLongLong();
    std::sort(out.begin(), out.end());
    return out;
}

// The hooks return a fixed source and dictionary path, both captured by value. The step hook
// records each step number when a list is given and always returns true, so a run built with these
// hooks is never stopped by its step.
q::RunHooks hooksFor(q::Source source, const QString& path = {}, QList<qint64>* steps = nullptr) {
    q::RunHooks h;
    h.source = [source] { return source; };
    h.dictionaryPath = [path] { return path; };
    h.step = [steps](qint64 n) {
        if (steps)
            *steps << n;
        return true;
    };
    return h;
}

// Collects every candidate that fullPermutations hands to the callback. The callback returns true
// each time so the walk continues. The default limit of 5040 is 7!, which is every ordering of a
// seven-letter word.
QStringList full(const QString& word, qint64 limit = 5040) {
    QStringList out;
    q::fullPermutations(word, limit, [&out](const QString& c) {
        out << c;
        return true;
    });
    return out;
}

} // namespace

class TestXscx : public QObject {
    Q_OBJECT
private slots:
    // Level 0 sends the word to insideTerms. Any other level sends it to approximateTerms with the
    // merge flag. For "cat" at level 1 the expected text is: the reversed word as an exact term,
    // each letter replaced by one underscore, one underscore put in each of the four gaps, and
    // finally each two-letter remainder left after dropping one letter. At level 4 a three-letter
    // word gets no terms at all.
    void terms_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("level"); // 0: the words inside
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("expected");
        const QString l1 = "da='tac' or da like '_at' or da like 'c_t' or da like 'ca_' or "
                           "da like '_cat' or da like 'c_at' or da like 'ca_t' or da like 'cat_' "
                           "or da='at' or da='ct' or da='ca'";
        QTest::newRow("level 1") << "cat" << 1 << false << l1;
        QTest::newRow("level 1 merged") << "cat" << 1 << true << l1;
        QTest::newRow("level 2 alone")
            << "cat" << 2 << false
            << "da like '__cat' or da like 'c__at' or da like 'ca__t' or da like 'cat__' or "
               "da like '_cat_' or da like '__at' or da like 'ca__'";
        QTest::newRow("level 3 merged")
            << "cat" << 3 << true
            << l1 + " or da like 'c__at' or da like 'ca__t' or da like 'cat__' or "
                    "da like '_cat_' or da like '__at' or da like 'ca__' or "
                    "da like '___cat' or da like 'c___at' or da like 'ca___t' or "
                    "da like 'cat___' or da like '_cat__' or da like '__cat_' or "
                    "da like '___at' or da like 'ca___'";
        QTest::newRow("level 4 alone") << "cat" << 4 << false << "";
        // Inside terms are every run of two or more letters, shortest first and left to right. For
        // "cats" that is the three pairs, then the two triples, then the whole word.
        QTest::newRow("inside")
            << "cats" << 0 << false
            << "da='ca' or da='at' or da='ts' or da='cat' or da='ats' or da='cats'";
        // Repeated substrings are not merged: "aaa" yields its pair "aa" twice.
        QTest::newRow("inside, repeats kept")
            << "aaa" << 0 << false << "da='aa' or da='aa' or da='aaa'";
        // A single letter has no run of two, so it gives no terms and the rendered text is empty.
        QTest::newRow("inside one letter") << "a" << 0 << false << "";
        // A Chinese character counts two bytes: its reverse is its bytes.
        QTest::newRow("GBK bytes") << "猫" << 0 << false << "da='猫'";
    }
    void terms() {
        QFETCH(QString, word);
        QFETCH(int, level);
        QFETCH(bool, merge);
        QFETCH(QString, expected);
        QCOMPARE(
            render(level == 0 ? q::insideTerms(word) : q::approximateTerms(word, level, merge)),
            expected);
    }

    // The statement on the bank: every term bound, so a quote matches itself.
    void queryOnTheBank_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("message");
        QTest::newRow("level 1") << "cat" << int(q::Mode::Approximate)
                                 << QStringList{"at", "cast", "cat", "cut", "tac"} << "";
        QTest::newRow("quote") << "don't" << int(q::Mode::Approximate)
                               << QStringList{"don't", "dont"} << "";
        QTest::newRow("inside") << "cats" << int(q::Mode::Inside) << QStringList{"at", "cat"} << "";
        // "a" in Inside mode gives no terms, so runQuery returns this message instead of querying.
        QTest::newRow("nothing to ask")
            << "a" << int(q::Mode::Inside) << QStringList{} << "查询条件为空，不能进行该操作。";
        // A word of blanks only is refused before the grid is touched, so the seeded "old" row is
        // still there.
        QTest::newRow("blanks only: the grid stays")
            << "  " << int(q::Mode::Approximate) << QStringList{"old"} << "单词为空不能查询";
    }
    void queryOnTheBank() {
        QFETCH(QString, word);
        QFETCH(int, mode);
        QFETCH(QStringList, found);
        QFETCH(QString, message);
        Bank b;
        QVERIFY(b.ready);
        // These five fb rows are added to whatever Bank already holds. They give the approximate
        // terms something to match.
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (0, 0, 'tac', ''), "
                           "(0, 0, 'cut', ''), (0, 0, 'cast', ''), (0, 0, 'at', ''), "
                           "(0, 0, 'catch', '')");
        // The grid is seeded with "old" so that a refused query can be told apart from one that
        // clears the grid.
        rt::GridData grid(q::fbcxColumns());
        fillWords(grid, {"old"});
        q::CandidateLookup lookup;
        q::RunOptions o;
        o.mode = q::Mode(mode);
        // runQuery returns its message as a string, empty on success, and fills the grid in place.
        QCOMPARE(q::runQuery(kvt::sqlca(), grid, " " + word + " ", o, lookup, {}), message);
        QCOMPARE(column(grid, "da"), found); // repeats hidden, sorted by word
    }

    void groupRange_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QList<qint64>>("expected");
        // pineapple holds apple (1 in group 1, 9 ungrouped), itself (8) and in (12, group 5).
        QTest::newRow("ungrouped, upper ignored") << qint64(-1) << qint64(5) << QList<qint64>{8, 9};
        QTest::newRow("0 to 10") << qint64(0) << qint64(10) << QList<qint64>{1, 8, 9, 12};
        QTest::newRow("1 to 1") << qint64(1) << qint64(1) << QList<qint64>{1};
        // A lower bound of 12 above an upper bound of 3 is an empty range, so no record matches.
        QTest::newRow("empty range") << qint64(12) << qint64(3) << QList<qint64>{};
        // An upper bound of 0 turns the range off, so every record matches whatever the lower
        // bound is.
        QTest::newRow("no upper, no range") << qint64(3) << qint64(0) << QList<qint64>{1, 8, 9, 12};
    }
    void groupRange() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QList<qint64>, expected);
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup lookup;
        // hideRepeats is off so each record whose word matches keeps its own row, even when two
        // records share a word (apple as 1 and 9).
        q::RunOptions o{.mode = q::Mode::Inside, .from = from, .to = to, .hideRepeats = false};
        QCOMPARE(q::runQuery(kvt::sqlca(), grid, "pineapple", o, lookup, {}), QString());
        QCOMPARE(ids(grid), expected);
    }

    // fullPermutations treats equal letters as distinct, so "aab" yields each distinct ordering
    // twice. For "abc" the orderings come in position order. partialPermutations gives 2n
    // candidates with repeats kept. It moves each letter in turn to the front of the word, the
    // first letter giving the word itself, and then does the same on the reversed word. For
    // "word": word, owrd, rwod, dwor, then drow, rdow, odrw, wdro.
    void permutationOrders() {
        QCOMPARE(full("abc"), QStringList({"abc", "acb", "bac", "bca", "cab", "cba"}));
        QCOMPARE(full("aab"), QStringList({"aab", "aba", "aab", "aba", "baa", "baa"}));
        QCOMPARE(q::partialPermutations("ab"), QStringList({"ab", "ba", "ba", "ab"}));
        QCOMPARE(q::partialPermutations("abc"),
                 QStringList({"abc", "bac", "cab", "cba", "bca", "acb"}));
        QCOMPARE(q::partialPermutations("word"),
                 QStringList({"word", "owrd", "rwod", "dwor", "drow", "rdow", "odrw", "wdro"}));
    }

    void permutationLimits_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("fromSecondLetter");
        // All 7! = 5040 orderings are produced, and 6! = 720 of them begin with b.
        QTest::newRow("seven letters") << "abcdefg" << qint64(5040) << 5040 << 720;
        // A limit below 5040 is not honoured as given: the run still yields 5040 candidates.
        QTest::newRow("limit below 5040") << "abcdefgh" << qint64(100) << 5040 << 0;
        // Eight letters at 5040: the first 7! = 5040 candidates all start with a, so none starts
        // with b.
        QTest::newRow("eight letters") << "abcdefgh" << qint64(5040) << 5040 << 0;
        // At 6000 the walk goes 960 candidates (6000 - 5040) into those starting with b.
        QTest::newRow("eight letters to 6000") << "abcdefgh" << qint64(6000) << 6000 << 960;
    }
    void permutationLimits() {
        QFETCH(QString, word);
        QFETCH(qint64, limit);
        QFETCH(int, count);
        QFETCH(int, fromSecondLetter);
        const QStringList got = full(word, limit);
        QCOMPARE(got.size(), count);
        // The first candidate is always the word itself.
        QCOMPARE(got.first(), word);
        QCOMPARE(int(std::count_if(got.begin(), got.end(),
                                   [](const QString& c) { return c.startsWith(u'b'); })),
                 fromSecondLetter);
        // Only for seven letters does the limit reach the very end of the orderings, where the
        // last candidate is the word reversed.
        if (word.size() == 7) {
            QString reversed = word;
            std::reverse(reversed.begin(), reversed.end());
            QCOMPARE(got.last(), reversed);
        }
    }

    // Going by the row names, the ints are the sources bank (1), dictionary (2), bank then
    // dictionary (3) and list only (4). An empty row list means the look-up must add nothing.
    void lookUpPerSource_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QVariantList>("row"); // 编号, da, lx2; empty: none
        QTest::newRow("bank, newest record") << 1 << "apple" << QVariantList{9, "apple", "苹果"};
        QTest::newRow("bank, quote") << 1 << "don't" << QVariantList{7, "don't", "不要"};
        QTest::newRow("bank, none") << 1 << "qwer" << QVariantList{};
        // When a word occurs twice in the dictionary, the first line wins: 苹果一, not 苹果二.
        // Dictionary rows carry id -1.
        QTest::newRow("dictionary, first line")
            << 2 << "apple" << QVariantList{-1, "apple", "苹果一"};
        QTest::newRow("dictionary, quote") << 2 << "it's" << QVariantList{-1, "it's", "它是"};
        QTest::newRow("bank first") << 3 << "apple" << QVariantList{9, "apple", "苹果"};
        QTest::newRow("then dictionary") << 3 << "qwer" << QVariantList{-1, "qwer", "键"};
        // List only adds the candidate with a null 编号 and a null lx2.
        QTest::newRow("listed") << 4 << "xyz" << QVariantList{QVariant(), "xyz", QVariant()};
    }
    void lookUpPerSource() {
        QFETCH(int, source);
        QFETCH(QString, candidate);
        QFETCH(QVariantList, row);
        Bank b;
        QVERIFY(b.ready);
        // Entries are word, tab, meaning, ending in CRLF. apple appears twice so the test can tell
        // which line is used.
        const QString path =
            b.dictionary("apple\t苹果一\r\nqwer\t键\r\napple\t苹果二\r\nit's\t它是\r\n");
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup lookup;
        lookup.lookUp(kvt::sqlca(), grid, candidate, q::Source(source), path);
        QCOMPARE(grid.rowCount(), row.isEmpty() ? 0 : 1);
        if (row.isEmpty())
            return;
        QCOMPARE(grid.item(1, "编号").isNull(), row[0].isNull());
        QCOMPARE(grid.item(1, "编号").toLongLong(), row[0].toLongLong());
        QCOMPARE(grid.item(1, "da").toString(), row[1].toString());
        QCOMPARE(grid.item(1, "lx2").toString(), row[2].toString());
        // A row from the dictionary also leaves xh and lx3 null.
        if (row[0].toInt() == -1)
            QVERIFY(grid.item(1, "xh").isNull() && grid.item(1, "lx3").isNull());
    }

    // The file is tested at each look-up; a failed read is tried again.
    void dictionaryFile() {
        // The file is a plain written "zd.dat". A missing path reports NoFile, and this file
        // reports LoadFailed both for the dictionary alone and after the bank. A failed load
        // leaves loaded() false, so the next look-up reads the file again. Once a load succeeds,
        // deleting the file still makes the next look-up report NoFile. The grid then keeps only
        // the single row from the Added call.
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup lookup;
        using O = q::CandidateLookup::Outcome;
        const QString bad = b.folder.file("zd.dat");
        kvt::test::writeFile(bad, "qwer\tkey\r\n");
        QCOMPARE(lookup.lookUp(kvt::sqlca(), grid, "qwer", q::Source::Dictionary,
                               b.folder.file("none.txt")),
                 O::NoFile);
        QCOMPARE(lookup.lookUp(kvt::sqlca(), grid, "qwer", q::Source::Dictionary, bad),
                 O::LoadFailed);
        QCOMPARE(lookup.lookUp(kvt::sqlca(), grid, "qwer", q::Source::DatabaseThenDictionary, bad),
                 O::LoadFailed);
        QVERIFY(!lookup.loaded());
        const QString good = b.dictionary("qwer\tkey\r\n");
        QCOMPARE(lookup.lookUp(kvt::sqlca(), grid, "qwer", q::Source::Dictionary, good), O::Added);
        QVERIFY(lookup.loaded());
        QFile::remove(good);
        QCOMPARE(lookup.lookUp(kvt::sqlca(), grid, "qwer", q::Source::Dictionary, good), O::NoFile);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(q::CandidateLookup::message(O::NoFile),
                 QString("字典文件不存在或路径设置不正确。"));
        QCOMPARE(q::CandidateLookup::message(O::LoadFailed),
                 QString("导入字典文件失败不能进行字典查询"));
    }

    // A run: its count, its steps, where it ends, and its closing message.
    void permutationRuns_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::newRow("full, bank, repeats hidden")
            << "tac" << int(q::Mode::Full) << 1 << false << qint64(5040) << qint64(6)
            << QStringList{"act", "cat", "tac"} << "";
        QTest::newRow("partial, bank, repeats kept")
            << "tac" << int(q::Mode::Partial) << 1 << false << qint64(5040) << qint64(6)
            << QStringList{"tac", "cat", "act"} << "";
        QTest::newRow("full, listed, repeats kept")
            << "aab" << int(q::Mode::Full) << 4 << false << qint64(5040) << qint64(6)
            << QStringList{"aab", "aba", "aab", "aba", "baa", "baa"} << "";
        QTest::newRow("full, dictionary") << "tac" << int(q::Mode::Full) << 2 << true
                                          << qint64(5040) << qint64(6) << QStringList{"cat"} << "";
        QTest::newRow("no dictionary: one box, run ends")
            << "tac" << int(q::Mode::Full) << 2 << false << qint64(5040) << qint64(1)
            << QStringList{} << "字典文件不存在或路径设置不正确。";
        QTest::newRow("no dictionary, partial")
            << "tac" << int(q::Mode::Partial) << 2 << false << qint64(5040) << qint64(1)
            << QStringList{} << "字典文件不存在或路径设置不正确。";
        QTest::newRow("no dictionary after the bank: silent")
            << "tac" << int(q::Mode::Full) << 3 << false << qint64(5040) << qint64(6)
            << QStringList{"act", "cat", "tac"} << "";
        // A one-letter word is refused before any candidate, so the count stays 0.
        QTest::newRow("one letter")
            << "a" << int(q::Mode::Full) << 4 << false << qint64(5040) << qint64(0) << QStringList{}
            << "字母个数小于2个，不必进行排列查询";
        QTest::newRow("beyond 5050 told")
            << "abcdefgh" << int(q::Mode::Full) << 4 << false << qint64(6000) << qint64(6000)
            << QStringList{} << "查询结束。排列总数为:6000";
    }
    void permutationRuns() {
        QFETCH(QString, word);
        QFETCH(int, mode);
        QFETCH(int, source);
        QFETCH(bool, withFile);
        QFETCH(qint64, limit);
        QFETCH(qint64, count);
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        Bank b;
        QVERIFY(b.ready);
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (0, 0, 'tac', ''), "
                           "(0, 0, 'act', '')");
        const QString path = withFile ? b.dictionary("cat\t猫\r\n") : b.folder.file("missing.txt");
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup lookup;
        q::RunOptions o{.mode = q::Mode(mode), .limit = limit};
        QList<qint64> steps;
        // n starts at -1 so a run that never writes its count fails the comparison.
        qint64 n = -1;
        QCOMPARE(q::runQuery(kvt::sqlca(), grid, word, o, lookup,
                             hooksFor(q::Source(source), path, &steps), &n),
                 message);
        QCOMPARE(n, count);
        // The 6000-candidate row expects an empty word list, and its count is large, so its grid
        // is not compared.
        if (!words.isEmpty() || count < 100)
            QCOMPARE(column(grid, "da"), words);
        // In a Full run the step hook is told 1 for the first candidate and the run's count for
        // the last.
        if (o.mode == q::Mode::Full && count > 0) {
            QCOMPARE(steps.first(), qint64(1));
            QCOMPARE(steps.last(), count);
        }
    }

    // A step that says stop ends the run before its candidate is looked up.
    void runStopsWhenTold() {
        Bank b;
        QVERIFY(b.ready);
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup lookup;
        q::RunHooks h = hooksFor(q::Source::ListOnly);
        // The step for candidate 3 returns false, so only candidates 1 and 2 are looked up and
        // listed. The run reports 2 and no message.
        h.step = [](qint64 n) { return n < 3; };
        qint64 n = 0;
        QCOMPARE(q::runQuery(kvt::sqlca(), grid, "abcdefg", {.mode = q::Mode::Full}, lookup, h, &n),
                 QString());
        QCOMPARE(n, qint64(2));
        QCOMPARE(grid.rowCount(), 2);
    }

    void extractWords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("apostrophe");
        QTest::addColumn<QStringList>("words");
        // Punctuation separates words and is dropped.
        QTest::newRow("punctuation") << "Hello, world!" << true << QStringList{"Hello", "world"};
        QTest::newRow("quote in a word")
            << "It's a test." << true << QStringList{"It's", "a", "test"};
        // With apostrophes on, a quote inside a word or at its end stays part of that word, and a
        // quote standing alone becomes a word of its own.
        QTest::newRow("quote ends the line") << "the boys'" << true << QStringList{"the", "boys'"};
        QTest::newRow("lone quote") << "a ' b" << true << QStringList{"a", "'", "b"};
        // With apostrophes off, the quote splits "don't" in two.
        QTest::newRow("quote splits") << "don't stop" << false << QStringList{"don", "t", "stop"};
        QTest::newRow("hyphens") << "rock-and-roll" << true << QStringList{"rock", "and", "roll"};
        // Hyphens split words. Chinese characters and digits are dropped, keeping only the Latin
        // letters.
        QTest::newRow("Chinese") << "中文abc汉字" << true << QStringList{"abc"};
        QTest::newRow("digits") << "a1b 22" << true << QStringList{"a", "b"};
    }
    void extractWords() {
        QFETCH(QString, line);
        QFETCH(bool, apostrophe);
        QFETCH(QStringList, words);
        QCOMPARE(q::extractWords(line, apostrophe), words);
    }

    // The result tools on b, a, b, a, c.
    void resultTools() {
        rt::GridData grid;
        fillWords(grid, {"b", "a", "b", "a", "c"});
        q::ResultOrder order;
        // hideRepeats sorts by word and drops repeats. Calling it a second time changes nothing.
        order.hideRepeats(grid);
        QCOMPARE(column(grid, "da"), QStringList({"a", "b", "c"}));
        order.hideRepeats(grid);
        QCOMPARE(column(grid, "da"), QStringList({"a", "b", "c"}));
        // answersText puts CRLF after every word, the last one included.
        QCOMPARE(q::answersText(grid), QString("a\r\nb\r\nc\r\n"));
        // showAll brings back all five rows, sorted by word.
        order.showAll(grid);
        QCOMPARE(column(grid, "da"), QStringList({"a", "a", "b", "b", "c"}));

        // A heading click on da turns the order to descending.
        order.headingClicked(grid, {rt::GridHit::Heading, "da"});
        QCOMPARE(column(grid, "da"), QStringList({"c", "b", "b", "a", "a"}));
        order.headingClicked(grid, {rt::GridHit::Cell, "da"}); // no heading: no turn
        order.headingClicked(grid, {rt::GridHit::Heading, "编号"});
        QCOMPARE(column(grid, "编号"), QStringList({"1", "2", "3", "4", "5"}));

        // recordId gives 0 for an id of -1 and for a null id, and gives the stored id otherwise.
        grid.setItem(1, "编号", -1);
        grid.setItem(2, "编号", QVariant());
        QCOMPARE(q::recordId(grid, 1), qint64(0));
        QCOMPARE(q::recordId(grid, 2), qint64(0));
        QCOMPARE(q::recordId(grid, 3), qint64(3));
    }
};

KVT_REGISTER_TEST(TestXscx)
#include "test_xscx.moc"
