// The companion's start-up and its word window, offscreen, on a real
// database file.
#include "companion.h"

#include <mikvt/app/app.h>
#include <mikvt/app/show_request.h>
#include <mikvt/base/globals.h>
#include <mikvt/review/status_tip.h>
#include <mikvt/review/text_source.h>
#include <mikvt/review/w_transp.h>
#include <mikvt/settings/word_window.h>

#include <db/database.h>
#include <db/statement.h>
#include <rt/clock.h>
#include <rt/gbk.h>
#include <rt/hotkeys.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <rt/timing.h>
#include <rt/windows.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using mikvt::test::kToday;

// The shared companion fixture on a small word bank: group 1 due today
// (count 1, learned yesterday), 2 not due, 3 due without words.
struct Companion : mikvt::test::Companion {
    Companion() {
        QVERIFY(sql("INSERT INTO zb (xh, bt, cs, sj) VALUES (1, '水果', 1, '2026-12-13'), "
                    "(2, '动物', 1, '2026-12-10'), (3, '', 2, '2026-12-12')"));
        QVERIFY(sql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (1, 1, 'apple', '/ab/ 苹果'), "
                    "(1, 2, 'pear', '梨'), (2, 1, 'cat', '/kæt/ 猫')"));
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

        c.w->timer(); // the meaning of the header: the title
        QCOMPARE(c.w->st_4->text(), QString("水果"));
        c.w->timer();
        QCOMPARE(c.word(), QString("apple"));
        QCOMPARE(c.w->st_3->text(), QString("/ab/"));
        QCOMPARE(c.speech.engine->spokenTexts().last(), QString("apple"));
        c.w->timer();
        QCOMPARE(c.w->st_4->text(), QString("苹果"));
    }

    void nothingDueFallsBackToTheRange() {
        Companion c;
        rt::Clock::setFixed(QDateTime(kToday.addDays(40), QTime(9, 0)));
        QVERIFY(c.start());
        QVERIFY(mikvt::g().f1t2);
        QCOMPARE(c.w->zxh, (QList<int>{1, 2}));
        QCOMPARE(c.w->zxhgs, 0);
        QCOMPARE(c.w->dwrs(), 5);
    }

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

    void textFileSource() {
        Companion c;
        c.set("sjly", "sjms", "3");
        c.set("sjly", "wbwj", "words.txt");
        c.set("timer", "reci3", "2");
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

    void emptyListRegistersNoTip() {
        Companion c;
        c.set("sjly", "sjms", "3");
        QVERIFY(c.start()); // no text file: "无数据"
        c.w->mousemove();
        QCOMPARE(c.w->invo_tooltip.toolCount(), 0);
    }

    // Pause stops the display, a second one resumes it; hiding stops it too
    // and showing restarts the timer, paused or not.
    void pauseAndHide() {
        Companion c;
        QVERIFY(c.start());
        c.w->show();
        const auto ticked = [&] {
            const QString before =
                c.w->st_4->text() + c.word() + QString::number(c.w->cycle().reci);
            rt::advance(3000);
            return before != c.w->st_4->text() + c.word() + QString::number(c.w->cycle().reci);
        };
        QVERIFY(ticked());
        c.w->ue_pause();
        QVERIFY(c.w->cycle().ypause);
        QVERIFY(!ticked());
        c.w->ue_pause();
        QVERIFY(ticked());
        c.w->ue_hide();
        QVERIFY(!c.w->isVisible());
        QVERIFY(!ticked());
        c.w->ue_pause(); // hidden and paused
        c.w->ue_hide();  // shown while paused: the timer runs, the ticks do nothing
        QVERIFY(c.w->isVisible());
        QVERIFY(c.w->cycle().ypause);
        QVERIFY(!ticked());
        c.w->ue_pause();
        QVERIFY(ticked());
        // Mute flips only the window's own switch.
        c.w->ue_jy();
        QVERIFY(!c.w->cycle().pfsy);
        c.w->ue_jy();
        QVERIFY(c.w->cycle().pfsy);
        QVERIFY(!mikvt::g().g_jy);
    }

    void menuStates_data() {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("forcedMute");
        QTest::addColumn<int>("sjms");
        QTest::addColumn<bool>("yadd");
        QTest::addColumn<bool>("f1t2");
        // pause checked; mute enabled, checked; raise enabled, checked
        QTest::addColumn<QList<bool>>("states");
        QTest::newRow("running, due groups") << false << false << false << 1 << false << false
                                             << QList<bool>{false, true, false, true, false};
        QTest::newRow("paused, muted by the window") << true << true << false << 1 << false << false
                                                     << QList<bool>{true, true, true, true, false};
        QTest::newRow("forced mute") << false << false << true << 1 << false << false
                                     << QList<bool>{false, false, true, true, false};
        QTest::newRow("raised once") << false << false << false << 1 << true << false
                                     << QList<bool>{false, true, false, false, true};
        QTest::newRow("range fallback") << false << false << false << 1 << false << true
                                        << QList<bool>{false, true, false, false, false};
        QTest::newRow("range") << false << false << false << 2 << false << false
                               << QList<bool>{false, true, false, false, false};
        QTest::newRow("text file, raised before") << false << false << false << 3 << true << false
                                                  << QList<bool>{false, true, false, false, true};
    }
    void menuStates() {
        QFETCH(bool, paused);
        QFETCH(bool, muted);
        QFETCH(bool, forcedMute);
        QFETCH(int, sjms);
        QFETCH(bool, yadd);
        QFETCH(bool, f1t2);
        QFETCH(QList<bool>, states);
        Companion c;
        QVERIFY(c.start());
        c.w->cycle().ypause = paused;
        c.w->cycle().pfsy = !muted;
        mikvt::g().g_jy = forcedMute;
        mikvt::g().sjms = sjms;
        mikvt::g().f1t2 = f1t2;
        c.w->yadd = yadd;
        const std::unique_ptr<QMenu> m = c.w->makeMenu();
        QCOMPARE(m->actions().size(), 15);
        const auto named = [&](const char* name) {
            return m->findChild<QAction*>(QString::fromUtf8(name));
        };
        QCOMPARE((QList<bool>{named("m_单词发音")->isChecked(), named("m_静音")->isEnabled(),
                              named("m_静音")->isChecked(), named("m_增学习次数")->isEnabled(),
                              named("m_增学习次数")->isChecked()}),
                 states);
        // The settings windows are registered.
        QVERIFY(named("m_时光机器")->isEnabled());
        QVERIFY(named("m_颜色设置")->isEnabled());
        QVERIFY(named("m_删除")->isEnabled()); // 其他设置
        QCOMPARE(m->actions().last()->text(), QString("退出"));
    }

    // Items run the window's events by name.
    void menuRunsTheEvents() {
        Companion c;
        QVERIFY(c.start());
        c.ui.popups.picks = QStringList{"暂停(Alt+x)", "下一条(向右键)", ""};
        c.w->mpop();
        QVERIFY(c.w->cycle().ypause);
        const int reci = c.w->cycle().reci;
        c.w->mpop();
        QVERIFY(c.w->cycle().reci != reci);
        c.w->mpop(); // dismissed: nothing
        QVERIFY(c.w->cycle().ypause);
        QCOMPARE(c.ui.popups.shown.size(), 3);
    }

    void closingSavesThePosition_data() {
        QTest::addColumn<int>("sjms");
        QTest::addColumn<bool>("f1t2");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dated");
        QTest::newRow("due groups") << 1 << false << "reci1" << true;
        QTest::newRow("range fallback") << 1 << true << "reci2" << false;
        QTest::newRow("range") << 2 << false << "reci2" << false;
        QTest::newRow("text file") << 3 << false << "reci3" << false;
    }
    void closingSavesThePosition() {
        QFETCH(int, sjms);
        QFETCH(bool, f1t2);
        QFETCH(QString, key);
        QFETCH(bool, dated);
        Companion c;
        c.set("sjly", "sjms", QString::number(sjms));
        kvt::test::writeFile(c.folder.file("data/New_Word.txt"), "pear\t梨\r\n");
        QVERIFY(c.start());
        QVERIFY(c.ui.messages.titles().isEmpty());
        mikvt::Globals& G = mikvt::g();
        G.f1t2 = f1t2;
        G.dqsj = kToday.addDays(-2); // a time-machine date is written as set
        c.w->cycle().reci = 4;
        for (const char* k : {"reci1", "reci2", "reci3"})
            c.set("timer", k, "77");
        c.set("sjly", "lssj", "2000-01-01");
        c.w->move(rt::positionFromUnits({457, 400}));
        QVERIFY(rt::windows().close("w_transp"));
        const rt::Profile p(c.folder.micfg());
        for (const char* k : {"reci1", "reci2", "reci3"})
            QCOMPARE(p.readString("timer", k), QString(key == k ? "4" : "77"));
        QCOMPARE(p.readString("sjly", "lssj"), QString(dated ? "2026-12-12" : "2000-01-01"));
        QCOMPARE(p.readInt("other", "winx", 0), 457);
        QCOMPARE(p.readInt("other", "winy", 0), 400);
    }

    void saveTheList() {
        Companion c;
        QVERIFY(c.start());
        c.w->dw_new->appendRow({"comma, \"quoted\"", "含, 逗号", "/x/"});
        const QString path = c.folder.file("data/存盘14.csv");
        c.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path};
        c.w->ue_save();
        QCOMPARE(c.ui.dialogs.requests[0].title, QString("保存文件"));
        QCOMPARE(c.ui.dialogs.requests[0].initialName, QString("存盘14"));
        QCOMPARE(c.ui.messages.texts(), QStringList{"存盘成功!"});
        // The file serves as a source again, header rows and quotes included.
        auto back = mikvt::makeWordList();
        mikvt::txtload(*back, path);
        QCOMPARE(back->rowCount(), c.w->dwrs());
        for (int r = 1; r <= back->rowCount(); ++r)
            for (int col = 1; col <= 3; ++col)
                QCOMPARE(back->item(r, col).toString(), c.w->dw_new->item(r, col).toString());

        // An existing file: Retry overwrites, Cancel leaves it and says nothing.
        c.ui.messages.clear();
        kvt::test::writeFile(path, "old");
        c.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path};
        c.ui.messages.answers << rt::Answer::Second;
        c.w->ue_save();
        QCOMPARE(c.ui.messages.titles(), QStringList{"保存"});
        QCOMPARE(kvt::test::readFile(path), QByteArray("old"));
        c.ui.messages.clear();
        c.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path};
        c.ui.messages.answers << rt::Answer::First;
        c.w->ue_save();
        QCOMPARE(c.ui.messages.texts().last(), QString("存盘成功!"));
        QVERIFY(kvt::test::readFile(path) != "old");

        // A path that cannot be written.
        c.ui.messages.clear();
        c.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen,
                                               c.folder.file("micfg.ini/list.csv")};
        c.w->ue_save();
        QCOMPARE(c.ui.messages.texts(), QStringList{"存盘失败!"});
    }

    void textSourceSaveName() {
        Companion c;
        c.set("sjly", "sjms", "3");
        c.set("sjly", "wbwj", "New_Word.txt");
        kvt::test::writeFile(c.folder.file("data/New_Word.txt"), "sea#海#\r\n");
        QVERIFY(c.start());
        c.w->ue_save(); // cancelled: nothing more
        QCOMPARE(c.ui.dialogs.requests[0].initialName, c.folder.file("data/New_Word14"));
        QVERIFY(c.ui.messages.titles().isEmpty());
        QCOMPARE(QDir::currentPath(), c.folder.path());
    }

    // A second start asks the first to show its window.
    void showRequests() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sock");
        QVERIFY(!mikvt::ShowRequests::send(path)); // nobody listens
        {
            // A socket left by an instance that died: bound, never removed.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            ::close(fd);
        }
        int shown = 0;
        mikvt::ShowRequests listener([&] { ++shown; });
        QVERIFY(listener.listen(path));
        QVERIFY(mikvt::ShowRequests::send(path));
        QTRY_COMPARE(shown, 1);
    }

    void hiddenWindowShownOnRequest() {
        Companion c;
        QVERIFY(c.start());
        c.w->show();
        c.w->ue_hide();
        QVERIFY(!c.w->isVisible());
        c.w->showRequested();
        QVERIFY(c.w->isVisible());
        const QString before = c.w->st_4->text();
        rt::advance(3000); // the timer runs again
        QVERIFY(c.w->st_4->text() != before);
        c.w->showRequested(); // visible: only raised
        QVERIFY(c.w->isVisible());
    }

    void colours() {
        Companion c;
        QVERIFY(c.start());
        mikvt::Globals& G = mikvt::g();
        G.c1 = 7;
        G.c2 = 2;
        G.c3 = 1;
        QVERIFY(rt::trigger(c.w, "ue_colo"));
        QCOMPARE(c.w->st_2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(c.w->st_4->palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(c.w->palette().color(QPalette::Window), QColor(0, 0, 0));
        G.c3 = 0; // outside the palette: the window's own white
        c.w->ue_colo();
        QCOMPARE(c.w->palette().color(QPalette::Window), QColor(255, 255, 255));
    }

    void doubleClickEnlargesAndBack() {
        Companion c;
        QVERIFY(c.start());
        mikvt::Globals& G = mikvt::g();
        G.newwidth1 = 1280;
        G.newheight1 = 800;
        c.w->move(100, 50);
        QTest::mouseDClick(c.w, Qt::LeftButton, {}, QPoint(c.w->width() - 2, c.w->height() - 2));
        QVERIFY(!c.w->cycle().autow);
        QCOMPARE(c.w->x(), 0);
        QCOMPARE(c.w->y(), 50);
        QCOMPARE(c.w->width(), rt::unitsToPixelsX(rt::pixelsToUnitsX(1280)));
        QCOMPARE(c.w->height(), rt::unitsToPixelsY(rt::pixelsToUnitsY(800) / 2));
        // The phonetic text double-clicked switches back, paused or not.
        c.w->cycle().ypause = true;
        QTest::mouseDClick(c.w->st_3, Qt::LeftButton);
        QVERIFY(c.w->cycle().autow);
        QCOMPARE(c.w->x(), 0);
        QCOMPARE(c.w->width(), rt::unitsToPixelsX(mikvt::WTransp::DesignWidth));
    }

    // While paused a click on the word shows the next step, and its
    // double-click is no view switch; running, a click does nothing.
    void clicksOnTheWord() {
        Companion c;
        QVERIFY(c.start());
        const auto step = [&] {
            return c.w->st_4->text() + c.word() + QString::number(c.w->cycle().reci) +
                   QString::number(c.w->cycle().xxs);
        };
        const QString running = step();
        QTest::mouseClick(c.w->st_2, Qt::LeftButton);
        QCOMPARE(step(), running);
        c.w->ue_pause();
        QTest::mouseClick(c.w->st_2, Qt::LeftButton);
        const QString once = step();
        QVERIFY(once != running);
        // A double-click as the desktop sends it: press, release, double
        // press, release. Only its first click is a click.
        const auto send = [&](QEvent::Type t) {
            QMouseEvent e(t, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(c.w->st_2, &e);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        const QString twice = step();
        QVERIFY(twice != once);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        QCOMPARE(step(), twice);
        QVERIFY(c.w->cycle().autow);
    }

    void raiseTheStudyCounts() {
        Companion c;
        QVERIFY(c.start()); // groups 1 and 3 due
        c.ui.messages.answers << rt::Answer::First;
        c.w->ue_pause();
        c.w->ue_addcs();
        QCOMPARE(c.ui.messages.titles(), QStringList{"增加次数已成功"});
        QCOMPARE(c.ui.messages.shown[0].defaultButton, 2);
        QVERIFY(c.w->yadd);
        QVERIFY(!c.w->cycle().ypause); // resumed, paused before or not
        QVERIFY(!kvt::sqlca().isOpen());
        QVERIFY(c.folder.connect());
        QCOMPARE(kvt::count(kvt::sqlca(), "SELECT count(*) FROM zb WHERE (xh = 1 AND cs = 2) OR "
                                          "(xh = 3 AND cs = 3) OR (xh = 2 AND cs = 1)"),
                 std::optional<qint64>(3));
        kvt::disconnectDatabase();
        c.ui.messages.clear();
        c.w->ue_addcs();
        QCOMPARE(c.ui.messages.texts(), QStringList{"增加次数已成功，不能再增加"});
    }

    // Another program raised both groups meanwhile: no success is claimed.
    void raiseFindsAllMovedOn() {
        Companion c;
        QVERIFY(c.start());
        QVERIFY(c.folder.connect());
        kvt::test::execSql("UPDATE zb SET cs = cs + 1 WHERE xh IN (1, 3)");
        kvt::disconnectDatabase();
        c.ui.messages.answers << rt::Answer::First;
        c.w->ue_addcs();
        QCOMPARE(c.ui.messages.titles(), QStringList{"提示"});
        QVERIFY(c.ui.messages.texts()[0].startsWith("2组已被其他程序更改"));
        QVERIFY(!c.w->cycle().ypause);
        QVERIFY(!c.w->yadd);
    }
    // The second group fails: the first keeps its raise, the window stays
    // paused, and a repeat raises only the rest.
    void raiseFailsPartWay() {
        Companion c;
        QVERIFY(c.start());
        QVERIFY(c.folder.connect());
        kvt::test::execSql("CREATE TRIGGER no3 BEFORE UPDATE ON zb WHEN old.xh = 3 "
                           "BEGIN SELECT RAISE(ABORT, 'group 3 is locked'); END");
        kvt::disconnectDatabase();
        c.w->ue_addcs();
        QCOMPARE(c.ui.messages.titles(), QStringList{"更新次数出错"});
        QVERIFY(c.ui.messages.texts()[0].contains("group 3 is locked"));
        QVERIFY(c.w->cycle().ypause);
        QVERIFY(!c.w->yadd);
        QVERIFY(c.folder.connect());
        kvt::test::execSql("DROP TRIGGER no3");
        kvt::disconnectDatabase();
        c.ui.messages.clear();
        c.ui.messages.answers << rt::Answer::First;
        c.w->ue_addcs();
        QVERIFY(c.w->yadd);
        QVERIFY(c.folder.connect());
        QCOMPARE(kvt::firstValue(kvt::sqlca(), "SELECT cs FROM zb WHERE xh = 1").value->toInt(), 2);
        QCOMPARE(kvt::firstValue(kvt::sqlca(), "SELECT cs FROM zb WHERE xh = 3").value->toInt(), 3);
        kvt::disconnectDatabase();
    }

    // A reload for a day with nothing due leaves the old list on screen, but
    // none of it is raised.
    void reloadWithNothingDueRaisesNothing() {
        Companion c;
        QVERIFY(c.start()); // groups 1 and 3 due
        QVERIFY(c.w->ljsjk().ok);
        mikvt::g().dqsj = kToday.addDays(39);
        QCOMPARE(c.w->sjms1(), 0);
        kvt::disconnectDatabase();
        c.w->ue_addcs();
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(c.folder.connect());
        QCOMPARE(kvt::firstValue(kvt::sqlca(), "SELECT cs FROM zb WHERE xh = 1").value->toInt(), 1);
        kvt::disconnectDatabase();
    }

    void rangeRaisesNothing() {
        Companion c;
        rt::Clock::setFixed(QDateTime(kToday.addDays(40), QTime(9, 0)));
        QVERIFY(c.start());      // the range
        mikvt::g().f1t2 = false; // as the settings window's source switch leaves it
        c.w->ue_addcs();
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(!c.w->yadd);
        QVERIFY(!c.w->cycle().ypause);
    }

    // Cancel in the last question ends the program, its position saved.
    void raiseThenQuit() {
        Companion c;
        QVERIFY(c.start());
        c.ui.messages.answers << rt::Answer::Second;
        c.w->cycle().reci = 3;
        bool halted = false;
        try {
            c.w->ue_addcs();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QVERIFY(!rt::windows().isOpen("w_transp"));
        QCOMPARE(rt::Profile(c.folder.micfg()).readString("timer", "reci1"), QString("3"));
    }

    // The nine keys are grabbed at opening and reach their commands; one
    // another program holds is simply missing; closing lets all go.
    void hotKeys() {
        rt::RecordingHotKeys keys;
        keys.refused << rt::hotKeyId("myatomid1"); // Alt+A held elsewhere
        {
            Companion c;
            rt::setHotKeys(&keys);
            QVERIFY(c.start());
            QCOMPARE(keys.grabs.size(), 9);
            QCOMPARE(keys.held().size(), 8);
            QVERIFY(c.ui.messages.titles().isEmpty());
            const auto grabbed = [&](Qt::KeyboardModifiers m, Qt::Key k) {
                for (const auto& g : keys.grabs)
                    if (g.modifiers == m && g.key == k)
                        return g.id;
                return 0;
            };
            QVERIFY(keys.press(grabbed(Qt::AltModifier, Qt::Key_X)));
            QTRY_VERIFY(c.w->cycle().ypause); // Alt+X: pause
            QVERIFY(keys.press(grabbed(Qt::NoModifier, Qt::Key_Right)));
            QTRY_COMPARE(c.word(), QString("apple")); // Right: the next word
            QVERIFY(!keys.press(grabbed(Qt::AltModifier, Qt::Key_A)));
            QVERIFY(rt::windows().close("w_transp"));
            QVERIFY(keys.held().isEmpty());
        }
        rt::setHotKeys(nullptr);
    }

    void newWordBook() {
        Companion c;
        QVERIFY(c.start());
        c.w->timer(); // the header's title
        c.w->timer(); // apple, its meaning hidden
        c.w->timer(); // apple's meaning: reci has moved on
        QVERIFY(c.w->st_4->isVisibleTo(c.w));
        const qint64 before = rt::monotonicMs();
        c.w->ue_szb();
        QVERIFY(rt::monotonicMs() - before >= 1000); // the pause after an addition
        QCOMPARE(kvt::test::readFile(c.w->meword), rt::toGbk("apple#苹果#/ab/\r\n"));
        QVERIFY(c.ui.messages.titles().isEmpty());
    }

    // Recordings from the wav folder; a missing one is spoken instead.
    void pronouncedFromTheWavFolder() {
        Companion c;
        const QString wav = c.folder.file("snd");
        QDir().mkpath(wav + "/p");
        kvt::test::writeFile(wav + "/p/pear.wav", "RIFF");
        c.set("MTLJ", "wav", wav);
        QVERIFY(c.start());
        c.w->lui_numdevs = 1;
        c.w->timer();
        c.w->timer(); // apple: no recording
        QCOMPARE(c.speech.engine->spokenTexts().last(), QString("apple"));
        c.w->timer();
        c.w->timer(); // pear: its recording
        QCOMPARE(c.sound.count(kvt::AudioCall::PlayWav), 1);
        QCOMPARE(c.sound.backend->calls.last().path, wav + "/p/pear.wav");
    }

    // A failed voice choice goes to the handler once, and the set-up still
    // shows the first row and closes the cover. No engine, voice or output,
    // or a voice that is not there, is no error: nothing is chosen and the
    // stored voice stays for the next start.
    void speechFailuresDoNotStallTheSetUp_data() {
        QTest::addColumn<int>("probe");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("index1");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("stored");
        QTest::newRow("voice fails") << int(kvt::SpeechReady) << "selectVoice"
                                     << "2" << QStringList{"系统消息 "} << -4;
        QTest::newRow("warm-up fails") << int(kvt::SpeechReady) << "speak"
                                       << "1" << QStringList{"系统消息 "} << -4;
        QTest::newRow("voice out of range") << int(kvt::SpeechReady) << ""
                                            << "9" << QStringList{} << 9;
        QTest::newRow("no output") << int(kvt::SpeechNoOutput) << ""
                                   << "2" << QStringList{} << 2;
        QTest::newRow("no voice") << int(kvt::SpeechNoVoice) << ""
                                  << "2" << QStringList{} << 2;
        QTest::newRow("no engine") << int(kvt::SpeechNoEngine) << ""
                                   << "2" << QStringList{} << 2;
    }
    void speechFailuresDoNotStallTheSetUp() {
        QFETCH(int, probe);
        QFETCH(QString, failing);
        QFETCH(QString, index1);
        QFETCH(QStringList, titles);
        QFETCH(int, stored);
        Companion c;
        c.speech.prepare = [probe, failing](kvt::FakeSpeechEngine& e) {
            e.setProbe(probe);
            if (!failing.isEmpty())
                e.failCall(failing, kvt::SpeechResult::Kind::CallFailed);
        };
        c.set("TTS", "index1", index1);
        QVERIFY(c.start());
        QCOMPARE(c.ui.messages.titles(), titles);
        QCOMPARE(c.ui.restarts, 0);
        QCOMPARE(c.word(), QString("第1组"));
        QVERIFY(!rt::windows().isOpen("w_rjfm"));
        QCOMPARE(rt::Profile(c.folder.micfg()).readInt("TTS", "index1", 0), stored);
    }

    // The cover is painted before the word window's set-up holds the loop.
    void coverPaintedBeforeTheSetUp() {
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && o->inherits("mikvt::WRjfm"))
                    ++count;
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        Companion c;
        int atSetUp = -1;
        c.speech.prepare = [&](kvt::FakeSpeechEngine&) { atSetUp = paints.count; };
        QVERIFY(c.start());
        qApp->removeEventFilter(&paints);
        QVERIFY(atSetUp > 0);
    }

    void mutedStartChoosesNoVoice() {
        Companion c;
        c.set("MTLJ", "sfjy", "1");
        c.set("TTS", "index1", "9");
        QVERIFY(c.start());
        QVERIFY(c.ui.messages.titles().isEmpty());
        QCOMPARE(c.w->lui_numdevs, 0);
    }

    // A close from the desktop ends the companion, its place and row kept,
    // and the next start runs instead of finding a hidden one.
    void desktopCloseEndsProgram() {
        kvt::test::ProgramFolder folder;
        rt::Profile(folder.micfg()).write("MTLJ", "sfjy", "1"); // no voice to choose
        const auto run = [&](const QStringList& args) {
            QProcess child;
            child.setWorkingDirectory(folder.path());
            child.start(CLOSE_CHILD, args);
            const bool ended = child.waitForFinished(20000);
            if (!ended)
                child.kill();
            child.waitForFinished();
            return ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        };
        QCOMPARE(run({"close"}), 0);
        QCOMPARE(rt::Profile(folder.micfg()).readString("timer", "reci2"), QString("1")); // closed
        QCOMPARE(run({}), 0);
    }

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

    // A runtime folder another user owns is never used: the lock (and the
    // show socket beside it) go to a folder of this user's own.
    void runtimeFolderOfAnotherUser() {
        QTemporaryDir other;
        if (::chown(QFile::encodeName(other.path()).constData(), 65534, 65534) != 0)
            QSKIP("changing a folder's owner needs root");
        const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
        const QString lock = rt::singleInstanceLockPath("tarnokwelv");
        qputenv("XDG_RUNTIME_DIR", kept);
        QVERIFY(!lock.isEmpty());
        QVERIFY(!lock.startsWith(other.path()));
        const QFileInfo folder(QFileInfo(lock).absolutePath());
        QCOMPARE(folder.ownerId(), ::getuid());
        QVERIFY(!(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther)));
    }

    // The source is missing from the store: one registration, one retry.
    void missingDataSourceIsRegisteredOnce() {
        Companion c;
        c.set("Start", "First", "false");
        c.set("ODBC", "DSN_Name", "mikvtnew");
        QVERIFY(c.start());
        QVERIFY(c.w->yreg());
        QCOMPARE(c.w->dwrs(), 3);
        QVERIFY(c.w->ljsjk().ok);
        kvt::disconnectDatabase();
    }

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
        Companion c;
        c.set("ODBC", "AutoCommit", "false");
        QVERIFY(c.start());
        QVERIFY(c.w->ljsjk().ok);
        QCOMPARE(c.w->autoCommit, QString("false"));
        QVERIFY(kvt::execute(kvt::sqlca(), "UPDATE zb SET cs = 5 WHERE xh = 2").ok());
        {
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

    void reloadForAnotherDay() {
        Companion c;
        rt::Clock::setFixed(QDateTime(kToday.addDays(40), QTime(9, 0)));
        QVERIFY(c.start()); // nothing due: the range
        mikvt::Globals& G = mikvt::g();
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

    // The settings windows know the word window by its name and its events'
    // names alone: a name lost on either side shows here, not as an event
    // that silently does nothing.
    void eventsTheSettingsRunByName() {
        Companion c;
        QVERIFY(c.start()); // groups 1 and 3 due
        QObject* w = mikvt::wordWindow();
        QCOMPARE(w, static_cast<QObject*>(c.w));
        const std::optional<kvt::DbResult> connected = rt::ask<kvt::DbResult>(w, "ljsjk");
        QVERIFY(connected && connected->ok);
        QVERIFY(kvt::sqlca().isOpen());
        mikvt::g().dqsj = kToday.addDays(39);
        QCOMPARE(rt::ask<int>(w, "sjms1").value_or(-1), 0);
        mikvt::g().dqsj = kToday;
        QCOMPARE(rt::ask<int>(w, "sjms1").value_or(-1), 1);
        QCOMPARE(c.w->zxh, (QList<int>{1, 3}));
        kvt::disconnectDatabase();
        const bool paused = c.w->cycle().ypause;
        QVERIFY(rt::trigger(w, "ue_pause"));
        QCOMPARE(c.w->cycle().ypause, !paused);
        // No such event, another value, no window: nothing.
        QVERIFY(!rt::ask<int>(w, "ue_nothing"));
        QVERIFY(!rt::ask<QString>(w, "sjms1"));
        QVERIFY(!rt::ask<int>(nullptr, "sjms1"));
    }
};

KVT_TEST_MAIN(TestWindow)
#include "test_window.moc"
