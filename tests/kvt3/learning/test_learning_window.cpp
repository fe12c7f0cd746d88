// The learning window on the fixture bank: loading, the typing check and the
// pass, the first-learning question, the walk over due groups, the drills,
// the hints, the sound, the query pane and the pictures.
#include "fake_speech.h"
#include "grid_columns.h"
#include "kvt3_session.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_view.h>
#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/learning/learning_dao.h>
#include <kvt3/learning/neighbours.h>
#include <kvt3/learning/session.h>
#include <kvt3/learning/w_kvt.h>
#include <review/schedule.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/launcher.h>
#include <rt/process.h>
#include <rt/statusline.h>
#include <rt/timing.h>
#include <rt/windows.h>
#include <sound/sound.h>
#include <ui/buttons.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

namespace {

// Fixed day that every test counts from; Bank pins the clock to 10:00 on it, so the dates a pass
// writes can be compared with exact strings built from it.
const QDate kToday(2026, 3, 10);

using kvt3::test::value;

// A drill stand-in: returns what the test scripts for it.
struct Drills {
    // Per drill window name, what its modal run returns; an absent name yields 1, which the tests
    // treat as a pass, 0 is leaving without a pass, and std::nullopt is closing by the title bar.
    QHash<QString, std::optional<QVariant>> results;
    QHash<QString, QVariant> params;
    // Registers the four drill windows with a bare dialog and scripts each modal run to read
    // results at call time, so a test may change results after construction; the lambdas capture
    // this, so the Drills object has to outlive every drill click.
    Drills() {
        for (const QString name : {"w_cyhx", "w_hx2", "w_dctk", "w_llk"}) {
            rt::windows().add(name, [] { return new rt::Dialog; });
            rt::windows().scriptModal(name, [this, name](QWidget*) {
                return results.value(name, std::optional<QVariant>(1));
            });
        }
    }
};

// Fixture bank with a fixed clock, a recording launcher, fake audio and stub windows; each test
// builds its own, and the destructor closes every window.
struct Bank : kvt3::test::Session {
    rt::RecordingLauncher launcher;
    kvt::FakeAudioBackend* audio = nullptr;
    kvt3::test::StubWindows stubs;
    // Aliases into the stubs, so tests can assert which stubbed window was opened and with what
    // parameter.
    QStringList& opened = stubs.opened; // windows opened by name through the stubs
    QList<QVariant>& openParams = stubs.params;

    // The clock is fixed first, so nothing that follows reads the real date; if the session is not
    // ready, QVERIFY records the failure and returns from the constructor, skipping the rest of
    // the set-up.
    Bank() : Session(kvt::test::BankKind::Fixture) {
        rt::Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        rt::setLauncher(&launcher);
        // The raw backend pointer is taken before the unique_ptr moves into Sound, so audio is a
        // borrowed pointer that the Sound owns and that stays valid only as long as it does.
        auto backend = std::make_unique<kvt::FakeAudioBackend>(1);
        audio = backend.get();
        kvt3::setSound(std::make_unique<kvt::Sound>(std::move(backend)));
        QVERIFY(ready);
        kvt3::Globals& G = kvt3::g();
        G.xxcs1 = QStringLiteral("9");
        // Day offsets separated by t; firstLearningByTyping checks that a group passed once is due
        // one day later, the first offset.
        G.fxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));
        // The program date starts at today; tests move it forward to tell the program date apart
        // from the real day in what a pass stores.
        G.dqsj = kToday;
        playFilesOnly();
        // Stubbed windows opened modally are only recorded, never run, so tests see the window
        // name in opened and its parameter in openParams.
        stubs.recordModal = true;
        for (const QString name : {"w_dccs", "w_xscx", "w_tpxs", "w_zbxs", "w_yb", "w_fbxs"})
            stubs.add(name);
    }
    // Closes every window before clearing the launcher pointer, which points at this object's own
    // member and would dangle otherwise.
    ~Bank() {
        rt::windows().closeAll();
        rt::setLauncher(nullptr);
    }

    // Returns null when the window refuses to open, as Esc on the first-learning question does;
    // activating it and processing events lets the later setFocus and key presses reach its
    // controls.
    kvt3::WKvt* open(const kvt3::KvtSt& st = {}) {
        auto* w = qobject_cast<kvt3::WKvt*>(
            rt::windows().open(QStringLiteral("w_kvt"), QVariant::fromValue(st)));
        if (w) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
        }
        return w;
    }

    // Base names of the played files, taken from wav and media calls only, so a call for
    // ".../cat.wav" gives "cat" and CloseAllMedia calls are left out.
    QStringList plays() const {
        QStringList out;
        for (const kvt::AudioCall& c : audio->calls)
            if (c.kind == kvt::AudioCall::PlayWav || c.kind == kvt::AudioCall::PlayMedia)
                out << QFileInfo(c.path).completeBaseName();
        return out;
    }
};

// Types into the focused control as key presses, then leaves by a key.
void type(const QString& text, Qt::Key leave = Qt::Key_Return) {
    // Each character goes as a click with Key_unknown and the character as its text, so the
    // control takes it as typed text and not as a command key.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    // Key_unknown sends no leave key, which keeps the edit open for an explicit acceptText, as
    // queryPane does.
    if (leave != Qt::Key_unknown)
        QTest::keyClick(QApplication::focusWidget(), leave);
}

using kvt::test::column;

} // namespace

// Every slot builds its own Bank, so globals, stubs and audio calls start over in each test.
class TestLearningWindow : public QObject {
    Q_OBJECT
private slots:
    // The manual clock is switched on before each test and off after, so time-driven code moves
    // only by rt::advance (as in replay) and no setting leaks into the next test.
    void init() { rt::setManualClock(true); }
    void cleanup() { rt::setManualClock(false); }

