// The text-file word source: hash word lists and word-bank CSV files.
#include "program_folder.h"
#include "scripted.h"

#include <mikvt/review/text_source.h>
#include <mikvt/review/word_list.h>

#include <rt/gbk.h>
#include <rt/textfile.h>

#include <QDir>
#include <QtTest>

using kvt::test::ProgramFolder;
using kvt::test::writeFile;
using mikvt::readsAsNumber;

namespace {

using Rows = QList<QStringList>;

// A header row shows as "#n title"; yb "-" stands for a phonetic never set.
QStringList shown(const QVariantList& row) {
    // A row whose first cell reads as a number is taken as a group header and shown as just "#"
    // plus that cell and the title, so header rows carry two entries and word rows three.
    if (readsAsNumber(row.value(0).toString()))
        return {u'#' + row.value(0).toString(), row.value(1).toString()};
    // A null phonetic shows as "-" while an empty string shows as itself, so the expected rows
    // tell a phonetic never set apart from one set empty: hash lists below expect "-", CSV files
    // "".
    const QVariant yb = row.value(2);
    return {row.value(0).toString(), row.value(1).toString(),
            yb.isNull() ? QStringLiteral("-") : yb.toString()};
}

// Rows straight from hashListRows, put in the same form as a loaded list so both can be checked
// against one set of expected rows.
Rows shown(const QList<QVariantList>& rows) {
    Rows out;
    for (const QVariantList& r : rows)
        out << shown(r);
    return out;
}

// GridData rows count from 1, so the loop runs from 1 to rowCount inclusive.
Rows shown(const rt::GridData& list) {
    Rows out;
    for (int r = 1; r <= list.rowCount(); ++r)
        out << shown(list.rowValues(r));
    return out;
}

// Gives n word lines "w1#m1" to "wn#mn" with no title line among them, so any header in the result
// comes from automatic grouping.
QStringList wordLines(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("w%1#m%1").arg(i);
    return lines;
}

// Gives its bytes, then fails as a disk going bad would.
class FailingDevice : public QIODevice {
public:
    // Opened at once so the reader can start without an open call; being sequential, it offers no
    // size and no seeking back.
    explicit FailingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    // The first call hands over at most max bytes and every later call returns -1, the QIODevice
    // error value; the 17 bytes used below fit one call, so the reader gets all three lines and
    // then the error.
    qint64 readData(char* data, qint64 max) override {
        if (m_given)
            return -1;
        m_given = true;
        const qint64 n = std::min<qint64>(max, m_bytes.size());
        memcpy(data, m_bytes.constData(), size_t(n));
        return n;
    }
    // Read-only; any write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_given = false;
};

} // namespace

