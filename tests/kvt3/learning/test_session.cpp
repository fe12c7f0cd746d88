// The learning session on the fixture bank, without the window: which group
// loads and how, the pass before and on its day, the walk over the due
// groups, the typed marks, the replay and the load counter.
#include "kvt3_session.h"

#include <kvt3/base/base_dao.h>
#include <kvt3/base/globals.h>
#include <kvt3/learning/session.h>
#include <review/schedule.h>
#include <rt/environment.h>
#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QDir>
#include <QTest>

using kvt3::learning::AfterDrill;
using kvt3::learning::Cycle;
using kvt3::learning::Session;
using kvt3::test::value;

namespace {

const QDate kToday(2026, 3, 10);

kvt3::DccsSt wordsOf(int xh) {
    kvt3::DccsSt words;
    for (const kvt3::dao::Word& w :
         kvt3::dao::groupWords(kvt::sqlca(), xh).value_or(QList<kvt3::dao::Word>{})) {
        words.dz << w.da;
        words.zw << w.lx2;
    }
    return words;
}

// The bank in a fresh program folder, the program's date today, and the
// boxes the session shows.
struct Fixture : kvt3::test::Session {
    QStringList shown;
    rt::Talk talk{[this](const rt::MessageRequest& m) {
        shown << m.text;
        return rt::Answer::First;
    }};
    kvt3::learning::Session session{wordsOf, kvt3::g()};

    Fixture() : kvt3::test::Session(kvt::test::BankKind::Fixture) {
        QVERIFY(ready);
        kvt3::Globals& G = kvt3::g();
        G.xxcs1 = QStringLiteral("9");
        G.fxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));
        G.dqsj = kToday;
    }
    void group(int xh, int cs, int daysAgo) {
        kvt::test::execSql(QString("INSERT OR REPLACE INTO zb (xh, bt, cs, sj) VALUES (%1, 'g', "
                                   "%2, '%3')")
                               .arg(xh)
                               .arg(cs)
                               .arg(kToday.addDays(-daysAgo).toString(Qt::ISODate)));
    }
    // Opens and loads the first group as the window does.
    void start(const kvt3::KvtSt& st = {}) { load(int(session.open(kvt::sqlca(), st))); }
    void load(int xh) {
        session.load(kvt::sqlca(), xh);
        if (session.startCycle(kvt::sqlca(), talk) == Cycle::Ask)
            session.resetCount(kvt::sqlca(), talk);
        session.settle();
    }
    void typeRow(int row, const QString& text, int to) {
        session.typed().setItem(row, kvt3::learning::kTyped, text);
        session.typedChanged();
        session.leaveRow(row, to, false, [](const QString&) {});
    }
    int count(int xh) const {
        return value(QString("SELECT cs FROM zb WHERE xh = %1").arg(xh)).toInt();
    }
};

QStringList marks(const Session& s) {
    QStringList out;
    for (int row = 1; row <= s.typed().rowCount(); ++row)
        out << s.typed().item(row, kvt3::learning::kMark).toString();
    return out;
}

} // namespace

