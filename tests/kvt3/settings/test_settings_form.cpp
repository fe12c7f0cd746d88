// The settings form without its window: the field checks and help texts,
// what a save writes and puts in force, and the voice choices and test.
#include "program_folder.h"
#include "scripted.h"

#include <kvt3/base/globals.h>
#include <kvt3/settings/settings_form.h>
#include <rt/profile.h>
#include <speech/fake_speech_engine.h>

#include <QTemporaryDir>
#include <QTest>

using kvt::test::readFile;
using kvt::test::writeFile;
using kvt3::settings::FormRow;
using kvt3::settings::SettingsForm;

namespace {

// The boxes a call showed, answered OK.
struct Boxes {
    // Each shown box adds its title and text in order, so tests can compare the whole sequence of
    // boxes a call produced.
    QStringList titles, texts;
    // The handler captures this, so a Boxes must stay where it was built; copying or moving it
    // would leave talk writing into the old object. Returning the first answer stands for pressing
    // OK.
    rt::Talk talk{[this](const rt::MessageRequest& r) {
        titles << r.title;
        texts << r.text;
        return rt::Answer::First;
    }};
};

// A settings file with voices stored, and the globals a save works on.
struct Folder {
    // The folder is removed when the object is destroyed. It is declared before G, so it already
    // exists when the constructor body builds the profile path.
    QTemporaryDir dir;
    kvt3::Globals G;
    Folder() {
        G.profile = dir.filePath("kvt1.ini");
        // The stored voices 2, 1, 3, 1 and the source kvt1 are what saveWrites expects to survive
        // when the voices in force are negative set-up codes. The [Extra] section with CRLF
        // endings lets a test check that a save keeps lines it does not own, byte for byte.
        writeFile(G.profile, "[ODBC]\r\nDSN_Name=kvt1\r\n[TTS]\r\nindex1=2\r\nindex2=1\r\n"
                             "index3=3\r\nindex4=1\r\n[Extra]\r\nk=v\r\n");
    }
    QString read(const char* section, const char* key) const {
        // The "none" default makes a missing key visible. For example, Start/First reads as "none"
        // when no new data source was saved.
        return rt::Profile(G.profile).readString(section, key, "none");
    }
};

// A form as a file filled it, with the review days typed over.
FormRow typedRow(SettingsForm& form, kvt3::Globals& G) {
    // The row comes from the file and opened is called on it before any field is typed over.
    // checksBeforeSave shows that a form filled this way is saved without the field checks.
    FormRow row = form.load(G);
    form.opened(row);
    // Days t1..t7 become 2, 4, …, 14, which saveWrites expects as the XXTS string
    // "2t4t6t8t10t12t14t" and as fxd[1..7].
    for (int k = 1; k <= 7; ++k)
        row[QString("t%1").arg(k)] = QString::number(k * 2);
    row["plfs"] = "3";
    row["tsfs"] = "2";
    row["zdwj"] = "/d.txt";
    row["fwav"] = "/w";
    row["fmp3"] = "/m";
    return row;
}

// A speech object on a fake engine whose call number failAt (from 0) fails.
struct Voices {
    // This raw pointer is kept so tests can reach the engine after ownership passes to speech. It
    // stays valid while speech lives, and it is declared first so it is set before speech is built
    // from it.
    kvt::FakeSpeechEngine* engine;
    kvt::Speech speech;
    explicit Voices(int failAt = -1)
        : engine(new kvt::FakeSpeechEngine),
          speech(std::unique_ptr<kvt::FakeSpeechEngine>(engine)) {
        // The hook runs on each engine call. When the number of recorded calls minus one equals
        // failAt, that call is made to fail. The default -1 never matches, so nothing fails.
        engine->onCall = [this, failAt](const kvt::FakeSpeechCall&) {
            if (engine->calls().size() - 1 == failAt)
                engine->failNextCall(kvt::SpeechResult::Kind::CallFailed);
        };
    }
    // Calls are rendered as short strings: a voice selection as "select" plus its flags, anything
    // else as the call name and text, trimmed so that a call without text, such as waitUntilDone,
    // is just its name.
    QStringList calls() const {
        QStringList out;
        for (const kvt::FakeSpeechCall& c : engine->calls())
            out << (c.call == "selectVoice" ? QString("select %1").arg(c.flags)
                                            : QString("%1 %2").arg(c.call, c.text).trimmed());
        return out;
    }
};

} // namespace

