// The learning window's rules, apart from the window.
#include "program_folder.h"
#include "scripted.h"

#include <kvt3/learning/learning.h>
#include <review/schedule.h>
#include <rt/gbk.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kvt3::learning;

namespace {
// A fixed day keeps the date arithmetic repeatable.
const QDate kDay(2026, 3, 10);
// The passRule rows pair count n with the nth number of this cycle: count 3 is due 4 days after
// its date, and count 7 is due 60 days after.
const kvt::Offsets kFxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));
} // namespace

class TestLearningRules : public QObject {
    Q_OBJECT
private slots:
    void passRule_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<QVariant>("cs");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("counts");
        QTest::newRow("first learning, any count") << true << QVariant(3) << 0 << true;
        QTest::newRow("not learned") << false << QVariant(0) << 0 << true;
        QTest::newRow("no group row") << false << QVariant() << 0 << true;
        // Count 8 counts on any day, like an unlearned word.
        QTest::newRow("count 8") << false << QVariant(8) << 0 << true;
        QTest::newRow("count 3 due") << false << QVariant(3) << 4 << true;
        // Only the exact day counts: at 3 or 5 days, count 3 does not.
        QTest::newRow("count 3 a day early") << false << QVariant(3) << 3 << false;
        QTest::newRow("count 3 a day late") << false << QVariant(3) << 5 << false;
        QTest::newRow("count 7 due") << false << QVariant(7) << 60 << true;
    }
    void passRule() {
        QFETCH(bool, first);
        QFETCH(QVariant, cs);
        QFETCH(int, daysAgo);
        QFETCH(bool, counts);
        const std::optional<int> count =
            cs.isValid() ? std::optional<int>(cs.toInt()) : std::nullopt;
        QCOMPARE(passCounts(first, count, kDay.addDays(-daysAgo), kDay, kFxd), counts);
    }
    // A null date does not count, even with a count of 2.
    void passRuleWithoutDate() { QVERIFY(!passCounts(false, 2, QDate(), kDay, kFxd)); }

    void typingCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "apple"
                              << "apple" << true;
        // Spaces round the typed word are ignored but a tab is not, letter case matters, and the
        // stored word is compared as it is, so "apple " typed against "apple " stored fails.
        QTest::newRow("blanks round the typed word") << "  apple "
                                                     << "apple" << true;
        QTest::newRow("letter case counts") << "Apple"
                                            << "apple" << false;
        QTest::newRow("a tab is no blank") << "apple\t"
                                           << "apple" << false;
        QTest::newRow("stored trailing blank") << "apple "
                                               << "apple " << false;
        QTest::newRow("inner blank kept") << " ice cream "
                                          << "ice cream" << true;
    }
    void typingCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, right);
        QCOMPARE(typedRight(typed, stored), right);
    }

    // Rows of a two-word group: 1 and 2 are words, 3 the closing row.
    void rowHints_data() {
        QTest::addColumn<int>("prs");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("phonetic");
        QTest::addColumn<QString>("hint");
        // Mode 1 shows the previous row's word in brackets and its meaning, and nothing on the
        // first row.
        QTest::newRow("after, first row") << 1 << 1 << false << "";
        QTest::newRow("after, second row") << 1 << 2 << false << "(apple)/ab/ 苹果";
        QTest::newRow("after, closing row") << 1 << 3 << false << "(pear)梨";
        // Mode 2 shows the row's own meaning followed by (?). With the phonetic face it shows only
        // the slashed transcription, which is empty for a meaning without one, and the closing row
        // shows the end text.
        QTest::newRow("first, meaning") << 2 << 1 << false << "苹果(?)";
        QTest::newRow("first, phonetic face") << 2 << 1 << true << "/ab/";
        QTest::newRow("first, no transcription") << 2 << 2 << true << "";
        QTest::newRow("first, closing row") << 2 << 3 << false << "--已到最后一行---";
        // Mode 3 shows the front part followed by ?(?).
        QTest::newRow("front part") << 3 << 1 << false << "我爱?(?)";
        QTest::newRow("front part, closing row") << 3 << 3 << false << "--已到最后一行---";
    }
    void rowHints() {
        QFETCH(int, prs);
        QFETCH(int, row);
        QFETCH(bool, phonetic);
        QFETCH(QString, hint);
        const QStringList da{"apple", "pear"};
        const QStringList zw{"/ab/ 苹果", "梨"};
        QCOMPARE(rowHint(prs, row, da, zw, phonetic, QString("我爱")), hint);
    }
    void hintModes() {
        QCOMPARE(hintModeName(2), QString("中文前置"));
        QStringList names;
        // The increment runs after the body, so each name is taken after a step: 2 steps to 3,
        // then 1, then back to 2.
        for (int prs = 2, i = 0; i < 3; ++i, names << hintModeName(prs))
            prs = nextHintMode(prs);
        QCOMPARE(names, QStringList({"前部分前置", "中文后置", "中文前置"}));
        // With no front part, mode 3 shows only ?(?).
        QCOMPARE(rowHint(3, 1, {"a"}, {"b"}, false, std::nullopt), QString("?(?)"));
    }

    void rhyme() {
        // Each pair makes the line for the word at the same position. Two real texts are joined
        // (我爱和梨 for apple). Two null texts, or a null first part, fall back to meaning*word
        // without the slashed transcription (梨*pear). A null text beside a real one is kept
        // literally (null很甜).
        const QList<std::pair<QVariant, QVariant>> parts{{QString("我爱"), QString("和梨")},
                                                         {QString("null"), QString("null")},
                                                         {QVariant(), QString("x")},
                                                         {QString("null"), QString("很甜")}};
        QCOMPARE(composeRhyme(QString("水果"), parts, {"apple", "banana", "pear", "kiwi"},
                              {"苹果", "香蕉", "/pɛə/ 梨", "猕猴桃"}),
                 QString("水果\r\n我爱和梨\r\n香蕉*banana\r\n梨*pear\r\nnull很甜\r\n"));
        // With no title and no parts, only the title's empty line remains.
        QCOMPARE(composeRhyme(std::nullopt, {}, {}, {}), QString("\r\n"));
    }

    void studyRecord() {
        QTemporaryDir dir;
        const QString path = dir.filePath(kStudyRecordName);
        // An empty return means success. The first append also writes the header, and the second
        // writes only its own line.
        QCOMPARE(appendStudyRecord(path, 12, 9, QDate(2013, 2, 23)), QString());
        QCOMPARE(appendStudyRecord(path, 3, 10, QDate(2020, 11, 5)), QString());
        // The file is GBK, with tab-separated fields, CRLF ends and yyyy-MM-dd dates.
        const QByteArray expected = rt::toGbk(QStringLiteral(
            "主序号\t学习次数\t学习日期\r\n12\t9\t2013-02-23\r\n3\t10\t2020-11-05\r\n"));
        QCOMPARE(kvt::test::readFile(path), expected);
        // A folder in the file's place cannot be opened.
        const QString blocked = dir.filePath("blocked");
        QVERIFY(QDir(dir.path()).mkdir("blocked"));
        QCOMPARE(appendStudyRecord(blocked, 1, 9, kDay), QString("文件不能打开"));
    }

    void dueWalk_data() {
        QTest::addColumn<QList<int>>("fxh");
        QTest::addColumn<int>("dqi");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("allButOne");
        // dqi is the 1-based position of the loaded entry. The walk goes to the next non-zero
        // entry after it and wraps to the first, so dqi 0 gives the first entry.
        QTest::newRow("middle to last") << QList<int>{5, 8, 12} << 2 << 12 << false;
        QTest::newRow("last wraps") << QList<int>{5, 8, 12} << 3 << 5 << false;
        QTest::newRow("not in the list") << QList<int>{5, 8, 12} << 0 << 5 << false;
        QTest::newRow("done skipped") << QList<int>{0, 8, 12} << 2 << 12 << false;
        QTest::newRow("done skipped on wrap") << QList<int>{0, 8, 12} << 3 << 8 << false;
        // Zero marks a done entry. With only the loaded entry left, the walk returns that entry,
        // and this is the only row where fxzt is true.
        QTest::newRow("only the loaded one left") << QList<int>{0, 0, 12} << 3 << 12 << true;
        QTest::newRow("all done") << QList<int>{0, 0} << 1 << -1 << false;
        QTest::newRow("empty") << QList<int>{} << 0 << -1 << false;
    }
    void dueWalk() {
        QFETCH(QList<int>, fxh);
        QFETCH(int, dqi);
        QFETCH(int, next);
        QFETCH(bool, allButOne);
        QCOMPARE(nextDue(fxh, dqi).value_or(-1), next);
        QCOMPARE(fxzt(fxh), allButOne);
    }
    void duePosition() {
        // fxhi gives the 1-based position of the first match, and 0 when there is none.
        QCOMPARE(fxhi({5, 8, 8}, 8), 2);
        QCOMPARE(fxhi({5, 8}, 7), 0);
    }

    void pictureScale_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // The width is set to the box's 1184 and the height is scaled alike: 300 × 1184 / 400 =
        // 888.
        QTest::newRow("in proportion") << QSize(400, 300) << QSize(1184, 888);
        // 333 × 1184 / 500 = 788.5, which is truncated to 788.
        QTest::newRow("truncated") << QSize(500, 333) << QSize(1184, 788);
        // 300 × 1184 / 100 = 3552 exceeds the box, so the height is held at 1152 while the width
        // stays 1184, out of proportion.
        QTest::newRow("capped, squeezed") << QSize(100, 300) << QSize(1184, 1152);
        // A zero width, or no picture, gives an invalid size.
        QTest::newRow("no width") << QSize(0, 300) << QSize();
        QTest::newRow("no picture") << QSize() << QSize();
    }
    void pictureScale() {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QCOMPARE(pictureSize(QSize(1184, 1152), picture), shown);
    }

    void neighbourWord_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("word");
        QTest::newRow("nothing typed: stored") << 1 << ""
                                               << ""
                                               << "apple";
        QTest::newRow("blanks count as nothing") << 1 << "  "
                                                 << ""
                                                 << "apple";
        // Anything typed other than blanks is returned as typed, blanks included.
        QTest::newRow("typed, untrimmed") << 2 << " pe "
                                          << ""
                                          << " pe ";
        // On the closing row, the word above is taken, typed or else stored, then trimmed and
        // stripped of its first letter: " pear " and the stored pear both give ear.
        QTest::newRow("closing row: typed above less a letter") << 3 << ""
                                                                << " pear "
                                                                << "ear";
        QTest::newRow("closing row: stored above") << 3 << ""
                                                   << ""
                                                   << "ear";
        // Row 0 gives an empty word.
        QTest::newRow("header") << 0 << ""
                                << ""
                                << "";
    }
    void neighbourWord() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, above);
        QFETCH(QString, word);
        // Row 3 is the closing row of a two-word group; stored() maps positions 1 and 2 to the
        // words and any other position to nothing.
        const auto stored = [](int position) -> std::optional<QString> {
            const QStringList words{"apple", "pear"};
            if (position < 1 || position > words.size())
                return std::nullopt;
            return words[position - 1];
        };
        QCOMPARE(neighbourCandidate(row, 3, typed, above, stored), word);
    }

    void player() {
        // unquoted strips the enclosing double quotes and leaves an unquoted path alone.
        QCOMPARE(unquoted("\"C:\\Program Files\\p.exe\""), QString("C:\\Program Files\\p.exe"));
        QCOMPARE(unquoted("/usr/bin/vlc"), QString("/usr/bin/vlc"));
        // The file stays one argument despite its space. The option string is split on runs of
        // blanks with its ends dropped, and an empty option string adds nothing.
        QCOMPARE(playerArguments("/m/a b.mp3", " /play  --x "),
                 QStringList({"/m/a b.mp3", "/play", "--x"}));
        QCOMPARE(playerArguments("f", ""), QStringList({"f"}));
    }
};

KVT_REGISTER_TEST(TestLearningRules)
#include "test_learning.moc"
