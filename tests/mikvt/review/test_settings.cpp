// The companion's settings file and its error handler.
#include "program_folder.h"
#include "scripted.h"

#include <mikvt/app/app.h>
#include <mikvt/base/errors.h>
#include <mikvt/base/globals.h>
#include <mikvt/review/settings.h>
#include <mikvt/review/w_transp.h>

#include <db/database.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/profile.h>

#include <QDir>
#include <QFile>
#include <QtTest>

using kvt::test::ProgramFolder;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, because readSettings and profr write into the process-wide object
    // returned by g(); leftovers from one row would leak into the next.
    void init() {
        mikvt::resetGlobals();
        // With the day fixed at 2026-12-14, a saved lssj of 2026-12-14 counts as today and
        // 2026-12-13 does not.
        rt::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        mikvt::g().dqsj = QDate(2026, 12, 14);
    }
    // Clears the fixed time so later test classes see the real clock.
    void cleanup() { rt::Clock::clearFixed(); }

    void emptyFileGivesTheDefaults() {
        ProgramFolder folder;
        // An empty file has no sections, so every value checked below is the default.
        kvt::test::writeFile(folder.micfg(), "");
        mikvt::Globals& G = mikvt::g();
        mikvt::WindowSettings w;
        mikvt::readSettings(rt::Profile(folder.micfg()), G, w);
        QVERIFY(w.first);
        QCOMPARE(G.dns_name1, QString("kvt1"));
        QCOMPARE(G.index1, 1);
        QCOMPARE(G.index2, 1);
        QCOMPARE(G.sjms, 1);
        QCOMPARE(G.reci2, 2);
        QCOMPARE(G.reci3, 3);
        QCOMPARE(G.gtfz, QString("1-10"));
        QCOMPARE(G.wbwj, QString("New_Word.txt"));
        QCOMPARE(G.jg, 3);
        QCOMPARE(G.sftm, 1);
        QCOMPARE((QList<int>{G.c1, G.c2, G.c3}), (QList<int>{3, 21, 2}));
        // Entry 0 of fxd is left out; only entries 1..7 form the cycle compared here.
        QCOMPARE((QList<int>(G.fxd.begin() + 1, G.fxd.end())),
                 (QList<int>{1, 2, 4, 7, 15, 30, 60}));
        QCOMPARE(G.lssj, QDate(2012, 10, 10));
        QCOMPARE(w.reci, 1); // source 1 on another day than the saved one
        QVERIFY(!G.g_jy);
        QVERIFY(G.fwav.isEmpty());
    }

    // Each row gives the file text, a selector for the value to render, and the expected text. For
    // XXTS=3t5t the two parsed offsets fill entries 1 and 2, and entries 3..7 keep the defaults 4
    // 7 15 30 60. In 1t2t3 the trailing 3 has no closing t and is dropped, so entry 3 stays 4. The
    // value x1t keeps the whole default cycle. A lssj equal to today, in either the dash or the
    // slash form, keeps reci1; any other day or an unparseable date gives 1.
    void valuesAsWritten_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cycle with fall-backs") << QByteArray("[YWQX]\nXXTS=3t5t\n") << "fxd"
                                               << "3 5 4 7 15 30 60";
        QTest::newRow("cycle without closing t") << QByteArray("[YWQX]\nXXTS=1t2t3\n") << "fxd"
                                                 << "1 2 4 7 15 30 60";
        QTest::newRow("cycle, not a number") << QByteArray("[YWQX]\nXXTS=x1t\n") << "fxd"
                                             << "1 2 4 7 15 30 60";
        QTest::newRow("empty range and file") << QByteArray("[sjly]\ngtfz=\nwbwj=\n") << "texts"
                                              << "1-10 New_Word.txt";
        QTest::newRow("source 1, saved today")
            << QByteArray("[sjly]\nsjms=1\nlssj=2026-12-14\n[timer]\nreci1=9\n") << "reci"
            << "9";
        QTest::newRow("source 1, old short form")
            << QByteArray("[sjly]\nsjms=1\nlssj=2026/12/14\n[timer]\nreci1=9\n") << "reci"
            << "9";
        QTest::newRow("source 1, another day")
            << QByteArray("[sjly]\nsjms=1\nlssj=2026-12-13\n[timer]\nreci1=9\n") << "reci"
            << "1";
        QTest::newRow("source 1, not a date")
            << QByteArray("[sjly]\nsjms=1\nlssj=soon\n[timer]\nreci1=9\n") << "reci"
            << "1";
        QTest::newRow("source 2 without its row") << QByteArray("[sjly]\nsjms=2\n") << "reci"
                                                  << "2";
        QTest::newRow("source 3 without its row") << QByteArray("[sjly]\nsjms=3\n") << "reci"
                                                  << "3";
        // sfjy=2 still reads as muted and only 0 reads as not muted. First=TRUE in capitals leaves
        // first false, although an absent key gives true.
        QTest::newRow("mute 2") << QByteArray("[MTLJ]\nsfjy=2\n") << "mute"
                                << "1";
        QTest::newRow("mute 0") << QByteArray("[MTLJ]\nsfjy=0\n") << "mute"
                                << "0";
        QTest::newRow("First in capitals") << QByteArray("[Start]\nFirst=TRUE\n") << "first"
                                           << "0";
    }
    void valuesAsWritten() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        ProgramFolder folder;
        kvt::test::writeFile(folder.micfg(), ini);
        mikvt::Globals& G = mikvt::g();
        mikvt::WindowSettings w;
        mikvt::readSettings(rt::Profile(folder.micfg()), G, w);
        QString got;
        // Renders fxd entries 1..7 joined by single spaces, matching the expected strings in the
        // data rows.
        if (what == "fxd") {
            QStringList l;
            for (int k = 1; k <= 7; ++k)
                l << QString::number(G.fxd[k]);
            got = l.join(' ');
        } else if (what == "texts") {
            got = G.gtfz + ' ' + G.wbwj;
        } else if (what == "reci") {
            got = QString::number(w.reci);
        } else if (what == "mute") {
            got = G.g_jy ? "1" : "0";
        } else if (what == "first") {
            got = w.first ? "1" : "0";
        }
        QCOMPARE(got, expected);
    }

    void missingFileCancelledEnds() {
        ProgramFolder folder;
        // No answer is scripted, so the open-file dialog returns without a choice. Exactly one
        // dialog and one message must appear before rt::Halted is thrown.
        kvt::test::ScriptedUi ui;
        mikvt::g().profile = folder.file("nothere.ini");
        mikvt::WindowSettings w;
        bool halted = false;
        try {
            mikvt::profr(w, folder.database());
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(ui.dialogs.requests.size(), 1);
        QCOMPARE(ui.dialogs.requests[0].title, QString("打开文件"));
        QCOMPARE(ui.messages.texts(), QStringList{"无法打开初始化文件"});
    }

    void missingFileReplacedByThePicked() {
        ProgramFolder folder;
        kvt::test::ScriptedUi ui;
        const QString picked = folder.file("other.ini");
        // The picked file has First=false, so profr only reads it: jg comes from this file and
        // g().profile is switched to the picked path.
        kvt::test::writeFile(picked, "[timer]\njg=7\n[Start]\nFirst=false\n");
        ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, picked};
        mikvt::g().profile = folder.file("nothere.ini");
        mikvt::WindowSettings w;
        mikvt::profr(w, folder.database());
        QCOMPARE(mikvt::g().profile, picked);
        QCOMPARE(mikvt::g().jg, 7);
    }

    // A first run registers the data source and turns First off; the
    // connection then finds the database.
    void firstRunRegisters() {
        ProgramFolder folder;
        kvt::test::ScriptedUi ui;
        // The file has no Start section, so First is absent and the first-run path runs.
        // Afterwards First=false must be written back, and DSN_Name must resolve to the folder's
        // database without any message box.
        kvt::test::writeFile(folder.micfg(), "[ODBC]\nDSN_Name=mikvt7\n");
        mikvt::g().profile = folder.micfg();
        mikvt::WindowSettings w;
        mikvt::profr(w, folder.database());
        QCOMPARE(rt::Profile(folder.micfg()).readString("Start", "First"), QString("false"));
        QCOMPARE(kvt::resolveDataSource("mikvt7").value, folder.database());
        QVERIFY(ui.messages.titles().isEmpty());
    }

    // The columns are the error code, the expected box title, index1 in memory afterwards, index1
    // as stored in the file, whether g_jy is set, and the restart count. Code 35 sets index1 to -4
    // both in memory and in the file. Code 39 sets -4 in memory only, leaves 2 in the file and
    // mutes. Code 12 leaves index1 at 2 and restarts once.
    void errorTreatments_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("index1");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("restarts");
        QTest::newRow("failed call") << 35 << "系统消息 " << -4 << "-4" << false << 0;
        QTest::newRow("failed property") << 39 << "系统消息 " << -4 << "2" << true << 0;
        QTest::newRow("anything else") << 12 << "其他出错 " << 2 << "2" << false << 1;
    }
    void errorTreatments() {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(int, index1);
        QFETCH(QString, stored);
        QFETCH(bool, muted);
        QFETCH(int, restarts);
        ProgramFolder folder;
        kvt::test::ScriptedUi ui;
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // index1 starts at 2 both in the file and in memory, so every change in either place shows
        // up in the checks.
        kvt::test::writeFile(folder.micfg(), "[TTS]\nindex1=2\n");
        mikvt::Globals& G = mikvt::g();
        G.profile = folder.micfg();
        rt::setProgramFolder(folder.path());
        G.index1 = 2;
        try {
            // A restart reaches the test as kvt::test::Restarted and is caught so that the checks
            // below still run.
            mikvt::systemError({code, "boom", "w_transp", "st_2", "timer", 1});
        } catch (const kvt::test::Restarted&) {
        }
        // The directory is restored before any QCOMPARE, since a failing compare returns from the
        // test and would otherwise leave the folder as the current directory.
        QDir::setCurrent(before);
        QCOMPARE(ui.messages.titles(), QStringList{title});
        if (code == 35)
            QCOMPARE(
                ui.messages.texts()[0],
                QString(
                    "您选择了声音2。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 "));
        QCOMPARE(G.index1, index1);
        QCOMPARE(rt::Profile(folder.micfg()).readString("TTS", "index1"), stored);
        QCOMPARE(G.g_jy, muted);
        QCOMPARE(ui.restarts, restarts);
        const QByteArray log = kvt::test::readFile(folder.file("system_error.log"));
        // Each recorded error adds one line of 64 dashes, so exactly one such line means exactly
        // one record.
        QCOMPARE(log.count(QByteArray(64, '-')), 1);
    }

    // A fault right after a fault restart ends the program instead of
    // restarting it again.
    void restartIsBounded() {
        ProgramFolder folder;
        kvt::test::ScriptedUi ui;
        // The hooks are registered so that systemError takes KVT_RESTARTED_AT into account.
        mikvt::registerProcessHooks();
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // A restart time of now marks the run as freshly restarted, so this error must end with
        // rt::Halted instead of a second restart. Two boxes with the same title are expected.
        qputenv("KVT_RESTARTED_AT", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        bool halted = false;
        try {
            mikvt::systemError({2, "null object", "w_transp", "", "timer", 1});
        } catch (const rt::Halted&) {
            halted = true;
        } catch (const kvt::test::Restarted&) {
        }
        // The variable is removed before the checks so that a failing compare cannot leave it set
        // for later tests.
        qunsetenv("KVT_RESTARTED_AT");
        QDir::setCurrent(before);
        QVERIFY(halted);
        QCOMPARE(ui.restarts, 0);
        QCOMPARE(ui.messages.titles(), (QStringList{"其他出错 ", "其他出错 "}));
    }

    // The log cannot be opened (a folder of that name): the box, no record,
    // and the treatment still runs.
    void unwritableLog() {
        ProgramFolder folder;
        kvt::test::ScriptedUi ui;
        // A directory named system_error.log cannot be opened as a file. The first box reports
        // that the log could not be opened, and the code-39 treatment still shows its own box and
        // sets g_jy.
        QVERIFY(QDir(folder.path()).mkdir("system_error.log"));
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        mikvt::g().profile = folder.micfg();
        mikvt::g().index1 = 1;
        mikvt::systemError({39, "voice", "w_transp", "", "open", 0});
        QDir::setCurrent(before);
        QCOMPARE(ui.messages.titles(), (QStringList{"出错信息", "系统消息 "}));
        QCOMPARE(ui.messages.texts()[0], QString("不能打开系统出错日志文件！"));
        QVERIFY(mikvt::g().g_jy);
    }
};

KVT_REGISTER_TEST(TestSettings)
#include "test_settings.moc"