// Each test runs the settings logic directly against temporary files, recorded message boxes and a
// fake speech engine.
class TestSettingsForm : public QObject {
    Q_OBJECT
private slots:
    // The rules at their bounds; fields without a rule take anything.
    void fieldRules_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // A non-empty message is the exact text fieldCheck returns for a refused value.
        QTest::addColumn<QString>("message"); // empty: accepted
        // The total has only a lower bound: 2 is refused and 3, the bound itself, is accepted.
        QTest::newRow("total 2") << "cs"
                                 << "2"
                                 << "总次数不能小于3次!";
        QTest::newRow("total 3") << "cs"
                                 << "3"
                                 << "";
        // Repeat counts and lyric fields share the range 1..60, tested at both ends: 0 and 61 are
        // refused, 60 is accepted.
        QTest::newRow("repeat 0") << "m3u"
                                  << "0"
                                  << "不能小于1或大于60!";
        QTest::newRow("repeat 60") << "m3u"
                                   << "60"
                                   << "";
        QTest::newRow("lyric 61") << "lrc4"
                                  << "61"
                                  << "不能小于1或大于60!";
        // Text that is not a number gets the same range message, so it counts as out of range
        // rather than as empty.
        QTest::newRow("lyric letters") << "lrc2"
                                       << "x"
                                       << "不能小于1或大于60!";
        QTest::newRow("day 0") << "t7"
                               << "0"
                               << "天数不能小于1天!";
        QTest::newRow("day 1") << "t1"
                               << "1"
                               << "";
        QTest::newRow("test word empty") << "test_1"
                                         << ""
                                         << "";
        // The data-source name has two separate messages, one for empty text and one for text the
        // check rejects, here a value containing a semicolon.
        QTest::newRow("source empty") << "udsn"
                                      << ""
                                      << "用户数据源名称不能为空!";
        QTest::newRow("source invalid") << "udsn"
                                        << "a;b"
                                        << "用户数据源名称无效!";
        QTest::newRow("player empty") << "plrj"
                                      << ""
                                      << "";
    }
    void fieldRules() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // fieldCheck returns the message to show, and an empty string means the text is accepted.
        QCOMPARE(kvt3::settings::fieldCheck(column, text), message);
    }

    // A column's text is given once as the pointer enters it; balloons only
    // when the window opened in balloon mode.
    void helpTexts_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("balloonTool");
        QTest::addColumn<bool>("shown");
        QTest::newRow("balloons") << 1 << true << true;
        // Mode 1 without a balloon tool stands for a window that switched to balloons after
        // opening; the text is still returned, but it is not shown.
        QTest::newRow("balloon mode since opening") << 1 << false << false;
        QTest::newRow("status line") << 2 << false << true;
    }
    void helpTexts() {
        QFETCH(int, mode);
        QFETCH(bool, balloonTool);
        QFETCH(bool, shown);
        SettingsForm form;
        // Entering a column returns an optional help entry that carries its text and whether it is
        // shown.
        const auto plrj = form.enterColumn("plrj", mode, balloonTool);
        QVERIFY(plrj);
        QVERIFY(plrj->text.startsWith("点右边的浏览按钮"));
        QCOMPARE(plrj->shown, shown);
        // Entering the same column again returns nothing, so the text is given only once per
        // entry.
        QVERIFY(!form.enterColumn("plrj", mode, balloonTool));
        // Moving to another column counts as leaving plrj, which is why plrj gives its text again
        // at the end.
        QVERIFY(form.enterColumn("tsfs", mode, balloonTool)->text.startsWith("如选择提示框"));
        // A column without help text still yields an entry, with an empty text.
        QCOMPARE(form.enterColumn("t5", mode, balloonTool)->text, QString());
        QVERIFY(form.enterColumn("plrj", mode, balloonTool));
    }

    // The voices in force as the file gets them: the set-up's codes and
    // unread slots leave the stored ones, a failed voice (-4) and choices are
    // written; a new data source is written with its first-start mark.
    void saveWrites_data() {
        QTest::addColumn<QList<int>>("inForce"); // index1..index4
        QTest::addColumn<QString>("udsn");
        QTest::addColumn<QStringList>("stored"); // index1..4, DSN_Name, First
        QTest::addColumn<QStringList>("boxes");
        const QStringList none;
        // Set-up codes -1, -2 and -3 in index1 leave all four stored voices unread and unchanged,
        // even where other slots hold real numbers.
        QTest::newRow("no engine") << QList<int>{-1, 0, 0, 0} << "kvt1"
                                   << QStringList{"2", "1", "3", "1", "kvt1", "none"} << none;
        QTest::newRow("no voice") << QList<int>{-2, 0, 0, 0} << "kvt1"
                                  << QStringList{"2", "1", "3", "1", "kvt1", "none"} << none;
        QTest::newRow("no output") << QList<int>{-3, 1, 0, 0} << "kvt1"
                                   << QStringList{"2", "1", "3", "1", "kvt1", "none"} << none;
        // -4 is written like a real choice, together with the other three slots.
        QTest::newRow("failed voice") << QList<int>{-4, 2, 1, 2} << "kvt1"
                                      << QStringList{"-4", "2", "1", "2", "kvt1", "none"} << none;
        // A data source that differs from the stored kvt1 is written as DSN_Name with Start/First
        // set to "true", and its message box is shown.
        QTest::newRow("choices, new source")
            << QList<int>{3, 1, 2, 0} << "mine" << QStringList{"3", "1", "2", "1", "mine", "true"}
            << QStringList{"重新进入本软件后新的用户DSN才生效"};
    }
    void saveWrites() {
        QFETCH(QList<int>, inForce);
        QFETCH(QString, udsn);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, boxes);
        Folder f;
        SettingsForm form;
        FormRow row = typedRow(form, f.G);
        // The data source is typed after typedRow, so each row's value replaces the one loaded
        // from the file.
        row["udsn"] = udsn;
        f.G.index1 = inForce[0];
        f.G.index2 = inForce[1];
        f.G.index3 = inForce[2];
        f.G.index4 = inForce[3];
        Boxes b;
        // save gets the typed row, the globals it writes and puts in force, and the box handler
        // for its messages.
        const auto r = form.save(row, f.G, b.talk);
        QVERIFY(r.saved);
        QCOMPARE(b.texts, boxes);
        QStringList now;
        for (const char* key : {"index1", "index2", "index3", "index4"})
            now << f.read("TTS", key);
        now << f.read("ODBC", "DSN_Name") << f.read("Start", "First");
        QCOMPARE(now, stored);
        // Each review day is written followed by "t", in order from t1 to t7.
        QCOMPARE(f.read("YWQX", "XXTS"), QString("2t4t6t8t10t12t14t"));
        QVERIFY(readFile(f.G.profile).contains("[Extra]\r\nk=v\r\n")); // other lines kept
        // fxd[0] is skipped; the days sit in positions 1..7. The extra parentheses keep the commas
        // inside the vectors from splitting the macro arguments.
        QCOMPARE((std::vector<int>(f.G.fxd.begin() + 1, f.G.fxd.end())),
                 (std::vector<int>{2, 4, 6, 8, 10, 12, 14}));
        QCOMPARE(f.G.g_plfs, 3);
        QCOMPARE(f.G.g_tsfs, 2);
        QCOMPARE(f.G.zdwj, QString("/d.txt"));
        QCOMPARE(f.G.g_fwav, QString("/w"));
        QCOMPARE(f.G.g_fmp3, QString("/m"));
    }

    // A file that takes no keys changes nothing in force: the data-source
    // message, then "保存失败".
    void aFailedWriteChangesNothing() {
        Folder f;
        SettingsForm form;
        FormRow row = typedRow(form, f.G);
        row["udsn"] = "mine";
        // A plain file named "plain" makes the profile path below it impossible to create, so the
        // write has to fail.
        writeFile(f.dir.filePath("plain"), "x");
        f.G.profile = f.dir.filePath("plain/kvt1.ini");
        // A copy of the globals taken before the save lets each value in force be compared
        // afterwards.
        const kvt3::Globals before = f.G;
        Boxes b;
        const auto r = form.save(row, f.G, b.talk);
        QVERIFY(!r.saved);
        // An empty refused means the checks passed and only the write failed.
        QCOMPARE(r.refused, QString());
        // The data-source message comes before the failure box, so it is shown before the write is
        // attempted.
        QCOMPARE(b.texts, QStringList({"重新进入本软件后新的用户DSN才生效", "保存失败"}));
        QVERIFY(f.G.fxd == before.fxd);
        QCOMPARE(f.G.g_plfs, before.g_plfs);
        QCOMPARE(f.G.g_tsfs, before.g_tsfs);
        QCOMPARE(f.G.zdwj, before.zdwj);
        QCOMPARE(f.G.g_fwav, before.g_fwav);
        QCOMPARE(f.G.g_fmp3, before.g_fmp3);
        // The plain file blocking the path is left with its single byte.
        QCOMPARE(readFile(f.dir.filePath("plain")), QByteArray("x"));
    }

    // A form no file filled is checked before its save, in the order of the
    // checks; a loaded one is saved as it stands.
    void checksBeforeSave_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("typed"); // column=value
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        // Every value sits on an accepted bound (days 1, total 3, last lyric 60), so this set
        // passes all checks.
        const QStringList filled{"t1=1", "t2=1",  "t3=1",   "t4=1",   "t5=1",   "t6=1",   "t7=1",
                                 "cs=3", "m3u=1", "lrc1=1", "lrc2=1", "lrc3=1", "lrc4=60"};
        // With nothing typed, the first column refused is t1, so the days are checked before the
        // total and the lyric fields.
        QTest::newRow("empty") << false << QStringList{} << "t1"
                               << "天数不能小于1天!";
        // cs=2 comes after cs=3 in the list, and since the typed values are assigned in order it
        // overrides the passing value.
        QTest::newRow("total low") << false << filled + QStringList{"cs=2"} << "cs"
                                   << "总次数不能小于3次!";
        QTest::newRow("last lyric high") << false << filled + QStringList{"lrc4=61"} << "lrc4"
                                         << "不能小于1或大于60!";
        QTest::newRow("filled in") << false << filled << ""
                                   << "";
        // t3=0 would fail the day rule, but a loaded form skips the checks and saves.
        QTest::newRow("loaded, zeros kept") << true << QStringList{"t3=0"} << ""
                                            << "";
    }
    void checksBeforeSave() {
        QFETCH(bool, loaded);
        QFETCH(QStringList, typed);
        QFETCH(QString, refused);
        QFETCH(QString, message);
        Folder f;
        SettingsForm form;
        FormRow row;
        if (loaded)
            row = form.load(f.G);
        for (const QString& t : typed)
            row[t.section('=', 0, 0)] = t.section('=', 1);
        Boxes b;
        // The file is read beforehand to show that a refused save leaves it byte for byte
        // unchanged.
        const QByteArray before = readFile(f.G.profile);
        const auto r = form.save(row, f.G, b.talk);
        QCOMPARE(r.saved, refused.isEmpty());
        QCOMPARE(r.refused, refused);
        QCOMPARE(b.texts, message.isEmpty() ? QStringList{} : QStringList{message});
        if (!refused.isEmpty()) {
            // A refusal shows exactly one box, under this title.
            QCOMPARE(b.titles, QStringList{"提示信息"});
            QCOMPARE(readFile(f.G.profile), before);
        }
    }

    // The restore says how it went; the form is loaded again unless the
    // file could not be opened.
    void restore() {
        QTemporaryDir dir;
        Boxes b;
        // A folder cannot be opened as a file, so the restore returns false after its message.
        QVERIFY(!kvt3::settings::restoreFile(dir.path(), b.talk));
        QCOMPARE(b.texts, QStringList{"文件不能打开"});
        const QString ini = dir.filePath("kvt1.ini");
        // The seeded content differs from the defaults, so the comparison below proves the whole
        // file was replaced.
        writeFile(ini, "[YWQX]\r\nXXTS=3t\r\n");
        QVERIFY(kvt3::settings::restoreFile(ini, b.talk));
        // The earlier failure message is still recorded, so only the last box is checked.
        QCOMPARE(b.texts.last(), QString("ini文件恢复成功,复习周期也恢复到初始状态"));
        QCOMPARE(readFile(ini), kvt3::settings::defaultSettings());
    }

    // The lists as far as the engine has names, none when the set-up found
    // no voice; the stored positions selected when in range.
    void speechLists_data() {
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("index1");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QList<int>>("counts"); // English, Chinese, XML, outputs
        QTest::addColumn<QList<int>>("selected");
        const int ready = kvt::SpeechReady;
        // Stored numbers count from 1 and list positions from 0: English index1 2 selects 1,
        // Chinese index3 3 selects 2, outputs index2 1 selects 0, and XML index4 4 is beyond the
        // three names and selects -1.
        QTest::newRow("stored") << ready << 2 << "" << QList<int>{3, 3, 3, 1}
                                << QList<int>{1, 2, -1, 0};
        // -4 in index1 leaves the English list unselected and adds a hint, but every list is still
        // filled.
        QTest::newRow("speech off") << ready << -4 << "调运speak函数失败,请重新进行TTS配制。"
                                    << QList<int>{3, 3, 3, 1} << QList<int>{-1, 2, -1, 0};
        // -1 in index1 produces a hint and no lists, whatever the probe reports.
        QTest::newRow("no engine at start")
            << ready << -1 << "您可能还未安装语音库" << QList<int>{} << QList<int>{};
        // When the probe now finds no voice, all lists are empty without a hint, even though a
        // voice is stored.
        QTest::newRow("voices gone since")
            << int(kvt::SpeechNoVoice) << 2 << "" << QList<int>{} << QList<int>{};
        // When no output is found, the three voice lists remain and only the outputs list is left
        // out.
        QTest::newRow("no output")
            << int(kvt::SpeechNoOutput) << 2 << "" << QList<int>{3, 3, 3} << QList<int>{1, 2, -1};
    }
    void speechLists() {
        QFETCH(int, probe);
        QFETCH(int, index1);
        QFETCH(QString, hint);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, selected);
        Voices v;
        v.engine->setProbe(probe);
        kvt3::Globals G;
        G.index1 = index1;
        G.index2 = 1;
        G.index3 = 3;
        G.index4 = 4; // beyond the three voices
        const kvt3::settings::SpeechLists lists = kvt3::settings::speechLists(&v.speech, G);
        QCOMPARE(lists.hint, hint);
        QList<int> n;
        for (const QStringList& names : lists.names)
            n << names.size();
        QCOMPARE(n, counts);
        QCOMPARE(lists.selected, selected);
    }

    // A choice is kept once the voice spoke; a failed check leaves the
    // English list's slot marked off (-4) and the others as they were.
    void listChoices_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("position");
        // English writes index1, output index2, Chinese index3 and XML index4, each with the
        // position as given.
        QTest::addColumn<QList<int>>("index"); // index1..4 after, from 2, 2, 2, 2
        using L = kvt3::settings::SpeechList;
        QTest::newRow("English") << int(L::English) << -1 << 3 << QList<int>{3, 2, 2, 2};
        // Call 1, the speech after the selection, fails: English alone marks its slot -4.
        QTest::newRow("English fails") << int(L::English) << 1 << 3 << QList<int>{-4, 2, 2, 2};
        QTest::newRow("Chinese") << int(L::Chinese) << -1 << 3 << QList<int>{2, 2, 3, 2};
        QTest::newRow("Chinese fails") << int(L::Chinese) << 1 << 3 << QList<int>{2, 2, 2, 2};
        QTest::newRow("XML") << int(L::Xml) << -1 << 3 << QList<int>{2, 2, 2, 3};
        // When the selection, call 0, fails, nothing is stored for the XML list.
        QTest::newRow("XML select fails") << int(L::Xml) << 0 << 3 << QList<int>{2, 2, 2, 2};
        QTest::newRow("output") << int(L::Output) << -1 << 1 << QList<int>{2, 1, 2, 2};
        QTest::newRow("output fails") << int(L::Output) << 0 << 1 << QList<int>{2, 2, 2, 2};
    }
    void listChoices() {
        QFETCH(int, list);
        QFETCH(int, failAt);
        QFETCH(int, position);
        QFETCH(QList<int>, index);
        Voices v(failAt);
        kvt3::Globals G;
        G.index1 = G.index2 = G.index3 = G.index4 = 2;
        const kvt::SpeechResult r =
            kvt3::settings::chooseInList(&v.speech, kvt3::settings::SpeechList(list), position, G);
        // The result is ok exactly when no call was made to fail.
        QCOMPARE(r.ok(), failAt < 0);
        QCOMPARE((QList<int>{G.index1, G.index2, G.index3, G.index4}), index);
    }

    // The test runs its calls in order and stops at the first failure, which
    // it returns; the mark shows over the pause only.
    void voiceTest_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QList<bool>>("marks");
        // Twelve calls run in total, and the mark is shown before the pause and hidden after it.
        QTest::newRow("all ran") << -1 << 12 << QList<bool>{true, false};
        QTest::newRow("word fails") << 1 << 2 << QList<bool>{};
        QTest::newRow("letters' wait fails") << 5 << 6 << QList<bool>{};
        // Call 7 is the pause's speech; it fails after the mark was shown, so the mark is never
        // hidden.
        QTest::newRow("pause fails") << 7 << 8 << QList<bool>{true};
        // The Chinese speech has no wait after it, so the final call, 11, reselects the English
        // voice.
        QTest::newRow("Chinese fails") << 10 << 11 << QList<bool>{true, false};
        QTest::newRow("English again fails") << 11 << 12 << QList<bool>{true, false};
    }
    void voiceTest() {
        QFETCH(int, failAt);
        QFETCH(int, calls);
        QFETCH(QList<bool>, marks);
        Voices v(failAt);
        kvt3::Globals G;
        G.index1 = 1;
        G.index3 = 3;
        G.index4 = 2;
        QList<bool> marked;
        // The spaces around both words are trimmed before speaking. The selections use index1 1
        // for English, index4 2 for the pause and index3 3 for Chinese.
        const auto r = kvt3::settings::testVoices(&v.speech, G, " sea ", " 海洋 ",
                                                  [&marked](bool shown) { marked << shown; });
        // A run that performs a test returns a result, even when one of its calls fails.
        QVERIFY(r);
        QCOMPARE(r->ok(), failAt < 0);
        const QStringList all{"select 1",
                              "speak sea",
                              "waitUntilDone",
                              "select 1",
                              "speak <SPELL>sea</SPELL>",
                              "waitUntilDone",
                              "select 2",
                              "speak <SILENCE MSEC=\"3000\"/>",
                              "waitUntilDone",
                              "select 3",
                              "speak 海洋",
                              "select 1"};
        // The failing call is itself recorded, so a failure at call n leaves n + 1 calls.
        QCOMPARE(v.calls(), all.mid(0, calls));
        QCOMPARE(marked, marks);
    }

    // No speech object, or the set-up found no engine, voice or output:
    // nothing is tested. A failed voice (-4) is tried, and fails.
    void voiceTestWithoutAVoice_data() {
        QTest::addColumn<bool>("speech");
        QTest::addColumn<int>("index1");
        QTest::addColumn<bool>("tested");
        QTest::newRow("no speech object") << false << 1 << false;
        QTest::newRow("no engine") << true << -1 << false;
        QTest::newRow("no output") << true << -3 << false;
        // -4 is not treated as missing: the test runs, and selecting that voice fails.
        QTest::newRow("failed voice") << true << -4 << true;
    }
    void voiceTestWithoutAVoice() {
        QFETCH(bool, speech);
        QFETCH(int, index1);
        QFETCH(bool, tested);
        Voices v;
        kvt3::Globals G;
        // A null pointer stands for a form that has no speech object.
        kvt::Speech* tts = speech ? &v.speech : nullptr;
        G.index1 = index1;
        const auto r = kvt3::settings::testVoices(tts, G, "sea", "海洋", [](bool) {});
        QCOMPARE(r.has_value(), tested);
        if (tested)
            QVERIFY(!r->ok()); // -4 is no voice to select
        else
            QVERIFY(v.engine->calls().isEmpty());
    }
};

// The object is registered with the test runner, and the moc file is included because Q_OBJECT is
// used inside this source file.
KVT_REGISTER_TEST(TestSettingsForm)
#include "test_settings_form.moc"