class TestLearningSession : public QObject {
    Q_OBJECT
private slots:
    // Which group the window opens on, and whether "下一组" leads anywhere.
    void opening_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("fxh");
        QTest::addColumn<int>("dxh");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("walk");
        QTest::newRow("first learning, none current") << 0 << QList<int>{} << 0 << 1 << true;
        QTest::newRow("first learning, after the current") << 2 << QList<int>{} << 0 << 3 << true;
        QTest::newRow("review") << 2 << QList<int>{5, 8, 12} << 8 << 8 << true;
        QTest::newRow("review of one group") << 0 << QList<int>{2} << 2 << 2 << false;
    }
    void opening() {
        QFETCH(int, current);
        QFETCH(QList<int>, fxh);
        QFETCH(int, dxh);
        QFETCH(int, first);
        QFETCH(bool, walk);
        Fixture f;
        if (current > 0)
            kvt::test::execSql(QString("UPDATE zb SET dq = 1 WHERE xh = %1").arg(current));
        QCOMPARE(f.session.open(kvt::sqlca(), {fxh, dxh}), qint64(first));
        QCOMPARE(f.session.walkOpen(), walk);
        QCOMPARE(f.session.review(), dxh > 0);
        QCOMPARE(f.session.title(),
                 dxh > 0 ? QString("背单词（复习）") : QString("背单词（初记）"));
    }

    // A load: the words, one typed row each and the closing one, the count,
    // and the hint box's first text in each hint mode.
    void groupLoad_data() {
        QTest::addColumn<int>("xh");
        QTest::addColumn<int>("modeSteps"); // from mode 2: 1 front part, 2 Chinese after
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cs"); // -1: no group row
        QTest::addColumn<QString>("hint");
        QTest::newRow("meaning first") << 1 << 0 << 4 << 0 << "苹果(?)";
        QTest::newRow("front part first: left") << 1 << 1 << 4 << 0 << "<left>";
        QTest::newRow("Chinese after: digit code") << 1 << 2 << 4 << 0 << "数字编码:123";
        QTest::newRow("Chinese after, no code: left") << 2 << 2 << 3 << 0 << "<left>";
        QTest::newRow("empty group") << 4 << 0 << 1 << 0 << "";
        QTest::newRow("no group row") << 9 << 0 << 1 << -1 << "";
    }
    void groupLoad() {
        QFETCH(int, xh);
        QFETCH(int, modeSteps);
        QFETCH(int, rows);
        QFETCH(int, cs);
        QFETCH(QString, hint);
        Fixture f;
        f.session.open(kvt::sqlca(), {});
        for (int i = 0; i < modeSteps; ++i)
            f.session.nextHintMode();
        f.session.load(kvt::sqlca(), xh);
        QCOMPARE(f.session.zxh(), xh);
        QCOMPARE(f.session.typed().rowCount(), rows);
        QCOMPARE(f.session.wordRows(), rows - 1);
        QCOMPARE(f.session.da().size(), rows - 1);
        QCOMPARE(f.session.xxcs().value_or(-1), cs);
        QCOMPARE(f.session.row(), 1);
        QCOMPARE(f.session.loadHint().value_or("<left>"), hint);
    }

    // In a first learning a group with a count has finished its cycle (more
    // passes than the total, or its last too long ago) and starts again, or
    // asks; a review asks nothing.
    void cycle_data() {
        QTest::addColumn<int>("cs");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("review");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("csAfter");
        QTest::newRow("not learned") << 0 << 0 << false << int(Cycle::Ready) << 0;
        QTest::newRow("within the cycle") << 3 << 5 << false << int(Cycle::Ask) << 3;
        QTest::newRow("at the pass total") << 9 << 5 << false << int(Cycle::Ask) << 9;
        QTest::newRow("past the pass total") << 10 << 5 << false << int(Cycle::Ready) << 0;
        QTest::newRow("on the last offset day") << 3 << 60 << false << int(Cycle::Ask) << 3;
        QTest::newRow("past the last offset") << 3 << 61 << false << int(Cycle::Ready) << 0;
        QTest::newRow("review") << 10 << 61 << true << int(Cycle::Ready) << 10;
    }
    void cycle() {
        QFETCH(int, cs);
        QFETCH(int, daysAgo);
        QFETCH(bool, review);
        QFETCH(int, cycle);
        QFETCH(int, csAfter);
        Fixture f;
        f.group(2, cs, daysAgo);
        f.session.open(kvt::sqlca(), review ? kvt3::KvtSt{{2}, 2} : kvt3::KvtSt{});
        f.session.load(kvt::sqlca(), 2);
        QCOMPARE(int(f.session.startCycle(kvt::sqlca(), f.talk)), cycle);
        QCOMPARE(f.session.xxcs().value_or(-1), csAfter);
        QCOMPARE(f.count(2), csAfter);
        QVERIFY(f.shown.isEmpty());
        const bool restarted = csAfter == 0 && cs > 0;
        QCOMPARE(QFileInfo::exists(f.folder.file("学习记录.txt")), restarted);
        if (cycle == int(Cycle::Ask)) {
            QVERIFY(f.session.question().endsWith("本组主序号：2"));
            f.session.resetCount(kvt::sqlca(), f.talk);
            QCOMPARE(f.session.xxcs().value_or(-1), 0);
            QCOMPARE(f.count(2), 0);
        }
    }

    // The study record cannot be written: the count stays, the failure shown.
    void cycleWithoutStudyRecord() {
        Fixture f;
        QVERIFY(QDir(f.folder.path()).mkdir("学习记录.txt"));
        f.group(2, 10, 5);
        f.session.open(kvt::sqlca(), {});
        f.session.load(kvt::sqlca(), 2);
        QCOMPARE(f.session.startCycle(kvt::sqlca(), f.talk), Cycle::Ready);
        QCOMPARE(f.shown, QStringList{"文件不能打开"});
        QCOMPARE(f.session.xxcs().value_or(-1), 10);
        QCOMPARE(f.count(2), 10);
    }

    // A review pass counts on its day only; a drill's pass then adds one and
    // marks the group done in the due list, otherwise it moves on.
    void reviewPass_data() {
        QTest::addColumn<int>("cs");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("csAfter");
        QTest::newRow("a day early") << 2 << 1 << false << int(AfterDrill::NextDue) << 2;
        QTest::newRow("due") << 2 << 2 << true << int(AfterDrill::Recorded) << 3;
        QTest::newRow("a day late") << 2 << 3 << false << int(AfterDrill::NextDue) << 2;
        QTest::newRow("count 8: any day") << 8 << 1 << true << int(AfterDrill::Recorded) << 9;
    }
    void reviewPass() {
        QFETCH(int, cs);
        QFETCH(int, daysAgo);
        QFETCH(bool, counts);
        QFETCH(int, after);
        QFETCH(int, csAfter);
        Fixture f;
        for (int xh : {5, 8})
            f.group(xh, cs, daysAgo);
        f.start({{5, 8}, 5});
        QCOMPARE(f.session.dqi(), 1);
        QCOMPARE(kvt3::g().g_cs, counts);
        QCOMPARE(f.session.drillPassed(0, kvt::sqlca(), f.talk), AfterDrill::Nothing);
        QCOMPARE(int(f.session.drillPassed(1, kvt::sqlca(), f.talk)), after);
        QCOMPARE(f.count(5), csAfter);
        QCOMPARE(f.session.parameter().fxh, counts ? QList<int>({0, 8}) : QList<int>({5, 8}));
        QCOMPARE(f.session.yjs(), counts);
        QVERIFY(!kvt3::g().g_cs);
        // Passed again in the same load: nothing more is counted.
        if (counts) {
            QCOMPARE(f.session.drillPassed(1, kvt::sqlca(), f.talk), AfterDrill::NextDue);
            QCOMPARE(f.count(5), csAfter);
        }
    }

    // The first learning's typed pass: every word right, then the focus
    // leaves; the date is today, not the program's date.
    void typedPass() {
        Fixture f;
        kvt3::g().dqsj = kToday.addDays(3);
        f.start();
        QCOMPARE(f.session.zxh(), 1);
        QVERIFY(f.session.awaitsTypedPass());
        f.typeRow(1, "apple", 2);
        f.typeRow(2, "banana", 3);
        f.session.typedPass(kvt::sqlca(), 3, kToday, f.talk);
        QCOMPARE(f.count(1), 0); // pear is not typed yet
        f.typeRow(3, " pear ", 4);
        f.session.typedPass(kvt::sqlca(), 4, kToday, f.talk);
        QCOMPARE(f.count(1), 1);
        QCOMPARE(value("SELECT sj FROM zb WHERE xh = 1").toString(), kToday.toString(Qt::ISODate));
        QCOMPARE(value("SELECT group_concat(xh) FROM zb WHERE dq").toString(), QString("1"));
        QVERIFY(f.session.yjs());
        QVERIFY(!f.session.awaitsTypedPass());
        // Recorded again in the same load: the first learning's date moves,
        // the count does not.
        QVERIFY(f.session.recordPass(kvt::sqlca(), kToday.addDays(1), f.talk));
        QCOMPARE(f.count(1), 1);
        QCOMPARE(value("SELECT sj FROM zb WHERE xh = 1").toString(),
                 kToday.addDays(1).toString(Qt::ISODate));
        // Once counted, a drill moves on by number.
        QCOMPARE(f.session.drillPassed(1, kvt::sqlca(), f.talk), AfterDrill::NextNumber);
        QCOMPARE(f.count(1), 1);
    }

    // A pass that cannot be recorded is shown once per load and left to be
    // counted again; a drill still tries, and the next load tries again.
    void failedPassOncePerLoad() {
        Fixture f;
        f.start();
        const quint64 loads = f.session.loads();
        kvt::test::execSql("CREATE TRIGGER locked BEFORE UPDATE ON zb "
                           "BEGIN SELECT RAISE(ABORT, 'row locked'); END");
        for (int row = 1; row <= 3; ++row)
            f.typeRow(row, f.session.da()[row - 1], row + 1);
        f.session.typedPass(kvt::sqlca(), 4, kToday, f.talk);
        f.session.typedPass(kvt::sqlca(), 4, kToday, f.talk);
        QCOMPARE(f.shown.size(), 1);
        QVERIFY(f.shown[0].startsWith("出错信息:"));
        QCOMPARE(f.session.drillPassed(1, kvt::sqlca(), f.talk), AfterDrill::Recorded);
        QCOMPARE(f.shown.size(), 2);
        QVERIFY(kvt3::g().g_cs && !f.session.yjs());
        f.load(1);
        QCOMPARE(f.session.loads(), loads + 1);
        for (int row = 1; row <= 3; ++row)
            f.typeRow(row, f.session.da()[row - 1], row + 1);
        f.session.typedPass(kvt::sqlca(), 4, kToday, f.talk);
        QCOMPARE(f.shown.size(), 3);
        kvt::test::execSql("DROP TRIGGER locked");
        f.session.typedPass(kvt::sqlca(), 4, kToday, f.talk); // this load has shown its failure
        QCOMPARE(f.count(1), 0);
        QVERIFY(f.session.recordPass(kvt::sqlca(), kToday, f.talk));
        QCOMPARE(f.count(1), 1);
    }

    // "下一组" over due groups 5, 8 and 12 from 8: on, round, and shut when
    // only the loaded one is left.
    void walk() {
        Fixture f;
        for (int xh : {5, 8, 12})
            f.group(xh, 1, 1);
        f.start({{5, 8, 12}, 8});
        QList<qint64> walked;
        for (int i = 0; i < 2; ++i) {
            const std::optional<qint64> next = f.session.nextGroup(f.session.zxh());
            QVERIFY(next);
            walked << *next;
            f.load(int(*next));
            f.session.walked();
        }
        QCOMPARE(walked, (QList<qint64>{12, 5}));
        QVERIFY(f.session.walkOpen());
        f.session.recordPass(kvt::sqlca(), kToday, f.talk); // 5 done
        f.load(8);
        f.session.recordPass(kvt::sqlca(), kToday, f.talk); // 8 done
        QCOMPARE(f.session.parameter().fxh, (QList<int>{0, 0, 12}));
        QCOMPARE(f.session.nextGroup(8).value_or(-1), 12);
        f.load(12);
        f.session.walked();
        QVERIFY(!f.session.walkOpen());
        QCOMPARE(f.session.drillPassed(1, kvt::sqlca(), f.talk), AfterDrill::Recorded);
        QCOMPARE(f.session.drillPassed(1, kvt::sqlca(), f.talk), AfterDrill::NextNumber);
    }
    void walkAllDone() {
        Fixture f;
        f.start({{0, 0}, 3});
        QCOMPARE(f.session.dqi(), 0);
        QVERIFY(!f.session.nextGroup(3));
        QVERIFY(!f.session.walkOpen());
    }
    void walkInFirstLearning() {
        Fixture f;
        f.start();
        QCOMPARE(f.session.nextGroup(7).value_or(-1), 8); // the number shown + 1
        f.session.walked();
        QVERIFY(f.session.walkOpen());
    }

    // Leaving a typed row marks it; a right word left by Enter in play mode
    // 1 is heard; the closing row stops the replay.
    void typedMarks_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<bool>("stops");
        QTest::newRow("right, by Enter") << 1 << " apple " << 2 << true << "1"
                                         << "对"
                                         << "apple" << false;
        QTest::newRow("right, by an arrow") << 1 << "apple" << 2 << false << "1"
                                            << "对"
                                            << "" << false;
        QTest::newRow("right, by Enter in mode 2") << 1 << "apple" << 2 << true << "2"
                                                   << "对"
                                                   << "" << false;
        QTest::newRow("letter case") << 2 << "Banana" << 1 << true << "1"
                                     << "错"
                                     << "" << false;
        QTest::newRow("emptied") << 2 << "" << 3 << false << "1"
                                 << ""
                                 << "" << false;
        QTest::newRow("last word to the closing row") << 3 << "pear" << 4 << false << "1"
                                                      << "对"
                                                      << "" << true;
        QTest::newRow("closing row: no mark") << 4 << "x" << 3 << false << "1"
                                              << ""
                                              << "" << false;
    }
    void typedMarks() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, to);
        QFETCH(bool, byReturn);
        QFETCH(QString, mode);
        QFETCH(QString, mark);
        QFETCH(QString, heard);
        QFETCH(bool, stops);
        Fixture f;
        f.start();
        f.session.setPlayMode(mode);
        f.session.typed().setItem(row, kvt3::learning::kMark, QString("old"));
        f.session.typed().setItem(row, kvt3::learning::kTyped, text);
        // Nothing typed since the load: no mark at all.
        QVERIFY(!f.session.leaveRow(row, to, byReturn, [](const QString&) { QFAIL("heard"); }));
        QCOMPARE(f.session.typed().item(row, kvt3::learning::kMark).toString(), QString("old"));
        f.session.typedChanged();
        QString played;
        QCOMPARE(f.session.leaveRow(row, to, byReturn, [&](const QString& w) { played = w; }),
                 stops);
        QCOMPARE(played, heard);
        QCOMPARE(f.session.typed().item(row, kvt3::learning::kMark).toString(),
                 row == 4 ? QString("old") : mark);
    }
    void typedMarksWhileLoading() {
        Fixture f;
        f.start();
        f.session.typedChanged();
        f.session.setLoading(true);
        f.session.typed().setItem(1, kvt3::learning::kTyped, QString("apple"));
        QVERIFY(!f.session.leaveRow(1, 4, false, [](const QString&) {}));
        QVERIFY(!f.session.enterRow(2));
        QCOMPARE(marks(f.session), QStringList({"", "", "", ""}));
        QCOMPARE(f.session.row(), 1);
        f.session.setLoading(false);
        QVERIFY(f.session.enterRow(2));
        QCOMPARE(f.session.row(), 2);
    }
    void typedOrStored() {
        Fixture f;
        f.start();
        f.session.typed().setItem(2, kvt3::learning::kTyped, QString("banan"));
        QCOMPARE(f.session.typedOrStored(1), QString("apple"));
        QCOMPARE(f.session.typedOrStored(2), QString("banan"));
        QCOMPARE(f.session.typedOrStored(4), QString());
        f.session.clearTyped();
        QCOMPARE(f.session.typedOrStored(2), QString("banana"));
    }

    // Modes 2 to 4 replay the row's word at the interval, heard at once
    // above one second; the closing row and the other modes stop it.
    void replay_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("heard"); // "-": no replay at all
        QTest::addColumn<int>("seconds");
        QTest::newRow("mode 2") << "2" << 2 << 3 << "banana" << 3;
        QTest::newRow("mode 4") << "4" << 1 << 3 << "apple" << 3;
        QTest::newRow("interval 1: at the tick") << "2" << 1 << 1 << "" << 1;
        QTest::newRow("interval 0") << "2" << 1 << 0 << "" << 0;
        QTest::newRow("closing row") << "2" << 4 << 3 << "" << 0;
        QTest::newRow("mode 1") << "1" << 1 << 3 << "" << 0;
        QTest::newRow("mode 5") << "5" << 1 << 3 << "" << 0;
        QTest::newRow("no row") << "2" << 0 << 3 << "-" << 0;
    }
    void replay() {
        QFETCH(QString, mode);
        QFETCH(int, row);
        QFETCH(int, interval);
        QFETCH(QString, heard);
        QFETCH(int, seconds);
        Fixture f;
        f.start();
        f.session.setPlayMode(mode);
        const std::optional<kvt3::learning::Replay> r = f.session.replay(row, interval);
        QCOMPARE(r.has_value(), heard != "-");
        if (r) {
            QCOMPARE(r->word.value_or(QString()), heard);
            QCOMPARE(r->seconds, seconds);
        }
    }

    // The hint buttons follow the current row; the closing row has no word.
    void hintButtons() {
        Fixture f;
        f.start();
        QVERIFY(f.session.enterRow(2));
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "word"), QString("banana"));
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "meaning"), QString("香蕉"));
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "bmlx"), QString("果园里的水果"));
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "clear"), QString());
        QVERIFY(f.session.enterRow(4));
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "word"), QString());
        QCOMPARE(f.session.buttonHint(kvt::sqlca(), "qbf"), QString());
        QVERIFY(!f.session.currentWord());
        QVERIFY(f.session.enterRow(1));
        QCOMPARE(f.session.currentWord().value_or(""), QString("apple"));
    }

    // Mode 2's meaning and its transcription swap with the face, and back.
    void faceSwap() {
        Fixture f;
        f.start();
        QVERIFY(!f.session.faceSwapped(true, false, "苹果(?)"));
        QVERIFY(!f.session.faceSwapped(false, true, "苹果(?)")); // nothing swapped yet
        QCOMPARE(f.session.faceSwapped(true, true, "苹果(?)").value_or("-"), QString("/ab/"));
        QCOMPARE(f.session.faceSwapped(false, true, "/ab/").value_or("-"), QString("苹果(?)"));
        QVERIFY(!f.session.faceSwapped(false, true, "苹果(?)"));
        QVERIFY(f.session.enterRow(2)); // no transcription: the meaning as it is
        QCOMPARE(f.session.faceSwapped(true, true, "香蕉(?)").value_or("-"), QString());
        QCOMPARE(f.session.faceSwapped(false, true, "").value_or("-"), QString("香蕉(?)"));
    }

    // The word lists handed on: the drills', the word test's after a digit
    // code, and the neighbours' query.
    void wordLists() {
        Fixture f;
        f.start();
        QCOMPARE(f.session.drillWords().value_or(kvt3::DccsSt{}).dz,
                 QStringList({"apple", "banana", "pear"}));
        QVERIFY(!f.session.wordTest(QString("123")));
        QCOMPARE(f.session.wordTest(QString()).value_or(kvt3::DccsSt{}).dz.size(), 3);
        QVERIFY(f.session.enterRow(2));
        QCOMPARE(f.session.wordTest(QString("123")).value_or(kvt3::DccsSt{}).dz.size(), 3);
        QCOMPARE(f.session.neighbourWords(), QStringList({"apple", "banana", "pear"}));
        f.load(4);
        QVERIFY(!f.session.drillWords());
        QVERIFY(f.session.neighbourWords().isEmpty());
    }
};

KVT_REGISTER_TEST(TestLearningSession)
#include "test_session.moc"
