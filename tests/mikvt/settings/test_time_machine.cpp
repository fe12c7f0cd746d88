// The companion's time machine over a real bank: the proposed day, the
// reload of the word window and the connection it holds.
#include "companion.h"

#include <mikvt/settings/w_sgjq.h>

#include <rt/clock.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using mikvt::test::Companion;
using mikvt::test::kToday;

namespace {

// Group 1 due today, group 2 due ten days ago, group 3 due 25 days ago (out
// of the search); the default cycle is 1, 2, 4, 7, 15, 30, 60 days.
const char* kToday1 = "(1, 'a', 1, '2026-12-13')";
const char* kTenDaysAgo2 = "(2, 'b', 2, '2026-12-02')";
const char* kLongAgo3 = "(3, 'c', 1, '2026-11-18')";

// Inserts three words into fb, all in group 1, and then the given zb tuples, and then runs the
// companion's start-up. It returns false at the first statement that fails. With no groups only
// the fb insert runs, so start-up finds an empty schedule.
bool fill(Companion& c, const QStringList& groups) {
    QString sql = "INSERT INTO fb (xh, xh1, da, lx2) VALUES (1, 1, 'apple', '苹果'), "
                  "(2, 1, 'cat', '猫'), (3, 1, 'sea', '海')";
    if (!groups.isEmpty())
        sql += "; INSERT INTO zb (xh, bt, cs, sj) VALUES " + groups.join(", ");
    // The joined text is split back on "; " so that c.sql gets one statement at a time. The tuples
    // above contain no "; ", and this split relies on that.
    const QStringList statements = sql.split("; ");
    for (const QString& s : statements)
        if (!c.sql(s))
            return false;
    // Start-up runs only after both tables are filled, so the word window loads from these rows.
    return c.start();
}

// Opens the time machine and lets act play the user.
void run(std::function<void(mikvt::WSgjq*)> act) {
    // The script is set before exec, so act runs against the open dialog. The qobject_cast gives
    // null if the window registered under w_sgjq is not a WSgjq.
    rt::windows().scriptModal("w_sgjq", [act](QWidget* w) -> std::optional<QVariant> {
        act(qobject_cast<mikvt::WSgjq*>(w));
        return std::nullopt;
    });
    rt::windows().exec("w_sgjq");
}

} // namespace

class TestTimeMachine : public QObject {
    Q_OBJECT
private slots:
    // Group 1 is due today and group 2 was missed ten days ago, so the dialog proposes -10 rather
    // than 0. Group 3 lies beyond the dialog's search and plays no part. Confirming with cb_1
    // closes the dialog and reloads the word window with group 2 alone.
    void proposesTheEarliestMissedDay() {
        Companion c;
        QVERIFY(fill(c, {kToday1, kTenDaysAgo2, kLongAgo3}));
        // Before the dialog no connection is held. The check inside the script shows the dialog
        // opens one for as long as it is shown.
        QVERIFY(!kvt::sqlca().isOpen());
        bool closed = false;
        run([&](mikvt::WSgjq* d) {
            QVERIFY(kvt::sqlca().isOpen()); // held while open
            QCOMPARE(d->em_1->value(), -10);
            QCOMPARE(d->st_2->text(), "调整后日期：" + rt::dateText(kToday.addDays(-10)));
            QCOMPARE(d->st_1->text(), "今天日期：" + rt::dateText(kToday));
            QVERIFY(d->st_4->isHidden());
            // finished() is read right after the click, so it records whether cb_1 closed the
            // dialog.
            d->cb_1->click();
            closed = d->finished();
        });
        QVERIFY(closed);
        // The chosen day goes into dqsj, sjms becomes 1, zxh holds only group 2, and the window is
        // left running rather than paused.
        QCOMPARE(mikvt::g().dqsj, kToday.addDays(-10));
        QCOMPARE(mikvt::g().sjms, 1);
        QCOMPARE(c.w->zxh, QList<int>{2});
        QVERIFY(!c.w->cycle().ypause);
        QVERIFY(!kvt::sqlca().isOpen()); // let go on closing
        QVERIFY(c.ui.messages.titles().isEmpty());
    }

    // Each row has nothing due earlier than today. The bank with no groups gets the same note as a
    // bank whose only group lies out of reach.
    void resultNotes_data() {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("note");
        QTest::newRow("only today")
            << QStringList{kToday1, kLongAgo3} << "当天有需要复习的单词分组";
        QTest::newRow("none") << QStringList{kLongAgo3} << "16天内(包括当天)没有需要复习的单词分组";
        QTest::newRow("empty bank") << QStringList{} << "16天内(包括当天)没有需要复习的单词分组";
    }
    void resultNotes() {
        QFETCH(QStringList, groups);
        QFETCH(QString, note);
        Companion c;
        QVERIFY(fill(c, groups));
        run([&](mikvt::WSgjq* d) {
            // With no earlier day found, em_1 stays 0, st_2 keeps only its label and lsdqsj stays
            // today. Leaving with cb_3 raises no message box.
            QCOMPARE(d->em_1->value(), 0);
            QVERIFY(!d->st_4->isHidden());
            QCOMPARE(d->st_4->text(), note);
            QCOMPARE(d->st_2->text(), QString("调整后日期："));
            QCOMPARE(d->lsdqsj, kToday);
            d->cb_3->click();
        });
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(!kvt::sqlca().isOpen());
    }

