/*
 * Exercises the program's main window and the dialogs and menus around it, on a logged-in session
 * pinned to one day. The Main fixture fixes the clock, installs a recording launcher and fake
 * sound and speech, and sets the globals the window reads: the count limit, the review offsets and
 * the screen sizes. Tests insert groups into zb before calling open(), because the list is built
 * when the window opens. Modal dialogs are played through answer() before the event that opens
 * them is triggered. Results are then read back from the list, the stored rows, the recorded
 * messages and the status line.
 */
#include "fake_media.h"
#include "kvt3_session.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/main_list.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/frame/frame_dao.h>
#include <kvt3/frame/menus.h>
#include <kvt3/frame/review.h>
#include <kvt3/frame/settings.h>
#include <kvt3/frame/w_chpwd.h>
#include <kvt3/frame/w_main.h>
#include <kvt3/frame/w_plxg.h>
#include <kvt3/frame/w_sgjq.h>

#include <db/database.h>
#include <db/password.h>
#include <grid/grid_data.h>
#include <rt/busy.h>
#include <rt/clock.h>
#include <rt/launcher.h>
#include <rt/longloop.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <rt/timing.h>
#include <rt/windows.h>
#include <sound/sound.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <rt/environment.h>

using kvt::test::execSql;

namespace {

// The day the clock is pinned to; each group's learn date and each expected day is counted from
// it.
const QDate kToday(2026, 3, 20);

// A logged-in program with its main window open, on a fixed day. Its
// speech object is made by the main window's set-up, on a fake engine.
struct Main : kvt3::test::Session {
    // Records the paths the program asks to open outside itself, such as the help file, without
    // starting anything.
    rt::RecordingLauncher launcher;
    kvt::test::FakeSound sound;
    kvt::test::FakeSpeech speech{false};
    // Set only by open(); list() and listed() dereference it, so they need open() first.
    kvt3::WMain* w = nullptr;

