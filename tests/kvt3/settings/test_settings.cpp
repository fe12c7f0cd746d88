// The settings window over a program folder's kvt1.ini: the form as the file
// fills it, the checks of its fields, Enter as Tab, saving, restoring, the
// speech choices and their test, the media tests, scaling and help texts.
#include "fake_speech.h"
#include "kvt3_session.h"

#include <db/database.h>
#include <kvt3/base/globals.h>
#include <kvt3/settings/register.h>
#include <kvt3/settings/settings.h>
#include <kvt3/settings/w_fxzq.h>
#include <rt/environment.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <sound/sound.h>
#include <speech/fake_speech_engine.h>
#include <ui/form_fields.h>
#include <ui/tooltips.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using kvt::test::execSql;
using kvt::test::FailingDevice;
using kvt::test::ProgramFolder;
using kvt::test::readFile;
using kvt::test::ScriptedUi;
using kvt::test::writeFile;
using kvt3::settings::WFxzq;

namespace {

// The settings window's session: no bank connected unless a test asks.
struct Fixture : kvt3::test::Session {
    // The bank is empty and no connection is made. The hint mode is read through a callback on
    // g_tsfs, so whatever a load, save or restore puts into g_tsfs is the mode the window uses
    // next.
    Fixture() : Session(kvt::test::BankKind::Empty, Connect::No) {
        kvt::setHintModeSource([] { return kvt3::g().g_tsfs; });
    }
    // Clears the hint callback so no later test reads this fixture's globals. It closes every open
    // window and then runs pending deferred deletes, so a window freed with deleteLater is really
    // gone before the next fixture opens one.
    ~Fixture() {
        kvt::setHintModeSource({});
        rt::windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens through the window registry by name. The cast gives null if the registry hands back no
    // window or another type, which each test checks with QVERIFY.
    WFxzq* open() { return qobject_cast<WFxzq*>(rt::windows().open("w_fxzq")); }
    // Opened, shown and active, so the focus moves as a user sees it.
    WFxzq* openActive() {
        // Focus and key presses only behave as for a user once the window is active. If activation
        // does not arrive within qWaitForWindowActive's default wait, this returns null and the
        // test stops at its QVERIFY.
        WFxzq* w = open();
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
};

// Null for columns whose field is a combo box (plfs, tsfs), so only line-edit columns are passed
// here.
QLineEdit* edit(WFxzq* w, const QString& column) {
    return qobject_cast<QLineEdit*>(w->field(column));
}

// Reads the text the user sees: a line edit's text, otherwise a combo's current label. Callers
// pass only columns of these two kinds.
QString shown(WFxzq* w, const QString& column) {
    QWidget* f = w->field(column);
    if (auto* e = qobject_cast<QLineEdit*>(f))
        return e->text();
    return qobject_cast<QComboBox*>(f)->currentText();
}

// Makes the parent folders, then creates an empty file; WriteOnly truncates any existing one. The
// QFile closes when it goes out of scope. Returns false if the file could not be opened.
bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Builds a dialog answer marked Chosen. The name is the last path part, so "/d/dict.csv" gives
// name "dict.csv".
rt::FileChoice chosen(const QString& path) {
    rt::FileChoice c;
    c.status = rt::FileChoice::Status::Chosen;
    c.path = path;
    c.name = QFileInfo(path).fileName();
    return c;
}

// Gives an empty name when nothing has focus, so comparing with a column name fails the check
// instead of dereferencing null.
QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace

// Each slot ending in _data supplies rows that QtTest runs through the slot of the same name
// without the suffix. Every run builds a fresh Fixture, so globals and files start anew per row.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Worked cases for the separator 't': "1tt4t" has an empty second part, which reads 0. In
    // "1T2t" the upper-case T is not the separator, so the first part is "1T2", which is not a
    // number, and every slot stays 0. In the last row the eighth part, 9, has no slot in a
    // seven-slot list and is dropped.
    void splitNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("seven") << "1t2t4t7t15t30t60t" << QList<int>{1, 2, 4, 7, 15, 30, 60};
        QTest::newRow("five") << "1t2t4t7t15t" << QList<int>{1, 2, 4, 7, 15, 0, 0};
        QTest::newRow("last unclosed") << "1t2t4t7t15t30t60" << QList<int>{1, 2, 4, 7, 15, 30, 0};
        QTest::newRow("empty part") << "1tt4t" << QList<int>{1, 0, 4, 0, 0, 0, 0};
        QTest::newRow("upper case") << "1T2t" << QList<int>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("five digits") << "40000t" << QList<int>{40000, 0, 0, 0, 0, 0, 0};
        QTest::newRow("beyond seven") << "1t1t1t1t1t1t1t9t" << QList<int>{1, 1, 1, 1, 1, 1, 1};
    }
    // The list starts with seven zeros, so any slot the text never reaches reads 0 in the expected
    // lists above.
    void splitNumbers() {
        QFETCH(QString, text);
        QFETCH(QList<int>, days);
        QList<int> parts(7, 0);
        kvt3::settings::splitNumbers(text, u't', parts);
        QCOMPARE(parts, days);
        // Parts not reached keep what they held (the lyric parts of a load before).
        QList<int> lrc{5, 5, 5, 5};
        kvt3::settings::splitNumbers("9m7m", u'm', lrc);
        QCOMPARE(lrc, (QList<int>{9, 7, 5, 5}));
    }

