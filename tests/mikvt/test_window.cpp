// The companion's start-up and its word window, offscreen, on a real
// database file.
#include "fake_media.h"
#include "program_folder.h"
#include "scripted.h"

#include <app/app.h>
#include <base/globals.h>
#include <review/status_tip.h>
#include <review/w_transp.h>

#include <db/database.h>
#include <db/statement.h>
#include <rt/clock.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/timing.h>
#include <rt/windows.h>

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The day the fixed clock is set to. The seeded sj values are relative to it: group 1's is one day
// earlier and group 3's two days earlier.
const QDate kToday(2026, 12, 14);

// A program folder with a word bank, the companion's settings and fakes for
// speech and sound; the start-up runs in it.
struct Companion {
    kvt::test::ProgramFolder folder;
    kvt::test::ScriptedUi ui;
    kvt::test::FakeSpeech speech{false};
    kvt::test::FakeSound sound;
    // The working directory at construction. The constructor switches into the folder and the
    // destructor restores this path.
    QString before = QDir::currentPath();
    // Null until start() finds the registered word window.
    mikvt::WTransp* w = nullptr;

    // Globals and the window registry are reset so that no test sees another's state. The clock is
    // fixed at 9:00 on kToday. The bank is seeded through a connection that is dropped again at
    // the end.
    Companion() {
        mikvt::resetGlobals();
        rt::windows().removeAll();
        mikvt::registerWindows();
        rt::Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        QDir::setCurrent(folder.path());
        QVERIFY(folder.connect());
        // Group 1 due today (count 1, learned yesterday), 2 not due, 3 due
        // without words.
        kvt::test::execSql("INSERT INTO zb (xh, bt, cs, sj) VALUES (1, '水果', 1, '2026-12-13'), "
                           "(2, '动物', 1, '2026-12-10'), (3, '', 2, '2026-12-12')");
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (1, 1, 'apple', '/ab/ 苹果'), "
                           "(1, 2, 'pear', '梨'), (2, 1, 'cat', '/kæt/ 猫')");
        // Dropped so that start-up makes its own connection, and so tests can check whether a
        // connection is held afterwards.
        kvt::disconnectDatabase();
    }
    // Windows are closed and their deferred deletes flushed before the connection goes. After that
    // the single-instance lock is released, so the next Companion's start-up can take it again.
    // Then the fixed clock is cleared and the directory restored.
    ~Companion() {
        rt::windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kvt::disconnectDatabase();
        rt::releaseSingleInstance();
        rt::Clock::clearFixed();
        QDir::setCurrent(before);
    }
    // Writes one key to the companion's settings file. It must be called before start() for
    // start-up to read it.
    void set(const char* section, const char* key, const QString& value) {
        rt::Profile(folder.micfg()).write(section, key, value);
    }
    // Runs start-up and turns rt::Halted into false. It returns true only if a w_transp window is
    // registered afterwards, which also sets w.
    bool start() {
        try {
            mikvt::startUp();
        } catch (const rt::Halted&) {
            return false;
        }
        w = rt::windows().find<mikvt::WTransp>("w_transp");
        return w != nullptr;
    }
    QString word() const { return w->st_2->text(); }
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void dueGroupsAreShown() {
        Companion c;
        QVERIFY(c.start());
        QVERIFY(!rt::windows().isOpen("w_rjfm")); // the cover is gone
        QCOMPARE(c.word(), QString("第1组"));
        QVERIFY(!c.w->st_4->isVisibleTo(c.w));
        QVERIFY(!mikvt::g().f1t2);
        QCOMPARE(c.w->zxh, (QList<int>{1, 3}));
        QCOMPARE(c.w->zxhgs, 2);
        QCOMPARE(c.w->dwrs(), 3); // the header, apple, pear; group 3 has no words
        // No connection is held after the load.
        QVERIFY(!kvt::sqlca().isOpen());
        // The engine was readied with a blank.
        QVERIFY(c.speech.engine->spokenTexts().contains(" "));

        // Each timer() call moves one step through the list. The header row shows "第1组" and then
        // its title.
        c.w->timer(); // the meaning of the header: the title
        QCOMPARE(c.w->st_4->text(), QString("水果"));
        // The next row's lx2 '/ab/ 苹果' is split: '/ab/' goes to st_3 and the rest to st_4. The
        // word is also spoken.
        c.w->timer();
        QCOMPARE(c.word(), QString("apple"));
        QCOMPARE(c.w->st_3->text(), QString("/ab/"));
        QCOMPARE(c.speech.engine->spokenTexts().last(), QString("apple"));
        c.w->timer();
        QCOMPARE(c.w->st_4->text(), QString("苹果"));
    }

    // Forty days on, no group is due, so start-up sets f1t2 and loads a range of groups instead.
    // Groups 1 and 2 give five rows: two headers and three words.
    void nothingDueFallsBackToTheRange() {
        Companion c;
        rt::Clock::setFixed(QDateTime(kToday.addDays(40), QTime(9, 0)));
        QVERIFY(c.start());
        QVERIFY(mikvt::g().f1t2);
        QCOMPARE(c.w->zxh, (QList<int>{1, 2}));
        QCOMPARE(c.w->zxhgs, 0);
        QCOMPARE(c.w->dwrs(), 5);
    }

    // Row 3 counts the header row, so it is pear. It is resumed only when lssj equals today. On
    // another day the list starts again at its header.
    void savedRowResumedOnlyOnTheSavedDay_data() {
        QTest::addColumn<QString>("lssj");
        QTest::addColumn<QString>("word");
        QTest::newRow("same day") << "2026-12-14"
                                  << "pear";
        QTest::newRow("another day") << "2026-12-01"
                                     << "第1组";
    }
    void savedRowResumedOnlyOnTheSavedDay() {
        QFETCH(QString, lssj);
        QFETCH(QString, word);
        Companion c;
        c.set("sjly", "lssj", lssj);
        c.set("timer", "reci1", "3");
        QVERIFY(c.start());
        QCOMPARE(c.word(), word);
    }

    // A missing text file raises one error box naming the full path under data/. Start-up still
    // completes, with a single placeholder row, and the cover closes.
    void missingTextFile() {
        Companion c;
        c.set("sjly", "sjms", "3");
        c.set("sjly", "wbwj", "words.txt");
        QVERIFY(c.start());
        QCOMPARE(c.ui.messages.titles(), QStringList{"错误提示"});
        QCOMPARE(c.ui.messages.texts()[0],
                 "找不到文件:" + c.folder.file("data/words.txt") + "。请正确配制后重新启动本程序");
        QCOMPARE(c.word(), QString("无数据"));
        QVERIFY(!rt::windows().isOpen("w_rjfm"));
    }

    // reci3 asks for row 2 of the text list. The check compares the shown word with dw_new's row 2
    // rather than with a fixed word.
    void textFileSource() {
        Companion c;
        c.set("sjly", "sjms", "3");
        c.set("sjly", "wbwj", "words.txt");
        c.set("timer", "reci3", "2");
        // Two CRLF-ended lines whose fields are separated by '#'. The second line's last field is
        // empty.
        kvt::test::writeFile(c.folder.file("data/words.txt"), "sea#n. 海#si:\r\nsky#天空#\r\n");
        QVERIFY(c.start());
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(!kvt::sqlca().isOpen()); // a text source never connects
        QVERIFY(c.w->dwrs() >= 2);
        QCOMPARE(c.word(), c.w->dw_new->item(2, mikvt::Da).toString());
    }

    void statusTipBySource_data() {
        QTest::addColumn<int>("sjms");
        QTest::addColumn<bool>("f1t2");
        QTest::addColumn<QDate>("dqsj");
        QTest::addColumn<QString>("tip");
        const QString counts = "。总记录数:57;当前记录数:12";
        QTest::newRow("range fallback")
            << 1 << true << kToday << "当前无复习的分组，转分组起止：1-10" + counts;
        QTest::newRow("due today") << 1 << false << kToday << "按复习周期复习当前组" + counts;
        QTest::newRow("time machine")
            << 1 << false << kToday.addDays(-3) << "按复习周期,复习日期为2026-12-11的记录" + counts;
        QTest::newRow("range") << 2 << false << kToday << "分组起止：1-10" + counts;
        QTest::newRow("text file")
            << 3 << false << kToday << "文本文件,文件名：my words.txt" + counts;
        QTest::newRow("other") << 4 << false << kToday << "";
    }
    // usmess is called directly with a local Globals and an explicit today, so no start-up is
    // needed. The text-file row names wbwj, not the full path in str_savename. sjms 4 gives an
    // empty tip, and the time-machine row names the dqsj three days back.
    void statusTipBySource() {
        QFETCH(int, sjms);
        QFETCH(bool, f1t2);
        QFETCH(QDate, dqsj);
        QFETCH(QString, tip);
        mikvt::Globals G;
        G.sjms = sjms;
        G.f1t2 = f1t2;
        G.dqsj = dqsj;
        G.gtfz = "1-10";
        G.wbwj = "my words.txt";
        G.str_savename = "/elsewhere/data/my words.txt";
        QCOMPARE(mikvt::usmess(G, 57, 12, kToday), tip);
    }

    // The tip names the row on screen, on the word and, in the meaning step,
    // on the meaning; a move starts a full interval again.
    void pointerMoves() {
        // rt::advance moves the fixed clock. The move at 2 s restarts the interval, so the meaning
        // is still hidden at 4 s and shown at 5 s. The interval is therefore counted from the
        // move, not from the start.
        Companion c;
        c.set("sjly", "sjms", "2");
        c.set("timer", "reci2", "1");
        QVERIFY(c.start());
        const QString head = "分组起止：1-10。总记录数:5;当前记录数:";
        rt::advance(2000);
        c.w->mousemove(); // the word of row 1 on screen
        QCOMPARE(c.w->invo_tooltip.tipText(c.w->st_2), head + "1");
        rt::advance(2000);
        QVERIFY(!c.w->st_4->isVisibleTo(c.w)); // 4 s since the start, 2 since the move
        rt::advance(1000);
        QVERIFY(c.w->st_4->isVisibleTo(c.w)); // the meaning of row 1; reci is 2
        c.w->mousemove();
        QCOMPARE(c.w->invo_tooltip.tipText(c.w->st_4), head + "1");
        QCOMPARE(c.w->invo_tooltip.tipText(c.w->st_2), head + "1");

        // Paused, the word's tip is held back and the meaning's is not.
        c.w->cycle().ypause = true;
        // The events are sent straight to st_2, so its tooltip handling sees them. ypause is
        // flipped between the two sends, which shows that the withheld state follows the pause at
        // the moment of the move.
        QMouseEvent over(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.w->st_2, &over);
        QVERIFY(c.w->invo_tooltip.isWithheld(c.w->st_2));
        c.w->cycle().ypause = false;
        QMouseEvent again(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.w->st_2, &again);
        QVERIFY(!c.w->invo_tooltip.isWithheld(c.w->st_2));
    }

    // With only the placeholder row, mousemove registers no tool with the tooltip at all.
    void emptyListRegistersNoTip() {
        Companion c;
        c.set("sjly", "sjms", "3");
        QVERIFY(c.start()); // no text file: "无数据"
        c.w->mousemove();
        QCOMPARE(c.w->invo_tooltip.toolCount(), 0);
    }

    // A failed voice choice goes to the handler once, and the set-up still
    // shows the first row and closes the cover; no engine at all is no error.
    void speechFailuresDoNotStallTheSetUp_data() {
        QTest::addColumn<int>("probe");
        QTest::addColumn<QString>("index1");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("stored");
        QTest::newRow("voice out of range")
            << int(kvt::SpeechReady) << "9" << QStringList{"系统消息 "} << -4;
        QTest::newRow("no output")
            << int(kvt::SpeechNoOutput) << "1" << QStringList{"系统消息 "} << -4;
        QTest::newRow("no engine") << int(kvt::SpeechNoEngine) << "1" << QStringList{} << 1;
    }
    // prepare sets up the fake engine before start-up uses it. Both failure rows raise one box and
    // store -4 in index1. A missing engine raises none and leaves the stored 1. No row asks for a
    // restart.
    void speechFailuresDoNotStallTheSetUp() {
        QFETCH(int, probe);
        QFETCH(QString, index1);
        QFETCH(QStringList, titles);
        QFETCH(int, stored);
        Companion c;
        c.speech.prepare = [probe](kvt::FakeSpeechEngine& e) { e.setProbe(probe); };
        c.set("TTS", "index1", index1);
        QVERIFY(c.start());
        QCOMPARE(c.ui.messages.titles(), titles);
        QCOMPARE(c.ui.restarts, 0);
        QCOMPARE(c.word(), QString("第1组"));
        QVERIFY(!rt::windows().isOpen("w_rjfm"));
        QCOMPARE(rt::Profile(c.folder.micfg()).readInt("TTS", "index1", 0), stored);
    }

    // With sfjy 1 the stored voice 9 is never tried. No box appears and lui_numdevs stays 0.
    void mutedStartChoosesNoVoice() {
        Companion c;
        c.set("MTLJ", "sfjy", "1");
        c.set("TTS", "index1", "9");
        QVERIFY(c.start());
        QVERIFY(c.ui.messages.titles().isEmpty());
        QCOMPARE(c.w->lui_numdevs, 0);
    }

    // Holding the single-instance name before the cover opens makes the open halt, with one
    // information box.
    void secondStartStops() {
        Companion c;
        QVERIFY(rt::acquireSingleInstance("tarnokwelv"));
        rt::windows().removeAll();
        mikvt::registerWindows();
        bool halted = false;
        try {
            rt::windows().open("w_rjfm");
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(
            c.ui.messages.texts(),
            QStringList{"本程序已经运行，按Alt+z键能显示隐藏的窗口。按确定退出本次运行的程序。"});
        QCOMPARE(c.ui.messages.shown[0].icon, rt::Icon::Information);
    }

    // The source is missing from the store: one registration, one retry.
    void missingDataSourceIsRegisteredOnce() {
        // DSN_Name names a source that is not registered yet. Start-up registers it once, as yreg
        // shows, and then loads the usual three rows. A later ljsjk connects without trouble.
        Companion c;
        c.set("Start", "First", "false");
        c.set("ODBC", "DSN_Name", "mikvtnew");
        QVERIFY(c.start());
        QVERIFY(c.w->yreg());
        QCOMPARE(c.w->dwrs(), 3);
        QVERIFY(c.w->ljsjk().ok);
        kvt::disconnectDatabase();
    }

    // Dropping fb makes the word query fail. Start-up halts, the box title names the cursor, its
    // text is the driver's nonzero code, and no connection is left open.
    void cursorErrorEnds() {
        Companion c;
        QVERIFY(c.folder.connect());
        kvt::test::execSql("DROP TABLE fb");
        kvt::disconnectDatabase();
        QVERIFY(!c.start());
        QCOMPARE(c.ui.messages.titles(), QStringList{"数据库错!cur_product"});
        QVERIFY(c.ui.messages.texts()[0].toInt() != 0);
        QVERIFY(!kvt::sqlca().isOpen());
    }

    // Whatever the settings say, a write is committed at once: the other
    // program sees it while the companion is still connected.
    void writesCommitAtOnce() {
        // AutoCommit false is read into autoCommit. Yet the update made through sqlca is visible
        // to a second connection on the same file while the first one is still held.
        Companion c;
        c.set("ODBC", "AutoCommit", "false");
        QVERIFY(c.start());
        QVERIFY(c.w->ljsjk().ok);
        QCOMPARE(c.w->autoCommit, QString("false"));
        QVERIFY(kvt::execute(kvt::sqlca(), "UPDATE zb SET cs = 5 WHERE xh = 2").ok());
        {
            // other lives only inside this scope. removeDatabase below then runs with no
            // QSqlDatabase copy of that connection still alive.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(c.folder.database());
            QVERIFY(other.open());
            QSqlQuery q("SELECT cs FROM zb WHERE xh = 2", other);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 5);
        }
        QSqlDatabase::removeDatabase("other");
        kvt::disconnectDatabase();
    }

    // sjms1 reloads the list for dqsj. On a day with nothing due it returns 0, leaving the five
    // range rows, an empty zxh and f1t2 set. On a due day it returns 1, loads the three due rows,
    // clears f1t2 and gopen, and sets reci and reci1 to 1.
    void reloadForAnotherDay() {
        Companion c;
        rt::Clock::setFixed(QDateTime(kToday.addDays(40), QTime(9, 0)));
        QVERIFY(c.start()); // nothing due: the range
        mikvt::Globals& G = mikvt::g();
        // Set beforehand, so the successful reload can be seen to clear it.
        c.w->cycle().gopen = true;
        QVERIFY(c.w->ljsjk().ok);
        G.dqsj = kToday.addDays(39); // still nothing due
        QCOMPARE(c.w->sjms1(), 0);
        QCOMPARE(c.w->dwrs(), 5); // the list stays
        QVERIFY(c.w->zxh.isEmpty());
        QCOMPARE(G.sjms, 1);
        QVERIFY(G.f1t2);
        G.dqsj = kToday;
        QCOMPARE(c.w->sjms1(), 1);
        QCOMPARE(c.w->dwrs(), 3);
        QVERIFY(!G.f1t2);
        QCOMPARE(c.w->cycle().reci, 1);
        QVERIFY(!c.w->cycle().gopen);
        QCOMPARE(G.reci1, 1);
        kvt::disconnectDatabase();
    }
};

KVT_TEST_MAIN(TestWindow)
#include "test_window.moc"
