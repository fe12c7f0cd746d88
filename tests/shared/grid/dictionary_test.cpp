// The dictionary file: both formats in GBK or UTF-8, the first line of a
// word wins, letter case counts, and a file that cannot be read is a value.
#include "grid/dictionary.h"
#include "grid_tests.h"
#include "program_folder.h"

#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QTemporaryDir>
#include <QTest>

using namespace rt;
using kvt::test::writeFile;

class DictionaryTest : public QObject {
    Q_OBJECT
private slots:
    void loadsAndFinds_data();
    void loadsAndFinds();
    void strayQuoteSwallowsNothing_data();
    void strayQuoteSwallowsNothing();
    void failuresLeaveItEmpty_data();
    void failuresLeaveItEmpty();
    void entriesWithBytesThatAreNoTextSkipped();
};

// Entries holding bytes that are no text are left out and counted, on the
// status line every window shows; the rest load.
void DictionaryTest::entriesWithBytesThatAreNoTextSkipped() {
    // The entry "bad" holds two bytes that are no text. chopped(1) cuts the last byte off the
    // two-byte GBK meaning of "melon", so that entry ends in half a character. Those two entries
    // are skipped, and apple and cat load.
    QTemporaryDir dir;
    const QString path = dir.filePath("zd.txt");
    writeFile(path, rt::toGbk("apple\t苹果\r\nbad\t") + "\xFF\xFF" +
                        rt::toGbk("\r\ncat\t猫\r\nmelon\t甜").chopped(1));
    // The status line is shared, so it is cleared before and after the test to keep this message
    // out of other tests.
    statusLine().reset();
    DictionaryTable d;
    const gridio::ImportResult r = d.load(path);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.skipped, 2);
    QCOMPARE(d.count(), 2);
    QCOMPARE(d.meaning(d.find("cat")), QString("猫"));
    // find returns 0 for a word that was not loaded; found rows start at 1.
    QCOMPARE(d.find("bad"), 0);
    QCOMPARE(statusLine().text(), QString("词典文件中有2个词条含不能识别的字节，已跳过"));
    statusLine().reset();
}

void DictionaryTest::loadsAndFinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The data holds a case pair (apple, Apple), a blank line, a later duplicate of apple and a
    // word with no meaning. The CSV variant adds a quoted field that contains a comma.
    const QString tab = QString::fromUtf8("apple\t苹果\\n一种水果\n"
                                          "Apple\t公司\n"
                                          "\n"
                                          "don't\t不要\n"
                                          "apple\t第二个\n"
                                          "lone\n");
    const QString csv = QString::fromUtf8("apple,苹果\\n一种水果\r\n"
                                          "Apple,公司\r\n"
                                          "don't,不要\r\n"
                                          "apple,第二个\r\n"
                                          "lone\r\n"
                                          "\"a, b\",\"有,逗号\"\r\n");
    QTest::newRow("GBK TAB text") << "zd.txt" << rt::toGbk(tab);
    QTest::newRow("UTF-8 TAB text") << "zd.txt" << tab.toUtf8();
    QTest::newRow("GBK CSV") << "zd.csv" << rt::toGbk(csv);
    QTest::newRow("upper-case extension") << "ZD.CSV" << rt::toGbk(csv);
}

void DictionaryTest::loadsAndFinds() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    QVERIFY(DictionaryTable::exists(path));
    DictionaryTable d;
    const gridio::ImportResult r = d.load(path);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.rows, d.count());
    const int apple = d.find("apple");
    // The first apple line is row 1 and its meaning wins over the later duplicate.
    QCOMPARE(apple, 1);
    QCOMPARE(d.meaning(apple), QString::fromUtf8("苹果\\n一种水果")); // marks kept for the caller
    QCOMPARE(d.meaning(d.find("Apple")), QString::fromUtf8("公司"));
    // Letter case counts and leading spaces are not trimmed, so neither lookup finds a row.
    QCOMPARE(d.find("APPLE"), 0);
    QCOMPARE(d.find(" apple"), 0);
    QCOMPARE(d.meaning(d.find("don't")), QString::fromUtf8("不要"));
    // A line with no separator still makes an entry, with an empty meaning and a row above 0.
    QCOMPARE(d.meaning(d.find("lone")), QString());
    QVERIFY(d.find("lone") > 0);
    QCOMPARE(d.find("apple"), d.scan("apple"));
    // Only the CSV data has the quoted "a, b" entry.
    if (name.endsWith("csv", Qt::CaseInsensitive))
        QCOMPARE(d.meaning(d.find("a, b")), QString::fromUtf8("有,逗号"));
}

