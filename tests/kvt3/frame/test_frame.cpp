/*
 * Tests the program's start-up and frame layer: parsing the review cycle and pass total, reading
 * the start-up settings, every path through the login window, the error handler's handling of the
 * speech setting, bounded restarts, the single-instance guard and the start-up date and status
 * line. Most tests build a Start fixture, whose login() opens w_login through scriptModal so a
 * test callback can fill in and click the dialog, and then reports whether w_main opened. Tests
 * that need stored credentials connect, write the password row with setLogin, and disconnect again
 * so the login has to connect by itself as it does at start-up. Halts and restarts reach the tests
 * as rt::Halted and kvt::test::Restarted exceptions, which the tests catch and check.
 */
#include "kvt3_session.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/frame/settings.h>
#include <kvt3/frame/w_login.h>
#include <kvt3/frame/w_main.h>
#include <review/schedule.h>

#include <db/database.h>
#include <db/password.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/gbk.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <speech/speech.h>
#include <ui/buttons.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>

using kvt::test::execSql;

// Lets std::vector<int> serve as a QTest column type, which reviewCycle_data and QFETCH in
// reviewCycle both need.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A program folder made current, with the globals of a fresh start: the
// bank is not connected and the folder is not yet the program's, so the
// login finds both as start-up does.
struct Start : kvt3::test::Session {
    // Saved before the constructor changes the current directory, so the destructor can put it
    // back.
    QString oldCwd = QDir::currentPath();
    Start() : Session(Connect::No) {
        rt::setProgramFolder({});
        kvt3::g().profile.clear();
        QDir::setCurrent(folder.path());
        // Registers w_login again with the minimal hash cost, the same cost the tests use when
        // they build stored hashes.
        rt::windows().add("w_login", [] { return new kvt3::WLogin(kvt::HashCost::minimal()); });
    }
    ~Start() {
        rt::windows().closeAll(); // before the folder stops being current
        // Flushes deferred deletions so the closed windows are destroyed now, before the directory
        // changes back and before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(oldCwd);
    }
    // Runs the login as start-up does; answers the dialog through `script`.
    bool login(std::function<void(kvt3::WLogin*)> script = {}) {
        // Each modal opening of w_login hands the widget to the script, cast back to WLogin so the
        // script can reach its fields and buttons. With no script, the dialog is left untouched.
        rt::windows().scriptModal("w_login", [script](QWidget* w) -> std::optional<QVariant> {
            if (script)
                script(static_cast<kvt3::WLogin*>(w));
            return std::nullopt;
        });
        rt::windows().exec("w_login");
        // Success is judged only by whether w_main ended up open, not by anything the dialog
        // returns.
        return rt::windows().isOpen("w_main");
    }
};

