// The nine name operations and the preview over the rename list.
#include "scripted.h"

#include <grid/grid_data.h>
#include <kvt3/rename/name_ops.h>
#include <kvt3/rename/rename_list.h>

#include <QTest>

#include <memory>

using namespace kvt3::rename;

namespace {

// Builds a rename list with one row per source name in filey, numbered from 1 under the folder
// "/src/". filen supplies the target names, and QVariantList::value gives a null target for any
// row past its end. The last three cells start empty.
std::unique_ptr<rt::GridData> listOf(const QVariantList& filey, const QVariantList& filen = {}) {
    auto grid = std::make_unique<rt::GridData>(renameColumns());
    for (int i = 0; i < filey.size(); ++i)
        grid->appendRow({i + 1, "/src/", filey[i], filen.value(i), {}, {}, {}});
    return grid;
}

// Collects the filen cell of every row, counting rows from 1 up to rowCount; a null cell reads as
// an empty string.
QStringList targets(const rt::GridData& grid) {
    QStringList out;
    for (int r = 1; r <= grid.rowCount(); ++r)
        out << grid.item(r, "filen").toString();
    return out;
}

} // namespace

class TestNameOps : public QObject {
    Q_OBJECT
private slots:
    // Each row runs one operation code on one name. For code 1, start counts from 1 and a count of
    // 0 means to the end. In "lesson05-apple.mp3" the prefix "lesson05-" is nine characters, so
    // start 10 with count 5 gives "apple", and a start past the eighteen characters gives an empty
    // name.
    void operations_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        const QString l = "lesson05-apple.mp3";
        QTest::newRow("1 cut") << "1" << l << 10 << 5 << ""
                               << "apple";
        QTest::newRow("1 to end") << "1" << l << 10 << 0 << ""
                                  << "apple.mp3";
        QTest::newRow("1 past end") << "1" << l << 20 << 3 << ""
                                    << "";
        QTest::newRow("1 whole") << "1" << l << 1 << 0 << "" << l;
        // Code 2 cuts after the first marker found in text, with the same count rule; a missing
        // marker cuts from the start, which is why count 6 gives "lesson".
        QTest::newRow("2 after marker") << "2" << l << 0 << 0 << "-"
                                        << "apple.mp3";
        QTest::newRow("2 counted") << "2" << l << 0 << 5 << "-"
                                   << "apple";
        QTest::newRow("2 no marker") << "2" << l << 0 << 6 << "#"
                                     << "lesson";
        QTest::newRow("2 first of two") << "2"
                                        << "a-b-c" << 0 << 0 << "-"
                                        << "b-c";
        // Code 3 replaces count characters from start with text. Start 7 with count 2 swaps "05"
        // for "_", count 0 replaces to the end, a start past the end appends, and empty text
        // deletes.
        QTest::newRow("3 replace") << "3" << l << 7 << 2 << "_"
                                   << "lesson_-apple.mp3";
        QTest::newRow("3 to end") << "3" << l << 7 << 0 << "_"
                                  << "lesson_";
        QTest::newRow("3 append") << "3"
                                  << "apple.mp3" << 30 << 2 << "_1"
                                  << "apple.mp3_1";
        QTest::newRow("3 delete") << "3"
                                  << "apple.mp3" << 1 << 1 << ""
                                  << "pple.mp3";
        QTest::newRow("4") << "4"
                           << "Apple.MP3" << 0 << 0 << ""
                           << "apple.mp3";
        QTest::newRow("5") << "5"
                           << "apple.mp3" << 0 << 0 << ""
                           << "APPLE.MP3";
        // Code 6 keeps the run of letters just before the dot, or at the end when there is no dot,
        // together with the extension. A digit right before the dot leaves only the extension, and
        // a name with no letters becomes empty.
        QTest::newRow("6 run before dot") << "6" << l << 0 << 0 << ""
                                          << "apple.mp3";
        QTest::newRow("6 no dot") << "6"
                                  << "track12abc" << 0 << 0 << ""
                                  << "abc";
        QTest::newRow("6 no letters") << "6"
                                      << "track12" << 0 << 0 << ""
                                      << "";
        QTest::newRow("6 dot first") << "6"
                                     << ".mp3" << 0 << 0 << ""
                                     << ".mp3";
        QTest::newRow("6 digit before dot") << "6"
                                            << "abc12.mp3" << 0 << 0 << ""
                                            << ".mp3";
        // Code 7 puts text after the first dot and drops everything behind it, so "apple.old.mp3"
        // becomes "apple.wav". A name without a dot gains one, and empty text leaves the bare dot.
        QTest::newRow("7") << "7"
                           << "apple.old.mp3" << 0 << 0 << "wav"
                           << "apple.wav";
        QTest::newRow("7 no dot") << "7"
                                  << "apple" << 0 << 0 << "wav"
                                  << "apple.wav";
        QTest::newRow("7 empty") << "7"
                                 << "apple.mp3" << 0 << 0 << ""
                                 << "apple.";
        // Chinese names: whole characters, also where a cut falls inside one.
        QTest::newRow("1 chinese") << "1"
                                   << "苹果apple.mp3" << 5 << 5 << ""
                                   << "apple";
        // In these rows positions count bytes, two for each Chinese character: 苹 takes 1–2 and 果
        // takes 3–4, so "apple" starts at 5. Here bytes 2–4 begin on the second byte of 苹, and the
        // expected name still takes the whole character.
        QTest::newRow("1 start inside") << "1"
                                        << "苹果apple.mp3" << 2 << 3 << ""
                                        << "苹果";
        // Bytes 1–3 end on the first byte of 果, and that split character is left out, giving "苹".
        QTest::newRow("1 end inside") << "1"
                                      << "苹果apple.mp3" << 1 << 3 << ""
                                      << "苹";
        // The marker "-" is one byte, so count 4 after it takes exactly the two characters of
        // "苹果".
        QTest::newRow("2 chinese marker") << "2"
                                          << "单词-苹果.mp3" << 0 << 4 << "-"
                                          << "苹果";
        // A double-byte marker is not kept: the cut starts after its bytes.
        QTest::newRow("2 double-byte marker") << "2"
                                              << "第一课-香蕉.mp3" << 0 << 5 << "课"
                                              << "-香蕉";
        // Bytes 2–3 straddle both characters; the expected name replaces only 苹.
        QTest::newRow("3 inside") << "3"
                                  << "苹果.mp3" << 2 << 2 << "_"
                                  << "_果.mp3";
        // Bytes 1–2 cover "a" and half of 苹; only "a" is replaced, so a character split at the end
        // of the span stays whole.
        QTest::newRow("3 end inside") << "3"
                                      << "a苹果.mp3" << 1 << 2 << "x"
                                      << "x苹果.mp3";
        // A double-byte character whose second byte is a letter stays.
        QTest::newRow("4 trail byte") << "4"
                                      << "嘇A.MP3" << 0 << 0 << ""
                                      << "嘇a.mp3";
        // The same rule holds when raising case: the double-byte character is kept while the
        // single letter and the extension are raised.
        QTest::newRow("5 trail byte") << "5"
                                      << "峚a.mp3" << 0 << 0 << ""
                                      << "峚A.MP3";
    }
    // Only the first character of code is used, converted to Latin-1, as the operation selector.
    void operations() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QString, result);
        const OpParams p{.start = start, .count = count, .text = text};
        QCOMPARE(applyOp(code.at(0).toLatin1(), name, p), result);
    }

    // Code 9 puts a number before each name, replacing any leading digits, padded to the width of
    // the largest number. Twelve rows give two digits, so "05apple.mp3" becomes "01apple.mp3".
    // With step 5 the numbers run 1, 6, 11 up to 56, still two digits. Step 0 gives every row 1,
    // and nine rows need no padding.
    void numbering_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("result");
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << (i == 0 ? "05apple.mp3" : "song.mp3");
        QStringList byOne{"01apple.mp3", "02song.mp3", "03song.mp3"};
        for (int i = 4; i <= 12; ++i)
            byOne << QString("%1song.mp3").arg(i, 2, 10, QChar('0'));
        QTest::newRow("12 rows step 1") << twelve << 1 << byOne;
        // Only the first three targets are checked; numbering() skips the nine empty expectations.
        QTest::newRow("12 rows step 5") << twelve.mid(0, 12) << 5
                                        << (QStringList{"01apple.mp3", "06song.mp3", "11song.mp3"}
                                            << QStringList(9, QString()));
        QTest::newRow("digits further on stay")
            << QStringList{"a1b2.mp3", "x", "y"} << 1 << QStringList{"1a1b2.mp3", "2x", "3y"};
        QTest::newRow("step 0") << QStringList{"1a", "22b"} << 0 << QStringList{"1a", "1b"};
        QTest::newRow("nine rows")
            << QStringList(9, "s") << 1
            << QStringList{"1s", "2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"};
    }
    // Passing false as the last argument of preview builds the numbers from the source names in
    // filey.
    void numbering() {
        QFETCH(QStringList, names);
        QFETCH(int, step);
        QFETCH(QStringList, result);
        QVariantList filey(names.begin(), names.end());
        const auto grid = listOf(filey);
        QVERIFY(preview(*grid, '9', {.step = step}, false));
        const QStringList got = targets(*grid);
        for (int i = 0; i < result.size(); ++i)
            if (!result[i].isEmpty())
                QCOMPARE(got[i], result[i]);
    }

    void previewDropsEmptyInputsAndKeepsOneWidth() {
        // Ten rows, one with no target name: nine are numbered, one width.
        QVariantList filey, filen;
        for (int i = 0; i < 10; ++i) {
            filey << QString("s%1").arg(i);
            filen << (i == 3 ? QVariant() : QVariant(QString("t%1").arg(i)));
        }
        // Row 4 has a null target. With true, preview works on targets and removes that row,
        // leaving nine rows. The width is then one digit, so the names run from "1t0" to "9t9"
        // rather than from "01t0" to "10t9".
        const auto grid = listOf(filey, filen);
        QVERIFY(preview(*grid, '9', {.step = 1}, true));
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(targets(*grid).first(), QString("1t0"));
        QCOMPARE(targets(*grid).last(), QString("9t9"));
        // Operation 8 takes the trimmed source name whatever the input.
        const auto kept = listOf({" apple.mp3 ", "b", ""}, {"x", "", "z"});
        // The middle row has an empty target and is dropped. The third row's empty source gives an
        // empty name.
        QVERIFY(preview(*kept, '8', {}, true));
        QCOMPARE(targets(*kept), QStringList({"apple.mp3", ""}));
        // Hidden rows keep their names and are not counted.
        const auto filtered = listOf({"a1", "b1", "a2"}, {"old", "old", "old"});
        // The filter hides "b1", so only the two rows starting with "a" are raised. After
        // clearFilter, the hidden row comes back after them with its target "old" unchanged.
        filterByName(*filtered, "a");
        QVERIFY(preview(*filtered, '5', {}, false));
        clearFilter(*filtered);
        QCOMPARE(targets(*filtered), QStringList({"A1", "A2", "old"}));
        const auto none = listOf({});
        // An empty list makes preview return false.
        QVERIFY(!preview(*none, '4', {}, false));
    }
};

KVT_REGISTER_TEST(TestNameOps)
#include "test_name_ops.moc"