// A quote that nothing closes is part of its field; the lines after it
// are entries of their own.
void DictionaryTest::strayQuoteSwallowsNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("meanings");
    const QStringList words{"a\tb", "apple", "banana", "cherry"};
    const QStringList meanings{"有,逗号", "\"苹果", "香蕉", "樱桃"};
    // The quoted word may hold a tab. The quote that opens the apple meaning is never closed, so
    // it stays in that meaning and banana still starts a new entry.
    QTest::newRow("TAB text")
        << "zd.txt"
        << rt::toGbk("\"a\tb\"\t有,逗号\r\napple\t\"苹果\r\nbanana\t香蕉\r\ncherry\t樱桃\r\n")
        << words << meanings;
    QTest::newRow("CSV") << "zd.csv"
                         << rt::toGbk("\"a\tb\",\"有,逗号\"\r\napple,\"苹果\r\nbanana,香蕉\r\n"
                                      "cherry,樱桃")
                         << words << meanings;
    // An unclosed quote at the start of the word stays part of the word.
    QTest::newRow("TAB text, in the word")
        << "zd.txt" << rt::toGbk("\"apple\t苹果\nbanana\t香蕉\ncherry\t樱桃\n")
        << QStringList{"\"apple", "banana", "cherry"} << QStringList{"苹果", "香蕉", "樱桃"};
}

void DictionaryTest::strayQuoteSwallowsNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QFETCH(QStringList, meanings);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    DictionaryTable d;
    const gridio::ImportResult r = d.load(path);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(d.count(), words.size());
    // Each entry must sit on its own row, in file order, and find must lead back to that row.
    for (int row = 1; row <= d.count(); ++row) {
        QCOMPARE(d.word(row), words[row - 1]);
        QCOMPARE(d.meaning(row), meanings[row - 1]);
        QCOMPARE(d.find(words[row - 1]), row);
    }
}

void DictionaryTest::failuresLeaveItEmpty_data() {
    QTest::addColumn<QString>("name"); // "" = the path is empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    // Code -1 comes for a missing file or an empty path, -3 for a file with no entries, and -4 for
    // an extension other than txt or csv.
    QTest::newRow("missing") << "none.txt" << QByteArray() << -1;
    QTest::newRow("empty path") << "" << QByteArray() << -1;
    QTest::newRow("empty file") << "zd.txt" << QByteArray("") << -3;
    QTest::newRow("blank lines only") << "zd.csv" << QByteArray("\r\n\r\n") << -3;
    QTest::newRow("other extension") << "zd.xls" << QByteArray("a\tb\n") << -4;
}

void DictionaryTest::failuresLeaveItEmpty() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    // A null QByteArray means no file is written. QByteArray("") is empty but not null, so the
    // empty-file row still creates its file.
    if (!bytes.isNull())
        writeFile(path, bytes);
    DictionaryTable d;
    // Loading a good table first proves that a failed load clears entries already held, rather
    // than merely starting out empty.
    writeFile(dir.filePath("ok.txt"), "w\tm\n");
    QCOMPARE(d.load(dir.filePath("ok.txt")).rows, 1);
    const gridio::ImportResult r = d.load(path);
    QCOMPARE(r.code(), code);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(d.count(), 0);
    QCOMPARE(d.find("w"), 0);
}

int runDictionaryTests(int argc, char** argv) {
    DictionaryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dictionary_test.moc"