// Fills both fields without submitting, so each caller chooses between cb_ok_clicked and a Return
// key press.
void type(kvt3::WLogin* w, const QString& name, const QString& pw) {
    w->sle_name->setText(name);
    w->sle_pw->setText(pw);
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    // Registers the program's windows once for every test. Each Start fixture then replaces
    // w_login with its minimal-cost version.
    void initTestCase() { kvt3::registerWindows(); }

    // Per the rows, a number counts only when a lowercase t closes it, and at most seven are
    // taken. A field that is empty, zero, junk or out of range keeps the default for its position.
    void reviewCycle_data() {
        QTest::addColumn<QString>("xxts");
        QTest::addColumn<std::vector<int>>("offsets");
        const std::vector<int> defaults{1, 2, 4, 7, 15, 30, 60};
        // Only five numbers are closed here, so positions six and seven keep 30 and 60.
        QTest::newRow("startup default") << "1t2t4t7t15t" << defaults;
        QTest::newRow("full") << "1t2t4t7t15t30t60t" << defaults;
        // The zero in position two keeps that position's default 2, while 3 and 5 replace
        // positions one and three.
        QTest::newRow("zero takes default") << "3t0t5t" << std::vector<int>{3, 2, 5, 7, 15, 30, 60};
        QTest::newRow("unclosed ignored") << "1t2t4" << defaults;
        QTest::newRow("eighth ignored")
            << "10t20t30t40t50t60t70t80t" << std::vector<int>{10, 20, 30, 40, 50, 60, 70};
        // A capital T closes no field, so the whole text is ignored.
        QTest::newRow("upper T closes nothing") << "1T2T" << defaults;
        QTest::newRow("empty numbers") << "ttt" << defaults;
        QTest::newRow("negative stays") << "-3t" << std::vector<int>{-3, 2, 4, 7, 15, 30, 60};
        QTest::newRow("empty") << "" << defaults;
        // " 5 " still reads as 5, but "x9" fails and leaves position two at its default 2.
        QTest::newRow("blanks and junk") << " 5 tx9t" << std::vector<int>{5, 2, 4, 7, 15, 30, 60};
        // Offsets are subtracted from dates: one whose negative is no int is refused.
        QTest::newRow("int minimum")
            << "-2147483648t5t" << std::vector<int>{1, 5, 4, 7, 15, 30, 60};
        // 2147483648 does not fit an int, so position two keeps 2 while the 3 before it is taken.
        QTest::newRow("above int") << "3t2147483648t" << std::vector<int>{3, 2, 4, 7, 15, 30, 60};
        QTest::newRow("far below int")
            << "-99999999999999999999t" << std::vector<int>{1, 2, 4, 7, 15, 30, 60};
        // Both values negate within int range, so both are kept unchanged.
        QTest::newRow("int limits that negate")
            << "-2147483647t2147483647t"
            << std::vector<int>{-2147483647, 2147483647, 4, 7, 15, 30, 60};
    }
    // The parsed cycle has an extra leading element that is skipped here, so fxd[1] to fxd[7] hold
    // the seven offsets; other tests check fxd[2] and fxd[7].
    void reviewCycle() {
        QFETCH(QString, xxts);
        QFETCH(std::vector<int>, offsets);
        const auto fxd = kvt::parseReviewCycle(xxts);
        QCOMPARE(std::vector<int>(fxd.begin() + 1, fxd.end()), offsets);
    }

    // A positive number is taken as the total, while zero, non-numeric text and empty text all
    // give 9.
    void passTotal_data() {
        QTest::addColumn<QString>("xxcs");
        QTest::addColumn<int>("total");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("0") << "0" << 9;
        QTest::newRow("abc") << "abc" << 9;
        QTest::newRow("empty") << "" << 9;
    }
    void passTotal() {
        QFETCH(QString, xxcs);
        QFETCH(int, total);
        QCOMPARE(kvt::passTotal(xxcs), total);
    }

    void startupSettings() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kvt1.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Uses CRLF line ends. XXTS "3t0t5t" should leave fxd[2] at its default 2 because of the
        // zero.
        f.write("[Start]\r\nFirst=True\r\ntsfs=2\r\n[ODBC]\r\nAutoCommit=TRUE\r\n"
                "[YWQX]\r\nXXTS=3t0t5t\r\n[PLAY]\r\nplfs=3\r\n");
        f.close();
        // Clears the globals first, so the values checked below can only come from this file or
        // from defaults.
        kvt3::resetGlobals();
        const auto s = kvt3::readStartupSettings(rt::Profile(path), kvt3::g());
        QCOMPARE(s.first, QString("True")); // not "true": no registration
        QVERIFY(!s.autoCommit);             // only the exact "true" is on
        QCOMPARE(s.dsnName, QString("kvt1"));
        QCOMPARE(s.dbms, QString("ODBC"));
        QCOMPARE(kvt3::g().g_tsfs, 2);
        QCOMPARE(kvt3::g().g_plfs, 3);
        // The file has no pass-total key, so xxcs1 holds "7".
        QCOMPARE(kvt3::g().xxcs1, QString("7"));
        QCOMPARE(kvt3::g().fxd[2], 2);
    }

    // With First=True, the login runs with no dialog. It registers the data source to the folder's
    // database, writes First=false, shows no message and loads the full default cycle.
    void firstStartRegistersAndLogsInAtOnce() {
        Start s;
        QVERIFY(s.login());
        QCOMPARE(rt::programFolder(), s.folder.path());
        QCOMPARE(rt::Profile(s.folder.ini()).readString("Start", "First"), QString("false"));
        QCOMPARE(kvt::resolveDataSource("kvt1").value, s.folder.database());
        QVERIFY(s.ui.messages.shown.isEmpty());
        QCOMPARE(kvt3::g().fxd[7], 60);
    }

    void loginPaths_data() {
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPw");
        QTest::addColumn<bool>("admitted");
        // The stored hash covers "Secret " with a trailing blank, so the rows can show that the
        // blank matters.
        const QString hash = kvt::hashPassword("Secret ", kvt::HashCost::minimal()).value();
        // An empty user with a null password opens w_main without showing the dialog, which is why
        // the script returns early for this row.
        QTest::newRow("empty user, null pw: no login") << QVariant("") << QVariant() << ""
                                                       << "" << true;
        QTest::newRow("hash verifies") << QVariant("ann") << QVariant(hash) << "ann"
                                       << "Secret " << true;
        QTest::newRow("user name case does not count") << QVariant("ann") << QVariant(hash) << "ANN"
                                                       << "Secret " << true;
        QTest::newRow("case counts") << QVariant("ann") << QVariant(hash) << "ann"
                                     << "secret " << false;
        QTest::newRow("trailing blank counts") << QVariant("ann") << QVariant(hash) << "ann"
                                               << "Secret" << false;
        QTest::newRow("another user with the right password")
            << QVariant("ann") << QVariant(hash) << "bob"
            << "Secret " << false;
        QTest::newRow("unknown user, empty pw") << QVariant("ann") << QVariant(hash) << "bob"
                                                << "" << false;
        QTest::newRow("null pw admits nobody") << QVariant("ann") << QVariant() << "ann"
                                               << "anything" << false;
        // A named user whose stored password is empty is admitted with an empty typed password.
        QTest::newRow("empty pw of a named user") << QVariant("ann") << QVariant("") << "ann"
                                                  << "" << true;
    }
    void loginPaths() {
        QFETCH(QVariant, user);
        QFETCH(QVariant, stored);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPw);
        QFETCH(bool, admitted);
        Start s;
        // Connects only to write the login row, then disconnects so that login() must connect
        // again by itself.
        QVERIFY(s.folder.connect());
        s.setLogin(user, stored);
        kvt::disconnectDatabase();
        int tries = 0;
        const bool in = s.login([&](kvt3::WLogin* w) {
            if (user.toString().isEmpty() && stored.toString().isEmpty())
                return; // opened the main window without a dialog
            // OK shown and registration hidden means the connection succeeded.
            QVERIFY(w->cb_ok->isVisibleTo(w));
            QVERIFY(!w->cb_reg->isVisibleTo(w));
            type(w, typedUser, typedPw);
            w->cb_ok_clicked();
            // Read inside the callback while the window still exists.
            tries = w->tries();
        });
        QCOMPARE(in, admitted);
        if (!admitted) {
            // The counter starts at 1, so a single wrong attempt leaves it at 2.
            QCOMPARE(tries, 2);
            QCOMPARE(s.ui.messages.texts(), QStringList{"请输入正确的用户名或密码"});
        }
    }

    // An empty name does not count as a try. The third wrong password gives two wrong-login
    // messages, a different final message, and an orderly halt with w_main still closed.
    void thirdWrongPasswordEnds() {
        Start s;
        QVERIFY(s.folder.connect());
        s.setLogin("ann", kvt::hashPassword("pw", kvt::HashCost::minimal()).value());
        kvt::disconnectDatabase();
        bool halted = false;
        try {
            s.login([](kvt3::WLogin* w) {
                type(w, "", "x");
                w->cb_ok_clicked(); // no user name: nothing, no try
                QCOMPARE(w->tries(), 1);
                for (int i = 0; i < 3; ++i) {
                    type(w, "ann", "wrong");
                    w->cb_ok_clicked();
                }
            });
        } catch (const rt::Halted& h) {
            // Only an orderly halt counts as passing.
            halted = h.mode == rt::HaltMode::Orderly;
        }
        QVERIFY(halted);
        QCOMPARE(s.ui.messages.texts(),
                 QStringList({"请输入正确的用户名或密码", "请输入正确的用户名或密码",
                              "对不起，你无权使用本系统!"}));
        QVERIFY(!rt::windows().isOpen("w_main"));
    }

    // Return in the password field works like OK. With an empty password nothing happens and the
    // try counter stays at 1.
    void enterInPasswordField() {
        Start s;
        QVERIFY(s.folder.connect());
        s.setLogin("ann", kvt::hashPassword("pw", kvt::HashCost::minimal()).value());
        kvt::disconnectDatabase();
        QVERIFY(s.login([](kvt3::WLogin* w) {
            type(w, "ann", "");
            QTest::keyClick(w->sle_pw, Qt::Key_Return); // empty: nothing
            QCOMPARE(w->tries(), 1);
            type(w, "ann", "pw");
            QTest::keyClick(w->sle_pw, Qt::Key_Return);
        }));
        QVERIFY(s.ui.messages.shown.isEmpty());
    }

    // A stored plain-text password that matches is admitted, and the row is rewritten as a hash
    // that checkPassword accepts for the same text.
    void plainPasswordIsReplacedByItsHash() {
        Start s;
        QVERIFY(s.folder.connect());
        s.setLogin("ann", "old");
        kvt::disconnectDatabase();
        QVERIFY(s.login([](kvt3::WLogin* w) {
            type(w, "ann", "old");
            w->cb_ok_clicked();
        }));
        // Reads through kvt::sqlca(), the connection that the login opened.
        QSqlQuery q(kvt::sqlca());
        QVERIFY(q.exec("SELECT pw FROM password") && q.next());
        QVERIFY(kvt::isPasswordHash(q.value(0).toString()));
        QVERIFY(kvt::checkPassword(q.value(0).toString(), "old").admitted);
    }

    // A DSN name that is not registered makes the connection fail. The dialog then shows only the
    // registration button plus one instruction message, and clicking it registers, connects, and
    // is let in through the empty login table.
    void failedConnectionOffersRegistration() {
        Start s;
        rt::Profile(s.folder.ini()).write("Start", "First", "false");
        rt::Profile(s.folder.ini()).write("ODBC", "DSN_Name", "unregistered");
        QVERIFY(s.login([&](kvt3::WLogin* w) {
            QVERIFY(w->cb_reg->isVisibleTo(w));
            QVERIFY(!w->cb_ok->isVisibleTo(w));
            QCOMPARE(s.ui.messages.texts(),
                     QStringList{"请单击登录窗口中的注册按钮(自动对注册ODBC数据源),后再登录。"});
            w->cb_reg_clicked(); // registers, connects, empty login: in
        }));
    }

    void failedRegistrationEnds() {
        Start s;
        rt::Profile(s.folder.ini()).write("Start", "First", "false");
        rt::Profile(s.folder.ini()).write("ODBC", "DSN_Name", "gone");
        // With the database removed, registration cannot connect, so the program halts.
        QFile::remove(s.folder.database());
        bool halted = false;
        try {
            s.login([](kvt3::WLogin* w) { w->cb_reg_clicked(); });
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        // mid(1) skips the title of the first message, the one shown when the connection first
        // failed.
        QCOMPARE(s.ui.messages.titles().mid(1),
                 QStringList({"连接数据库失败", "请自行配制ODBC数据源"}));
        QCOMPARE(s.ui.messages.texts().last(), "DNS名为:gone数据库名:" + s.folder.database());
        // The failed attempt must not have created a new, empty database file.
        QVERIFY(!QFile::exists(s.folder.database())); // never made anew
    }

    void missingSettingsFile() {
        Start s;
        // Moves the settings file away, so the login must ask for a file. No answer is queued, so
        // the program halts after one open-file request and one message.
        QFile::rename(s.folder.ini(), s.folder.file("other.ini"));
        bool halted = false;
        try {
            s.login();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(s.ui.dialogs.requests.size(), 1);
        QCOMPARE(s.ui.dialogs.requests[0].title, QString("打开文件"));
        QCOMPARE(s.ui.messages.texts(), QStringList{"无法打开初始化文件"});

        // A file chosen elsewhere is read and written at that path.
        Start t;
        QFile::rename(t.folder.ini(), t.folder.file("data/mine.ini"));
        t.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen,
                                               t.folder.file("data/mine.ini"), "mine.ini"};
        QVERIFY(t.login());
        QCOMPARE(kvt3::g().profile, t.folder.file("data/mine.ini"));
        QCOMPARE(rt::programFolder(), t.folder.path());
        QCOMPARE(rt::Profile(kvt3::g().profile).readString("Start", "First"), QString("false"));
    }

    // In each row, index1 is the expected global after the call, and stored is what the settings
    // file holds. Where stored is "1" while index1 changed, the handler set the global but did not
    // write it to the file.
    void errorHandler_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("index1");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("recording button, any code") << 7 << "w_dccs"
                                                    << "cb_ly"
                                                    << "" << 2 << "1" << true;
        QTest::newRow("sentence button") << 35 << "w_dccs"
                                         << "cb_14"
                                         << "系统消息" << 2 << "1" << false;
        QTest::newRow("speech call") << 35 << "w_main"
                                     << ""
                                     << "系统消息 " << -4 << "-4" << false;
        QTest::newRow("speech property") << 39 << "w_main"
                                         << ""
                                         << "系统消息 " << -4 << "1" << false;
        QTest::newRow("other") << 2 << "w_main"
                               << "dw_1"
                               << "其他出错 " << 2 << "1" << true;
    }
    void errorHandler() {
        QFETCH(int, code);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, title);
        QFETCH(int, index1);
        QFETCH(QString, stored);
        QFETCH(bool, restarts);
        Start s;
        rt::setProgramFolder(s.folder.path());
        kvt3::g().profile = s.folder.ini();
        // Starts from 2, so a change to -4 can be seen.
        kvt3::g().index1 = 2;
        // Moves the current directory away, to check that the handler returns it to the program
        // folder.
        QDir::setCurrent(QDir::tempPath());
        rt::ErrorInfo info{code, "Speak failed", window, control, "clicked", 3};
        bool restarted = false;
        try {
            kvt3::systemError(info);
        } catch (const kvt::test::Restarted&) {
            restarted = true;
        }
        QCOMPARE(restarted, restarts);
        QCOMPARE(QDir::currentPath(), s.folder.path());
        // The handler writes its log into the program folder.
        QVERIFY(QFile::exists(s.folder.file("system_error.log")));
        QCOMPARE(s.ui.messages.titles(), title.isEmpty() ? QStringList() : QStringList{title});
        if (code == 35 && control.isEmpty())
            QCOMPARE(
                s.ui.messages.texts().first(),
                QString(
                    "您选择了声音2。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 "));
        QCOMPARE(kvt3::g().index1, index1);
        QCOMPARE(rt::Profile(s.folder.ini()).readString("TTS", "index1"), stored);
    }

    void speechResultsMapToCodes() {
        Start s;
        rt::setProgramFolder(s.folder.path());
        kvt3::g().profile = s.folder.ini();
        kvt3::g().index1 = 1;
        // A success result and an Unavailable result show nothing. A PropertyFailed result shows
        // its detail text and sets index1 to -4.
        kvt3::speechError(kvt::SpeechResult::success(), "w_main");
        kvt3::speechError({kvt::SpeechResult::Kind::Unavailable, ""}, "w_main");
        QVERIFY(s.ui.messages.shown.isEmpty());
        kvt3::speechError({kvt::SpeechResult::Kind::PropertyFailed, "no voice"}, "w_main");
        QCOMPARE(s.ui.messages.texts(), QStringList{"出错后请重新进行TTS配制。错误信息:no voice"});
        QCOMPARE(kvt3::g().index1, -4);
    }

    void restartIsBounded() {
        Start s;
        rt::setProgramFolder(s.folder.path());
        // A restart stamp of the current time makes the error look like it follows a restart just
        // made. The handler must then halt instead of restarting again, with no restart counted
        // and two messages shown.
        qputenv("KVT_RESTARTED_AT", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        bool halted = false;
        try {
            kvt3::systemError({2, "null object", "w_main", "", "open", 1});
        } catch (const rt::Halted&) {
            halted = true;
        } catch (const kvt::test::Restarted&) {
        }
        // Cleared before the checks, so a failing check cannot leave the variable set for later
        // tests.
        qunsetenv("KVT_RESTARTED_AT");
        QVERIFY(halted);
        QCOMPARE(s.ui.restarts, 0);
        QCOMPARE(s.ui.messages.shown.size(), 2);
    }

    void secondInstanceStops() {
        Start s;
        // Holding the single-instance lock makes startUp see a running instance. It then halts
        // with one message and never opens w_login.
        QVERIFY(rt::acquireSingleInstance("kvt3"));
        bool halted = false;
        try {
            kvt3::startUp();
        } catch (const rt::Halted&) {
            halted = true;
        }
        // Released before the checks, so a failing check cannot keep the lock held for later
        // tests.
        rt::releaseSingleInstance();
        QVERIFY(halted);
        QCOMPARE(s.ui.messages.texts(), QStringList{"系统已经运行"});
        QVERIFY(!rt::windows().isOpen("w_login"));
    }

    void twoEmptyLoginRowsAskForALogin() {
        Start s;
        QVERIFY(s.folder.connect());
        // With a second empty row in the table, the automatic empty login no longer happens and
        // the dialog asks. Submitting an empty name then does nothing, shows no message, and
        // leaves w_main closed.
        execSql("INSERT INTO password (user1, pw) VALUES ('', '')");
        kvt::disconnectDatabase();
        bool asked = false;
        QVERIFY(!s.login([&asked](kvt3::WLogin* w) {
            asked = w->cb_ok->isVisibleTo(w);
            type(w, "", "");
            w->cb_ok_clicked(); // an empty name does nothing
        }));
        QVERIFY(asked);
        QVERIFY(s.ui.messages.shown.isEmpty());
    }

    // A settings key that cannot be written is logged, never shown.
    void failedSettingsWriteIsLogged() {
        Start s;
        kvt3::Globals& G = kvt3::g();
        rt::setProgramFolder(s.folder.path());
        // A path in a folder that does not exist, so writing index1 to the settings file fails.
        G.profile = "/nonexistent-dir/kvt1.ini";
        G.index1 = 2;
        rt::ErrorInfo info;
        info.code = 35;
        info.window = "w_kvt";
        kvt3::systemError(info);
        QCOMPARE(G.index1, -4);
        QCOMPARE(s.ui.messages.shown.size(), 1); // only the speech message
        QFile log(s.folder.file("system_error.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is GBK-encoded and has to be decoded before its text can be searched.
        const QString text = rt::fromGbk(log.readAll());
        QVERIFY2(text.contains("不能写入设置文件/nonexistent-dir/kvt1.ini: [TTS] index1=-4"),
                 qPrintable(text));
    }

    void startUpSetsDateAndStatus() {
        Start s;
        // A fixed clock makes the stored date and the status text predictable. It is cleared right
        // after startUp so that later tests use the real time.
        rt::Clock::setFixed(QDateTime(QDate(2026, 5, 1), QTime(15, 30)));
        QVERIFY(kvt3::startUp());
        rt::Clock::clearFixed();
        QCOMPARE(kvt3::g().dqsj, QDate(2026, 5, 1));
        QCOMPARE(kvt3::g().oldwidth, 1024);
        QCOMPARE(rt::statusLine().defaultText(), QString("今天是2026-05-01"));
        QCOMPARE(rt::windows().find("w_main")->windowTitle(), QString("Vorimo"));
        // startUp takes the single-instance lock, so it is released here for the tests that
        // follow.
        rt::releaseSingleInstance();
    }
};

KVT_REGISTER_TEST(TestFrame)
#include "test_frame.moc"
