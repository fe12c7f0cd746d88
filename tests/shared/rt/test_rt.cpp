/*
 * Tests rt's runtime helpers: reading and printing dates, GBK byte lengths and cuts, guessing a
 * byte stream's encoding and finding its malformed lines, the settings file rt::Profile, busy
 * marks that hold back a close, the error log, and the window registry. Profile tests write a file
 * in a temporary folder, read it back byte for byte and then read values through a fresh Profile,
 * so a write must keep every byte it does not change. Probe and Popup record the lifecycle calls
 * rt::Dialog and rt::Window make on them and can veto a close. Tests that would show boxes or halt
 * run under kvt::test::ScriptedUi, which records messages and hands out queued answers.
 */
#include "program_folder.h"
#include "scripted.h"

#include <rt/busy.h>
#include <rt/clock.h>
#include <rt/errorlog.h>
#include <rt/gbk.h>
#include <rt/profile.h>
#include <rt/windows.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

// QTest::addColumn and QFETCH need the enum registered as a metatype before it can be a data
// column.
Q_DECLARE_METATYPE(rt::TextEncoding)

namespace {

using kvt::test::readFile;
using kvt::test::writeFile;

// Records opened and reopened with their parameter and the closing call, in order, and refuses a
// close while refuse is set.
class Probe : public rt::Dialog {
    Q_OBJECT
public:
    QStringList calls;
    bool refuse = false;
    void opened(const QVariant& p) override { calls << "opened:" + p.toString(); }
    void reopened(const QVariant& p) override { calls << "reopened:" + p.toString(); }
    bool closeQuery() override { return !refuse; }
    void closing() override { calls << "closing"; }
};

// Like Probe for rt::Window, without a closing hook; ue_sx is declared as a slot and counts calls,
// which triggerByName makes through rt::trigger by its name.
class Popup : public rt::Window {
    Q_OBJECT
public:
    QStringList calls;
    bool refuse = false;
    int events = 0;
    void opened(const QVariant& p) override { calls << "opened:" + p.toString(); }
    void reopened(const QVariant& p) override { calls << "reopened:" + p.toString(); }
    bool closeQuery() override { return !refuse; }
public slots:
    void ue_sx() { ++events; }
};

} // namespace