    // An empty day leaves the dialog open and the word window as it was,
    // running or paused.
    void emptyDayKeepsThePauseState_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    // The offset -20 reaches no group. cb_1 then shows one notice and keeps the dialog open, so
    // cb_3 is what closes it. dqsj still moves to the chosen day.
    void emptyDayKeepsThePauseState() {
        QFETCH(bool, paused);
        Companion c;
        QVERIFY(fill(c, {kLongAgo3}));
        if (paused)
            c.w->ue_pause();
        // These are taken before the dialog, so the checks after it prove the list was not
        // reloaded.
        const int shown = c.w->dwrs();
        const QString word = c.w->st_2->text();
        bool open = false;
        run([&](mikvt::WSgjq* d) {
            d->em_1->setValue(-20);
            QCOMPARE(d->st_2->text(), "调整后日期：" + rt::dateText(kToday.addDays(-20)));
            d->cb_1->click();
            open = !d->finished();
            d->cb_3->click();
        });
        QVERIFY(open);
        QCOMPARE(c.ui.messages.texts(), QStringList{"这个日期没有要复习的数据"});
        QCOMPARE(c.ui.messages.titles(), QStringList{"提示"});
        QCOMPARE(mikvt::g().dqsj, kToday.addDays(-20));
        QCOMPARE(c.w->cycle().ypause, paused);
        QCOMPARE(c.w->dwrs(), shown);
        QCOMPARE(c.w->st_2->text(), word);
    }

    // A past day beyond the search is reviewed like any other; the running
    // state outlives the reload.
    void pastDayReloads() {
        Companion c;
        QVERIFY(fill(c, {kToday1, kLongAgo3}));
        // Paused before the dialog, so the check after the reload shows ypause survives it.
        c.w->ue_pause();
        run([](mikvt::WSgjq* d) {
            d->em_1->setValue(-25);
            d->cb_1->click();
        });
        QVERIFY(c.ui.messages.titles().isEmpty());
        QCOMPARE(c.w->zxh, QList<int>{3});
        QVERIFY(c.w->cycle().ypause);
        QCOMPARE(mikvt::g().dqsj, kToday.addDays(-25));
    }

    // A positive offset is a future day. cb_1 shows one refusal and still closes the dialog. dqsj
    // goes back to today, and the loaded groups and rows stay untouched.
    void futureDayIsRefused() {
        Companion c;
        QVERIFY(fill(c, {kToday1, kTenDaysAgo2}));
        // Set to a past day first, so the reset to kToday can be seen.
        mikvt::g().dqsj = kToday.addDays(-10);
        const QList<int> shown = c.w->zxh;
        const int rows = c.w->dwrs();
        bool closed = false;
        run([&](mikvt::WSgjq* d) {
            d->em_1->setValue(3);
            d->cb_1->click();
            closed = d->finished();
        });
        QVERIFY(closed);
        QCOMPARE(c.ui.messages.texts(), QStringList{"不能提前复习"});
        QCOMPARE(mikvt::g().dqsj, kToday);
        QCOMPARE(c.w->zxh, shown);
        QCOMPARE(c.w->dwrs(), rows);
    }

    // A bank that cannot be reached is told as such, not as an empty schedule.
    void failedConnectionIsTold() {
        Companion c;
        QVERIFY(fill(c, {kToday1}));
        // Moving the file away after start-up makes the dialog's own connect fail. It then
        // proposes no offset and shows no note. The single notice must have text after its prefix,
        // which is the length check below.
        QVERIFY(QFile::rename(c.folder.database(), c.folder.database() + ".away"));
        run([](mikvt::WSgjq* d) {
            QVERIFY(d->st_4->isHidden());
            QCOMPARE(d->em_1->value(), 0);
            d->cb_3->click();
        });
        QCOMPARE(c.ui.messages.titles(), QStringList{"提示"});
        QVERIFY(c.ui.messages.texts().value(0).startsWith("数据库连接失败:"));
        QVERIFY(c.ui.messages.texts().value(0).size() > QString("数据库连接失败:").size());
    }

    // cb_2 ends in a restart, which reaches the test as kvt::test::Restarted thrown out of exec.
    // The check after the catch shows the connection the dialog opened is not left open.
    void restartLetsGo() {
        Companion c;
        QVERIFY(fill(c, {kToday1}));
        bool restarted = false;
        try {
            run([](mikvt::WSgjq* d) { d->cb_2->click(); });
        } catch (const kvt::test::Restarted&) {
            restarted = true;
        }
        QVERIFY(restarted);
        QVERIFY(!kvt::sqlca().isOpen());
    }

    // Only the opening of each tip text is compared. An empty bank is enough, since the tips do
    // not depend on the groups.
    void tipsOnTheButtons() {
        Companion c;
        QVERIFY(fill(c, {}));
        run([](mikvt::WSgjq* d) {
            QVERIFY(d->invo_tooltip.tipText(d->cb_1).startsWith("如果调整后日期与今天日期不一致"));
            QVERIFY(d->invo_tooltip.tipText(d->cb_2).startsWith("如果没有需要复习的单词分组"));
            d->cb_3->click();
        });
    }
};

KVT_REGISTER_TEST(TestTimeMachine)
#include "test_time_machine.moc"