class TestTextSource : public QObject {
    Q_OBJECT
private slots:
    // Only spaces are trimmed around the word, not tabs, and the meaning keeps its spaces. A
    // phonetic is wrapped as "/ " plus text plus "/" unless it is already so. Hashes after the
    // second stay in the phonetic, a trailing hash leaves the phonetic unset, and two hashes
    // together leave the second in the meaning.
    void wordLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("row");
        auto row = [](const char* name, const QString& line, const QStringList& r) {
            QTest::newRow(name) << line << r;
        };
        row("three fields", "sea#n. 海#/ si:/", {"sea", "n. 海", "/ si:/"});
        row("phonetic gets its slashes", "sea#n. 海#si:", {"sea", "n. 海", "/ si:/"});
        row("spaces around the word", "  sea  #n. 海", {"sea", "n. 海", "-"});
        row("only spaces are trimmed", "\tsea #n. 海", {"\tsea", "n. 海", "-"});
        row("word book layout", "sea #n. 海#si:", {"sea", "n. 海", "/ si:/"});
        row("two hashes at once", "sea##si:", {"sea", "#si:", "-"});
        row("trailing hash", "sea#n. 海#", {"sea", "n. 海", "-"});
        row("leading hash", "#n. 海#si:", {"", "n. 海", "/ si:/"});
        row("meaning only", "sea#", {"sea", "", "-"});
        row("later hashes stay in the phonetic", "sea#n#a#b", {"sea", "n", "/ a#b/"});
        row("meaning keeps its spaces", "sea# n. 海 # si: ", {"sea", " n. 海 ", "/  si: /"});
    }
    void wordLine() {
        QFETCH(QString, line);
        QFETCH(QStringList, row);
        QCOMPARE(shown(mikvt::hashListRows({line})), Rows{row});
    }

    // "2000#两千" keeps both cells, but its first cell reads as a number, so the row counts as a
    // group header and not as a word.
    void numberWordStaysAHeader() {
        const QList<QVariantList> rows = mikvt::hashListRows({"2000#两千", "sea#n. 海"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(0).toString(), QString("2000"));
        QCOMPARE(rows[0].value(1).toString(), QString("两千"));
        QVERIFY(readsAsNumber(rows[0].value(0).toString()));
    }

    // A line without a hash is a title and becomes a header numbered in order from 1, an empty
    // line included; words before the first title stay outside any group.
    void titleLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("title over words")
            << QStringList{"Unit 1", "a#x", "b#y", "c#z", "Unit 2", "d#w"}
            << Rows{{"#1", "Unit 1"}, {"a", "x", "-"},  {"b", "y", "-"},
                    {"c", "z", "-"},  {"#2", "Unit 2"}, {"d", "w", "-"}};
        QTest::newRow("words before the first title")
            << QStringList{"a#x", "T", "b#y"}
            << Rows{{"a", "x", "-"}, {"#1", "T"}, {"b", "y", "-"}};
        QTest::newRow("empty line is a title")
            << QStringList{"a#x", "", "b#y", "Next"}
            << Rows{{"a", "x", "-"}, {"#1", ""}, {"b", "y", "-"}, {"#2", "Next"}};
        QTest::newRow("empty list") << QStringList{} << Rows{};
    }
    void titleLines() {
        QFETCH(QStringList, lines);
        QFETCH(Rows, rows);
        QCOMPARE(shown(mikvt::hashListRows(lines)), rows);
    }

    // A list with no title line and more than 10 words gets a "无组标题" header before each run of 10
    // words. For 25 words that puts headers at rows 1, 12 (1 + 10 + 1) and 23, giving 28 rows; 10
    // words get none.
    void automaticGroups_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<QList<int>>("headers"); // rows holding headers 1, 2, …
        QTest::newRow("25") << 25 << QList<int>{1, 12, 23};
        QTest::newRow("21") << 21 << QList<int>{1, 12, 23};
        QTest::newRow("20") << 20 << QList<int>{1, 12};
        QTest::newRow("11") << 11 << QList<int>{1, 12};
        QTest::newRow("10") << 10 << QList<int>{};
        QTest::newRow("1") << 1 << QList<int>{};
    }
    // Row r is a header when headers holds r, and its index h gives header number h + 1; every
    // other row must hold the next word in order, and the final count proves no word was lost.
    void automaticGroups() {
        QFETCH(int, words);
        QFETCH(QList<int>, headers);
        const Rows rows = shown(mikvt::hashListRows(wordLines(words)));
        QCOMPARE(rows.size(), words + headers.size());
        int word = 0;
        for (int r = 1; r <= rows.size(); ++r) {
            const int h = int(headers.indexOf(r));
            if (h >= 0)
                QCOMPARE(rows[r - 1], (QStringList{QStringLiteral("#%1").arg(h + 1), "无组标题"}));
            else
                QCOMPARE(rows[r - 1].first(), QStringLiteral("w%1").arg(++word));
        }
        QCOMPARE(word, words);
    }

    // One title line, even an empty last one, stops automatic grouping: 25 words get no "无组标题"
    // header, only the title's own "#1".
    void titleLinePreventsAutomaticGroups() {
        const Rows rows = shown(mikvt::hashListRows(wordLines(25) << ""));
        QCOMPARE(rows.size(), 26);
        QCOMPARE(rows.first().first(), QString("w1"));
        QCOMPARE(rows.last(), (QStringList{"#1", ""}));
    }

    // The device fails after its first read, yet the three rows parsed from those bytes stay and
    // the old row is gone; whole is false because the file was not read to its end, while rows
    // still counts 3.
    void readErrorKeepsTheRowsReadSoFar() {
        FailingDevice device("a#x\r\nTitle\r\nb#y\r\n");
        rt::TextReader reader(&device);
        auto list = mikvt::makeWordList();
        list->appendRow({"old", "row", ""});
        const mikvt::TextLoad r = mikvt::loadHashList(*list, reader);
        QVERIFY(!r.whole);
        QCOMPARE(r.rows, 3);
        QCOMPARE(shown(*list), (Rows{{"a", "x", "-"}, {"#1", "Title"}, {"b", "y", "-"}}));
    }

    // The encoding is found from the bytes (GBK or UTF-8), line ends may be CR LF or LF, and the
    // last line may lack one. A name ending in lower-case "csv", even without a dot, is read as
    // CSV: quoted fields, an empty phonetic kept empty, a number as a header and no automatic
    // groups. "bank.CSV" is read as a hash list.
    void files_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("GBK, CR LF")
            << "list.txt" << rt::toGbk("第一课\r\nsea#n. 海#si:\r\n山#mountain\r\n")
            << Rows{{"#1", "第一课"}, {"sea", "n. 海", "/ si:/"}, {"山", "mountain", "-"}};
        QTest::newRow("UTF-8, LF, last line open")
            << "list.dat" << QString("第一课\nsea#n. 海#si:\n山#mountain").toUtf8()
            << Rows{{"#1", "第一课"}, {"sea", "n. 海", "/ si:/"}, {"山", "mountain", "-"}};
        QTest::newRow("blank lines")
            << "list.txt" << QByteArray("a#x\r\n\r\nb#y\n\nc#z\r\n")
            << Rows{{"a", "x", "-"}, {"#1", ""}, {"b", "y", "-"}, {"#2", ""}, {"c", "z", "-"}};
        QTest::newRow("empty file") << "list.txt" << QByteArray() << Rows{};
        QTest::newRow("CSV, GBK, quotes and commas")
            << "bank.csv"
            << rt::toGbk("sea,n. 海,/ si:/\r\n\"a, b\",\"say \"\"hi\"\"\",\r\n1,第一组,\r\n")
            << Rows{{"sea", "n. 海", "/ si:/"}, {"a, b", "say \"hi\"", ""}, {"#1", "第一组"}};
        QTest::newRow("CSV without a dot")
            << "bankcsv" << rt::toGbk("sea,n. 海,\r\n") << Rows{{"sea", "n. 海", ""}};
        QTest::newRow("upper-case CSV is a hash list")
            << "bank.CSV" << rt::toGbk("sea,n. 海\r\nsea#n. 海,x\r\n")
            << Rows{{"#1", "sea,n. 海"}, {"sea", "n. 海,x", "-"}};
        QTest::newRow("CSV makes no groups")
            << "many.csv"
            << QByteArray("a,1,\nb,2,\nc,3,\nd,4,\ne,5,\nf,6,\ng,7,\nh,8,\ni,9,\n"
                          "j,10,\nk,11,\n")
            << Rows{{"a", "1", ""}, {"b", "2", ""},  {"c", "3", ""}, {"d", "4", ""},
                    {"e", "5", ""}, {"f", "6", ""},  {"g", "7", ""}, {"h", "8", ""},
                    {"i", "9", ""}, {"j", "10", ""}, {"k", "11", ""}};
    }
    // Each file goes under data/ in a fresh program folder, and the list starts with an old row
    // that must not survive the load; rows counts only the rows read from the file.
    void files() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        ProgramFolder folder;
        const QString path = folder.file("data/" + name);
        writeFile(path, bytes);
        auto list = mikvt::makeWordList();
        list->appendRow({"old", "row", ""});
        const mikvt::TextLoad r = mikvt::txtload(*list, path);
        QVERIFY(r.whole);
        QCOMPARE(r.rows, int(rows.size()));
        QCOMPARE(shown(*list), rows);
    }

    void unreadableFileLoadsNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing list") << "none.txt";
        QTest::newRow("missing CSV") << "none.csv";
        QTest::newRow("folder as list") << "folder.txt";
        QTest::newRow("folder as CSV") << "folder.csv";
    }
    // Both folders exist in every case, so the "folder" rows open a directory and the "none" rows
    // a missing path; either way nothing is loaded and whole is false.
    void unreadableFileLoadsNothing() {
        QFETCH(QString, name);
        ProgramFolder folder;
        QVERIFY(QDir(folder.path()).mkpath("data/folder.txt"));
        QVERIFY(QDir(folder.path()).mkpath("data/folder.csv"));
        auto list = mikvt::makeWordList();
        const mikvt::TextLoad r = mikvt::txtload(*list, folder.file("data/" + name));
        QVERIFY(!r.whole);
        QCOMPARE(r.rows, 0);
        QCOMPARE(list->rowCount(), 0);
    }
};

KVT_REGISTER_TEST(TestTextSource)
#include "test_text_source.moc"
