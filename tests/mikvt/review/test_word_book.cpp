// The new-word book: the line of the word on screen, appended in the book's
// own encoding.
#include "program_folder.h"
#include "scripted.h"

#include <mikvt/review/word_book.h>
#include <mikvt/review/word_list.h>

#include <rt/gbk.h>

#include <QDir>
#include <QFile>
#include <QtTest>

using kvt::test::ProgramFolder;
using kvt::test::readFile;
using kvt::test::writeFile;

namespace {

// A group header, then three words: the second without a phonetic, the
// third without a meaning.
std::unique_ptr<rt::GridData> wordList() {
    // Rows count from 1: row 1 is the header of group 12, row 2 sea, row 3 cat with no phonetic,
    // row 4 emu with no meaning.
    auto list = mikvt::makeWordList();
    list->appendRow({u"12"_qs, u"第十二组"_qs, QVariant()});
    list->appendRow({u"sea"_qs, u"n. 海；海洋"_qs, u"/ si:/"_qs});
    list->appendRow({u"cat"_qs, u"n. 猫"_qs, QVariant()});
    list->appendRow({u"emu"_qs, QVariant(), QVariant()});
    return list;
}

} // namespace

class TestWordBook : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void aMissingDataFolderShowsBothMessages();
    void nothingIsWritten_data();
    void nothingIsWritten();
};

// "held" is what the book holds before, in its encoding ("none": no file).
void TestWordBook::lines_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("reci");
    QTest::addColumn<bool>("meaningShown");
    QTest::addColumn<QByteArray>("expected");

    // Each line written is word#meaning#phonetic plus CR LF, an unset phonetic leaving the last
    // field empty; a new, empty or ASCII book gets GBK, while a GBK or UTF-8 book keeps its own
    // encoding.
    const QByteArray sea = rt::toGbk(u"sea#n. 海；海洋#/ si:/\r\n"_qs);
    const QByteArray dogGbk = rt::toGbk(u"dog#n. 狗#\r\n"_qs);
    const QByteArray dogUtf8 = u"dog#n. 狗#\r\n"_qs.toUtf8();
    QTest::newRow("new book, meaning hidden") << u"none"_qs << 2 << false << sea;
    // With the meaning shown the word on screen is the row before reci, so reci 3 writes row 2,
    // sea.
    QTest::newRow("meaning shown: the row before") << u"none"_qs << 3 << true << sea;
    QTest::newRow("no phonetic") << u"none"_qs << 3 << false << rt::toGbk(u"cat#n. 猫#\r\n"_qs);
    QTest::newRow("empty book") << u"empty"_qs << 2 << false << sea;
    QTest::newRow("ASCII book") << u"ascii"_qs << 2 << false << "x#y#\r\n" + sea;
    QTest::newRow("GBK book") << u"gbk"_qs << 2 << false << dogGbk + sea;
    QTest::newRow("UTF-8 book") << u"utf8"_qs << 2 << false
                                << dogUtf8 + u"sea#n. 海；海洋#/ si:/\r\n"_qs.toUtf8();
}

void TestWordBook::lines() {
    QFETCH(QString, held);
    QFETCH(int, reci);
    QFETCH(bool, meaningShown);
    QFETCH(QByteArray, expected);

    ProgramFolder folder; // with its data folder
    const QString book = folder.file(u"data/生词本.txt"_qs);
    QByteArray before;
    if (held == u"ascii")
        before = "x#y#\r\n";
    else if (held == u"gbk")
        before = rt::toGbk(u"dog#n. 狗#\r\n"_qs);
    else if (held == u"utf8")
        before = u"dog#n. 狗#\r\n"_qs.toUtf8();
    // "none" leaves no file at all, while "empty" writes a file of zero bytes.
    if (held != u"none")
        writeFile(book, before);

    const auto list = wordList();
    const mikvt::BookAppend r = mikvt::adword(*list, reci, meaningShown, book);
    QVERIFY(r.added);
    QVERIFY(r.wait);
    QCOMPARE(r.messages(), QStringList());
    QCOMPARE(readFile(book), expected);

    // Never read back: the same word again is a second line.
    QVERIFY(mikvt::adword(*list, reci, meaningShown, book).added);
    // expected.mid(before.size()) is the line just appended, so the GBK book ends as dog, sea,
    // sea.
    QCOMPARE(readFile(book), expected + expected.mid(before.size()));
}

// With data removed the open fails, both messages are given in order, and neither the book nor the
// folder is made.
void TestWordBook::aMissingDataFolderShowsBothMessages() {
    ProgramFolder folder;
    QVERIFY(QDir(folder.path()).rmdir(u"data"_qs));
    const QString book = folder.file(u"data/生词本.txt"_qs);
    const auto list = wordList();
    const mikvt::BookAppend r = mikvt::adword(*list, 2, false, book);
    QVERIFY(!r.added);
    QVERIFY(r.openFailed);
    QVERIFY(r.writeFailed);
    QVERIFY(r.wait);
    QCOMPARE(r.messages(), (QStringList{u"文件不能打开"_qs, u"文件写入错误"_qs}));
    QVERIFY(!QFile::exists(book));
    QVERIFY(!QDir(folder.file(u"data"_qs)).exists());
}

// With the meaning shown, reci 2 points at header row 1 and reci 1 before the first row; reci 5 is
// past the 4 rows. Only emu, a word without a meaning, still sets wait.
void TestWordBook::nothingIsWritten_data() {
    QTest::addColumn<int>("reci");
    QTest::addColumn<bool>("meaningShown");
    QTest::addColumn<bool>("wait");
    QTest::newRow("header") << 1 << false << false;
    QTest::newRow("header, meaning shown") << 2 << true << false;
    QTest::newRow("before the first row") << 1 << true << false;
    QTest::newRow("past the last row") << 5 << false << false;
    QTest::newRow("no meaning") << 4 << false << true;
}

// In every case the book is not created and no message is given.
void TestWordBook::nothingIsWritten() {
    QFETCH(int, reci);
    QFETCH(bool, meaningShown);
    QFETCH(bool, wait);
    ProgramFolder folder; // with its data folder
    const QString book = folder.file(u"data/生词本.txt"_qs);
    const auto list = wordList();
    const mikvt::BookAppend r = mikvt::adword(*list, reci, meaningShown, book);
    QVERIFY(!r.added);
    QCOMPARE(r.wait, wait);
    QCOMPARE(r.messages(), QStringList());
    QVERIFY(!QFile::exists(book));
}

KVT_REGISTER_TEST(TestWordBook)
#include "test_word_book.moc"