    // What the open window shows from the file, and the globals the load sets.
    void formFromFile_data() {
        // Each row pairs a list of columns with the texts shown for them after the window opens on
        // that ini content.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("values");
        // Columns t1 to t7 hold the seven review-day values and cs holds the count stored under
        // XXCS.
        const QStringList days{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "cs"};
        // With no keys present, every column shows the value the load falls back on. The days come
        // out 1,2,4,7,15,30,60, cs is 9, and the player path is shown without quotes.
        QTest::newRow("no keys") << QByteArray("[Start]\r\n")
                                 << days + QStringList{"plrj",   "para", "m3u",  "lrc1",  "lrc2",
                                                       "lrc3",   "lrc4", "udsn", "plgs2", "test_1",
                                                       "test_2", "plfs", "tsfs"}
                                 << QStringList{"1",    "2",       "4",
                                                "7",    "15",      "30",
                                                "60",   "9",       "/usr/bin/xdg-open",
                                                "",     "2",       "9",
                                                "7",    "8",       "2",
                                                "kvt1", ".wmv",    "sea",
                                                "tea",  "wav优先", "提示框"};
        // Only five day parts are present, so t6 and t7 show 0. XXCS holds letters and cs shows 0.
        QTest::newRow("five days, letters")
            << QByteArray("[YWQX]\r\nXXTS=1t2t4t7t15t\r\nXXCS=abc\r\n") << days
            << QStringList{"1", "2", "4", "7", "15", "0", "0", "0"};
        // Stored codes are shown as the combo labels for plfs=3 and tsfs=2. The quoted player path
        // is shown without its quotes, even though it contains a space.
        QTest::newRow("codes, quoted player")
            << QByteArray("[PLAY]\r\nplfs=3\r\nPLRJ=\"/opt/my player\"\r\n[Start]\r\ntsfs=2\r\n")
            << QStringList{"plfs", "tsfs", "plrj"}
            << QStringList{"混合模式", "状态栏", "/opt/my player"};
    }
    // Writes the row's bytes as the program folder's kvt1.ini before opening, so the load reads
    // exactly these bytes.
    void formFromFile() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, values);
        Fixture f;
        writeFile(f.folder.ini(), ini);
        WFxzq* w = f.open();
        QVERIFY(w);
        QStringList seen;
        for (const QString& c : columns)
            seen << shown(w, c);
        QCOMPARE(seen, values);
        // The load sets g_tsfs to 2 when tsfs shows the status-line label and to 1 otherwise. This
        // is what later drives balloon versus status-line hints.
        QCOMPARE(kvt3::g().g_tsfs, shown(w, "tsfs") == "状态栏" ? 2 : 1);
        // xxcs1 keeps the raw XXCS string, with "9" when the key is absent. In the letters row it
        // is therefore "abc" while the form shows 0.
        QCOMPARE(kvt3::g().xxcs1, rt::Profile(f.folder.ini()).readString("YWQX", "XXCS", "9"));
        // A load from any of these files raises no message box.
        QVERIFY(f.ui.messages.shown.isEmpty());
    }

    // A field is checked as it is left: a refused entry shows its message,
    // keeps the focus and its text, and the form keeps the value before.
    void fieldChecks_data() {
        // Limits across the rows: cs needs at least 3; m3u and each lrc column need 1 to 60, and
        // letters get the same range message. The days need at least 1, with 40000 still accepted.
        // udsn may be neither empty nor contain a character such as ';'. Empty test words and
        // folders pass.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("cs 2") << "cs"
                              << "2"
                              << "总次数不能小于3次!";
        QTest::newRow("cs 3") << "cs"
                              << "3"
                              << "";
        QTest::newRow("m3u 0") << "m3u"
                               << "0"
                               << "不能小于1或大于60!";
        QTest::newRow("m3u 1") << "m3u"
                               << "1"
                               << "";
        QTest::newRow("m3u 60") << "m3u"
                                << "60"
                                << "";
        QTest::newRow("m3u 61") << "m3u"
                                << "61"
                                << "不能小于1或大于60!";
        QTest::newRow("lrc1 letters") << "lrc1"
                                      << "ab"
                                      << "不能小于1或大于60!";
        QTest::newRow("day 0") << "t5"
                               << "0"
                               << "天数不能小于1天!";
        QTest::newRow("day 1") << "t1"
                               << "1"
                               << "";
        QTest::newRow("day 40000") << "t7"
                                   << "40000"
                                   << "";
        QTest::newRow("udsn empty") << "udsn"
                                    << ""
                                    << "用户数据源名称不能为空!";
        QTest::newRow("udsn invalid") << "udsn"
                                      << "a;b"
                                      << "用户数据源名称无效!";
        QTest::newRow("udsn valid") << "udsn"
                                    << "mykvt"
                                    << "";
        QTest::newRow("test word empty") << "test_1"
                                         << ""
                                         << "";
        QTest::newRow("folder empty") << "fwav"
                                      << ""
                                      << "";
    }
    // Stores a wav folder first so fwav has a non-empty value before. This lets the "folder empty"
    // row prove that clearing it is accepted.
    void fieldChecks() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        rt::Profile(f.folder.ini()).write("MTLJ", "wav", "/w");
        WFxzq* w = f.openActive();
        QVERIFY(w);
        QLineEdit* e = edit(w, column);
        // Taken before typing, so a refused entry can be checked against the value the form held.
        const QString before = w->form()->value(column);
        e->setFocus();
        e->setText(text);
        // Leaving the field with Tab runs the field's check. The text is set directly, so no check
        // runs before this press.
        QTest::keyClick(e, Qt::Key_Tab);
        if (message.isEmpty()) {
            QVERIFY(f.ui.messages.shown.isEmpty());
            // On acceptance the form takes the typed text as its value, and the focus has moved
            // on.
            QCOMPARE(w->form()->value(column), text);
            QVERIFY(focusName() != column);
            return;
        }
        // A refusal raises exactly one box, with the common title and the column's own message.
        QCOMPARE(f.ui.messages.titles(), QStringList{"提示信息"});
        QCOMPARE(f.ui.messages.texts(), QStringList{message});
        QCOMPARE(focusName(), column);
        QCOMPARE(e->text(), text);
        QCOMPARE(w->form()->value(column), before);
    }

    // Enter moves as Tab, in the form's own order.
    void enterFollowsTheTabOrder() {
        // Starting at t1, 27 Enter presses visit 28 fields. The list below shows t5 to t7 reached
        // only after fjpg, so Enter follows the form's tab order and not the screen layout.
        Fixture f;
        WFxzq* w = f.openActive();
        QVERIFY(w);
        w->field("t1")->setFocus();
        QStringList visited{focusName()};
        for (int i = 0; i < 27; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << focusName();
        }
        // The second row's days come after the picture folder.
        QCOMPARE(visited,
                 (QStringList{"t1",    "t2",    "t3",     "t4",   "cs",   "plrj",   "para",
                              "plgs1", "plgs2", "pic",    "m3u",  "lrc1", "lrc2",   "lrc3",
                              "lrc4",  "udsn",  "test_1", "fwav", "fmp3", "fwmv",   "fjpg",
                              "t5",    "t6",    "t7",     "zdwj", "plfs", "test_2", "tsfs"}));
        // Enter through fields that are still at their loaded values triggers no check message.
        QVERIFY(f.ui.messages.shown.isEmpty());
    }
    // The keys a save writes, in order; the data source and its first-start
    // mark only when the name changed.
    void saveWriteTable_data() {
        // Compared with the name the window opened with: the two ODBC/Start writes are added only
        // when that name was non-empty and differs.
        QTest::addColumn<QString>("udsn");
        QTest::addColumn<QString>("oldudsn");
        QTest::addColumn<QStringList>("tail");
        // Even a changed name adds nothing when oldudsn is empty, as the third row shows.
        QTest::newRow("same name") << "kvt1"
                                   << "kvt1" << QStringList{};
        QTest::newRow("new name") << "mine"
                                  << "kvt1"
                                  << QStringList{"ODBC/DSN_Name=mine", "Start/First=true"};
        QTest::newRow("none at opening") << "mine"
                                         << "" << QStringList{};
    }
    void saveWriteTable() {
        QFETCH(QString, udsn);
        QFETCH(QString, oldudsn);
        QFETCH(QStringList, tail);
        // A complete row of form values. t7 is 40000 to show that large days pass through
        // unchanged, and fwmv is empty to show that an empty folder is still written as a key with
        // no value.
        kvt3::settings::FormRow row{
            {"t1", "1"},        {"t2", "3"},    {"t3", "5"},       {"t4", "8"},
            {"t5", "16"},       {"t6", "32"},   {"t7", "40000"},   {"cs", "9"},
            {"plrj", "/a b/p"}, {"para", "-q"}, {"plgs1", ".mp3"}, {"plgs2", ".wmv"},
            {"pic", ".jpg"},    {"m3u", "2"},   {"lrc1", "9"},     {"lrc2", "7"},
            {"lrc3", "8"},      {"lrc4", "2"},  {"plfs", "3"},     {"tsfs", "2"},
            {"fwav", "/w"},     {"fmp3", "/m"}, {"fwmv", ""},      {"fjpg", "/j"},
            {"zdwj", "/d.txt"}, {"udsn", udsn}, {"test_1", "x"},   {"test_2", "y"}};
        // Positions 1 to 4 of the brace list become TTS/index1 to index4 (-4,1,2,1) in the writes
        // below; position 0 appears in none of them. The plan only lists writes, so nothing
        // touches a file here.
        const auto plan = kvt3::settings::planSave(row, {0, -4, 1, 2, 1}, oldudsn);
        QStringList writes;
        // Flattens each planned write to "section/key=value" so the order can be compared as one
        // list.
        for (const rt::ProfileEntry& e : plan.writes)
            writes << e.section + '/' + e.key + '=' + e.value;
        // Each day is followed by 't', giving 1t3t5t8t16t32t40000t. The four lyric values are each
        // followed by 'm', giving 9m7m8m2m. The player path is written inside quotes.
        QCOMPARE(writes, QStringList({"YWQX/XXTS=1t3t5t8t16t32t40000t",
                                      "YWQX/XXCS=9",
                                      "PLAY/PLRJ=\"/a b/p\"",
                                      "PLAY/PARA=-q",
                                      "PLAY/PLgs1=.mp3",
                                      "PLAY/PLgs2=.wmv",
                                      "PLAY/pic=.jpg",
                                      "PLAY/m3u=2",
                                      "PLAY/lrc=9m7m8m2m",
                                      "PLAY/plfs=3",
                                      "Start/tsfs=2",
                                      "MTLJ/wav=/w",
                                      "MTLJ/mp3=/m",
                                      "MTLJ/wmv=",
                                      "MTLJ/jpg=/j",
                                      "MTLJ/zdwj=/d.txt",
                                      "TTS/index1=-4",
                                      "TTS/index2=1",
                                      "TTS/index3=2",
                                      "TTS/index4=1"}) +
                             tail);
        // dsnChanged is true only in the "new name" row, the one row whose tail is non-empty.
        QCOMPARE(plan.dsnChanged, !tail.isEmpty());
        // fxd is read from index 1 to 7 for t1 to t7 (saveWritesTheFile skips element 0), so
        // fxd[7] holds t7's 40000.
        QCOMPARE(plan.fxd[7], 40000);
    }

    // A save keeps the file's other lines, sets the globals and closes; the
    // player path keeps one pair of quotes however often it is saved.
    void saveWritesTheFile() {
        // Adds a comment line and an extra section to the end of the file. A save must keep these
        // unchanged at the end.
        Fixture f;
        QByteArray before = readFile(f.folder.ini()) + "; mine\r\n[Extra]\r\nk=v\r\n";
        writeFile(f.folder.ini(), before);
        // Set before opening so the save writes this voice state into TTS/index1.
        kvt3::g().index1 = -4;
        // The second round opens on the file the first round saved. It loads the quoted path and
        // saves it again, and the path must still carry only one pair of quotes.
        for (int round = 0; round < 2; ++round) {
            WFxzq* w = f.openActive();
            QVERIFY(w);
            const QList<std::pair<QString, QString>> typed{
                {"t1", "1"},    {"t2", "3"},       {"t3", "5"},  {"t4", "8"},
                {"t5", "16"},   {"t6", "32"},      {"t7", "64"}, {"plrj", "/opt/my player"},
                {"fwav", "/w"}, {"zdwj", "/d.txt"}};
            for (const auto& [column, text] : typed) {
                edit(w, column)->setFocus();
                edit(w, column)->setText(text);
                // Return moves on like Tab, so each typed value passes its field check before the
                // next field is filled.
                QTest::keyClick(edit(w, column), Qt::Key_Return);
            }
            auto* plfs = qobject_cast<QComboBox*>(w->field("plfs"));
            plfs->setCurrentIndex(2);
            // Setting the index from code does not emit activated, which Qt sends only for a
            // user's choice, so the signal is emitted by hand. Index 2 is saved as plfs=3 and
            // index 1 as tsfs=2, one more than the position.
            emit plfs->activated(2);
            auto* tsfs = qobject_cast<QComboBox*>(w->field("tsfs"));
            tsfs->setCurrentIndex(1);
            emit tsfs->activated(1);
            // cb_1 is the save button. The window closes after a save, so the next round opens a
            // new one.
            QTest::mouseClick(w->cb_1, Qt::LeftButton);
            QVERIFY(f.ui.messages.shown.isEmpty());
            // Runs the deferred deletion of the closed window before isOpen is asked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!rt::windows().isOpen("w_fxzq"));
        }
        const QByteArray after = readFile(f.folder.ini());
        QVERIFY(after.contains("XXTS=1t3t5t8t16t32t64t\r\n"));
        QVERIFY(after.contains("PLRJ=\"/opt/my player\"\r\n"));
        QVERIFY(after.contains("plfs=3\r\n"));
        QVERIFY(after.contains("tsfs=2\r\n"));
        QVERIFY(after.contains("index1=-4\r\n"));
        QVERIFY(after.endsWith("; mine\r\n[Extra]\r\nk=v\r\n"));
        const kvt3::Globals& g = kvt3::g();
        // Element 0 of fxd is skipped; elements 1 to 7 carry the seven typed days.
        QCOMPARE((std::vector<int>(g.fxd.begin() + 1, g.fxd.end())),
                 (std::vector<int>{1, 3, 5, 8, 16, 32, 64}));
        QCOMPARE(g.g_plfs, 3);
        QCOMPARE(g.g_tsfs, 2);
        QCOMPARE(g.zdwj, QString("/d.txt"));
        QCOMPARE(g.g_fwav, QString("/w"));
    }

    // A file that cannot be written gets nothing: the data-source message,
    // then "保存失败", and the window stays with the folders' globals as before.
    void aFailedSaveKeepsTheWindow() {
        // A plain file named "plain" is created so that a settings path under it cannot be a file
        // that can be created.
        Fixture f;
        writeFile(f.folder.file("plain"), "x");
        WFxzq* w = f.open();
        QVERIFY(w);
        // Changing udsn makes the data-source message appear before the failure message. fwav and
        // t1 are changed so the checks below can see they did not reach the globals.
        w->form()->setValue("udsn", "other");
        w->form()->setValue("fwav", "/w");
        w->form()->setValue("t1", "2");
        // Points the settings path under the plain file after the window has loaded from the real
        // ini. Only the save meets the unwritable path.
        kvt3::g().profile = f.folder.file("plain/kvt1.ini");
        // Snapshots taken after opening, so the comparisons show that the failed save changed
        // neither the real file nor these globals.
        const QByteArray before = readFile(f.folder.ini());
        const auto fxd = kvt3::g().fxd;
        const int plfs = kvt3::g().g_plfs;
        QTest::mouseClick(w->cb_1, Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(),
                 QStringList({"重新进入本软件后新的用户DSN才生效", "保存失败"}));
        QVERIFY(rt::windows().isOpen("w_fxzq"));
        QCOMPARE(readFile(f.folder.file("plain")), QByteArray("x"));
        QCOMPARE(readFile(f.folder.ini()), before);
        // g_fwav stays empty because the failed save sets no globals, even though the form holds
        // "/w".
        QCOMPARE(kvt3::g().g_fwav, QString());
        QVERIFY(kvt3::g().fxd == fxd);
        QCOMPARE(kvt3::g().g_plfs, plfs);
    }

    // The set-up's codes -1..-3 and the slots it never read (0) leave the
    // file's voices as they are; a failed voice (-4) and choices are saved.
    void speechChoicesSaved_data() {
        // inForce are the globals in force when Save is clicked. stored is what the file holds for
        // index1 to index4 afterwards, read with 99 as the fallback.
        QTest::addColumn<QList<int>>("inForce"); // index1..index4
        QTest::addColumn<QList<int>>("stored");
        // The file starts with index1=2 and index3=3. For -1 to -3 the file's index1 and index3
        // stay as they were, and index2 and index4 read 1 afterwards in every row.
        QTest::newRow("no engine") << QList<int>{-1, 0, 0, 0} << QList<int>{2, 1, 3, 1};
        QTest::newRow("no voice") << QList<int>{-2, 0, 0, 0} << QList<int>{2, 1, 3, 1};
        QTest::newRow("no output") << QList<int>{-3, 0, 0, 0} << QList<int>{2, 1, 3, 1};
        // A real choice (4) replaces index1, while the zeros leave the other three at 1, 3 and 1.
        QTest::newRow("voice chosen, rest unread")
            << QList<int>{4, 0, 0, 0} << QList<int>{4, 1, 3, 1};
        // -4 is written as a voice state, and the other three non-zero choices are written as they
        // are.
        QTest::newRow("failed voice") << QList<int>{-4, 2, 1, 2} << QList<int>{-4, 2, 1, 2};
    }
    void speechChoicesSaved() {
        QFETCH(QList<int>, inForce);
        QFETCH(QList<int>, stored);
        Fixture f;
        // Written before opening, so these are the file's stored voices that the non-saving codes
        // must leave untouched.
        rt::Profile(f.folder.ini()).write("TTS", "index1", "2");
        rt::Profile(f.folder.ini()).write("TTS", "index3", "3");
        kvt3::Globals& g = kvt3::g();
        WFxzq* w = f.open();
        QVERIFY(w);
        // Set after opening, so they override whatever the load put in the globals and are the
        // values the save reads.
        g.index1 = inForce[0];
        g.index2 = inForce[1];
        g.index3 = inForce[2];
        g.index4 = inForce[3];
        QTest::mouseClick(w->cb_1, Qt::LeftButton);
        QVERIFY(f.ui.messages.shown.isEmpty());
        QList<int> now;
        for (int k = 1; k <= 4; ++k)
            now << rt::Profile(f.folder.ini()).readInt("TTS", QString("index%1").arg(k), 99);
        QCOMPARE(now, stored);
    }

    // With the file missing and the dialog cancelled, nothing filled the
    // form: a save refuses its zeros, and a form filled in makes the file.
    void aNeverLoadedFormSavesOnlyWhenFilledIn() {
        Fixture f;
        // With the ini removed, opening asks for a file. No answer is queued, so the dialog counts
        // as cancelled and the form keeps the zeros it started with.
        QFile::remove(f.folder.ini());
        WFxzq* w = f.open();
        QVERIFY(w);
        QCOMPARE(f.ui.dialogs.requests.size(), 1);
        QCOMPARE(f.ui.dialogs.requests[0].title, QString("打开文件"));
        QCOMPARE(f.ui.messages.texts(), QStringList{"无法打开初始化文件"});
        // The save button stays enabled even though nothing was loaded.
        QVERIFY(w->cb_1->isEnabled());
        f.ui.messages.clear();
        QTest::mouseClick(w->cb_1, Qt::LeftButton);
        QCOMPARE(f.ui.messages.titles(), QStringList{"提示信息"});
        // The first save stops at the days, which are checked before the count. No file is written
        // and fxd keeps its zero.
        QCOMPARE(f.ui.messages.texts(), QStringList{"天数不能小于1天!"});
        QVERIFY(!QFile::exists(f.folder.ini()));
        QCOMPARE(kvt3::g().fxd[1], 0);
        // Gives t1 to t7 the values 1 to 7, so the days pass and the next save stops at cs=2.
        for (int k = 1; k <= 7; ++k)
            w->form()->setValue(QString("t%1").arg(k), QString::number(k));
        w->form()->setValue("cs", "2");
        f.ui.messages.clear();
        QTest::mouseClick(w->cb_1, Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(), QStringList{"总次数不能小于3次!"});
        // The never-loaded form also holds zeros in m3u and the lyric columns, which must be 1 to
        // 60, so these get valid values too.
        for (const char* c : {"cs", "m3u", "lrc1", "lrc2", "lrc3", "lrc4"})
            w->form()->setValue(c, "5");
        f.ui.messages.clear();
        QTest::mouseClick(w->cb_1, Qt::LeftButton);
        QVERIFY(f.ui.messages.shown.isEmpty());
        // The file is created by this first successful save, with each of the seven days followed
        // by 't'.
        QCOMPARE(rt::Profile(f.folder.ini()).readString("YWQX", "XXTS"), QString("1t2t3t4t5t6t7t"));
    }

    // The restore puts back the default file's bytes and reloads the form.
    void restoreWritesTheDefaultFile() {
        Fixture f;
        // The file has only two day parts, so t7 loads as 0, and tsfs=2 sets g_tsfs to 2 before
        // the restore.
        writeFile(f.folder.ini(), "; old\r\n[YWQX]\r\nXXTS=3t3t\r\n[Start]\r\ntsfs=2\r\n");
        WFxzq* w = f.open();
        QVERIFY(w);
        QCOMPARE(shown(w, "t7"), QString("0"));
        // cb_2 is the restore button.
        QTest::mouseClick(w->cb_2, Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(), QStringList{"ini文件恢复成功,复习周期也恢复到初始状态"});
        const QByteArray defaults = readFile(kvt::test::sourcePath("resources/kvt1.ini"));
        QVERIFY(defaults.contains("PLRJ=\"/usr/bin/xdg-open\"\r\n"));
        // The default file uses CRLF line endings, 32 of them, and quotes the player path.
        QCOMPARE(defaults.count("\r\n"), 32);
        // After the restore the ini is byte-for-byte the resource file, and the comment and short
        // XXTS line are gone.
        QCOMPARE(readFile(f.folder.ini()), defaults);
        // The form is loaded again from the restored file: t7 now shows 60, and g_tsfs goes back
        // to 1.
        QCOMPARE(shown(w, "t7"), QString("60"));
        QCOMPARE(kvt3::g().g_tsfs, 1);
        QVERIFY(rt::windows().isOpen("w_fxzq"));
        // A settings path that names a folder cannot be opened as a file.
        QVERIFY(QDir(f.folder.path()).mkpath("folder"));
        // Points the settings path at a folder. A second restore cannot open it as a file and
        // reports so.
        kvt3::g().profile = f.folder.file("folder");
        f.ui.messages.clear();
        QTest::mouseClick(w->cb_2, Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(), QStringList{"文件不能打开"});
    }

    // A write that fails midway reports it, and nothing is committed.
    void restoreWriteFailure() {
        // The device is opened for writing before the call, as writeDefaults expects an open
        // device.
        FailingDevice device({}, 100);
        QVERIFY(device.open(QIODevice::WriteOnly));
        // writeDefaults reports the failure through its result, not through a message box.
        QCOMPARE(kvt3::settings::writeDefaults(device), kvt3::settings::Restore::WriteFailed);
        QBuffer whole;
        QVERIFY(whole.open(QIODevice::WriteOnly));
        // A buffer that accepts everything gets Done, and its bytes equal the resource file, so
        // nothing beyond the defaults is written.
        QCOMPARE(kvt3::settings::writeDefaults(whole), kvt3::settings::Restore::Done);
        QCOMPARE(whole.data(), readFile(kvt::test::sourcePath("resources/kvt1.ini")));
    }

    // The title column needs no widening in SQLite: the button checks that it exists.
    void titleColumn() {
        Fixture f;
        // This test is the only one in the class that connects the database; it disconnects at the
        // end so later fixtures start unconnected.
        QVERIFY(f.folder.connect());
        WFxzq* w = f.open();
        // cb_5 reports success while column bt exists in table zb.
        QTest::mouseClick(w->cb_5, Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(), QStringList{"已把主表标题长度修改为160"});
        // Renames bt so the button's check cannot find it, and the second click reports an error
        // instead.
        execSql("ALTER TABLE zb RENAME COLUMN bt TO bt_old");
        f.ui.messages.clear();
        QTest::mouseClick(w->cb_5, Qt::LeftButton);
        QCOMPARE(f.ui.messages.titles(), QStringList{"修改主表标题长度出错"});
        QVERIFY(f.ui.messages.texts().value(0).startsWith("出错信息:"));
        // The error text is longer than its five-character prefix, so something follows the
        // prefix.
        QVERIFY(f.ui.messages.texts().value(0).size() > 5);
        kvt::disconnectDatabase();
    }
    // The hint line tells the speech state; the lists show the engine's
    // voices and outputs with the stored positions selected.
    void speechLists_data() {
        // probe is the state the fake engine reports when asked. index holds the stored positions.
        // counts and selected are read from ddlb_voice, ddlb_1, ddlb_2 and ddlb_audio_out in that
        // order.
        QTest::addColumn<int>("probe");
        QTest::addColumn<QList<int>>("index");  // index1..index4
        QTest::addColumn<QString>("hint");      // empty: hidden
        QTest::addColumn<QList<int>>("counts"); // voice, chinese, xml, output
        QTest::addColumn<QList<int>>("selected");
        const int ready = kvt::SpeechReady;
        // The stored positions are 1-based: index1=1 selects voice 0, index3=2 selects item 1 of
        // ddlb_1, index4=1 selects item 0 of ddlb_2, and index2=1 selects output 0.
        QTest::newRow("stored") << ready << QList<int>{1, 1, 2, 1} << "" << QList<int>{3, 3, 3, 1}
                                << QList<int>{0, 1, 0, 0};
        // index1=-4 leaves the voice list unselected and shows the hint, while the other lists
        // still select their positions.
        QTest::newRow("speech off")
            << ready << QList<int>{-4, 1, 1, 1} << "调运speak函数失败,请重新进行TTS配制。"
            << QList<int>{3, 3, 3, 1} << QList<int>{-1, 0, 0, 0};
        // index2=3 points past the single output, so the output list has no selection (-1) and no
        // hint is shown.
        QTest::newRow("output out of range") << ready << QList<int>{1, 3, 1, 1} << ""
                                             << QList<int>{3, 3, 3, 1} << QList<int>{0, 0, 0, -1};
        // For codes -1 to -3 all four lists stay empty and each code shows its own hint.
        QTest::newRow("no engine") << ready << QList<int>{-1, 0, 0, 0} << "您可能还未安装语音库"
                                   << QList<int>{0, 0, 0, 0} << QList<int>{-1, -1, -1, -1};
        QTest::newRow("no voice") << ready << QList<int>{-2, 0, 0, 0} << "取得引擎失败"
                                  << QList<int>{0, 0, 0, 0} << QList<int>{-1, -1, -1, -1};
        QTest::newRow("no device")
            << ready << QList<int>{-3, 0, 0, 0} << "取得音频设备失败(可能未安装声卡)"
            << QList<int>{0, 0, 0, 0} << QList<int>{-1, -1, -1, -1};
        // The engine finds voices but no output: the three voice lists fill, and the output list
        // is empty with no selection.
        QTest::newRow("voices, no output")
            << int(kvt::SpeechNoOutput) << QList<int>{1, 1, 1, 1} << "" << QList<int>{3, 3, 3, 0}
            << QList<int>{0, 0, 0, -1};
    }
    void speechLists() {
        QFETCH(int, probe);
        QFETCH(QList<int>, index);
        QFETCH(QString, hint);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, selected);
        Fixture f;
        kvt3::test::FakeSpeech speech;
        // The probe and the globals are set before opening, because the lists and the hint are
        // filled as the window opens.
        speech.engine->setProbe(probe);
        kvt3::Globals& g = kvt3::g();
        g.index1 = index[0];
        g.index2 = index[1];
        g.index3 = index[2];
        g.index4 = index[3];
        WFxzq* w = f.open();
        // The hint label is visible exactly when the row expects a hint text.
        QCOMPARE(w->st_3->isVisibleTo(w), !hint.isEmpty());
        if (!hint.isEmpty())
            QCOMPARE(w->st_3->text(), hint);
        QList<int> n, sel;
        for (QComboBox* c : {w->ddlb_voice, w->ddlb_1, w->ddlb_2, w->ddlb_audio_out}) {
            n << c->count();
            sel << c->currentIndex();
        }
        QCOMPARE(n, counts);
        QCOMPARE(sel, selected);
    }

    // A choice applies at once: the voice speaks a purged blank, then its
    // position is kept; a failure leaves the English voice off (-4).
    void speechChoices() {
        Fixture f;
        kvt3::test::FakeSpeech speech;
        kvt3::Globals& g = kvt3::g();
        // index1 starts at -4, the failed-voice state, to show that a successful choice clears it.
        g.index1 = -4;
        g.index2 = g.index3 = g.index4 = 1;
        WFxzq* w = f.open();
        speech.engine->clearCalls();
        int during = 0;
        // Records index1 at the moment of the speak call, so the test can see whether the choice
        // is stored before or after the check speech.
        speech.engine->onCall = [&during](const kvt::FakeSpeechCall& c) {
            if (c.call == "speak")
                during = kvt3::g().index1;
        };
        // Choosing voice position 1 speaks a single blank while index1 is still -4. Only then is
        // index1 set to 2, one more than the position.
        emit w->ddlb_voice->activated(1);
        QCOMPARE(during, -4);
        QCOMPARE(g.index1, 2);
        QCOMPARE(speech.engine->spokenTexts(), QStringList{" "});
        // Position 2 in ddlb_1 becomes index3=3. Choosing an output ends with a selectOutput call
        // and stores index2=1.
        emit w->ddlb_1->activated(2);
        QCOMPARE(g.index3, 3);
        emit w->ddlb_audio_out->activated(0);
        QCOMPARE(g.index2, 1);
        QCOMPARE(speech.engine->calls().last().call, QString("selectOutput"));
        QVERIFY(f.ui.messages.shown.isEmpty());
        // From here on every speak fails. Choosing position 1 in ddlb_2 keeps index4 at 1, sets
        // index1 to -4 and raises a message box.
        speech.engine->failCall("speak", kvt::SpeechResult::Kind::CallFailed);
        emit w->ddlb_2->activated(1);
        QCOMPARE(g.index4, 1); // kept: the check failed
        QCOMPARE(g.index1, -4);
        QCOMPARE(f.ui.messages.titles(), QStringList{"系统消息 "});
        // The -4 is written to the file at once, with no save click.
        QCOMPARE(rt::Profile(f.folder.ini()).readInt("TTS", "index1", 1), -4);
    }

    // The voice test: the word, its letters and the pause, each waited for,
    // then the Chinese text in its own voice without a wait.
    void voiceTest() {
        Fixture f;
        kvt3::test::FakeSpeech speech;
        kvt3::Globals& g = kvt3::g();
        // Positions in force: the word uses voice 1, the pause voice 2 (index4) and the Chinese
        // text voice 3 (index3).
        g.index1 = 1;
        g.index2 = 1;
        g.index3 = 3;
        g.index4 = 2;
        WFxzq* w = f.open();
        // The word is trimmed before use, so " sea " is spoken as "sea".
        w->sle_1->setText(" sea ");
        speech.engine->clearCalls();
        bool markShown = false;
        // Catches whether the st_7 label is visible while the silence is being spoken.
        speech.engine->onCall = [&markShown, w](const kvt::FakeSpeechCall& c) {
            if (c.call == "speak" && c.text.startsWith("<SILENCE"))
                markShown = w->st_7->isVisibleTo(w);
        };
        // cb_4 runs the voice test.
        QTest::mouseClick(w->cb_4, Qt::LeftButton);
        // In the trace, each speak and wait goes to the voice in force, -1 is the wait's value,
        // and waits have empty text. The last select puts voice 1 back after the Chinese text.
        QStringList calls; // a select shows the position chosen, a speak the voice in force
        for (const kvt::FakeSpeechCall& c : speech.engine->calls())
            calls
                << (c.call == "selectVoice"
                        ? QString("select %1").arg(c.flags)
                        : QString("%1 %2 %3 %4").arg(c.call).arg(c.voice).arg(c.text).arg(c.flags));
        QCOMPARE(calls,
                 (QStringList{"select 1", "speak 1 sea 1", "waitUntilDone 1  -1", "select 1",
                              "speak 1 <SPELL>sea</SPELL> 1", "waitUntilDone 1  -1", "select 2",
                              "speak 2 <SILENCE MSEC=\"3000\"/> 1", "waitUntilDone 2  -1",
                              "select 3", "speak 3 海洋 1", "select 1"}));
        // st_7 is shown only during the pause and hidden once the test ends.
        QVERIFY(markShown);
        QVERIFY(!w->st_7->isVisibleTo(w));
        QVERIFY(!w->st_3->isVisibleTo(w));
        QVERIFY(f.ui.messages.shown.isEmpty());
    }

    // No engine, voice or output found: nothing to test, no box, the stored
    // voice kept.
    void voiceTestWithoutAVoice() {
        Fixture f;
        kvt3::test::FakeSpeech speech;
        // The file stores voice 2, and index1=-3 means no output was found.
        rt::Profile(f.folder.ini()).write("TTS", "index1", "2");
        kvt3::g().index1 = -3;
        WFxzq* w = f.open();
        speech.engine->clearCalls();
        QTest::mouseClick(w->cb_4, Qt::LeftButton);
        // With no output, pressing the test makes no engine call at all, and the file keeps
        // index1=2.
        QVERIFY(speech.engine->calls().isEmpty());
        QVERIFY(f.ui.messages.shown.isEmpty());
        QCOMPARE(rt::Profile(f.folder.ini()).readInt("TTS", "index1", 0), 2);
    }

    // Closing stops every sound the media commands started.
    void closingStopsMedia() {
        Fixture f;
        // The fake sound records calls, so it must exist before the window opens to see the close.
        kvt::test::FakeSound sound;
        f.open();
        // Closing through the registry returns true, and the window stops media exactly once.
        QVERIFY(rt::windows().close("w_fxzq"));
        QCOMPARE(sound.count(kvt::AudioCall::CloseAllMedia), 1);
    }
    // The browse buttons write the choice into the form only; a cancelled
    // dialog says so and leaves the field.
    void browse_data() {
        // button names the browse button, and column is the field it fills. An empty message means
        // no box is expected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // empty: cancelled
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("player") << "b_1"
                                << "/opt/my player"
                                << "plrj"
                                << "";
        QTest::newRow("player cancelled") << "b_1"
                                          << ""
                                          << "plrj"
                                          << "文件选择被取消";
        QTest::newRow("dictionary") << "b_7"
                                    << "/d/dict.csv"
                                    << "zdwj"
                                    << "";
        QTest::newRow("dictionary cancelled") << "b_7"
                                              << ""
                                              << "zdwj"
                                              << "文件选择被取消";
        QTest::newRow("wav folder") << "b_2"
                                    << "/media/wav"
                                    << "fwav"
                                    << "";
        QTest::newRow("mp3 folder") << "b_3"
                                    << "/media/mp3"
                                    << "fmp3"
                                    << "";
        QTest::newRow("video folder") << "b_4"
                                      << "/media/v"
                                      << "fwmv"
                                      << "";
        QTest::newRow("picture folder cancelled") << "b_5"
                                                  << ""
                                                  << "fjpg"
                                                  << "文件夹选择被取消";
    }
    void browse() {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, column);
        QFETCH(QString, message);
        Fixture f;
        // A quoted player path is stored first, so the plrj value before the click is this loaded
        // path.
        rt::Profile(f.folder.ini()).write("PLAY", "PLRJ", "\"/usr/bin/old\"");
        WFxzq* w = f.open();
        const QString before = w->form()->value(column);
        // An answer is queued only for rows that choose one. An empty queue acts as a cancelled
        // dialog, as the message rows expect.
        if (!answer.isEmpty())
            f.ui.dialogs.answers << chosen(answer);
        QTest::mouseClick(w->buttons.value(button), Qt::LeftButton);
        QCOMPARE(f.ui.dialogs.requests.size(), 1);
        const rt::FileRequest& r = f.ui.dialogs.requests[0];
        // The player dialog offers *.exe, then *, in that order. The dictionary dialog's second
        // filter is *.csv. Every folder dialog shares one title and opens at the program folder.
        if (button == "b_1") {
            QStringList patterns;
            for (const rt::FileFilter& filter : r.filters)
                patterns << filter.pattern;
            QCOMPARE(patterns, (QStringList{"*.exe", "*"}));
        } else if (button == "b_7") {
            QCOMPARE(r.filters.value(1).pattern, QString("*.csv"));
        } else {
            QCOMPARE(r.title, QString("请选择以26个字母命名的文件夹的上一级文件夹"));
            QCOMPARE(r.initialFolder, f.folder.path());
        }
        QCOMPARE(f.ui.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The choice reaches both the form's value and the shown text. A cancel leaves both as
        // before.
        QCOMPARE(w->form()->value(column), answer.isEmpty() ? before : answer);
        QCOMPARE(shown(w, column), answer.isEmpty() ? before : answer);
        // The ini never contains the chosen path, so browsing changes the form only, never the
        // file.
        QVERIFY(!readFile(f.folder.ini()).contains(answer.isEmpty() ? "#" : answer.toUtf8()));
    }

    // The wav test plays from the folder shown in the form, saved or not,
    // and counts the devices anew for the whole program.
    void wavTest_data() {
        // file is relative to the form's wav folder. An empty file means nothing is created there.
        QTest::addColumn<QString>("file"); // under the form's wav folder
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("played");
        // The word "sea" is the test_1 default. It is found as s/sea.wav in one row and as sea.wav
        // directly in the folder in another.
        QTest::newRow("first-letter folder") << "s/sea.wav" << 1 << "" << true;
        QTest::newRow("in the folder") << "sea.wav" << 2 << "" << true;
        QTest::newRow("no device") << "sea.wav" << 0 << "无法正常播放WAV文件！" << false;
        // When neither exists, the message names the first-letter path, with %1 filled by the
        // folder below.
        QTest::newRow("missing") << "" << 1 << "没找到文件:%1/s/sea.wav" << false;
    }
    void wavTest() {
        QFETCH(QString, file);
        QFETCH(int, devices);
        QFETCH(QString, message);
        QFETCH(bool, played);
        Fixture f;
        // devices is the device count the fake sound reports when asked.
        kvt::test::FakeSound sound(devices);
        const QString folder = f.folder.file("typed");
        QVERIFY(QDir().mkpath(folder));
        if (!file.isEmpty())
            QVERIFY(touch(folder + '/' + file));
        WFxzq* w = f.open();
        // Only the form gets this folder, not the globals or the file, so playing from it shows
        // that the test uses the unsaved value.
        w->form()->setValue("fwav", folder);
        // Set to 5 beforehand, so a device count equal to the row's value proves a fresh count.
        kvt3::g().lui_numdevs = 5;
        QTest::mouseClick(w->buttons.value("b_6"), Qt::LeftButton);
        QCOMPARE(f.ui.messages.texts(),
                 message.isEmpty() ? QStringList{} : QStringList{message.arg(folder)});
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), played ? 1 : 0);
        if (played)
            QCOMPARE(sound.backend->calls.last().path, folder + '/' + file);
        // Only rows with a file are checked for the new count.
        if (!file.isEmpty())
            QCOMPARE(kvt3::g().lui_numdevs, devices);
        if (devices == 0)
            QCOMPARE(f.ui.messages.titles(), QStringList{"设备错误"});
    }

    // The mp3 test finds the word in the form's folder but plays it by the
    // saved one: from the file there, else by the voice.
    void mp3Test() {
        Fixture f;
        kvt::test::FakeSound sound;
        kvt3::test::FakeSpeech speech;
        // Voice positions are set so the spoken fallback has a voice and an output.
        kvt3::g().index1 = kvt3::g().index2 = 1;
        const QString typed = f.folder.file("typed"), saved = f.folder.file("saved");
        // tea.mp3 lies at the top of the typed folder. The saved folder starts empty.
        QVERIFY(touch(typed + "/tea.mp3"));
        QVERIFY(QDir().mkpath(saved));
        // The saved folder is set in the globals; the form below gets the typed one.
        kvt3::g().g_fmp3 = saved;
        WFxzq* w = f.open();
        w->form()->setValue("fmp3", typed);
        speech.engine->clearCalls();
        // b_8 is the mp3 button. The word is found in the typed folder, but the saved folder has
        // no t/tea.mp3, so "tea" is spoken after the check blank and no media plays.
        QTest::mouseClick(w->buttons.value("b_8"), Qt::LeftButton);
        QVERIFY(f.ui.messages.shown.isEmpty());
        QCOMPARE(speech.engine->spokenTexts(), (QStringList{" ", "tea"}));
        QCOMPARE(sound.count(kvt::AudioCall::PlayMedia), 0);
        // With the file now under the saved folder's first-letter subfolder, the next press plays
        // that file.
        QVERIFY(touch(saved + "/t/tea.mp3"));
        QTest::mouseClick(w->buttons.value("b_8"), Qt::LeftButton);
        QCOMPARE(sound.count(kvt::AudioCall::PlayMedia), 1);
        QCOMPARE(sound.backend->calls.last().path, saved + "/t/tea.mp3");
        // A word with no file in the form's folder plays nothing.
        w->form()->setValue("test_2", "sky");
        QTest::mouseClick(w->buttons.value("b_8"), Qt::LeftButton);
        // The missing-file message names the typed folder with the first-letter subfolder:
        // s/sky.mp3.
        QCOMPARE(f.ui.messages.texts(), QStringList{"没找到文件:" + typed + "/s/sky.mp3"});
        QCOMPARE(sound.count(kvt::AudioCall::PlayMedia), 1);
    }
    // The window scales by the smaller ratio to 1280 x 768 and keeps the
    // factor; the form zooms by it.
    void resize_data() {
        // radio is the smaller of width/1280 and height/768. For 1024x768 both give 0.8. For
        // 800x600 it is min(0.625, 0.78125). For 1920x1080 it is min(1.5, 1.40625).
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("radio");
        QTest::newRow("1280x768") << QSize(1280, 768) << 1.0;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 1.0;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1.0;
        QTest::newRow("1024x768") << QSize(1024, 768) << 0.8;
        QTest::newRow("800x600") << QSize(800, 600) << 0.625;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.40625;
    }
    void resize() {
        QFETCH(QSize, screen);
        QFETCH(double, radio);
        Fixture f;
        // A WFxzq built directly, not opened through the registry, keeps its design font, which
        // gives the unscaled point size.
        const int designPoints = WFxzq().dw_1->font().pointSize();
        // The screen size is read from these globals when the window opens.
        kvt3::g().newwidth1 = screen.width();
        kvt3::g().newheight1 = screen.height();
        WFxzq* w = f.open();
        QCOMPARE(w->radio, radio);
        // Scaled sizes are truncated and never below 1; a 9-point design font at 0.8 gives
        // int(7.2) = 7.
        QCOMPARE(w->dw_1->font().pointSize(),
                 radio == 1.0 ? designPoints : qMax(1, int(designPoints * radio)));
        // The form's fields follow dw_1's size, so the zoom reaches every field.
        QCOMPARE(w->field("t1")->font().pointSize(), w->dw_1->font().pointSize());
    }

    // The column entered gives its help text, as a balloon in hint mode 1 and
    // in the status line otherwise; labels change nothing, and other columns
    // clear it.
    void helpTexts_data() {
        // mode is the value written to tsfs and set in g_tsfs before opening. 1 gives balloons,
        // and 2 uses the status line.
        QTest::addColumn<int>("mode");
        QTest::newRow("balloon") << 1;
        QTest::newRow("status line") << 2;
    }
    void helpTexts() {
        QFETCH(int, mode);
        Fixture f;
        rt::Profile(f.folder.ini()).write("Start", "tsfs", QString::number(mode));
        kvt3::g().g_tsfs = mode;
        // Sets a status text before opening, so the checks can tell what the window itself
        // changed.
        rt::statusLine().setMicrohelp("before");
        WFxzq* w = f.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        kvt::Tooltips& tips = w->tooltips();
        // Only balloon mode adds a tool, the one for dw_1.
        QCOMPARE(tips.toolCount(), mode == 1 ? 1 : 0);
        // Sends Enter straight to the field, as a mouse entering it would, without moving the
        // pointer.
        const auto enter = [w](const QString& column) {
            QEvent e(QEvent::Enter);
            QCoreApplication::sendEvent(w->field(column), &e);
        };
        // Reads the help shown in this mode: the balloon text on dw_1, or the status line.
        const auto current = [&]() {
            return mode == 1 ? tips.tipText(w->dw_1) : rt::statusLine().text();
        };
        if (mode == 1)
            QCOMPARE(current(), QString("配制信息录入"));
        enter("plrj");
        QVERIFY(current().startsWith("点右边的浏览按钮"));
        // The balloon area is the entered field's rectangle mapped into dw_1. It is tracked in
        // both modes.
        QCOMPARE(tips.tipRect(w->dw_1).topLeft(), w->field("plrj")->mapTo(w->dw_1, QPoint()));
        QCOMPARE(tips.tipRect(w->dw_1).size(), w->field("plrj")->size());
        // The status line is changed from outside. Entering the same column again must leave that
        // text alone.
        rt::statusLine().setMicrohelp("other");
        enter("plrj"); // the same column again: nothing is set anew
        if (mode != 1)
            QCOMPARE(current(), QString("other"));
        enter("tsfs");
        QVERIFY(current().startsWith("如选择提示框"));
        // t5 has no help text, so the help is cleared, while the area still moves to t5.
        enter("t5");
        QCOMPARE(current(), QString());
        QCOMPARE(tips.tipRect(w->dw_1).size(), w->field("t5")->size());
        if (mode == 1)
            QCOMPARE(rt::statusLine().text(), QString("other"));
    }
};

// TestSettings declares Q_OBJECT inside this .cpp file, so its moc output is included right after,
// giving the slot machinery in the same translation unit.
KVT_REGISTER_TEST(TestSettings)
#include "test_settings.moc"