class TestRt : public QObject {
    Q_OBJECT
private slots:
    void dateFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("own form") << "2026-12-14" << QDate(2026, 12, 14);
        QTest::newRow("default of the settings") << "2012-10-10" << QDate(2012, 10, 10);
        QTest::newRow("short month and day") << "2026-1-5" << QDate(2026, 1, 5);
        QTest::newRow("slashes") << "2026/01/05" << QDate(2026, 1, 5);
        QTest::newRow("dots, blanks around") << " 2026.1.5 " << QDate(2026, 1, 5);
        // Two-digit years fall into two centuries: 26 gives 2026 and 99 gives 1999.
        QTest::newRow("two-digit year, 20xx") << "26-12-14" << QDate(2026, 12, 14);
        QTest::newRow("two-digit year, 19xx") << "99/12/31" << QDate(1999, 12, 31);
        // With four digits at the end the order is month, day, year: 12/14/2026.
        QTest::newRow("month/day/year") << "12/14/2026" << QDate(2026, 12, 14);
        // A mix of separators, a day the month lacks, words and empty text all give an invalid
        // QDate.
        QTest::newRow("mixed separators") << "2026-12/14" << QDate();
        QTest::newRow("no such day") << "2026-02-30" << QDate();
        QTest::newRow("not a date") << "tomorrow" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dateFromText() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(rt::dateFromText(text), date);
        // Whatever form dateText prints must parse back to the same date.
        if (date.isValid())
            QCOMPARE(rt::dateFromText(rt::dateText(date)), date);
    }

    // gbkLength counts bytes: one per ASCII character, two per Chinese character, four for a
    // surrogate pair; gbkLeft keeps the longest prefix that fits the limit without splitting a
    // character.
    void gbkBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("left");
        QTest::newRow("ascii") << "cat" << 3 << 2 << "ca";
        QTest::newRow("chinese") << "猫狗" << 4 << 3 << "猫";
        // a is one byte and 猫 two, so a limit of 2 stops before 猫 and keeps only a.
        QTest::newRow("mixed") << "a猫b" << 4 << 2 << "a";
        QTest::newRow("empty") << "" << 0 << 5 << "";
        // Four-byte GB18030 characters (surrogate pairs in UTF-16) stay whole.
        QTest::newRow("4-byte cut before") << "a𠀀b" << 6 << 4 << "a";
        QTest::newRow("4-byte kept") << "a𠀀b" << 6 << 5 << "a𠀀";
        // The emoji alone needs four bytes, more than the limit of 3, so nothing is kept.
        QTest::newRow("emoji first") << "😀猫" << 6 << 3 << "";
    }
    void gbkBytes() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, limit);
        QFETCH(QString, left);
        QCOMPARE(rt::gbkLength(text), bytes);
        QCOMPARE(rt::gbkLeft(text, limit), left);
        // Every row also round-trips unchanged through toGbk and fromGbk.
        QCOMPARE(rt::fromGbk(rt::toGbk(text)), text);
    }

    // Short GBK texts that are valid UTF-8 as well ("楼" is C2 A5, "¥" in
    // UTF-8) read as GBK; UTF-8 without a mark shows itself by a sequence of
    // three bytes or more. A character cut by the end reads as U+FFFD.
    void decodeText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<rt::TextEncoding>("encoding");
        const auto gbk = rt::TextEncoding::Gbk;
        const auto utf8 = rt::TextEncoding::Utf8;
        for (const char* word : {"楼", "卢", "苹", "学习"})
            QTest::addRow("GBK %s", word) << rt::toGbk(word) << QString(word) << gbk;
        QTest::newRow("GBK dictionary line")
            << rt::toGbk("study\t学习\r\n") << QString("study\t学习\r\n") << gbk;
        QTest::newRow("GBK, not UTF-8") << rt::toGbk("词库") << QString("词库") << gbk;
        QTest::newRow("UTF-8") << QString("词库").toUtf8() << QString("词库") << utf8;
        QTest::newRow("UTF-8, a four-byte character")
            << QString("a😀").toUtf8() << QString("a😀") << utf8;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + QString("学习").toUtf8()
                                        << QString("学习") << rt::TextEncoding::Utf8Bom;
        // The mark decides alone: bytes C2 A5, which without it read as GBK, read as UTF-8 here.
        QTest::newRow("UTF-8 with BOM, two-byte only")
            << QByteArray("\xEF\xBB\xBF\xC2\xA5") << QString("¥") << rt::TextEncoding::Utf8Bom;
        QTest::newRow("ASCII") << QByteArray("cat\tdog\r\n") << QString("cat\tdog\r\n") << gbk;
        // Empty input and plain ASCII report Gbk, as nothing marks them as anything else.
        QTest::newRow("empty") << QByteArray() << QString() << gbk;
        QTest::newRow("UTF-8, last character cut")
            << QString("学习\n记录").toUtf8().chopped(1) << QString("学习\n记\uFFFD") << utf8;
        QTest::newRow("UTF-8, a character cut before a line end")
            << QString("记录").toUtf8().chopped(1) + "\r\n" + QString("学习").toUtf8()
            << QString("记\uFFFD\r\n学习") << utf8;
        // A cut prefix leaves no whole three-byte sequence, so nothing shows UTF-8 and the same
        // two bytes are read as GBK rather than as U+FFFD.
        QTest::newRow("UTF-8, only a cut character")
            << QString("学").toUtf8().chopped(1) << rt::fromGbk("\xE5\xAD") << gbk;
        QTest::newRow("GBK, last character cut")
            << rt::toGbk("学习\n记录").chopped(1) << QString("学习\n记\uFFFD") << gbk;
        // Two bytes cut off a four-byte character leave a partial sequence that becomes one U+FFFD
        // after the a.
        QTest::newRow("GB18030 four bytes, cut")
            << rt::toGbk("a𠀀").chopped(2) << QString("a\uFFFD") << gbk;
        // E0 A1 B0 is a three-byte UTF-8 sequence, CB a cut one.
        QTest::newRow("GBK second-level pair") << rt::toGbk("唷八") << QString("唷八") << gbk;
        QTest::newRow("GBK, UTF-8 with a cut but for a common character")
            << rt::toGbk("恪红\r\n") << QString("恪红\r\n") << gbk;
        // 0x80 decodes both alone and as the second byte of a pair, as the expected text shows, so
        // the stream stays GBK.
        QTest::newRow("GBK lone 0x80, the euro") << QByteArray("a\x80"
                                                               "b\xD1\x80")
                                                 << QString("a€b褉") << gbk;
        // Two mark bytes and five more give two whole units, a and b, and one odd byte that
        // becomes U+FFFD.
        QTest::newRow("UTF-16 of odd length")
            << QByteArray("\xFF\xFE"
                          "a\0b\0c",
                          7)
            << QString("ab\uFFFD") << rt::TextEncoding::Utf16LeBom;
    }

    // Bytes that are no character are found by their line, the first few.
    void malformedLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("GBK, half a character at the end")
            << rt::toGbk("cat\r\nmelon(香瓜)甜").chopped(1) << QList<int>{2};
        QTest::newRow("GBK, invalid bytes") << QByteArray("a\nb\n\xFF\xFF"
                                                          "c\n")
                                            << QList<int>{3};
        QTest::newRow("GBK, a lead byte before a line end")
            << QByteArray("a\xB0\r\nb") << QList<int>{1};
        QTest::newRow("GB18030, four bytes that map to nothing")
            << QByteArray("a\n\x85\x30\x81\x30\n\xFE\x39\xFE\x39") << QList<int>{2, 3};
        QTest::newRow("GB18030, four bytes of a character")
            << rt::toGbk("a𠀀\n\uFFFD") << QList<int>{};
        QTest::newRow("UTF-8 with a stray byte: its lines") << QString("词\n").toUtf8() + "\xFF\n"
                                                            << QList<int>{2};
        QTest::newRow("GBK, clean with a euro")
            << QByteArray("a\x80\r\n") + rt::toGbk("学") << QList<int>{};
        QTest::newRow("UTF-8 with BOM, an invalid byte")
            << QByteArray("\xEF\xBB\xBF") + QString("学\n习").toUtf8() + "\xFF\n"
            << QList<int>{2};
        QTest::newRow("UTF-16, odd length") << QByteArray("\xFF\xFE"
                                                          "a\0\n\0b",
                                                          7)
                                            << QList<int>{2};
        QTest::newRow("UTF-16, half a surrogate pair") << QByteArray("\xFF\xFE"
                                                                     "a\0\x00\xD8\n\0",
                                                                     8)
                                                       << QList<int>{1};
        QTest::newRow("first five only") << QByteArray("\xFF\n\xFF\n\n\xFF\n\xFF\n\xFF\n\xFF\n\xFF")
                                         << QList<int>{1, 2, 4, 5, 6};
    }
    void malformedLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, lines);
        rt::TextEncoding e;
        const QString text = rt::decodeText(bytes, &e);
        // malformedLines is given the encoding decodeText reported, so the same bytes are judged
        // by the encoding the file is read in.
        QCOMPARE(rt::malformedLines(bytes, e), lines);
        // The reader looks for bad GBK or UTF-8 bytes only where the text
        // shows U+FFFD (UTF-16 keeps half a surrogate pair as it is).
        if (e != rt::TextEncoding::Utf16LeBom && e != rt::TextEncoding::Utf16BeBom)
            QCOMPARE(text.contains(QChar(QChar::ReplacementCharacter)),
                     !lines.isEmpty() || bytes.contains("\x84\x31\xA4\x37"));
        // The numbers are joined into one message; an empty list gives an empty string, so a
        // caller can test it with isEmpty.
        QCOMPARE(rt::malformedMessage({3, 7}), QString("第3、7行有不能识别的字节"));
        QCOMPARE(rt::malformedMessage({}), QString());
    }
    void decodeText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(rt::TextEncoding, encoding);
        // e starts as a value other than the expected one, so the check below fails if decodeText
        // does not set it.
        rt::TextEncoding e =
            encoding == rt::TextEncoding::Gbk ? rt::TextEncoding::Utf8 : rt::TextEncoding::Gbk;
        QCOMPARE(rt::decodeText(bytes, &e), text);
        QCOMPARE(e, encoding);
    }

    // Only spaces are trimmed: the tabs at both ends and the inner space stay.
    void trimBlanks() { QCOMPARE(rt::trimBlanks(" \ta b\t "), QString("\ta b\t")); }

    // A UTF-16 settings file cut inside a unit: a key added after it reads.
    void profileAfterHalfAUnit() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        // Dropping one byte leaves the file an odd length, with the last UTF-16 unit only half
        // there.
        const QByteArray utf16 =
            rt::encodeText("[a]\r\nb=1\r\nc", rt::TextEncoding::Utf16LeBom).chopped(1);
        writeFile(path, utf16);
        rt::Profile p(path);
        QVERIFY(p.write("z", "k", "值"));
        QCOMPARE(p.readString("a", "b"), QString("1"));
        QCOMPARE(p.readString("z", "k"), QString("值"));
        // The original bytes, the half unit included, remain as the start of the file; the new key
        // comes after them.
        QVERIFY(readFile(path).startsWith(utf16));
    }

    void profileReads() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        writeFile(path, rt::toGbk("[Start]\r\nFirst = true \r\n[PLAY]\r\nPLRJ=\"C:\\x y.exe\"\r\n"
                                  "plfs=abc\r\nm3u=-4\r\nempty=\r\nDup=1\r\ndup=2\r\n"
                                  "[MTLJ]\r\nwav=词库\\声音\r\n"));
        rt::Profile p(path);
        // Section and key names match whatever their case, the default goes unused, and blanks
        // around the value are trimmed.
        QCOMPARE(p.readString("start", "FIRST", "x"), QString("true"));
        // Surrounding double quotes are removed; the backslash and the space inside stay.
        QCOMPARE(p.readString("PLAY", "PLRJ"), QString("C:\\x y.exe"));
        QCOMPARE(p.readInt("PLAY", "plfs", 1), 1); // not a number: the default
        QCOMPARE(p.readInt("PLAY", "m3u", 1), -4);
        // A key with nothing after = gives an empty, non-null string, not the default, so a
        // present but empty key differs from a missing one.
        QVERIFY(!p.readString("PLAY", "empty", "d").isNull());
        QCOMPARE(p.readString("PLAY", "empty", "d"), QString(""));
        // Dup and dup are one key, and the first in the file is the one read.
        QCOMPARE(p.readString("PLAY", "dup"), QString("1"));
        QCOMPARE(p.readString("MTLJ", "wav"), QString("词库\\声音"));
        QCOMPARE(p.readString("MTLJ", "missing", "def"), QString("def"));
        // A file that does not exist reads as if every key were missing, returning the default.
        QCOMPARE(rt::Profile(dir.filePath("none.ini")).readInt("a", "b", 7), 7);
    }

    // Quotes, duplicates and a byte-order mark, as files edited by hand have them.
    void profileOddFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        writeFile(path, "\xEF\xBB\xBF[A]\r\nsq='x y'\r\ndq=\"x y\"\r\nmixed=\"x'\r\n"
                        "k=1\r\nk=2\r\n[B]\r\nb=1\r\n[a]\r\nlate=9\r\n");
        rt::Profile p(path);
        // Matching single or double quotes are both stripped; a pair that does not match is kept
        // as written.
        QCOMPARE(p.readString("a", "sq"), QString("x y"));
        QCOMPARE(p.readString("A", "dq"), QString("x y"));
        QCOMPARE(p.readString("A", "mixed"), QString("\"x'"));
        QCOMPARE(p.readString("A", "late"), QString("9")); // a repeated section still reads
        // A write changes the first of duplicate keys, which is the one read.
        QVERIFY(p.write("A", "K", "3"));
        // The first k line now holds 3 under the name K as written, while k=2 below it stays.
        QCOMPARE(p.readString("A", "k"), QString("3"));
        // A new key goes into the first section of the name.
        QVERIFY(p.write("A", "new", "词"));
        QCOMPARE(p.readString("A", "new"), QString("词"));
        // The mark is kept, the new key follows the last line of the first [A] before [B], and its
        // line is UTF-8, the file's encoding.
        QCOMPARE(readFile(path),
                 QByteArray("\xEF\xBB\xBF[A]\r\nsq='x y'\r\ndq=\"x y\"\r\nmixed=\"x'\r\n"
                            "K=3\r\nk=2\r\n") +
                     QString("new=词").toUtf8() + "\r\n[B]\r\nb=1\r\n[a]\r\nlate=9\r\n");
    }

    // A write splices in the bytes of its own line and keeps every other
    // byte, including those that no encoding reads: 0x80 and 0xFF as Windows
    // editors leave them, and a last character cut in half.
    void profileWriteKeepsEveryOtherByte_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("writes"); // section, key, value, ...
        QTest::addColumn<QByteArray>("after");
        // cut is the first byte of a two-byte GBK character, ending the file in the middle of a
        // character.
        const QByteArray cut = rt::toGbk("学").left(1);
        // The last line of [TTS] is the cut one and has no line end, so CR LF is added after it
        // before voice; [MTLJ], absent, is added at the end, and FIRST replaces the name First.
        QTest::newRow("GBK, CR LF")
            << QByteArray("[Start]\r\nFirst=true\r\nsym=\x80\r\n[TTS]\r\nodd=a\xFF\r\n"
                          "index1=1\r\ncut=") +
                   cut
            << QStringList{"start", "FIRST", "false", "TTS",  "index1", "-4",
                           "tts",   "voice", "声",    "MTLJ", "wav",    "x"}
            << QByteArray("[Start]\r\nFIRST=false\r\nsym=\x80\r\n[TTS]\r\nodd=a\xFF\r\n"
                          "index1=-4\r\ncut=") +
                   cut + "\r\n" + rt::toGbk("voice=声") + "\r\n[MTLJ]\r\nwav=x\r\n";
        // In an LF file new lines end in LF, and the new key goes right after the last key of [A],
        // before the blank line that separates it from [B].
        QTest::newRow("LF, a key added inside")
            << QByteArray("; \xFF\x80\n[A]\nk=\x80\x80\n\n[B]\nb=") + cut + "\n"
            << QStringList{"a", "new", "1", "B", "b", "2"}
            << QByteArray("; \xFF\x80\n[A]\nk=\x80\x80\nnew=1\n\n[B]\nb=2\n");
        // A UTF-16 file stays UTF-16 with its mark, the new section included.
        QTest::newRow("UTF-16 LE")
            << rt::encodeText("[A]\r\nk=1\r\n", rt::TextEncoding::Utf16LeBom)
            << QStringList{"A", "k", "词", "B", "b", "2"}
            << rt::encodeText("[A]\r\nk=词\r\n[B]\r\nb=2\r\n", rt::TextEncoding::Utf16LeBom);
        // The last line, cut inside a character, keeps its bytes; the new section starts after an
        // added CR LF and is UTF-8.
        QTest::newRow("UTF-8, last character cut")
            << QString("[A]\r\nk=学习\r\nj=记录").toUtf8().chopped(1)
            << QStringList{"A", "k", "库", "B", "b", "声"}
            << QString("[A]\r\nk=库\r\nj=记录").toUtf8().chopped(1) +
                   QString("\r\n[B]\r\nb=声\r\n").toUtf8();
    }
    void profileWriteKeepsEveryOtherByte() {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, writes);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("kvt1.ini");
        writeFile(path, before);
        rt::Profile p(path);
        // writes is read three items at a time as section, key and value; the i + 2 bound skips an
        // incomplete triple at the end.
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            QVERIFY(p.write(writes[i], writes[i + 1], writes[i + 2]));
        QCOMPARE(readFile(path), after);
        // After all writes, every value reads back as written, through a different case where the
        // rows use one.
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            QCOMPARE(p.readString(writes[i], writes[i + 1]), writes[i + 2]);
    }

    // A long loop's busy mark holds a close of a dialog as of a window, through
    // nested marks, until the outermost ends.
    void busyMarksNest() {
        rt::Dialog d;
        d.show();
        {
            rt::BusyMark outer(&d);
            {
                rt::BusyMark inner(&d);
                // A close asked for while marked is refused now but kept for later.
                QVERIFY(!d.requestClose());
            }
            // Flushing posted events while the outer mark still lives must not run the held close.
            QCoreApplication::sendPostedEvents();
            QVERIFY(rt::isBusy(&d));
            QVERIFY(!d.finished());
        }
        QVERIFY(!rt::isBusy(&d));
        // Once the outer mark ends busy clears, and the held close runs when posted events are
        // flushed.
        QCoreApplication::sendPostedEvents();
        QVERIFY(d.finished());

        auto* w = new rt::Window;
        QPointer<rt::Window> alive(w);
        w->show();
        // The mark ends during unwinding from the throw, and the held close must still take place.
        try {
            rt::BusyMark mark(w);
            QVERIFY(!w->close());
            throw 1;
        } catch (int) {
        }
        QCoreApplication::sendPostedEvents();
        // DeferredDelete is named because sendPostedEvents without an event type leaves deferred
        // deletes queued; the window is deleted only after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull()); // closed, and deleted, once the mark ended
    }

    void profileWriteKeepsTheRest() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        const QByteArray before = rt::toGbk("; 注释\r\n[Start]\r\nFirst=true\r\ntsfs=1\r\n\r\n"
                                            "[TTS]\r\nindex1=1\r\n");
        writeFile(path, before);
        rt::Profile p(path);
        QVERIFY(p.write("start", "first", "false"));
        QVERIFY(p.write("TTS", "index2", "3"));
        QVERIFY(p.write("MTLJ", "wav", "声音"));
        // Comment, blank line and key order stay; first keeps the case it was written with, index2
        // follows index1 at the end of [TTS], and [MTLJ] is added at the end of the file.
        QCOMPARE(readFile(path),
                 rt::toGbk("; 注释\r\n[Start]\r\nfirst=false\r\ntsfs=1\r\n\r\n"
                           "[TTS]\r\nindex1=1\r\nindex2=3\r\n[MTLJ]\r\nwav=声音\r\n"));
        // A UTF-8 file stays UTF-8.
        const QString u = dir.filePath("u.ini");
        // A UTF-8 file with LF endings gets a UTF-8 line ending in LF.
        writeFile(u, QString("[A]\nk=词\n").toUtf8());
        QVERIFY(rt::Profile(u).write("A", "j", "库"));
        QCOMPARE(readFile(u), QString("[A]\nk=词\nj=库\n").toUtf8());
        // A missing file is made.
        QVERIFY(rt::Profile(dir.filePath("new.ini")).write("TTS", "index1", "-4"));
        QCOMPARE(rt::Profile(dir.filePath("new.ini")).readInt("TTS", "index1", 1), -4);
        // A path under a folder that does not exist makes write return false.
        QVERIFY(!rt::Profile("/nonexistent-dir/x.ini").write("A", "b", "c"));
    }

    // A batch is one update: later keys see the lines earlier ones added, and
    // a file that cannot be written gets none of them.
    void profileBatchWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        writeFile(path, rt::toGbk("; 注释\r\n[Start]\r\nFirst=true\r\n[PLAY]\r\nPLRJ=x\r\n"));
        // The last two entries name one key in different cases and are applied in order: INDEX1=3
        // replaces the -4 the batch itself added and takes the later name.
        const QList<rt::ProfileEntry> entries{{"PLAY", "plrj", "\"/usr/bin/a b\""},
                                              {"Start", "tsfs", "2"},
                                              {"TTS", "index1", "-4"},
                                              {"TTS", "index2", "1"},
                                              {"tts", "INDEX1", "3"}};
        QVERIFY(rt::Profile(path).write(entries));
        QCOMPARE(readFile(path),
                 rt::toGbk("; 注释\r\n[Start]\r\nFirst=true\r\ntsfs=2\r\n[PLAY]\r\n"
                           "plrj=\"/usr/bin/a b\"\r\n[TTS]\r\nINDEX1=3\r\nindex2=1\r\n"));
        // The value was written with quotes around it, and reading removes them again.
        QCOMPARE(rt::Profile(path).readString("PLAY", "PLRJ"), QString("/usr/bin/a b"));
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        // A folder as the profile path and a plain file as its parent both make the batch fail,
        // and the plain file keeps its byte.
        QVERIFY(!rt::Profile(dir.filePath("folder")).write(entries));
        writeFile(dir.filePath("plain"), "x");
        QVERIFY(!rt::Profile(dir.filePath("plain/kvt1.ini")).write(entries));
        QCOMPARE(readFile(dir.filePath("plain")), QByteArray("x"));
    }

    // A write that cannot happen leaves one record in the log folder and no
    // box; a write that happens leaves no log. Root writes read-only files,
    // so the failing paths are ones no one can write.
    void settingWriteFallsBackToTheLog_data() {
        QTest::addColumn<QString>("profile"); // inside the test folder
        QTest::addColumn<bool>("written");
        QTest::newRow("writable") << "kvt1.ini" << true;
        QTest::newRow("parent is a file") << "plain/kvt1.ini" << false;
        QTest::newRow("profile is a folder") << "folder" << false;
    }
    void settingWriteFallsBackToTheLog() {
        QFETCH(QString, profile);
        QFETCH(bool, written);
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), "x");
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(QDir(dir.path()).mkpath("log"));
        const QString path = dir.filePath(profile);
        const QString log = dir.filePath("log/system_error.log");
        kvt::test::ScriptedUi ui;
        // The return says whether the value reached the settings file; the last argument is the
        // window name the log record carries.
        QCOMPARE(rt::writeSettingOrLog(path, dir.filePath("log"), "TTS", "index1", "-4", "w_main"),
                 written);
        QVERIFY(ui.messages.shown.isEmpty());
        if (written) {
            QCOMPARE(rt::Profile(path).readInt("TTS", "index1", 1), -4);
            QVERIFY(!QFile::exists(log));
            return;
        }
        // The log is GBK; exactly one 64-dash rule shows that exactly one record was written.
        const QString text = rt::fromGbk(readFile(log));
        QCOMPARE(text.count(QString(64, '-')), 1);
        QVERIFY(text.contains("不能写入设置文件" + path + ": [TTS] index1=-4"));
        QVERIFY(text.contains("窗口/菜单: w_main"));
    }

    void errorRecordFormat() {
        rt::ErrorInfo info{35, "失败", "w_main", "dw_1", "clicked", 12};
        const QDateTime when(QDate(2026, 1, 5), QTime(9, 8, 7));
        // A record starts with CR LF, a rule of 64 dashes and a blank line, then one labelled
        // field per line, the time as yyyy/MM/dd hh:mm:ss; the whole is GBK.
        const QString expected =
            "\r\n" + QString(64, '-') +
            "\r\n\r\n 出错时间 : 2026/01/05 09:08:07"
            "\r\n 错误代码 : 35\r\n 错误信息 : 失败\r\n 窗口/菜单: w_main"
            "\r\n 出错控件 : dw_1\r\n 出错事件 : clicked\r\n 出错行数 : 12\r\n";
        QCOMPARE(rt::errorRecord(info, when), rt::toGbk(expected));
        QTemporaryDir dir;
        QCOMPARE(rt::appendErrorLog(dir.path(), info, when), rt::LogWrite::Written);
        // The second call appends to the file instead of replacing it, so the file holds the
        // record twice.
        QCOMPARE(rt::appendErrorLog(dir.path(), info, when), rt::LogWrite::Written);
        QCOMPARE(readFile(dir.filePath("system_error.log")), rt::toGbk(expected + expected));
        // A folder that does not exist gives OpenFailed rather than Written.
        QCOMPARE(rt::appendErrorLog("/nonexistent-dir", info, when), rt::LogWrite::OpenFailed);
    }

    void registryOpensOnce() {
        rt::WindowRegistry reg;
        int made = 0;
        // made counts how often the factory builds a window, showing when open reuses one.
        reg.add("w_pop", [&] {
            ++made;
            return new Popup;
        });
        auto* w = qobject_cast<Popup*>(reg.open("w_pop", "a"));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // A second open returns the same window and calls reopened with the new parameter; nothing
        // new is built.
        QCOMPARE(reg.open("w_pop", "b"), w);
        QCOMPARE(made, 1);
        QCOMPARE(w->calls, QStringList({"opened:a", "reopened:b"}));
        // A name never added opens nothing and returns null.
        QVERIFY(!reg.open("w_unknown"));

        w->refuse = true;
        // While closeQuery refuses, close returns false and the window stays registered.
        QVERIFY(!reg.close("w_pop"));
        QVERIFY(reg.isOpen("w_pop"));
        w->refuse = false;
        QVERIFY(reg.close("w_pop"));
        // Once deferred deletes run, the window is no longer open, and the next open builds a new
        // one, made becoming 2.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!reg.isOpen("w_pop"));
        reg.open("w_pop");
        QCOMPARE(made, 2);
        reg.closeAll();
    }

    void modalResults() {
        rt::WindowRegistry reg;
        reg.add("w_dlg", [] { return new Probe; });
        QStringList calls;
        // The function given to scriptModal runs on the dialog when exec opens it, and what it
        // returns is what exec returns.
        reg.scriptModal("w_dlg", [&calls](QWidget* w) -> std::optional<QVariant> {
            auto* d = static_cast<Probe*>(w);
            d->closeWith(QString("3c2024-01-01"));
            calls = d->calls;
            return d->resultValue();
        });
        QCOMPARE(reg.exec("w_dlg")->toString(), QString("3c2024-01-01"));
        // A window closing with a value has its close event too.
        QCOMPARE(calls, QStringList({"opened:", "closing"}));
        // Closed by the close box: no value.
        reg.scriptModal("w_dlg", [](QWidget* w) -> std::optional<QVariant> {
            auto* d = static_cast<Probe*>(w);
            d->requestClose();
            return d->resultValue();
        });
        // A close through requestClose gives no value, and the dialog is no longer open.
        QVERIFY(!reg.exec("w_dlg").has_value());
        QVERIFY(!reg.isOpen("w_dlg"));
    }

    void triggerByName() {
        Popup p;
        // trigger returns whether the object has a slot of that name and it ran; an unknown name
        // or a null object gives false.
        QVERIFY(rt::trigger(&p, "ue_sx"));
        QCOMPARE(p.events, 1);
        QVERIFY(!rt::trigger(&p, "ue_missing"));
        QVERIFY(!rt::trigger(nullptr, "ue_sx"));
    }

    void haltNeverReturns() {
        kvt::test::ScriptedUi ui;
        bool thrown = false;
        try {
            // halt does not return: it throws rt::Halted carrying the mode and exit code, which
            // the test catches.
            rt::halt(rt::HaltMode::Orderly, 3);
        } catch (const rt::Halted& h) {
            thrown = h.mode == rt::HaltMode::Orderly && h.exitCode == 3;
        }
        QVERIFY(thrown);
    }

    void scriptedBoxesRecord() {
        kvt::test::ScriptedUi ui;
        // The queued answer is used by the first box; the second box, with none left, gets First.
        ui.messages.answers << rt::Answer::Second;
        QCOMPARE(rt::messageBox("提示", "a", rt::Icon::Question, rt::Buttons::OkCancel),
                 rt::Answer::Second);
        QCOMPARE(rt::messageBox("标题", "b"), rt::Answer::First);
        QCOMPARE(ui.messages.titles(), QStringList({"提示", "标题"}));
        // The chosen path has no extension, so the one from defaultExtension, the asterisk
        // dropped, is appended; with no answer left the next request reports Cancelled.
        ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, "/tmp/x", "x"};
        rt::FileRequest r;
        r.defaultExtension = "*.ini";
        QCOMPARE(rt::fileDialogs().openFile(r).path, QString("/tmp/x.ini"));
        QCOMPARE(rt::fileDialogs().openFile(r).status, rt::FileChoice::Status::Cancelled);
    }
};

KVT_REGISTER_TEST(TestRt)
#include "test_rt.moc"