    // The whole road: a new group typed right is learned once, today.
    void firstLearningByTyping() {
        Bank b;
        kvt3::g().dqsj = kToday.addDays(3); // the time machine: the typed pass keeps today
        // Marks group 1 as current, so the window loads the next group, 2, for first learning.
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        kvt3::WKvt* w = b.open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("背单词（初记）"));
        QCOMPARE(w->session().zxh(), 2);
        // Two words plus the closing row, which has no word and stays empty in the result column.
        QCOMPARE(w->typed().rowCount(), 3);
        QCOMPARE(w->dw_1->currentRow(), 1);
        // The default hint mode shows the current row's meaning followed by "(?)".
        QCOMPARE(w->mle_1->toPlainText(), QString("猫(?)"));
        // Set while the loaded group still waits for its pass.
        QVERIFY(kvt3::g().g_cs);

        w->dw_1->setFocus();
        // The surrounding spaces do not count, so " cat " is marked right and its sound plays.
        type(" cat ", Qt::Key_Return);
        QCOMPARE(b.plays(), QStringList{"cat"}); // right, left by Enter in mode 1
        type("Dog", Qt::Key_Up);                 // wrong case, left by an arrow
        QCOMPARE(column(w->typed(), "a2"), QStringList({"对", "错", ""}));
        // Moving focus off the grid runs the typed-pass check; with one wrong row the count stays
        // 0 and nothing plays.
        w->cb_10->setFocus();
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 0);
        QCOMPARE(b.plays(), QStringList{"cat"});

        w->dw_1->setFocus();
        w->dw_1->setCurrentRow(2);
        // With every word row now right, the next focus loss records the pass: cs goes from 0 to
        // 1, sj is the real day and not the moved program date, and the current flag moves to
        // group 2.
        type("dog", Qt::Key_Down);
        QCOMPARE(column(w->typed(), "a2"), QStringList({"对", "对", ""}));
        w->cb_10->setFocus();
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 1);
        QCOMPARE(value("SELECT sj FROM zb WHERE xh = 2").toString(), kToday.toString(Qt::ISODate));
        QCOMPARE(value("SELECT group_concat(xh) FROM zb WHERE dq").toString(), QString("2"));
        // After the pass the waiting flag is cleared and the session marks the group as counted.
        QVERIFY(!kvt3::g().g_cs);
        QVERIFY(w->session().yjs());

        // A second focus loss counts nothing more.
        w->dw_1->setFocus();
        w->cb_10->setFocus();
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 1);
        // The group is due on the first offset day, not today.
        QVERIFY(!kvt::isDue(1, kToday, kToday, kvt3::g().fxd));
        QVERIFY(kvt::isDue(1, kToday, kToday.addDays(1), kvt3::g().fxd));
    }

    // A drill's pass of a first learning stores the program date; once
    // counted, a second drill moves on to the next group instead.
    void drillPass() {
        Bank b;
        Drills drills;
        kvt3::g().dqsj = kToday.addDays(3); // the time machine
        kvt3::WKvt* w = b.open();
        // With no group marked current, the window loads group 1.
        QCOMPARE(w->session().zxh(), 1);
        QVERIFY(w->cb_25->isEnabled());
        // The drill's modal run returns the default 1, a pass, so cs becomes 1 and sj takes the
        // program date three days ahead, unlike the typed pass.
        w->cb_25->click();
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 1").toInt(), 1);
        QCOMPARE(value("SELECT sj FROM zb WHERE xh = 1").toString(),
                 kToday.addDays(3).toString(Qt::ISODate));
        QCOMPARE(w->session().zxh(), 1); // the group stays loaded
        // The group is already counted, so a further drill pass loads the next group and leaves
        // group 1's count at 1.
        w->cb_20->click();
        QCOMPARE(w->session().zxh(), 2);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 1").toInt(), 1);
        // Left without a pass, or closed by its title bar: nothing.
        drills.results.insert("w_dctk", QVariant(0));
        drills.results.insert("w_llk", std::nullopt);
        w->cb_3->click();
        w->cb_15->click();
        QCOMPARE(w->session().zxh(), 2);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 0);
    }

    void passRefreshesTheReviewList() {
        Bank b;
        kvt3::test::FakeSpeech speech;
        // Opens the main window so that its list of due groups exists before the pass.
        QWidget* main = rt::windows().open("w_main");
        QVERIFY(main);
        auto* list = main->findChild<rt::GridView*>("dw_1");
        QVERIFY(list);
        QCOMPARE(list->grid()->rowCount(), 0);
        kvt3::WKvt* w = b.open();
        // A pass for group 1 counts it, and the main window's list picks it up at once, without
        // being reopened.
        w->zxxcs(1);
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->item(1, "xh").toInt(), 1);
    }

    // With 读字母 ticked a letter key is spoken, capitalised, to its end.
    void spokenLetters() {
        Bank b;
        kvt3::g().index1 = 1;
        kvt3::test::FakeSpeech speech;
        kvt3::WKvt* w = b.open();
        // With index1 set to 1 the letter box is enabled and ticked on open.
        QVERIFY(w->cbx_3->isEnabled() && w->cbx_3->isChecked());
        rt::KeyState::setDown(Qt::Key_D, true);
        rt::KeyState::setDown(Qt::Key_B, true);
        emit w->dw_1->keyPressed(Qt::Key_B, Qt::NoModifier);
        QCOMPARE(speech.engine->spokenTexts(), QStringList{"B"});
        // Unticked, a further key press adds nothing to the spoken texts.
        w->cbx_3->setChecked(false);
        emit w->dw_1->keyPressed(Qt::Key_B, Qt::NoModifier);
        QCOMPARE(speech.engine->spokenTexts(), QStringList{"B"});
    }

    void drillsOnAnEmptyGroup() {
        Bank b;
        Drills drills;
        // Group 3 is current, so group 4, which has no words, loads; its grid holds only the
        // closing row and the hint stays empty.
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 3");
        kvt3::WKvt* w = b.open();
        QCOMPARE(w->session().zxh(), 4);
        QCOMPARE(w->typed().rowCount(), 1);
        QCOMPARE(w->mle_1->toPlainText(), QString());
        // One scripted answer for each of the three drills, each of which stops with the same
        // no-words message instead of opening.
        b.ui.messages.answers = {rt::Answer::First, rt::Answer::First, rt::Answer::First};
        for (QPushButton* button : {w->cb_20, w->cb_25, w->cb_3})
            button->click();
        QCOMPARE(b.ui.messages.texts(), QStringList(3, "该组无单词"));
        drills.results.insert("w_llk", QVariant(0));
        w->cb_15->click(); // the matching game reads its group itself
        QCOMPARE(w->session().zxh(), 4);
        // Nothing to play, and the window can close.
        w->ddlb_1->setCurrentIndex(2);
        QVERIFY(kvt3::g().xhjs());
        w->dw_1->setFocus();
        w->cb_10->setFocus(); // no typed pass for no words
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 4").toInt(), 0);
    }

    void drillButtonsNeedTheirWindows() {
        Bank b;
        kvt3::WKvt* w = b.open();
        // The button is enabled exactly when the w_hx2 drill window is registered, which depends
        // on whether a Drills object exists.
        QCOMPARE(w->cb_25->isEnabled(), rt::windows().has("w_hx2"));
        QVERIFY(w->cb_24->isEnabled());
    }

    // Mend: a group number with no group row counts nothing and clears no
    // other group's current flag.
    void passWithoutGroupRow() {
        Bank b;
        Drills drills;
        // A word row in group 9, for which zb has no row.
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (9, 1, 'zebra', '斑马')");
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        kvt3::WKvt* w = b.open();
        w->em_1->setValue(9);
        // Loads group 9 by its number, so its word list comes from fb alone.
        w->cb_2->click();
        QCOMPARE(w->session().da(), QStringList{"zebra"});
        QVERIFY(kvt3::g().g_cs);
        b.ui.messages.answers = {rt::Answer::First};
        // The drill pass fails, an error message is shown, and the current flag, the counted mark
        // and the waiting flag stay as they were, so a later pass may try again.
        w->cb_25->click();
        QCOMPARE(b.ui.messages.titles(), QStringList{"提示"});
        QVERIFY(b.ui.messages.texts().value(0).startsWith("出错信息:"));
        QCOMPARE(value("SELECT group_concat(xh) FROM zb WHERE dq").toString(), QString("1"));
        QVERIFY(!w->session().yjs());
        QVERIFY(kvt3::g().g_cs);
        // The statements on their own: nothing lands without the group's row.
        QVERIFY(!kvt3::dao::recordPass(kvt::sqlca(), 9, true, kToday, true).isEmpty());
        QVERIFY(!kvt3::dao::recordPass(kvt::sqlca(), 9, true, kToday, false).isEmpty());
        QCOMPARE(value("SELECT group_concat(xh) FROM zb WHERE dq").toString(), QString("1"));
        QVERIFY(!kvt3::dao::resetCount(kvt::sqlca(), 9).isEmpty());
        // For an existing group the pass lands: the current flag moves to group 3 and the only
        // current row has count 1.
        QCOMPARE(kvt3::dao::recordPass(kvt::sqlca(), 3, true, kToday, true), QString());
        QCOMPARE(value("SELECT group_concat(xh) || ':' || sum(cs) FROM zb WHERE dq").toString(),
                 QString("3:1"));
    }

    // answer is the reply to the first-learning question, loaded the group left loaded (0 when the
    // window does not open), count group 2's count afterwards.
    void firstLearningQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("count");
        QTest::newRow("OK resets the count") << int(rt::Answer::First) << 2 << 0;
        QTest::newRow("Cancel moves on") << int(rt::Answer::Second) << 3 << 3;
        QTest::newRow("Esc closes the window") << int(rt::Answer::Closed) << 0 << 3;
        // Same reply as Esc but not sent as an escape, so it behaves like Cancel.
        QTest::newRow("the close box moves on") << int(rt::Answer::Closed) << 3 << 3;
    }
    void firstLearningQuestion() {
        QFETCH(int, answer);
        QFETCH(int, loaded);
        QFETCH(int, count);
        Bank b;
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        // Group 2 comes next for first learning but already has count 3, which raises the question
        // on open.
        kvt::test::execSql(QString("UPDATE zb SET cs = 3, sj = '%1' WHERE xh = 2")
                               .arg(kToday.addDays(-5).toString(Qt::ISODate)));
        b.ui.messages.answers = {rt::Answer(answer)};
        // Every row except the close-box row marks its reply as an escape, which is what tells Esc
        // apart from the close box.
        b.ui.messages.escapes = {QByteArray(QTest::currentDataTag()) != "the close box moves on"};
        kvt3::WKvt* w = b.open();
        QCOMPARE(b.ui.messages.texts(),
                 QStringList{"初学学习次数应该为零，按确定学习次数清零；按取消将进入下一组学习；"
                             "按Esc键关闭背单词窗口。本组主序号：2"});
        // Only OK resets the count; Cancel, Esc and the close box leave it at 3.
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), count);
        if (loaded == 0) {
            QVERIFY(!w);
            QVERIFY(!rt::windows().isOpen("w_kvt"));
            return;
        }
        QVERIFY(w);
        QCOMPARE(w->session().zxh(), loaded);
        // Either group 2 after the reset or group 3, whose own count is 0.
        QCOMPARE(w->session().xxcs().value_or(-1), 0);
        QVERIFY(kvt3::g().g_cs);
    }

    // A finished cycle is written to the study record and starts again.
    void finishedCycle() {
        Bank b;
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        // Group 2 is next, with count 10 and an old date, which counts here as a finished cycle.
        kvt::test::execSql("UPDATE zb SET cs = 10, sj = '2013-02-23' WHERE xh = 2");
        kvt3::WKvt* w = b.open();
        // No message is shown; the old state goes to the study record and the count restarts at 0.
        QVERIFY(b.ui.messages.titles().isEmpty());
        QCOMPARE(w->session().xxcs().value_or(-1), 0);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 0);
        QCOMPARE(rt::statusLine().text(),
                 QString("原学习情况已保存在'学习记录.txt'中。将开始新一轮的学习"));
        // The record is GBK text with CRLF lines: a header row, then group number, count and date
        // separated by tabs.
        QCOMPARE(kvt::test::readFile(b.folder.file("学习记录.txt")),
                 rt::toGbk("主序号\t学习次数\t学习日期\r\n2\t10\t2013-02-23\r\n"));
    }

    void unwritableStudyRecordKeepsTheCount() {
        Bank b;
        // A folder under the record's name makes the file impossible to open for writing.
        QVERIFY(QDir(b.folder.path()).mkdir("学习记录.txt"));
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        kvt::test::execSql("UPDATE zb SET cs = 10, sj = '2013-02-23' WHERE xh = 2");
        b.ui.messages.answers = {rt::Answer::First};
        kvt3::WKvt* w = b.open();
        QCOMPARE(b.ui.messages.texts(), QStringList{"文件不能打开"});
        // When the record cannot be written, the count of 10 is kept both in the session and in
        // the table.
        QCOMPARE(w->session().xxcs().value_or(-1), 10);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 10);
    }

    // Review of due groups 5, 8 and 12 (count 1, learned yesterday).
    void reviewWalk() {
        Bank b;
        Drills drills;
        // Count 1, learned yesterday: each of the three groups is due today by the first offset.
        for (int xh : {5, 8, 12})
            kvt::test::execSql(QString("INSERT INTO zb (xh, bt, cs, sj) VALUES (%1, 'g', 1, '%2')")
                                   .arg(xh)
                                   .arg(kToday.addDays(-1).toString(Qt::ISODate)));
        kvt3::KvtSt st;
        // fxh is the walk's list of groups and dxh the one to open, which the session reports at
        // 1-based position 2 through dqi.
        st.fxh = {5, 8, 12};
        st.dxh = 8;
        {
            kvt3::WKvt* w = b.open(st);
            QCOMPARE(w->windowTitle(), QString("背单词（复习）"));
            QCOMPARE(w->session().dqi(), 2);
            // Next walks the list in order and wraps from its end back to the start.
            w->cb_28->click();
            QCOMPARE(w->session().zxh(), 12);
            w->cb_28->click();
            QCOMPARE(w->session().zxh(), 5); // wraps
            QVERIFY(w->cb_28->isEnabled());
            // The close is processed before reopening, so the second open gets a fresh window.
            w->close();
            QApplication::processEvents();
        }
        st.dxh = 5;
        kvt3::WKvt* w = b.open(st);
        QVERIFY(kvt3::g().g_cs);
        w->zxxcs(1);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 5").toInt(), 2);
        // A counted group's entry in the list becomes 0, which marks it done.
        QCOMPARE(w->session().parameter().fxh, (QList<int>{0, 8, 12}));
        w->cb_28->click();
        QCOMPARE(w->session().zxh(), 8);
        w->zxxcs(1);
        w->cb_28->click();
        QCOMPARE(w->session().zxh(), 12);
        // Once every other entry is done, next has nowhere to go and is disabled.
        QVERIFY(!w->cb_28->isEnabled());
        // Passed again in the same loading: the drill moves on by number.
        w->zxxcs(1);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 12").toInt(), 2);
        // A second pass in the same load does not count again; the window moves on to the
        // following group number, 13.
        w->zxxcs(1);
        QCOMPARE(w->session().zxh(), 13);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 12").toInt(), 2);
    }

    void reviewOfOneGroupOrNotDue() {
        Bank b;
        kvt::test::execSql(QString("UPDATE zb SET cs = 2, sj = '%1' WHERE xh = 2")
                               .arg(kToday.addDays(-3).toString(Qt::ISODate)));
        kvt3::KvtSt st;
        st.fxh = {2};
        st.dxh = 2;
        kvt3::WKvt* w = b.open(st);
        QVERIFY(!w->cb_28->isEnabled());
        // A group that is past its due day does not set the waiting flag on open.
        QVERIFY(!kvt3::g().g_cs); // due a day ago
        // Not waiting, so the pass moves on to group 3 and leaves group 2's count at 2.
        w->zxxcs(1);
        QCOMPARE(w->session().zxh(), 3);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 2);
        w->zxxcs(0); // nothing at all
        QCOMPARE(w->session().zxh(), 3);
    }

    // A review list of done entries only loads nothing and stops the walk.
    void reviewWalkWhenAllDone() {
        Bank b;
        kvt3::KvtSt st;
        st.fxh = {1, 2};
        // The group to open is not in the list, so the position is 0 and next starts at the first
        // entry.
        st.dxh = 3;
        kvt3::WKvt* w = b.open(st);
        QCOMPARE(w->session().dqi(), 0);
        w->cb_28->click();
        QCOMPARE(w->session().zxh(), 1);
        kvt3::KvtSt done;
        // Every entry is 0, so next loads nothing, group 3 stays loaded and the button turns off.
        done.fxh = {0, 0};
        done.dxh = 3;
        w->close();
        QApplication::processEvents();
        w = b.open(done);
        w->cb_28->click();
        QCOMPARE(w->session().zxh(), 3);
        QVERIFY(!w->cb_28->isEnabled());
    }

    void hints() {
        Bank b;
        kvt3::WKvt* w = b.open();
        QCOMPARE(w->cb_22->text(), QString("中文前置"));
        QCOMPARE(w->mle_1->toPlainText(), QString("苹果(?)"));
        w->dw_1->setFocus();
        w->dw_1->setCurrentRow(3);
        QCOMPARE(w->mle_1->toPlainText(), QString("梨(?)"));
        w->dw_1->setCurrentRow(4);
        // The closing row shows an end marker instead of a hint.
        QCOMPARE(w->mle_1->toPlainText(), QString("--已到最后一行---"));
        // The mode button cycles and clears back to row 1.
        w->dw_1->setCurrentRow(2);
        // Types into row 2 before the mode changes, to show that the change clears what was typed.
        type("x", Qt::Key_Down);
        w->cb_22->click();
        QCOMPARE(w->cb_22->text(), QString("前部分前置"));
        // The second mode shows the row's front part, "?" and "(?)".
        QCOMPARE(w->mle_1->toPlainText(), QString("我爱?(?)"));
        QCOMPARE(column(w->typed(), "a1"), QStringList({"", "", "", ""}));
        QCOMPARE(w->dw_1->currentRow(), 1);
        w->dw_1->setCurrentRow(2);
        QCOMPARE(w->mle_1->toPlainText(), QString("null?(?)"));
        w->cb_22->click();
        QCOMPARE(w->cb_22->text(), QString("中文后置"));
        // The third mode shows "(word)meaning"; on row 1 it shows nothing until the row changes.
        QCOMPARE(w->mle_1->toPlainText(), QString());
        w->dw_1->setCurrentRow(3);
        QCOMPARE(w->mle_1->toPlainText(), QString("(banana)香蕉"));
        w->cb_22->click();
        QCOMPARE(w->cb_22->text(), QString("中文前置"));

        // The double-click swaps meaning and transcription in mode 2.
        w->use_sj();
        QCOMPARE(w->mle_1->toPlainText(), QString("/ab/"));
        w->dw_1->setCurrentRow(3);
        // The slice is the transcription without its brackets, taken from pear's stored meaning.
        QCOMPARE(w->mle_1->toPlainText(), QString("[peə] 梨").mid(1, 3)); // peə
        w->dw_1->setCurrentRow(1);
        w->use_sj();
        QCOMPARE(w->mle_1->toPlainText(), QString("苹果(?)"));
    }

    void hintButtons() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->dw_1->setCurrentRow(2);
        // Expected pane text for each button on row 2 (banana); cb_10 leaves the pane empty.
        const QList<std::pair<QPushButton*, QString>> expected{
            {w->cb_11, "null"},  {w->cb_12, "null"},
            {w->cb_7, "banana"}, {w->cb_8, "香蕉"},
            {w->cb_5, "水果"},   {w->cb_4, "果园里的水果"},
            {w->cb_10, ""},      {w->cb_6, "水果\r\n我爱和梨\r\n香蕉*banana\r\n一个很甜\r\n"}};
        for (const auto& [button, text] : expected) {
            button->click();
            // QPlainTextEdit keeps line breaks as "\n", so the CRLF form is converted before
            // comparing.
            QCOMPARE(w->mle_1->toPlainText(), QString(text).replace("\r\n", "\n"));
        }
        w->dw_1->setCurrentRow(4); // the closing row has no word
        // On the closing row each of these buttons empties the pane rather than leaving the old
        // text.
        for (QPushButton* button : {w->cb_11, w->cb_7, w->cb_8, w->cb_9}) {
            w->mle_1->setPlainText("x");
            button->click();
            QCOMPARE(w->mle_1->toPlainText(), QString());
        }
        // A right-click shows the row's front part; on no word just the label.
        emit w->dw_1->rightButtonDown(1, {});
        QCOMPARE(w->mle_1->toPlainText(), QString("前部分:我爱"));
        emit w->dw_1->rightButtonDown(4, {});
        QCOMPARE(w->mle_1->toPlainText(), QString("前部分:"));
        // A click on the heading copies the rows, without headings.
        w->typed().setItem(1, "a1", "apple");
        w->typed().setItem(1, "a2", "对");
        // A click on a heading copies columns a1 and a2 of all four rows, the closing row
        // included, as tab-separated CRLF lines.
        emit w->dw_1->clicked(0, {rt::GridHit::Heading, "a1"}, Qt::NoModifier);
        QCOMPARE(b.ui.clipboard.content, QString("apple\t对\r\n\t\r\n\t\r\n\t\r\n"));
        // Mend: another group's rhyme takes that group's words.
        w->xskj(3);
        QCOMPARE(w->mle_1->toPlainText(), QString("杂项\n冰淇淋*ice cream\n千万忘记\n"));
        // A right-click on the group number shows that group's rhyme.
        w->em_1->setValue(2);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
        // The context menu event goes to the spin box's inner line edit, which is where a
        // right-click lands.
        QApplication::sendEvent(w->em_1->findChild<QLineEdit*>(), &menu);
        QCOMPARE(w->mle_1->toPlainText(), QString("动物\n一只在睡觉\n一条在看门\n"));
        // Showing another group's rhyme does not load that group.
        QCOMPARE(w->session().zxh(), 1);
    }

    // Outside hint mode 1 the pointer over a control shows its help in the
    // status line, not the window's own help, which its background shows.
    void helpOnMouseMove_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"cb_22", "pb_1", "cb_29", "cb_24", "gb_2"})
            QTest::newRow(name) << QString(name);
    }
    void helpOnMouseMove() {
        QFETCH(QString, control);
        Bank b;
        // A hint mode other than 1, under which mouse moves show help in the status line.
        kvt3::g().g_tsfs = 2;
        kvt3::WKvt* w = b.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QHash<QString, kvt::UoButton*> buttons{
            {"cb_22", w->cb_22}, {"pb_1", w->pb_1}, {"cb_29", w->cb_29}, {"cb_24", w->cb_24}};
        QWidget* target = buttons.value(control, nullptr);
        if (!target)
            target = w->gb_2;
        // A point of the control that no other control covers.
        QPoint at(-1, -1);
        for (int y = 2; y < target->height() && at.x() < 0; y += 4)
            for (int x = 2; x < target->width() && at.x() < 0; x += 4)
                if (w->childAt(target->mapTo(w, QPoint(x, y))) == target)
                    at = target->mapTo(w, QPoint(x, y));
        QVERIFY(at.x() >= 0);
        // The window's own corner first, so the status line holds the background help and its
        // change can be seen.
        QTest::mouseMove(w, QPoint(2, 2));
        const QString background = rt::statusLine().text();
        QVERIFY(!background.isEmpty());
        QTest::mouseMove(w, at);
        // A button shows its tag; the group box clears the line.
        QCOMPARE(rt::statusLine().text(), target == w->gb_2 ? QString() : buttons[control]->tag());
    }

    void digitCode() {
        Bank b;
        kvt3::WKvt* w = b.open();
        // Row 1's group has a digit code, which the pane shows directly, opening no window.
        w->cb_24->click(); // row 1 of a group with a code
        QCOMPARE(w->mle_1->toPlainText(), QString("123"));
        QVERIFY(b.opened.isEmpty());
        w->dw_1->setCurrentRow(2);
        w->cb_24->click();
        // On row 2 the digit window opens, getting the group's words and their meanings, pear's
        // with its transcription.
        QCOMPARE(b.opened, QStringList{"w_dccs"});
        const kvt3::DccsSt st = b.openParams.value(0).value<kvt3::DccsSt>();
        QCOMPARE(st.dz, QStringList({"apple", "banana", "pear"}));
        QCOMPARE(st.zw.value(2), QString("[peə] 梨"));
    }

    void replay() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->show();
        w->ddlb_1->setCurrentIndex(1);
        // Choosing mode index 1 sets the interval to 3 seconds.
        QCOMPARE(w->em_2->value(), 3);
        // qdbf(1) plays the current word at once; after 3000 ms the replay plays the row that is
        // current then, banana.
        w->qdbf(1);
        QCOMPARE(b.plays(), QStringList{"apple"});
        w->dw_1->setCurrentRow(2); // the replay follows the current row
        rt::advance(3000);
        QCOMPARE(b.plays(), QStringList({"apple", "banana"}));
        w->em_2->setValue(1); // interval 1: first heard at the tick
        // With interval 1, qdbf(3) plays nothing at once; the first sound comes at the 1000 ms
        // tick.
        w->qdbf(3);
        QCOMPARE(b.plays().size(), 2);
        rt::advance(1000);
        QCOMPARE(b.plays().size(), 3);
        w->dw_1->setCurrentRow(4); // the closing row stops it
        rt::advance(5000);
        QCOMPARE(b.plays().size(), 3);
        // An interval of 0 replays nothing; the spin buttons stay in 1..20.
        w->em_2->setValue(0);
        w->qdbf(1);
        rt::advance(5000);
        QCOMPARE(b.plays().size(), 3);
        w->em_2->stepDown();
        QCOMPARE(w->em_2->value(), 1);
        w->em_2->setValue(20);
        w->em_2->stepUp();
        QCOMPARE(w->em_2->value(), 20);
        // Modes 1, 5 and 6 replay nothing.
        w->ddlb_1->setCurrentIndex(0);
        w->qdbf(1);
        rt::advance(5000);
        QCOMPARE(b.plays().size(), 3);
    }

    // While the playback runs, neither this window nor the main window
    // closes; once it has ended, both may.
    void continuousPlayback() {
        Bank b;
        kvt3::test::FakeSpeech speech;
        QWidget* main = rt::windows().open("w_main");
        QVERIFY(main);
        // The main window sets index1 to 1 in its speech set-up after its first paint; waiting for
        // that keeps it from overwriting the reset below.
        QVERIFY(QTest::qWaitFor(
            [] { return kvt3::g().index1 == 1; })); // the speech set-up after the first paint
        kvt3::g().index1 = 0;                       // the settings' voice: files only, as before
        kvt3::WKvt* w = b.open();
        w->show();
        bool running = false, ownRefused = false, mainRefused = false;
        // Fires a second into the playback, while it runs: it records that closing is refused,
        // tries to close this window and asks the main window's close query; a Halted exception
        // counts as not refused and fails the test.
        rt::Timer during(w, [&] {
            during.stop();
            running = !kvt3::g().xhjs();
            ownRefused = !w->close();
            try {
                mainRefused = !rt::hooksOf(main)->closeQuery();
            } catch (const rt::Halted&) {
                mainRefused = false;
            }
        });
        during.start(1000);
        // Mode index 3 runs the playback over all three words and returns only when it ends, by
        // which time the timer has fired.
        w->ddlb_1->setCurrentIndex(3);
        QVERIFY(running && ownRefused && mainRefused);
        // Both refused closes, this window's and the main window's, show the same message.
        QCOMPARE(b.ui.messages.texts(), QStringList(2, "播放未结束，不能关闭窗口。"));
        QVERIFY(rt::windows().isOpen("w_kvt"));
        QCOMPARE(b.plays(), QStringList({"apple", "banana", "pear"}));
        QCOMPARE(w->vpb_1->maximum(), 3);
        QCOMPARE(w->vpb_1->value(), 3);
        QVERIFY(w->vpb_1->isVisible());
        // After the playback the progress bar is full and the pane holds the last word's meaning
        // and word.
        QCOMPARE(w->mle_1->toPlainText(), QString("[peə] 梨\npear"));
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(w->close());
    }

    // The playback plays the words of the load it began with: another load
    // ends it at its next wait.
    void anotherLoadEndsThePlayback() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->show();
        // A second into the playback, group 2 is loaded; the playback stops at its next wait,
        // after apple only.
        rt::Timer load(w, [&] {
            load.stop();
            w->em_1->setValue(2);
            w->cb_2_clicked();
        });
        load.start(1000);
        w->ddlb_1->setCurrentIndex(3);
        QCOMPARE(w->session().zxh(), 2);
        QCOMPARE(b.plays(), QStringList{"apple"});
        QVERIFY(kvt3::g().xhjs());
    }

    // Esc on the first-learning question while a playback runs: the close is
    // refused, and the load goes on as Cancel would, with its own pass rule.
    void refusedEscFinishesTheLoad() {
        Bank b;
        kvt3::WKvt* w = b.open();
        QCOMPARE(w->session().zxh(), 1);
        // Gives group 2 a count, so loading it raises the first-learning question while the
        // playback runs.
        kvt::test::execSql(QString("UPDATE zb SET cs = 3, sj = '%1' WHERE xh = 2")
                               .arg(kToday.addDays(-5).toString(Qt::ISODate)));
        w->show();
        b.ui.messages.answers = {rt::Answer::Closed};
        rt::Timer load(w, [&] {
            load.stop();
            w->em_1->setValue(2);
            w->cb_2_clicked();
        });
        load.start(1000);
        w->ddlb_1->setCurrentIndex(3);
        // The first message is the question itself; the second is the refused close.
        QCOMPARE(b.ui.messages.texts().mid(1), QStringList{"播放未结束，不能关闭窗口。"});
        QVERIFY(rt::windows().isOpen("w_kvt"));
        // The load goes on as Cancel would and takes group 3.
        QCOMPARE(w->session().zxh(), 3);
        QCOMPARE(w->session().xxcs().value_or(-1), 0); // group 3's own count
        QCOMPARE(b.plays(), QStringList{"apple"});
    }

    // A typed pass that cannot be recorded is shown once per load; a drill
    // pass still tries, and the next load tries again.
    void failedTypedPassShownOnce() {
        Bank b;
        Drills drills;
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 1");
        kvt3::WKvt* w = b.open();
        QCOMPARE(w->session().zxh(), 2);
        // The trigger aborts every update of zb, so recording any pass fails.
        kvt::test::execSql("CREATE TRIGGER locked BEFORE UPDATE ON zb "
                           "BEGIN SELECT RAISE(ABORT, 'row locked'); END");
        // Types both words right and leaves the grid, which triggers the typed-pass check.
        auto typeGroup = [w] {
            w->dw_1->setFocus();
            w->dw_1->setCurrentRow(1);
            type("cat", Qt::Key_Down);
            type("dog", Qt::Key_Down);
            w->cb_10->setFocus();
        };
        typeGroup();
        QCOMPARE(b.ui.messages.texts().size(), 1);
        QVERIFY(b.ui.messages.texts().first().startsWith("出错信息:"));
        w->dw_1->setFocus();
        w->cb_10->setFocus();
        w->dw_1->setFocus();
        w->cb_10->setFocus();
        // Further focus losses in the same load add no message.
        QCOMPARE(b.ui.messages.texts().size(), 1);
        w->cb_25->click(); // the drill pass shows its own failure
        QCOMPARE(b.ui.messages.texts().size(), 2);
        QVERIFY(kvt3::g().g_cs && !w->session().yjs());
        kvt::test::execSql("DROP TRIGGER locked");
        // Reloading the group resets the shown-once state; with the trigger gone the typed pass
        // lands with no new message.
        w->cb_2_clicked();
        typeGroup();
        QCOMPARE(b.ui.messages.texts().size(), 2);
        QCOMPARE(value("SELECT cs FROM zb WHERE xh = 2").toInt(), 1);
    }

    void playButtonAlternates() {
        Bank b;
        kvt3::WKvt* w = b.open();
        // Three clicks alternate between the media and the wav player; close-all calls are left
        // out of the comparison.
        for (int i = 0; i < 3; ++i)
            w->pb_1->click();
        QList<kvt::AudioCall::Kind> kinds;
        for (const kvt::AudioCall& c : b.audio->calls)
            if (c.kind != kvt::AudioCall::CloseAllMedia)
                kinds << c.kind;
        QCOMPARE(kinds,
                 (QList<kvt::AudioCall::Kind>{kvt::AudioCall::PlayMedia, kvt::AudioCall::PlayWav,
                                              kvt::AudioCall::PlayMedia}));
    }

    void externalPlayer() {
        Bank b;
        QVERIFY(QDir(b.folder.path()).mkpath("mp3"));
        kvt::test::writeFile(b.folder.file("mp3/apple.mp3"), "x");
        const QString player = b.folder.file("player");
        kvt::test::writeFile(player, "");
        // The ini's PLAY section gives the player path in quotes and its parameters; the launcher
        // gets the player, the word's mp3, then the parameters split on spaces, empty parts
        // dropped.
        kvt::test::writeFile(b.folder.ini(),
                             rt::toGbk("[PLAY]\r\nPLRJ=\"" + player + "\"\r\nPARA= /play  -q\r\n"));
        kvt3::WKvt* w = b.open();
        w->cb_13->click();
        QCOMPARE(b.launcher.ran,
                 (QList<QStringList>{{player, b.folder.file("mp3/apple.mp3"), "/play", "-q"}}));
        w->cb_14->click(); // no film
        // Only the message's first nine characters are compared.
        QCOMPARE(b.ui.messages.texts().value(0).left(9), QString("不存在可播放的文件"));
    }

    void queryPane() {
        Bank b;
        kvt3::WKvt* w = b.open();
        // A double-click on row 1 fills the query pane with the records for apple, with a total in
        // the footer.
        w->dw_1->doubleClicked(1, {});
        rt::GridData& rows = w->queryGrid()->rows();
        // The newest group first, ungrouped records last.
        QCOMPARE(column(rows, "da"), QStringList({"apple", "pineapple", "apple"}));
        QCOMPARE(w->queryGrid()->footerText(), QString("总计:3"));
        // The ungrouped apple is left out, leaving the two grouped records.
        w->cb_29->click();
        QCOMPARE(column(rows, "da"), QStringList({"apple", "pineapple"}));

        // The filters take the typed text as data: the apostrophe matches itself.
        w->em_1->setValue(3);
        w->cb_2->click();
        w->dw_1->setCurrentRow(2);
        w->dw_1->setFocus();
        type("don't", Qt::Key_unknown);
        // The typed text is committed without leaving the cell, then queried by double-click.
        w->dw_1->acceptText();
        w->dw_1->doubleClicked(2, {});
        QCOMPARE(column(rows, "da"), QStringList({"don't"}));
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (0, 0, 'I don''t', 'x')");
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (0, 0, 'don''ts', 'x')");
        w->dw_1->doubleClicked(2, {});
        // Each button narrows the same word differently: cb_17 keeps words starting with it, cb_18
        // words ending with it, cb_23 all three containing it.
        w->cb_17->click();
        QCOMPARE(column(rows, "da"), QStringList({"don't", "don'ts"}));
        w->cb_18->click();
        QCOMPARE(column(rows, "da"), QStringList({"don't", "I don't"}));
        w->cb_23->click();
        QCOMPARE(rows.rowCount(), 3);
    }

    // The current row is tinted in every column, the others are not.
    void queryPaneCurrentRow() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->dw_1->doubleClicked(1, {});
        kvt3::NeighbourGrid* grid = w->queryGrid();
        rt::GridData& rows = grid->rows();
        QCOMPARE(rows.rowCount(), 3);
        // Wide enough that every column has a visible cell to sample.
        grid->resize(1600, grid->height()); // every column in sight
        const QColor current(174, 195, 255);
        for (int currentRow : {2, 3}) {
            grid->setCurrentRow(currentRow);
            const QImage image = grid->grab().toImage();
            for (int row = 1; row <= rows.rowCount(); ++row)
                for (int c = 0; c < rows.columnCount(); ++c) {
                    const QRect r = grid->visualRect(rows.index(row - 1, c));
                    // Samples two pixels into each cell, away from the grid lines, and expects the
                    // tint only in the current row.
                    const QPoint at = grid->viewport()->mapTo(grid, r.topLeft() + QPoint(2, 2));
                    QVERIFY2((image.pixelColor(at) == current) == (row == currentRow),
                             qPrintable(QString("current %1: row %2, column %3")
                                            .arg(currentRow)
                                            .arg(row)
                                            .arg(c + 1)));
                }
        }
    }

    // A click on the footer is no header click: the first header click
    // after it still sorts descending.
    void queryPaneFooterClick() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->dw_1->doubleClicked(1, {});
        kvt3::NeighbourGrid* grid = w->queryGrid();
        rt::GridData& rows = grid->rows();
        QLabel* footer = nullptr;
        // Finds the footer as the visible label showing the footer text.
        for (QLabel* l : grid->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == grid->footerText())
                footer = l;
        QVERIFY(footer);
        QList<rt::GridHit> hits;
        connect(grid, &rt::GridView::clicked, grid,
                [&hits](int, const rt::GridHit& hit) { hits << hit; });
        // The click on the footer must not be reported as a heading hit or an empty hit, and must
        // leave the order as it was.
        QTest::mouseClick(footer, Qt::LeftButton, {}, footer->rect().center());
        for (const rt::GridHit& hit : hits)
            QVERIFY(hit.kind != rt::GridHit::Heading && hit.kind != rt::GridHit::Nothing);
        QCOMPARE(column(rows, "da"), QStringList({"apple", "pineapple", "apple"}));
        const int x = grid->columnViewportPosition(3) + 5;
        // The first heading click after it sorts the column descending, putting pineapple before
        // the apples.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(column(rows, "da"), QStringList({"pineapple", "apple", "apple"}));
    }

    void queryPaneMenu() {
        Bank b;
        kvt3::WKvt* w = b.open();
        w->dw_1->doubleClicked(1, {});
        rt::GridData& rows = w->queryGrid()->rows();
        // Row 3 has no group, so the group item reports that the word is not grouped.
        w->queryGrid()->setCurrentRow(3); // the ungrouped apple
        b.ui.popups.picks = {"显示分组"};
        b.ui.messages.answers = {rt::Answer::First};
        emit w->queryGrid()->rightButtonDown(3, {});
        QCOMPARE(b.ui.messages.texts(), QStringList{"还未对该单词进行分组"});
        QCOMPARE(b.ui.popups.shown.value(0),
                 QStringList({"单词发音", "显示分组", "显示音标", "单词测试等", "确认入库",
                              "不显示", "删除"}));
        const qint64 id = rows.item(3, "编号").toLongLong();
        b.ui.popups.picks = {"删除"};
        // Answering the delete question with the second button keeps the row.
        b.ui.messages.answers = {rt::Answer::Second};
        emit w->queryGrid()->rightButtonDown(3, {});
        QCOMPARE(rows.rowCount(), 3);
        // An id that names another word (2 is banana) deletes nothing.
        rows.setItem(3, "编号", 2);
        b.ui.popups.picks = {"删除"};
        b.ui.messages.answers = {rt::Answer::First};
        emit w->queryGrid()->rightButtonDown(3, {});
        QCOMPARE(b.ui.messages.texts().last(), QString("出错信息:记录不存在或已改变"));
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(value("SELECT count(*) FROM fb WHERE 编号 = 2").toInt(), 1);
        rows.setItem(3, "编号", id);
        b.ui.popups.picks = {"删除"};
        b.ui.messages.answers = {rt::Answer::First};
        // With its own id restored, the row leaves the pane and the record leaves fb.
        emit w->queryGrid()->rightButtonDown(3, {});
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(value(QString("SELECT count(*) FROM fb WHERE 编号 = %1").arg(id)).toInt(), 0);
        // The test item opens the digit window with the three words of the loaded group.
        b.ui.popups.picks = {"单词测试等"};
        w->queryGrid()->setCurrentRow(1);
        emit w->queryGrid()->rightButtonDown(1, {});
        QCOMPARE(b.opened, QStringList{"w_dccs"});
        QCOMPARE(b.openParams.value(0).value<kvt3::DccsSt>().dz.size(), 3);
    }

    void pictures() {
        Bank b;
        // Pictures are looked up under jpg/ in a folder named by the word's first letter.
        QVERIFY(QDir(b.folder.path()).mkpath("jpg/a"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(b.folder.file("jpg/a/apple.jpg")));
        kvt3::WKvt* w = b.open();
        w->show();
        w->cbx_4->click();
        QVERIFY(w->mle_1->isHidden());
        QVERIFY(w->p_1->isVisible());
        QCOMPARE(w->p_1->width(), w->mle_1->width());
        // The picture takes the pane's width, and its height follows the 400 by 300 ratio capped
        // at the pane's height; a pane 400 wide and 200 high gives min(300, 200) = 200.
        QCOMPARE(w->p_1->height(), qMin(w->mle_1->width() * 300 / 400, w->mle_1->height()));
        w->dw_1->setCurrentRow(2); // no picture of banana: the place stays empty
        QVERIFY(w->p_1->isHidden());
        b.ui.messages.answers = {rt::Answer::First};
        // Asked for banana's picture, the button shows the missing path under jpg/b.
        w->cb_16->click();
        QCOMPARE(b.ui.messages.texts(),
                 QStringList{"不存在该图片文件文件" + b.folder.path() + "/jpg/b/banana.jpg"});
        w->dw_1->setCurrentRow(1);
        w->cb_16->click();
        QCOMPARE(b.opened, QStringList{"w_tpxs"});
        // Unticking brings the text pane back and hides the picture.
        w->cbx_4->click();
        QVERIFY(w->mle_1->isVisible());
        QVERIFY(w->p_1->isHidden());
    }
};

// Registers the class as a test; the moc include is needed because a class declared with Q_OBJECT
// is defined in this .cpp.
KVT_REGISTER_TEST(TestLearningWindow)
#include "test_learning_window.moc"
