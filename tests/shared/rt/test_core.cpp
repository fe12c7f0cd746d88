#include "scripted.h"

#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/keys.h>
#include <rt/longloop.h>
#include <rt/menus.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/timing.h>
#include <rt/windows.h>

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class Ticking : public rt::Window {
    Q_OBJECT
public:
    QStringList* log = nullptr;
    QString name;
    int activations = 0;
    void activated() override { ++activations; }
    void timer() override { *log << QStringLiteral("%1@%2").arg(name).arg(rt::monotonicMs()); }
};

class Box : public rt::Dialog {
    Q_OBJECT
};

} // namespace

class TestCore : public QObject {
    Q_OBJECT
private slots:
    // Timers fire in the order they fall due, a new interval starts in full,
    // and 0 stops; waits let them fire without sleeping.
    void timersOnTheTestClock() {
        kvt::test::ScriptedUi ui;
        QStringList log;
        Ticking a, b;
        a.log = b.log = &log;
        a.name = "a";
        b.name = "b";
        const qint64 t0 = rt::monotonicMs();
        a.setTimer(0.3);
        b.setTimer(0.2);
        rt::advance(650);
        QCOMPARE(log, QStringList({QString("b@%1").arg(t0 + 200), QString("a@%1").arg(t0 + 300),
                                   QString("b@%1").arg(t0 + 400), QString("a@%1").arg(t0 + 600),
                                   QString("b@%1").arg(t0 + 600)}));
        QCOMPARE(rt::monotonicMs(), t0 + 650);
        log.clear();
        a.setTimer(0.3); // restarts a full interval from now
        b.setTimer(0);
        QVERIFY(rt::wait(1000));
        QCOMPARE(log, QStringList({QString("a@%1").arg(t0 + 950), QString("a@%1").arg(t0 + 1250),
                                   QString("a@%1").arg(t0 + 1550)}));
        a.setTimer(0);
        log.clear();
        rt::advance(5000);
        QVERIFY(log.isEmpty());
    }

    // Without a test clock a wait really passes, handling events meanwhile.
    void realWaitHandlesEvents() {
        rt::setManualClock(false);
        bool ran = false;
        QTimer::singleShot(10, [&ran] { ran = true; });
        const qint64 start = rt::monotonicMs();
        QWidget w;
        w.show();
        QVERIFY(rt::wait(30, &w));
        QVERIFY(ran);
        QVERIFY(rt::monotonicMs() - start >= 30);
        w.close();
        QVERIFY(!rt::wait(0, &w)); // its window is gone
    }