    // xxcs becomes the global count limit and xxts is parsed into the review offsets. With the
    // default offsets, as the reviewList rows show, count 1 falls due 1 day after learning, count
    // 3 after 4 days and count 7 after 60. Old and new screen sizes are both 1024x768, so nothing
    // is scaled unless a test changes newwidth1 and newheight1 before open().
    explicit Main(const QString& xxcs = "9", const QString& xxts = "1t2t4t7t15t30t60t") {
        rt::Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        rt::setLauncher(&launcher);
        QVERIFY(ready);
        kvt3::Globals& G = kvt3::g();
        G.xxcs1 = xxcs;
        G.fxd = kvt3::parseReviewCycle(xxts);
        G.oldwidth = 1024;
        G.oldheight = 768;
        G.newwidth1 = 1024;
        G.newheight1 = 768;
    }
    ~Main() {
        // The windows go while the fakes and the launcher they use are there.
        rt::windows().closeAll();
        // Deferred deletes are flushed so the closed windows are destroyed here, while the
        // launcher is still installed and the clock still fixed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt::setLauncher(nullptr);
        rt::Clock::clearFixed();
    }
    // The registry hands back a QWidget; the cast relies on the "w_main" entry building a WMain.
    kvt3::WMain* open() {
        w = static_cast<kvt3::WMain*>(rt::windows().open("w_main"));
        return w;
    }
    rt::GridData& list() { return w->dw_1->data(); }
    // Reads the xh cell of each displayed row in order, with rows numbered from 1, so the result
    // follows the current sort.
    QList<int> listed() {
        QList<int> xh;
        for (int r = 1; r <= list().rowCount(); ++r)
            xh << list().item(r, "xh").toInt();
        return xh;
    }
};

// Inserts group xh with a title built from its number, count cs and a learn date daysBefore days
// before the fixed day. A negative daysBefore puts the date after it; for example, -5 gives five
// days later.
void group(int xh, int cs, int daysBefore) {
    QSqlQuery q(kvt::sqlca());
    q.prepare("INSERT INTO zb (xh, bt, cs, sj) VALUES (?, ?, ?, ?)");
    q.addBindValue(xh);
    q.addBindValue(QString("第%1组").arg(xh));
    q.addBindValue(cs);
    q.addBindValue(kvt::dateValue(kToday.addDays(-daysBefore)));
    QVERIFY(q.exec());
}

// Returns the stored count of group xh. When no row matches, next() fails, value(0) is invalid and
// toInt() gives 0.
int countOf(int xh) {
    QSqlQuery q(kvt::sqlca());
    q.prepare("SELECT cs FROM zb WHERE xh = ?");
    q.addBindValue(xh);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

// Reads the group's learn date back through the program's own date conversion, so it compares
// directly with QDate values.
QDate dateOf(int xh) {
    QSqlQuery q(kvt::sqlca());
    q.prepare("SELECT sj FROM zb WHERE xh = ?");
    q.addBindValue(xh);
    q.exec();
    q.next();
    return kvt::dateFromValue(q.value(0));
}

// A modal window's user: acts on it and returns what its button returns.
template <class W> void answer(const QString& name, std::function<void(W*)> act) {
    // When the modal window called name opens, act plays the user on it, and the window's
    // resultValue becomes the modal's result. The code that opened it therefore sees what its
    // button would have returned.
    rt::windows().scriptModal(name, [act](QWidget* w) -> std::optional<QVariant> {
        auto* d = static_cast<W*>(w);
        act(d);
        return d->resultValue();
    });
}

// Flattens a menu tree depth-first into its end items: an action with a submenu is replaced by
// that submenu's leaves, and separators are dropped, so the order matches the menus as shown.
QList<QAction*> leaves(const QList<QAction*>& actions) {
    QList<QAction*> out;
    for (QAction* a : actions) {
        if (a->menu())
            out << leaves(a->menu()->actions());
        else if (!a->isSeparator())
            out << a;
    }
    return out;
}

} // namespace

// Each private slot is one test; a slot named x_data supplies rows, and Qt Test runs x once per
// row.
class TestMain : public QObject {
    Q_OBJECT
private slots:
    void scaling_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<int>>("list");    // x, y, width, height in layout units
        QTest::addColumn<QList<int>>("columns"); // xh, cs, sj, bt
        // The list rectangle is scaled from the 1024x768 design. At 1280 wide, 663*1280/1024 is
        // 828.75 and 2994 gives 3742.5, expected as 828 and 3742, so the expectations drop the
        // fraction.
        QTest::newRow("1024x768") << 1024 << 768 << QList<int>{663, 412, 2994, 1568}
                                  << QList<int>{450, 450, 525, 1569};
        QTest::newRow("1280x1024")
            << 1280 << 1024 << QList<int>{828, 549, 3742, 2090} << QList<int>{600, 600, 700, 1842};
        // With only the width larger, xh, cs and sj keep their design widths and bt takes the
        // extra, 2568 against 1569; at 1280x1024 all four columns grow.
        QTest::newRow("1366x768") << 1366 << 768 << QList<int>{884, 412, 3993, 1568}
                                  << QList<int>{450, 450, 525, 2568};
    }
    // Column widths and the rectangle are plain functions of the screen size and the base width
    // 1024, so no window is opened.
    void scaling() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QList<int>, list);
        QFETCH(QList<int>, columns);
        const kvt3::ListWidths c = kvt3::listColumnWidths(w, h, 1024);
        QCOMPARE((QList<int>{c.xh, c.cs, c.sj, c.bt}), columns);
        QCOMPARE((QList<int>{kvt3::scaleX(663, w, 1024), kvt3::scaleY(412, h, 768),
                             kvt3::scaleX(2994, w, 1024), kvt3::scaleY(1568, h, 768)}),
                 list);
    }

    void reviewList_data() {
        QTest::addColumn<QString>("xxcs");
        QTest::addColumn<int>("cs");
        QTest::addColumn<int>("daysBefore");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("due");
        // Each row places one group 5 with count cs, learned daysBefore days ago, under count
        // limit xxcs. listed means it shows in the main list, and due means it is highlighted and
        // returned by dueGroups. Count 3 at 4 days is on its offset and due, while count 2 at 4
        // days is past its 2-day point and only listed.
        QTest::newRow("9: count 3, 4 days") << "9" << 3 << 4 << true << true;
        QTest::newRow("9: count 2, 4 days") << "9" << 2 << 4 << true << false;
        QTest::newRow("7: count 1, 4 days") << "7" << 1 << 4 << true << false;
        QTest::newRow("7: count 7, 60 days") << "7" << 7 << 60 << true << true;
        QTest::newRow("learned today") << "9" << 1 << 0 << true << false;
        // Counts 8 and 9 are listed under limit 9 but never due, since the offsets reach only
        // count 7. Under limit 7, count 8 is not listed at all.
        QTest::newRow("9: count 8 on a day") << "9" << 8 << 60 << true << false;
        QTest::newRow("9: count 9 on a day") << "9" << 9 << 15 << true << false;
        QTest::newRow("7: count 8 not listed") << "7" << 8 << 60 << false << false;
        QTest::newRow("count 0 not listed") << "9" << 0 << 1 << false << false;
        // Count 3 at 5 days is neither listed nor due, and a limit of "0" behaves like 9.
        QTest::newRow("off the offsets") << "9" << 3 << 5 << false << false;
        QTest::newRow("0 means 9") << "0" << 9 << 2 << true << false;
    }
    void reviewList() {
        QFETCH(QString, xxcs);
        QFETCH(int, cs);
        QFETCH(int, daysBefore);
        QFETCH(bool, listed);
        QFETCH(bool, due);
        // The limit is set through the fixture and the group inserted before open(), because the
        // list is queried when the window opens.
        Main m(xxcs);
        group(5, cs, daysBefore);
        m.open();
        QCOMPARE(m.listed(), listed ? QList<int>{5} : QList<int>{});
        if (listed)
            QCOMPARE(m.w->dw_1->xhColour(1), due ? QColor(218, 5, 211) : QColor(255, 255, 255));
        QCOMPARE(m.w->dw_1->dueGroups(), due ? QList<int>{5} : QList<int>{});
        // The footer counts the listed rows, not the due ones.
        QCOMPARE(m.w->dw_1->footerText(), QString("总数：%1").arg(listed ? 1 : 0));
    }

    // An offset of -3 makes a group learned three days after the program date due on that date.
    void negativeOffsets() {
        Main m("9", "-3t");
        group(1, 1, -3); // learned three days "after" the program date
        m.open();
        QCOMPARE(m.listed(), QList<int>{1});
        QCOMPARE(m.w->dw_1->dueGroups(), QList<int>{1});
    }

    // Groups 1 (count 3, 4 days) and 2 (count 2, 2 days) are due, and group 3 is only listed.
    // Sorting reorders both the rows and dueGroups, which follows display order and so gives {2,
    // 1}.
    void headerSortAndDoubleClick() {
        Main m;
        group(1, 3, 4);
        group(2, 2, 2);
        group(3, 2, 4); // listed, not due
        m.open();
        QCOMPARE(m.listed(), (QList<int>{1, 2, 3}));
        emit m.w->dw_1->headerClicked("xh"); // the first click sorts descending
        QCOMPARE(m.listed(), (QList<int>{3, 2, 1}));
        QCOMPARE(m.w->dw_1->dueGroups(), (QList<int>{2, 1}));
        // The titles are built from the group numbers, so sorting by bt ascending gives 1, 2, 3
        // again.
        emit m.w->dw_1->headerClicked("bt");
        QCOMPARE(m.listed(), (QList<int>{1, 2, 3}));
        kvt3::KvtSt opened;
        // This registration replaces w_kvt with a stub that copies the structure it is opened
        // with, so dxh and fxh can be read.
        rt::windows().add("w_kvt", [&opened] {
            struct Kvt : rt::Window {
                kvt3::KvtSt* out;
                void opened(const QVariant& p) override { *out = p.value<kvt3::KvtSt>(); }
            };
            auto* w = new Kvt;
            w->out = &opened;
            return w;
        });
        m.w->dw_1->setCurrentRow(3);
        // Double-clicking row 3 opens w_kvt with dxh set to the clicked group and fxh to the due
        // groups in display order, although group 3 itself is not due.
        emit m.w->dw_1->doubleClicked(3, rt::GridHit{});
        QCOMPARE(opened.dxh, 3);
        QCOMPARE(opened.fxh, (QList<int>{1, 2}));
        // Closing the stub makes the next open build a fresh one, so its opened() runs again.
        rt::windows().close("w_kvt");
        m.w->doubleclicked(); // the background: first learning
        QCOMPARE(opened.dxh, 0);
        QVERIFY(opened.fxh.isEmpty());
    }

    // ue_sx turns the window's day offset ddts into the program date dqsj, today plus ddts, and
    // rewrites the default status text. With -3 the text names both days; with 0 it names only
    // today.
    void refreshAndStatus() {
        Main m;
        m.open();
        QCOMPARE(rt::statusLine().defaultText(), QString());
        m.w->ddts = -3;
        QVERIFY(kvt3::triggerMainList("ue_sx"));
        QCOMPARE(kvt3::g().dqsj, kToday.addDays(-3));
        QCOMPARE(rt::statusLine().defaultText(),
                 QString("今天是2026-03-20, 调整后的日期是2026-03-17"));
        m.w->ddts = 0;
        kvt3::triggerMainList("ue_sx");
        QCOMPARE(rt::statusLine().defaultText(), QString("今天是2026-03-20"));
        // An event name the list does not handle makes triggerMainList return false.
        QVERIFY(!kvt3::triggerMainList("ue_none"));
    }

    // Each value is how many days ago a count-1 group fell due. The dialog proposes going back to
    // the farthest missed day, so 10 and 3 give -10, as far back as 15 days. At 16 days, or with
    // only today's group, 0 is proposed and st_4 shows.
    void timeMachineProposal_data() {
        QTest::addColumn<QList<int>>("dueDaysAgo");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<bool>("noneFound");
        QTest::newRow("ten and three") << QList<int>{10, 3} << -10 << false;
        QTest::newRow("fifteen") << QList<int>{15} << -15 << false;
        QTest::newRow("sixteen") << QList<int>{16} << 0 << true;
        QTest::newRow("today only") << QList<int>{0} << 0 << true;
    }
    void timeMachineProposal() {
        QFETCH(QList<int>, dueDaysAgo);
        QFETCH(int, proposed);
        QFETCH(bool, noneFound);
        Main m;
        int xh = 1;
        for (int ago : dueDaysAgo)
            group(xh++, 1, ago + 1); // count 1 falls due one day after learning
        // The dialog is opened on its own with an empty parameter; it finds the due groups itself,
        // without the main window.
        kvt3::WSgjq dlg;
        dlg.opened({});
        QCOMPARE(dlg.em_1->value(), proposed);
        QCOMPARE(dlg.st_4->isVisibleTo(&dlg), noneFound);
        // st_2 follows em_1: the day shown is today plus the offset, and setting -2 moves it two
        // days back.
        QCOMPARE(dlg.st_2->text(), "调整后日期：" + rt::dateText(kToday.addDays(proposed)));
        dlg.em_1->setValue(-2);
        QCOMPARE(dlg.st_2->text(), QString("调整后日期：2026-03-18"));
    }

    // Group 1 has count 2 and a learn date five days ahead. With count 2 due two days after
    // learning, it falls due seven days from today and is not listed now.
    void timeMachineShiftsTheList() {
        Main m;
        group(1, 2, -5); // due a week ahead
        m.open();
        QVERIFY(m.listed().isEmpty());
        // Setting 7 and pressing cb_1 moves the program date seven days on. That lists the group
        // and adds the adjusted day to the status text.
        answer<kvt3::WSgjq>("w_sgjq", [](kvt3::WSgjq* d) {
            d->em_1->setValue(7);
            d->cb_1->click();
        });
        kvt3::triggerMainList("us_sgjq");
        QCOMPARE(kvt3::g().dqsj, kToday.addDays(7));
        QCOMPARE(m.listed(), QList<int>{1});
        QVERIFY(rt::statusLine().defaultText().endsWith(", 调整后的日期是2026-03-27"));
        // The close box keeps the offset.
        answer<kvt3::WSgjq>("w_sgjq", [](kvt3::WSgjq* d) { d->requestClose(); });
        kvt3::triggerMainList("us_sgjq");
        QCOMPARE(m.w->ddts, 7);
        // us_zz puts the offset back to 0, reports the system day in a message and refreshes,
        // which empties the list again.
        kvt3::triggerMainList("us_zz");
        QCOMPARE(m.w->ddts, 0);
        QCOMPARE(m.ui.messages.texts().last(),
                 QString("本软件当前日期改成和操作系统日期一致:2026-03-20"));
        QVERIFY(m.listed().isEmpty());
    }

    // The due rule and the time machine's count agree, for every count and
    // every day up to past the last offset.
    void dueRule_data() {
        // Count 8 lies past the last offset, so it must never be due on any day.
        QTest::addColumn<int>("cs");
        for (int cs = 1; cs <= 8; ++cs)
            QTest::addRow("count %d", cs) << cs;
    }
    void dueRule() {
        QFETCH(int, cs);
        Main m;
        // The offsets are read from the globals as the constructor parsed them, so the expectation
        // uses the same values as the code under test.
        const kvt3::Offsets fxd = kvt3::g().fxd;
        // The row starts without a date; each loop step sets one before checking.
        execSql("INSERT INTO zb (xh, bt, cs) VALUES (1, 'g', " + QString::number(cs) + ")");
        for (int days = 0; days <= 61; ++days) {
            const QDate sj = kToday.addDays(-days);
            QSqlQuery q(kvt::sqlca());
            q.prepare("UPDATE zb SET sj = ?");
            q.addBindValue(kvt::dateValue(sj));
            QVERIFY(q.exec());
            // A group is due only on the one day equal to its count's offset; for example, count 3
            // is due at 4 days and at no other day from 0 to 61. Counts above 7 are never due.
            const bool due = cs <= 7 && days == fxd[cs];
            QVERIFY2(kvt3::isDue(cs, sj, kToday, fxd) == due, qPrintable(QString::number(days)));
            // dueGroupCount must agree with isDue for the single row, counting 1 exactly on its
            // due day and 0 otherwise.
            QVERIFY2(kvt3::dao::dueGroupCount(kvt::sqlca(), kToday, fxd) == int(due),
                     qPrintable(QString::number(days)));
        }
    }

    // Each kind of change, through the list's event, read back from the file.
    void batchChangeStores_data() {
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        const QDate before = kToday.addDays(-4);
        // An instruction reads count, 'c', date. A count of -1 keeps the stored 3, and "none"
        // keeps the stored date. 32767 is the largest count accepted; 32768 is refused with a
        // message and nothing changes.
        QTest::newRow("count and date") << "5c2013-02-23" << 5 << QDate(2013, 2, 23) << "";
        QTest::newRow("date only") << "-1c2013-02-23" << 3 << QDate(2013, 2, 23) << "";
        QTest::newRow("count only") << "0cnone" << 0 << before << "";
        QTest::newRow("largest count") << "32767cnone" << 32767 << before << "";
        QTest::newRow("count too large")
            << "32768cnone" << 3 << before << "学习次数超出范围(0至32767):32768";
        // zd1 sets the date so the group is due today at its present count: count 3 has offset 4,
        // so four days back. zd2 does the same against the program date, which the test moves two
        // days back, so six days back.
        QTest::newRow("auto by today") << "zd1_none" << 3 << kToday.addDays(-4) << "";
        QTest::newRow("auto by program date") << "zd2_none" << 3 << kToday.addDays(-6) << "";
    }
    void batchChangeStores() {
        QFETCH(QString, instruction);
        QFETCH(int, count);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        // ddts is set to -2 and refreshed so the program date differs from today, which is what
        // separates the two zd rows.
        Main m;
        group(1, 3, 4);
        m.open();
        m.w->ddts = -2;
        kvt3::triggerMainList("ue_sx");
        QCOMPARE(m.listed(), QList<int>{1});
        // closeWith makes the dialog return the given instruction, as if the user had filled it in
        // and pressed the button.
        answer<kvt3::WPlxg>("w_plxg", [instruction](kvt3::WPlxg* d) { d->closeWith(instruction); });
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(countOf(1), count);
        QCOMPARE(dateOf(1), date);
        QCOMPARE(m.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The instruction is built from the fields. Empty fields give -1cnone, and a count and a date
    // are written out as typed. The automatic checkbox replaces both with zd1 or zd2, by the radio
    // button chosen.
    void batchDialog() {
        Main m;
        kvt3::g().dqsj = kToday.addDays(-2);
        kvt3::WPlxg d;
        d.opened({});
        QCOMPARE(d.instruction(), QString("-1cnone"));
        d.em_2->setText("4");
        d.em_sj->setText("2024-01-05");
        QCOMPARE(d.instruction(), QString("4c2024-01-05"));
        d.cbx_1->setChecked(true);
        QVERIFY(d.st_2->isVisibleTo(&d));
        // The reference day shown is the program date dqsj, set two days back, not today.
        QCOMPARE(d.st_2->text(), QString("参照日期为：2026-03-18"));
        QCOMPARE(d.instruction(), QString("zd1_none"));
        d.rb_2->setChecked(true);
        QCOMPARE(d.instruction(), QString("zd2_none"));
    }

    void batchChangeApplies() {
        Main m;
        group(1, 3, 4);
        group(2, 9, 4);
        group(3, 1, 1);
        m.open();
        m.w->ddts = -2;
        kvt3::triggerMainList("ue_sx");
        // Automatic adjustment by today: due today at the present count.
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) { d->closeWith(QString("zd1_none")); });
        QCOMPARE(m.listed(), (QList<int>{1, 2}));
        kvt3::triggerMainList("us_plxg");
        // zd1 leaves group 1 four days back, its due day at count 3. Count 9 has no offset, so its
        // date is left alone.
        QCOMPARE(dateOf(1), kToday.addDays(-4));
        QCOMPARE(dateOf(2), kToday.addDays(-4)); // count 9: left alone
        QVERIFY(m.ui.messages.shown.isEmpty());
        // By the program date.
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) { d->closeWith(QString("zd2_none")); });
        kvt3::triggerMainList("us_plxg");
        // zd2 measures from the program date two days back, moving group 1 two days further, to
        // six days back.
        QCOMPARE(dateOf(1), kToday.addDays(-6));
        // Count 0 for all listed groups empties the list.
        m.w->ddts = 0;
        kvt3::triggerMainList("ue_sx");
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) {
            d->em_2->setText("0");
            d->cb_1->click();
        });
        const QList<int> before = m.listed();
        QVERIFY(!before.isEmpty());
        kvt3::triggerMainList("us_plxg");
        for (int xh : before)
            QCOMPARE(countOf(xh), 0);
        QVERIFY(m.listed().isEmpty());
        // An empty list refuses.
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(m.ui.messages.texts().last(),
                 QString("在查询结果记录数为零的情况下，不能进行批量修改"));
    }

    // A count over 32767 is refused with one box titled as a prompt, and nothing is stored.
    // Closing the dialog does nothing and adds no box. An impossible date is refused with a
    // message that quotes the text typed, and the count stays.
    void batchChangeRefusals() {
        Main m;
        group(1, 3, 4);
        m.open();
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) {
            d->em_2->setText("40000");
            d->cb_1->click();
        });
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(countOf(1), 3);
        QCOMPARE(m.ui.messages.titles(), QStringList{"提示"});
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) { d->requestClose(); });
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(m.ui.messages.shown.size(), 1); // closed: nothing, no message
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) {
            d->em_2->setText("2");
            d->em_sj->setText("2024-13-01");
            d->cb_1->click();
        });
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(m.ui.messages.texts().last(), QString("日期输入错误2024-13-01"));
        QCOMPARE(countOf(1), 3);
    }

    void passwordChange() {
        Main m;
        // Each password window is made with the minimal hash cost; the stored hashes are still
        // checked with checkPassword.
        kvt3::WChpwd w{kvt::HashCost::minimal()};
        auto fill = [&](const QString& u1, const QString& u2, const QString& p1,
                        const QString& p2) {
            w.sle_1->setText(u1);
            w.sle_2->setText(u2);
            w.sle_newpw->setText(p1);
            w.sle_newpwag->setText(p2);
        };
        // A password under an empty user name is refused.
        fill("", "", "pw", "pw");
        // cb_ok_clicked does the button's work directly; after a refusal finished() stays false
        // and the window remains.
        w.cb_ok_clicked();
        QVERIFY(!w.finished());
        QCOMPARE(m.ui.messages.texts().last(), QString("用户名为空时不能设置密码，请先输入新用户"));
        // Users differ, passwords agree: the user stays, the password is set... but
        // the stored user is empty, so it is refused too.
        m.ui.messages.clear();
        fill("ann", "ann", "Secret", "Secret");
        w.cb_ok_clicked();
        // With both pairs agreeing, both success messages appear. The user is stored as typed and
        // the password as a hash that admits the plain text.
        QVERIFY(w.finished());
        QCOMPARE(m.ui.messages.texts(), QStringList({"用户已成功更改", "密码已成功更改"}));
        QSqlQuery q(kvt::sqlca());
        QVERIFY(q.exec("SELECT user1, pw FROM password") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ann"));
        QVERIFY(kvt::isPasswordHash(q.value(1).toString()));
        QVERIFY(kvt::checkPassword(q.value(1).toString(), "Secret").admitted);
        // autoLoginCount reads 0 once a password is stored and 1 after all four fields are emptied
        // below.
        QCOMPARE(kvt3::dao::autoLoginCount(kvt::sqlca()), 0);

        // Both pairs differ: two messages, nothing stored, the window stays.
        kvt3::WChpwd w2{kvt::HashCost::minimal()};
        m.ui.messages.clear();
        w2.sle_1->setText("a");
        w2.sle_2->setText("b");
        w2.sle_newpw->setText("x");
        w2.sle_newpwag->setText("y");
        w2.cb_ok_clicked();
        QVERIFY(!w2.finished());
        QCOMPARE(m.ui.messages.texts(),
                 QStringList({"前后新用户不一致，请重输", "前后新密码不一致，请重输"}));

        // All empty: no login again.
        kvt3::WChpwd w3{kvt::HashCost::minimal()};
        w3.cb_ok_clicked();
        QVERIFY(w3.finished());
        QCOMPARE(kvt3::dao::autoLoginCount(kvt::sqlca()), 1);
        // 21 bytes cannot be typed.
        kvt3::WChpwd w4{kvt::HashCost::minimal()};
        // Typing 25 characters leaves 20 in the field.
        QTest::keyClicks(w4.sle_1, QString(25, 'a'));
        QCOMPARE(w4.sle_1->text().size(), 20);
    }

    void passwordChangeNeverLocksOut() {
        Main m;
        // The stored login becomes ann with a hash of "old", so the checks can tell whether it
        // survives each click.
        const QString old = kvt::hashPassword("old", kvt::HashCost::minimal()).value();
        QSqlQuery set(kvt::sqlca());
        QVERIFY(set.exec("UPDATE password SET user1 = 'ann', pw = '" + old + "'"));
        kvt3::WChpwd w{kvt::HashCost::minimal()};
        w.sle_newpw->setText("new");
        w.sle_newpwag->setText("new"); // user fields left empty
        w.cb_ok_clicked();
        // An empty user with a new password is refused before anything is stored: both the name
        // and the hash stay as they were.
        QVERIFY(!w.finished());
        QCOMPARE(m.ui.messages.texts(), QStringList{"用户名为空时不能设置密码，请先输入新用户"});
        QSqlQuery q(kvt::sqlca());
        QVERIFY(q.exec("SELECT user1, pw FROM password") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ann"));
        QCOMPARE(q.value(1).toString(), old);
        // Users differ: the stored name stays, and the password may change under it.
        m.ui.messages.clear();
        // When the users differ but the passwords agree, one message reports the users. The
        // password still changes, under the stored name ann.
        w.sle_1->setText("bob");
        w.sle_2->setText("bo");
        w.cb_ok_clicked();
        QVERIFY(w.finished());
        QCOMPARE(m.ui.messages.texts(),
                 QStringList({"前后新用户不一致，请重输", "密码已成功更改"}));
        QVERIFY(q.exec("SELECT user1, pw FROM password") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ann"));
        QVERIFY(kvt::checkPassword(q.value(1).toString(), "new").admitted);
    }

    // Clicks that would leave a password under an empty user name are refused
    // before anything is stored; the login that stood keeps working.
    void passwordChangeRefusesEmptyUser_data() {
        QTest::addColumn<QStringList>("fields"); // sle_1, sle_2, sle_newpw, sle_newpwag
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("user");     // stored afterwards
        QTest::addColumn<QString>("password"); // that logs in afterwards
        const QString refused = "用户名为空时不能设置密码，请先输入新用户";
        // Every row starts from ann with password "old". Afterwards, user is the stored name and
        // password is the one that must check, while "wrong" never does.
        QTest::newRow("user empty, new password")
            << QStringList{"", "", "new", "new"} << QStringList{refused} << "ann"
            << "old";
        QTest::newRow("user empty, passwords differ")
            << QStringList{"", "", "x", "y"} << QStringList{refused} << "ann"
            << "old";
        QTest::newRow("users differ, password kept under the stored user")
            << QStringList{"bob", "bo", "new", "new"}
            << QStringList{"前后新用户不一致，请重输", "密码已成功更改"} << "ann"
            << "new";
        QTest::newRow("both agree") << QStringList{"bob", "bob", "new", "new"}
                                    << QStringList{"用户已成功更改", "密码已成功更改"} << "bob"
                                    << "new";
        // Emptying all four fields is accepted with both success messages; the stored name and
        // password become empty.
        QTest::newRow("both emptied")
            << QStringList{"", "", "", ""} << QStringList{"用户已成功更改", "密码已成功更改"} << ""
            << "";
    }
    void passwordChangeRefusesEmptyUser() {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, messages);
        QFETCH(QString, user);
        QFETCH(QString, password);
        Main m;
        QSqlQuery set(kvt::sqlca());
        set.prepare("UPDATE password SET user1 = 'ann', pw = ?");
        set.addBindValue(kvt::hashPassword("old", kvt::HashCost::minimal()).value());
        QVERIFY(set.exec());
        kvt3::WChpwd w{kvt::HashCost::minimal()};
        w.sle_1->setText(fields[0]);
        w.sle_2->setText(fields[1]);
        w.sle_newpw->setText(fields[2]);
        w.sle_newpwag->setText(fields[3]);
        w.cb_ok_clicked();
        QCOMPARE(m.ui.messages.texts(), messages);
        QSqlQuery q(kvt::sqlca());
        QVERIFY(q.exec("SELECT user1, pw FROM password") && q.next());
        QCOMPARE(q.value(0).toString(), user);
        QVERIFY(kvt::checkPassword(q.value(1).toString(), password).admitted);
        QVERIFY(!kvt::checkPassword(q.value(1).toString(), "wrong").admitted);
    }

    // When both pairs agree, the user does not change without the password.
    void passwordChangeIsOneTransaction() {
        Main m;
        execSql("UPDATE password SET user1 = 'ann', pw = ''");
        execSql("CREATE TRIGGER no_pw BEFORE UPDATE OF pw ON password "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        kvt3::WChpwd w{kvt::HashCost::minimal()};
        w.sle_1->setText("bob");
        w.sle_2->setText("bob");
        w.sle_newpw->setText("new");
        w.sle_newpwag->setText("new");
        w.cb_ok_clicked();
        QVERIFY(w.finished());
        QCOMPARE(m.ui.messages.texts(), QStringList({"无法更改用户", "无法更改密码"}));
        QCOMPARE(kvt3::dao::storedLogin(kvt::sqlca()).user, QString("ann"));
    }

    // With no password row, both steps fail and the window still closes.
    void passwordChangeWithoutRow() {
        Main m;
        execSql("DELETE FROM password");
        kvt3::WChpwd w{kvt::HashCost::minimal()};
        w.cb_ok_clicked();
        QVERIFY(w.finished());
        QCOMPARE(m.ui.messages.texts(), QStringList({"无法更改用户", "无法更改密码"}));
        QSqlQuery begin(kvt::sqlca());
        // SQLite refuses a BEGIN inside an open transaction, so this one succeeding shows the
        // failed change left none open.
        QVERIFY(begin.exec("BEGIN")); // no transaction was left open
        QVERIFY(begin.exec("ROLLBACK"));
    }

    void selfTestAndEditEvents() {
        Main m;
        group(1, 3, 4);
        group(2, 2, 2);
        // fb holds each group's words with a position xh1: group 1 has cat at position 1 and dog
        // at 2, and group 2 has red.
        execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (1, 2, 'dog', '狗'), (1, 1, 'cat', '猫'),"
                " (2, 1, 'red', '红')");
        kvt3::DccsSt got;
        int gotGroup = 0;
        // Stubs record the structure w_dccs receives and the group w_zbxs is opened with. w_zbxs
        // is a dialog, and its scripted modal returns 1.
        rt::windows().add("w_dccs", [&got] {
            struct Dccs : rt::Window {
                kvt3::DccsSt* out;
                void opened(const QVariant& p) override { *out = p.value<kvt3::DccsSt>(); }
            };
            auto* w = new Dccs;
            w->out = &got;
            return w;
        });
        rt::windows().add("w_zbxs", [&gotGroup] {
            struct Zbxs : rt::Dialog {
                int* out;
                void opened(const QVariant& p) override { *out = p.toInt(); }
            };
            auto* w = new Zbxs;
            w->out = &gotGroup;
            return w;
        });
        rt::windows().scriptModal("w_zbxs", [](QWidget*) { return std::optional<QVariant>(1); });
        m.open();
        m.w->dw_1->setCurrentRow(1);
        // ue_item1 tests only the current row's group, its words in position order.
        kvt3::triggerMainList("ue_item1");
        QCOMPARE(got.dz, QStringList({"cat", "dog"})); // position order
        QCOMPARE(got.zw, QStringList({"猫", "狗"}));
        rt::windows().close("w_dccs");
        emit m.w->dw_1->headerClicked("xh"); // descending: group 2 first
        // ue_item2 takes every listed group in display order, so after the descending sort group
        // 2's word comes first.
        kvt3::triggerMainList("ue_item2");
        QCOMPARE(got.dz, QStringList({"red", "cat", "dog"}));
        rt::windows().close("w_dccs");
        m.w->dw_1->setCurrentRow(2); // group 1 after the sort
        // ue_item3 opens w_zbxs with the current row's group; after the sort, row 2 is group 1.
        QVERIFY(kvt3::triggerMainList("ue_item3"));
        QCOMPARE(gotGroup, 1);
    }

    void batchChangeGoesOnAfterAFailure() {
        Main m;
        group(1, 3, 4);
        group(2, 3, 4);
        group(3, 3, 4);
        // The trigger aborts updates of group 2 only; the batch must carry on past it to group 3.
        execSql("CREATE TRIGGER lock2 BEFORE UPDATE ON zb WHEN old.xh = 2 "
                "BEGIN SELECT RAISE(ABORT, 'row locked'); END");
        m.open();
        // One box, after every row: the count, then the first failure.
        QList<int> laterRow;
        // onShow runs when the box appears. Reading group 3's count there shows that the later row
        // was written before the box came, and that only one box came.
        m.ui.messages.onShow = [&laterRow](const rt::MessageRequest&) { laterRow << countOf(3); };
        answer<kvt3::WPlxg>("w_plxg", [](kvt3::WPlxg* d) {
            d->em_2->setText("5");
            d->cb_1->click();
        });
        kvt3::triggerMainList("us_plxg");
        QCOMPARE(m.ui.messages.titles(), QStringList{"批量修改时出错"});
        // The text gives the number changed, the number failed and the first error's text.
        QCOMPARE(m.ui.messages.texts().first(),
                 QString("已修改2个分组，1个分组修改失败。出错信息:row locked"));
        QCOMPARE(countOf(1), 5);
        QCOMPARE(countOf(2), 3);
        QCOMPARE(countOf(3), 5);
        QCOMPARE(laterRow, QList<int>{5});
        // After the refresh, group 2 still has count 3 at four days and is due. Groups 1 and 3,
        // now at count 5, are not due at four days.
        QCOMPARE(m.w->dw_1->dueGroups(), QList<int>{2}); // refreshed: 5 is off its day
    }

    void orderlyEndDisconnects() {
        Main m;
        m.open();
        QVERIFY(kvt::sqlca().isOpen());
        rt::windows().closeAll();
        // Closing every window, main included, leaves the default connection closed or removed.
        QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)) ||
                !kvt::sqlca().isOpen());
    }

    void closeRules() {
        Main m;
        m.open();
        m.ui.clipboard.setText("kept");
        struct Busy : rt::Window {};
        rt::windows().add("w_zbcaxun", [] { return new Busy; });
        QWidget* query = rt::windows().open("w_zbcaxun");
        {
            // While a guarded long loop runs on w_zbcaxun, the main window refuses to close. The
            // query window is not deleted under the loop, and the clipboard is left alone.
            rt::LongLoop loop(query, rt::LongLoop::Guard::Guarded);
            QVERIFY(!m.w->closeQuery());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(rt::windows().isOpen("w_zbcaxun")); // not destroyed under its loop
            QCOMPARE(m.ui.clipboard.text(), QString("kept"));
        }
        // Once the loop has ended, the posted events finish the close that was asked for, and
        // deferred deletion removes the window.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!rt::windows().isOpen("w_zbcaxun")); // closed once the loop ended
        bool halted = false;
        try {
            // With nothing running, closeQuery ends the program by throwing rt::Halted in
            // immediate mode. It also empties the clipboard and drops the current speech object.
            m.w->closeQuery();
        } catch (const rt::Halted& h) {
            halted = h.mode == rt::HaltMode::Immediate;
        }
        QVERIFY(halted);
        QCOMPARE(m.ui.clipboard.text(), QString());
        QVERIFY(!kvt::currentSpeech());
    }

    void menusOpenTheirWindows() {
        // Items of windows not yet built are disabled and the rest act.
        {
            Main m;
            m.open();
            QStringList enabled;
            for (QAction* a : leaves(m.w->menuBar()->actions()))
                if (a->isEnabled())
                    enabled << a->text();
            // This is the set of captions live with only the program's own window registrations;
            // the background menu's three query items are enabled too.
            QCOMPARE(enabled, QStringList({"背单词", "主表", "分表", "近似查询", "组合查询",
                                           "字典查询", "设置", "词库录入", "口诀导入",
                                           "从文本文件导入", "从EXCEL文件导入", "录制wav",
                                           "批量更名", "用户与密码修改", "帮助", "退出"}));
            QScopedPointer<QMenu> pop2(kvt3::makeBackgroundMenu(m.w));
            QVERIFY(rt::findItem(pop2->actions(), "分表查询")->isEnabled());
            QVERIFY(rt::findItem(pop2->actions(), "近似查询")->isEnabled());
            QVERIFY(rt::findItem(pop2->actions(), "组合查询")->isEnabled());
        }
        // With every window present, each item opens its own, with a new
        // empty structure where one is passed.
        Main m;
        QStringList opened;
        QStringList params;
        // Each named window is replaced by a stub that records its name and the type name of its
        // parameter, or an empty string when none is passed.
        const QStringList names{"w_kvt",   "w_zbcaxun", "w_fbcx", "w_xscx", "w_choose_receiver",
                                "w_dresd", "w_fxzq",    "w_lr",   "w_dr",   "w_drwb",
                                "w_dccs",  "w_frn"};
        for (const QString& name : names) {
            rt::windows().add(name, [&opened, &params, name] {
                struct Stub : rt::Window {
                    std::function<void(const QVariant&)> onOpen;
                    void opened(const QVariant& p) override { onOpen(p); }
                };
                auto* w = new Stub;
                w->onOpen = [&opened, &params, name](const QVariant& p) {
                    opened << name;
                    params << (p.isValid() ? QString(p.typeName()) : QString());
                };
                return w;
            });
        }
        // w_chpwd opens modally, so it is scripted instead: it records its name and closes at
        // once.
        answer<kvt3::WChpwd>("w_chpwd", [&opened](kvt3::WChpwd* d) {
            opened << "w_chpwd";
            d->requestClose();
        });
        m.open();
        QHash<QString, QAction*> byText;
        for (QAction* a : leaves(m.w->menuBar()->actions())) {
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            byText.insert(a->text(), a);
        }
        const QList<std::pair<const char*, const char*>> items{{"背单词", "w_kvt"},
                                                               {"主表", "w_zbcaxun"},
                                                               {"分表", "w_fbcx"},
                                                               {"近似查询", "w_xscx"},
                                                               {"组合查询", "w_choose_receiver"},
                                                               {"字典查询", "w_dresd"},
                                                               {"设置", "w_fxzq"},
                                                               {"词库录入", "w_lr"},
                                                               {"口诀导入", "w_dr"},
                                                               {"从文本文件导入", "w_drwb"},
                                                               {"从EXCEL文件导入", "w_dresd"},
                                                               {"录制wav", "w_dccs"},
                                                               {"批量更名", "w_frn"},
                                                               {"用户与密码修改", "w_chpwd"}};
        for (const auto& [caption, window] : items) {
            opened.clear();
            params.clear();
            // The window is closed first, so the trigger opens it anew instead of raising one left
            // open.
            rt::windows().close(window);
            byText.value(QString::fromUtf8(caption))->trigger();
            QCOMPARE(opened, QStringList{QString::fromLatin1(window)});
        }
        // Opening an open window only raises it: no second open.
        opened.clear();
        // Both captions lead to w_dresd, still open from the loop, so neither opens it again.
        byText.value("字典查询")->trigger();
        byText.value("从EXCEL文件导入")->trigger();
        QVERIFY(opened.isEmpty());
        rt::windows().close("w_xscx");
        byText.value("近似查询")->trigger();
        // w_xscx is opened with a PpSt and w_dccs with a DccsSt, each made fresh for the call.
        QCOMPARE(params.last(), QString("kvt3::PpSt"));
        rt::windows().close("w_dccs");
        byText.value("录制wav")->trigger();
        QCOMPARE(params.last(), QString("kvt3::DccsSt"));
        // The popups: m_pop2 and m_pop1 are made anew for each right-click.
        QScopedPointer<QMenu> pop2(kvt3::makeBackgroundMenu(m.w));
        // The background menu holds six items, all enabled once every window is registered.
        QCOMPARE(pop2->actions().size(), 6);
        for (QAction* a : pop2->actions())
            QVERIFY(a->isEnabled());
        QScopedPointer<QMenu> pop1(kvt3::makeListMenu(m.w));
        QStringList tips;
        for (QAction* a : pop1->actions())
            tips << a->statusTip();
        // Only the fourth item and the last two of the list menu carry status hints.
        QCOMPARE(tips, QStringList({"", "", "", "操作范围为显示的全部记录",
                                    "调整本软件日期，查询出已错过复习点的单词分组。",
                                    "使本软件日期和操作系统日期一致"}));
        pop1->actions()[5]->trigger(); // 回到今天, through the main window's list
        QCOMPARE(m.ui.messages.texts().last(),
                 QString("本软件当前日期改成和操作系统日期一致:2026-03-20"));
        // Hovering an item puts its hint on the status line.
        pop1->actions()[5]->hover();
        QCOMPARE(rt::statusLine().text(), QString("使本软件日期和操作系统日期一致"));
        // The stubs are closed before the lists they write to go out of scope.
        for (const QString& name : names)
            rt::windows().close(name);
    }

    // A menu hint leaves the status line when its menu closes, so the shifted
    // date that the time machine set shows afterwards.
    void menuHintGivesWayToTheDefaultText() {
        Main m;
        m.open();
        QScopedPointer<QMenu> pop1(kvt3::makeListMenu(m.w));
        // The menu is really shown and hovered with the mouse, so the hint goes through the same
        // events as for a user.
        pop1->popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(pop1.data()));
        QAction* sgjq = pop1->actions()[4];
        const QPoint at = pop1->actionGeometry(sgjq).center();
        QTest::mouseMove(pop1.data(), at);
        // QTRY_COMPARE retries because the hint reaches the status line through queued events.
        QTRY_COMPARE(rt::statusLine().shown(), sgjq->statusTip());
        answer<kvt3::WSgjq>("w_sgjq", [](kvt3::WSgjq* d) {
            d->em_1->setValue(7);
            d->cb_1->click();
        });
        // Clicking the time machine item runs its scripted dialog. After the menu closes, the hint
        // gives way to the default text with the shifted day.
        QTest::mouseClick(pop1.data(), Qt::LeftButton, {}, at);
        QCOMPARE(m.w->ddts, 7);
        QVERIFY(!pop1->isVisible());
        QVERIFY(rt::statusLine().shown().endsWith(", 调整后的日期是2026-03-27"));
        // A text set while the menu was open stays.
        pop1->popup(QPoint(100, 100));
        pop1->actions()[3]->hover();
        // setmicrohelp while the menu is open replaces the hint, and hiding the menu then leaves
        // that text in place.
        m.w->setmicrohelp("其他");
        pop1->hide();
        QCOMPARE(rt::statusLine().shown(), QString("其他"));
    }

    // A right-click pops the list's menu and runs the chosen item at once.
    void listPopupRunsTheChosenItem() {
        Main m;
        m.open();
        m.w->ddts = 3;
        // picks scripts the item chosen from the next popup; the last item resets ddts from 3 to 0
        // and reports the system day.
        m.ui.popups.picks << "回到今天";
        QWidget* vp = m.w->dw_1->viewport();
        QTest::mouseClick(vp, Qt::RightButton, {}, vp->rect().center());
        QCOMPARE(m.ui.popups.shown.size(), 1);
        // Each popup shown is recorded as its list of captions, in menu order.
        QCOMPARE(m.ui.popups.shown.first(),
                 QStringList({"本组单词测试", "多组单词测试", "本组单词修改", "批量修改",
                              "时光机器", "回到今天"}));
        QCOMPARE(m.w->ddts, 0);
        QCOMPARE(m.ui.messages.texts(),
                 QStringList{"本软件当前日期改成和操作系统日期一致:2026-03-20"});
    }

    // The reminder link is live exactly when its window exists.
    void reminderLink() {
        {
            Main m;
            m.open();
            // With no test registration, st_4 is live because w_fxzq is registered for the program
            // by default.
            QVERIFY(m.w->st_4->isEnabled()); // the settings window is registered
            QCOMPARE(m.w->st_4->cursor().shape(), Qt::PointingHandCursor);
        }
        Main m;
        int opened = 0;
        // The counting stub replaces the settings window; one click on the link must open it
        // exactly once.
        rt::windows().add("w_fxzq", [&opened] {
            ++opened;
            return new rt::Window;
        });
        m.open();
        QVERIFY(m.w->st_4->isEnabled());
        QCOMPARE(m.w->st_4->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(m.w->st_4, Qt::LeftButton);
        QCOMPARE(opened, 1);
        rt::windows().close("w_fxzq");
    }

    // The dictionary links are read on the frame's button face at 1280x800:
    // in the link colour, which stands out from it.
    void dictionaryLinksReadable() {
        Main m;
        // The larger screen size is set before open(), so the window is laid out scaled.
        kvt3::g().newwidth1 = 1280;
        kvt3::g().newheight1 = 800;
        m.open();
        // Relative luminance and contrast ratio as WCAG defines them; the links must reach a ratio
        // of at least 3 against their parent's background.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        for (QLabel* link : {m.w->st_1, m.w->st_2}) {
            link->ensurePolished();
            const QColor text = link->palette().color(QPalette::WindowText);
            const QColor face = link->parentWidget()->palette().color(QPalette::Window);
            // Each link's text must use the application palette's link colour.
            QCOMPARE(text, QGuiApplication::palette().color(QPalette::Link));
            const double lighter = std::max(luminance(text), luminance(face));
            const double darker = std::min(luminance(text), luminance(face));
            QVERIFY2((lighter + 0.05) / (darker + 0.05) >= 3.0, qPrintable(link->text()));
        }
    }

    void help() {
        Main m;
        m.open();
        // With no help.html in the session folder, a message names the folder and nothing is
        // launched.
        m.w->showHelp();
        QCOMPARE(m.ui.messages.texts(),
                 QStringList{"在路径" + m.folder.path() + "中没有help.html文件"});
        QVERIFY(m.launcher.opened.isEmpty());
        QFile f(m.folder.file("help.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Once the file exists, even empty, its path goes to the launcher and no further message
        // is shown.
        m.w->showHelp();
        QCOMPARE(m.launcher.opened, QStringList{m.folder.file("help.html")});
        QCOMPARE(m.ui.messages.shown.size(), 1);
    }

    void speechSetUp_data() {
        // probe is the fake engine's state, and index1 and index2 are the voice and output read
        // from the TTS section. code1 and code2 are what the globals hold after set-up: the index
        // when usable, -1 for no engine, -3 for no output, -4 for a voice or output out of range,
        // and 0 for the output when the probe fails. ready says the set-up succeeded, and warmUp
        // says a single space was spoken.
        QTest::addColumn<int>("probe");
        QTest::addColumn<QString>("index1");
        QTest::addColumn<QString>("index2");
        QTest::addColumn<int>("code1");
        QTest::addColumn<int>("code2");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("warmUp");
        QTest::newRow("ready") << int(kvt::SpeechReady) << "1"
                               << "1" << 1 << 1 << true << true;
        QTest::newRow("no engine") << int(kvt::SpeechNoEngine) << "1"
                                   << "1" << -1 << 0 << false << false;
        QTest::newRow("no output") << int(kvt::SpeechNoOutput) << "1"
                                   << "1" << -3 << 0 << false << false;
        QTest::newRow("voice 0") << int(kvt::SpeechReady) << "0"
                                 << "1" << -4 << 1 << true << false;
        QTest::newRow("voice too large") << int(kvt::SpeechReady) << "99"
                                         << "1" << -4 << 1 << true << false;
        QTest::newRow("output out of range") << int(kvt::SpeechReady) << "1"
                                             << "9" << 1 << -4 << true << false;
    }
    void speechSetUp() {
        QFETCH(int, probe);
        QFETCH(QString, index1);
        QFETCH(QString, index2);
        QFETCH(int, code1);
        QFETCH(int, code2);
        QFETCH(bool, ready);
        QFETCH(bool, warmUp);
        Main m;
        // prepare runs on the engine when the window's set-up creates it, so the probe is in place
        // before set-up reads it.
        m.speech.prepare = [probe](kvt::FakeSpeechEngine& e) { e.setProbe(probe); };
        // The settings are written before open(), since set-up reads them from the ini file.
        rt::Profile(m.folder.ini()).write("TTS", "index1", index1);
        rt::Profile(m.folder.ini()).write("TTS", "index2", index2);
        m.open();
        QVERIFY(m.w->speechSetUpPending()); // not before the window is drawn
        // qWaitFor spins the event loop until the deferred set-up has finished.
        QVERIFY(QTest::qWaitFor([&] { return !m.w->speechSetUpPending(); }));
        QCOMPARE(kvt3::g().index1, code1);
        QCOMPARE(kvt3::g().index2, code2);
        QCOMPARE(m.w->sxmain, !ready);
        QCOMPARE(kvt3::g().xxcs1.isEmpty() ? 0 : m.w->xxcs, 9);
        if (m.speech.engine && probe != kvt::SpeechNoEngine)
            QCOMPARE(m.speech.engine->spokenTexts().contains(" "), warmUp);
        // A set-up that ended early runs again at the next activation.
        group(1, 1, 1);
        // If set-up succeeded, activation does not rebuild the list, so group 1, inserted after
        // opening, stays out. If it failed, activation runs it again, the list is rebuilt and
        // shows the group, and set-up stays pending.
        m.w->activated();
        QCOMPARE(m.listed(), ready ? QList<int>{} : QList<int>{1});
        QCOMPARE(m.w->speechSetUpPending(), !ready);
    }
    // A voice the engine refuses: the handler's box names the voice read,
    // and the voice is spoilt for the run and in the settings.
    void speechSetUpVoiceRefused() {
        Main m;
        // Every selectVoice call fails, so voice 2 cannot be used.
        m.speech.prepare = [](kvt::FakeSpeechEngine& e) {
            e.failCall("selectVoice", kvt::SpeechResult::Kind::CallFailed);
        };
        rt::Profile(m.folder.ini()).write("TTS", "index1", "2");
        m.open();
        QVERIFY(QTest::qWaitFor([&] { return !m.w->speechSetUpPending(); }));
        QCOMPARE(m.ui.messages.texts().filter("您选择了声音").value(0),
                 "您选择了声音2。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 ");
        QCOMPARE(kvt3::g().index1, -4);
        // The default of 1 applies only when the key is missing, so reading -4 shows the refused
        // code was written back to the settings.
        QCOMPARE(rt::Profile(m.folder.ini()).readInt("TTS", "index1", 1), -4);
        // No warm-up text is spoken when the voice was refused.
        QVERIFY(!m.speech.engine->spokenTexts().contains(" "));
    }
};

KVT_REGISTER_TEST(TestMain)
#include "test_main.moc"