    // Real key events, auto-repeat ignored; tests may set keys themselves.
    void keyState() {
        kvt::test::ScriptedUi ui;
        QWidget w;
        w.show();
        QTest::keyPress(&w, Qt::Key_Escape);
        QVERIFY(rt::KeyState::isDown(Qt::Key_Escape));
        QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(),
                                true);
        QCoreApplication::sendEvent(&w, &repeatRelease);
        QVERIFY(rt::KeyState::isDown(Qt::Key_Escape));
        QTest::keyRelease(&w, Qt::Key_Escape);
        QVERIFY(!rt::KeyState::isDown(Qt::Key_Escape));
        QTest::keyPress(&w, Qt::Key_Enter);
        QVERIFY(rt::KeyState::isDown(Qt::Key_Return));
        QTest::keyPress(&w, Qt::Key_Q);
        QVERIFY(rt::KeyState::isDown(Qt::Key_Q));
        QVERIFY(!rt::KeyState::isDown(Qt::Key_F5));
        rt::KeyState::setDown(Qt::Key_F5, true);
        QVERIFY(rt::KeyState::isDown(Qt::Key_F5));
    }

    // A key whose release a modal window takes is not held for ever: a
    // window that a box blocks lets go of its keys, and an Esc that stopped
    // a loop is used up when the loop ends.
    void keysLetGoWhenBlocked() {
        kvt::test::ScriptedUi ui;
        QWidget w;
        w.show();
        QTest::keyPress(&w, Qt::Key_Escape);
        QEvent blocked(QEvent::WindowBlocked);
        QCoreApplication::sendEvent(&w, &blocked);
        QVERIFY(!rt::KeyState::isDown(Qt::Key_Escape));
        rt::KeyState::setDown(Qt::Key_Escape, true);
        {
            rt::LongLoop loop(&w, rt::LongLoop::Guard::None);
            QVERIFY(loop.escapeHeld(false));
        }
        QVERIFY(!rt::KeyState::isDown(Qt::Key_Escape));
    }

    // A window closed while its box or file dialog is up takes it along:
    // the call returns as closed or cancelled, and nothing is freed twice.
    void windowClosedUnderItsDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("box") << 0;
        QTest::newRow("open file") << 1;
        QTest::newRow("save file") << 2;
        QTest::newRow("folder") << 3;
    }
    void windowClosedUnderItsDialog() {
        QFETCH(int, kind);
        auto* w = new QWidget;
        w->show();
        QApplication::setActiveWindow(w);
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [w, &parent] {
            if (QWidget* modal = QApplication::activeModalWidget())
                parent = modal->parentWidget();
            delete w;
        });
        rt::QtMessageService boxes;
        rt::QtFileDialogService files;
        switch (kind) {
        case 0:
            QCOMPARE(boxes.ask({"提示", "完成", rt::Icon::Information, rt::Buttons::Ok, 1}),
                     rt::Answer::Closed);
            break;
        case 1:
            QVERIFY(!files.openFile({.title = "打开"}).chosen());
            break;
        case 2:
            QVERIFY(!files.saveFile({.title = "保存"}).chosen());
            break;
        default:
            QVERIFY(!files.chooseFolder("文件夹", QDir::tempPath()).chosen());
            break;
        }
        QCOMPARE(parent, w);
    }

    // Esc stops a loop with or without a yield; without one, nothing but Esc
    // reaches the windows meanwhile.
    void longLoopEscapeAndInputGuard() {
        kvt::test::ScriptedUi ui;
        QWidget w;
        auto* button = new QPushButton("按钮", &w);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        w.show();
        rt::LongLoop loop(&w, rt::LongLoop::Guard::None);
        loop.progress("正在导入...", 12);
        QCOMPARE(rt::statusLine().text(), QString("正在导入...12"));
        auto post = [&](QEvent::Type type, int key) {
            QCoreApplication::postEvent(&w, new QKeyEvent(type, key, Qt::NoModifier));
        };
        auto postClick = [&] {
            const QPointF at(button->rect().center());
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(button, new QMouseEvent(t, at, button->mapToGlobal(at),
                                                                    Qt::LeftButton, Qt::LeftButton,
                                                                    Qt::NoModifier));
        };
        postClick();
        post(QEvent::KeyPress, Qt::Key_Escape);
        QVERIFY(loop.escapeHeld(false));
        QCOMPARE(clicks, 0); // the guard ate the click
        post(QEvent::KeyRelease, Qt::Key_Escape);
        QVERIFY(!loop.escapeHeld(false));
        postClick();
        post(QEvent::KeyPress, Qt::Key_Escape);
        QVERIFY(loop.escapeHeld(true));
        QCOMPARE(clicks, 1); // a yielding loop lets the window be used
        QVERIFY(loop.windowAlive());
    }

    // Guarded loops nest and their count comes back on every way out.
    void guardedLoopsNest() {
        kvt::test::ScriptedUi ui;
        QWidget w;
        QCOMPARE(rt::guardedLoops(), 0);
        try {
            rt::LongLoop outer(&w, rt::LongLoop::Guard::Guarded);
            rt::LongLoop unguarded(&w, rt::LongLoop::Guard::None);
            QCOMPARE(rt::guardedLoops(), 1);
            {
                rt::LongLoop inner(&w, rt::LongLoop::Guard::Guarded);
                QCOMPARE(rt::guardedLoops(), 2);
                QVERIFY(rt::isBusy(&w));
                throw 1;
            }
        } catch (int) {
        }
        QCOMPARE(rt::guardedLoops(), 0);
        QVERIFY(!rt::isBusy(&w));
    }

    // Popups run the chosen item before they return; the clipboard seam
    // holds the test's own text.
    void popupAndClipboardSeams() {
        kvt::test::ScriptedUi ui;
        QWidget owner;
        std::unique_ptr<QMenu> menu(rt::newPopup(&owner, "m_pop"));
        QStringList ran;
        rt::addItem(menu.get(), &owner, "复制", [&ran] { ran << "复制"; },
                    {.hint = "复制到剪贴板"});
        rt::addItem(menu.get(), &owner, "粘贴", [&ran] { ran << "粘贴"; }, {.enabled = false});
        QMenu* more = rt::addMenu(menu.get(), "更多");
        QAction* mute = rt::addItem(more, &owner, "静音", [&ran] { ran << "静音"; },
                                    {.checkable = true, .checked = true});
        QVERIFY(mute->isChecked());
        ui.popups.picks = QStringList{"复制", "粘贴", "静音", ""};
        for (int i = 0; i < 4; ++i)
            rt::popup(menu.get());
        QCOMPARE(ran, QStringList({"复制", "静音"})); // a disabled item does nothing
        QCOMPARE(ui.popups.shown.size(), 4);
        QCOMPARE(ui.popups.shown.first(), QStringList({"复制", "粘贴", "更多"}));

        rt::clipboard().setText("词");
        QCOMPARE(ui.clipboard.content, QString("词"));
        rt::clipboard().clear();
        QCOMPARE(rt::clipboard().text(), QString(""));
    }

    // A real Qt box: Esc and the close box answer Closed, not Cancel.
    void escapeOnARealBoxIsClosed_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK only, Esc") << int(rt::Buttons::Ok) << false;
        QTest::newRow("OK and Cancel, Esc") << int(rt::Buttons::OkCancel) << false;
        QTest::newRow("Retry and Cancel, close box") << int(rt::Buttons::RetryCancel) << true;
    }
    void escapeOnARealBoxIsClosed() {
        QFETCH(int, buttons);
        QFETCH(bool, closeBox);
        rt::QtMessageService qt;
        QTimer::singleShot(0, [closeBox] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            if (closeBox)
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(qt.ask({"提示", "继续吗？", rt::Icon::Question, rt::Buttons(buttons), 1}),
                 rt::Answer::Closed);
        QCOMPARE(qt.lastEscaped(), !closeBox); // the two are told apart afterwards
        // A click on Cancel stays Second.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->button(box->buttons().size() > 1 ? QMessageBox::Cancel : QMessageBox::Ok)->click();
        });
        const rt::Answer clicked =
            qt.ask({"提示", "继续吗？", rt::Icon::Question, rt::Buttons(buttons), 1});
        QCOMPARE(clicked, buttons == int(rt::Buttons::Ok) ? rt::Answer::First : rt::Answer::Second);
        QVERIFY(!qt.lastEscaped());
    }

    // The activation hook runs once for the first show, and again only
    // after the window was left.
    void oneActivationPerShow() {
        kvt::test::ScriptedUi ui;
        QStringList log;
        Ticking* w = nullptr;
        rt::windows().add("w_tick", [&w, &log] {
            w = new Ticking;
            w->log = &log;
            return w;
        });
        rt::windows().open("w_tick");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QCOMPARE(w->activations, 1);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate); // the platform's late report
        QCOMPARE(w->activations, 1);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w, &deactivate);
        QCoreApplication::sendEvent(w, &activate);
        QCOMPARE(w->activations, 2);
    }

    // A dialog opened without waiting is deleted when it closes.
    void modelessDialogsAreDeleted() {
        kvt::test::ScriptedUi ui;
        rt::windows().add("w_box", [] { return new Box; });
        for (int i = 0; i < 3; ++i) {
            auto* d = qobject_cast<Box*>(rt::windows().open("w_box"));
            QVERIFY(d);
            QVERIFY(rt::windows().close("w_box"));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(qApp->findChildren<Box*>().isEmpty());
        int live = 0;
        for (QWidget* w : QApplication::allWidgets())
            live += qobject_cast<Box*>(w) != nullptr;
        QCOMPARE(live, 0);
    }

    // Strict scripts: OK-only boxes pass, a choice or a modal window that
    // nobody scripted is reported with its title and answered Closed.
    void unscriptedChoicesAreReported() {
        kvt::test::ScriptedUi ui;
        QStringList reported;
        kvt::test::setUnscriptedHandler([&reported](const QString& what) { reported << what; });
        QCOMPARE(rt::messageBox("提示", "好"), rt::Answer::First);
        QCOMPARE(rt::messageBox("删除", "删除吗？", rt::Icon::Exclamation, rt::Buttons::OkCancel),
                 rt::Answer::Closed);
        rt::windows().add("w_box", [] { return new Box; });
        QVERIFY(!rt::windows().exec("w_box").has_value());
        kvt::test::setUnscriptedHandler({});
        QCOMPARE(reported, QStringList({"删除", "w_box"}));
        ui.messages.answers << rt::Answer::Second;
        QCOMPARE(rt::messageBox("删除", "删除吗？", rt::Icon::Exclamation, rt::Buttons::OkCancel),
                 rt::Answer::Second);
    }

    // halt in the middle of an all-or-nothing save keeps none of it, and
    // the exit hooks run before the process ends.
    void haltRollsBackAnOpenTransaction() {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "halt-test");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("CREATE TABLE t (n INTEGER)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("halt-test");
        QProcess child;
        child.start(HALT_CHILD, {path, dir.filePath("exited")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(QFile::exists(dir.filePath("exited")));
        QList<int> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "halt-test");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT n FROM t ORDER BY n"));
            while (q.next())
                rows << q.value(0).toInt();
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase("halt-test");
        QCOMPARE(rows, QList<int>{1});
    }

    // The support's failing device fails where it was told to.
    void failingDevice() {
        kvt::test::FailingDevice d("abcdef", 4);
        QVERIFY(d.open(QIODevice::ReadWrite));
        char buf[8];
        QCOMPARE(d.read(buf, 8), qint64(4));
        QCOMPARE(d.read(buf, 8), qint64(-1));
        QCOMPARE(d.write("123"), qint64(3));
        QCOMPARE(d.write("45"), qint64(1));
        QCOMPARE(d.write("6"), qint64(-1));
        QCOMPARE(d.written, QByteArray("1234"));
    }
};

KVT_REGISTER_TEST(TestCore)
#include "test_core.moc"
