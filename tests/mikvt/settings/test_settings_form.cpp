// The companion's settings rules without their windows: what opening shows
// of the values in force, the save's order of notice, write and values in
// force, the media and voice tests, and the time machine's proposed day.
#include "fake_media.h"
#include "program_folder.h"
#include "scripted.h"

#include <mikvt/base/globals.h>
#include <mikvt/settings/media_checks.h>
#include <mikvt/settings/settings_save.h>
#include <mikvt/settings/time_machine.h>

#include <media/speech_setup.h>
#include <rt/profile.h>
#include <speech/fake_speech_engine.h>

#include <QDir>
#include <QtTest>

namespace {

// Records what an operation tells; every box is answered OK.
struct Told {
    QList<rt::MessageRequest> boxes;
    rt::Talk talk{[this](const rt::MessageRequest& r) {
        boxes << r;
        return rt::Answer::First;
    }};
    QStringList texts() const {
        QStringList out;
        for (const rt::MessageRequest& r : boxes)
            out << r.text;
        return out;
    }
};

} // namespace

class TestSettingsForm : public QObject {
    Q_OBJECT
private slots:
    void init() { mikvt::resetGlobals(); }

    // Each row fixes the source, the range string and sftm, and checks what opening shows. In
    // "groups", source 2 shows reci 37 from reci2, and "30-20" is split into first 30 and last 20
    // without reordering. In "text file", "2.5-7" shows first 2. Only sftm 1 shows as transparent,
    // so sftm 0 and 2 both give false. Sources 0 and 4 show reci 0, and marking is refused only
    // for source 3.
    void shownFromTheValuesInForce_data() {
        QTest::addColumn<int>("sjms");
        QTest::addColumn<QString>("gtfz");
        QTest::addColumn<int>("sftm");
        QTest::addColumn<int>("reci"); // shown; 0 when the source keeps none
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("marks"); // 已初记 offered
        QTest::newRow("review periods") << 1 << "3-12" << 1 << 11 << 3 << 12 << true << true;
        QTest::newRow("groups") << 2 << "30-20" << 0 << 37 << 30 << 20 << false << true;
        QTest::newRow("text file") << 3 << "2.5-7" << 1 << 5 << 2 << 7 << true << false;
        QTest::newRow("none chosen") << 0 << "3-12" << 2 << 0 << 3 << 12 << false << true;
        QTest::newRow("unknown") << 4 << "3-12" << 1 << 0 << 3 << 12 << true << true;
    }
    void shownFromTheValuesInForce() {
        QFETCH(int, sjms);
        QFETCH(QString, gtfz);
        QFETCH(int, sftm);
        QFETCH(int, reci);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, transparent);
        QFETCH(bool, marks);
        // A local Globals, filled by hand, so settingsShown is checked apart from the program's
        // own values.
        mikvt::Globals G;
        G.sjms = sjms;
        G.gtfz = gtfz;
        G.sftm = sftm;
        // Three distinct reci values make the shown one identify its source: 1 gives 11, 2 gives
        // 37, 3 gives 5.
        G.reci1 = 11;
        G.reci2 = 37;
        G.reci3 = 5;
        // Eight values with a leading 0; the expected periods below are the seven after the first,
        // turned to strings.
        G.fxd = {0, 1, 2, 4, 7, 15, 30, 60};
        G.dns_name1 = "kvtdsn";
        G.wbwj = "words.txt";
        G.jg = 9;
        G.g_jy = true;
        const mikvt::SettingsEntries e = mikvt::settingsShown(G);
        QCOMPARE(e.source, sjms);
        QCOMPARE(e.reci, reci);
        // storedReci yields a value exactly for sources 1 to 3, which is why sources 0 and 4 show
        // reci 0.
        QCOMPARE(mikvt::storedReci(G, sjms).has_value(), sjms >= 1 && sjms <= 3);
        QCOMPARE(e.first, first);
        QCOMPARE(e.last, last);
        QCOMPARE(e.transparent, transparent);
        QCOMPARE(mikvt::marksLearned(sjms), marks);
        QCOMPARE(e.periods, (QStringList{"1", "2", "4", "7", "15", "30", "60"}));
        QCOMPARE(e.udsn, QString("kvtdsn"));
        QCOMPARE(e.textFile, QString("words.txt"));
        QCOMPARE(e.interval, 9);
        QVERIFY(e.muted);
        // Saved as shown, nothing but the speech choices is written.
        mikvt::SettingsForm form;
        // opened records e as what was shown; plan then compares the entries passed to it against
        // that record.
        form.opened(e, false);
        QCOMPARE(form.plan(e, G).writes.size(),
                 kvt::speechChoiceWrites({G.index1, G.index2}).size());
        // The name equals the shown one, so the plan reports no name change.
        QVERIFY(!form.plan(e, G).dsnChanged);
    }

    // The new name's notice comes before the write; a failed write is told,
    // and nothing goes in force. The new name itself waits for a new start.
    void saveOrder_data() {
        QTest::addColumn<bool>("newName");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("told");
        // Kept in one variable so the rows that expect it compare the very same text, first in the
        // list.
        const QString notice = "重新进入本软件后新的用户DSN才生效";
        QTest::newRow("saved") << false << true << QStringList{};
        QTest::newRow("new name, saved") << true << true << QStringList{notice};
        QTest::newRow("failed") << false << false << QStringList{"保存失败"};
        // QStringList comparison checks order too: the name notice must come before the failure
        // text.
        QTest::newRow("new name, failed") << true << false << QStringList{notice, "保存失败"};
    }
    void saveOrder() {
        QFETCH(bool, newName);
        QFETCH(bool, writable);
        QFETCH(QStringList, told);
        // A fresh folder per row, so one row's write cannot reach the next.
        kvt::test::ProgramFolder folder;
        // The file starts with 3 so a failed row can show the old value still on disk.
        kvt::test::writeFile(folder.micfg(), "[timer]\njg=3\n");
        mikvt::Globals G;
        // Below a file: no one, root included, can make it.
        G.profile = writable ? folder.micfg() : folder.file("micfg.ini/micfg.ini");
        G.jg = 3;
        G.dns_name1 = "kvtdsn";
        // shown is taken from G and copied; only the copy is changed, so the form sees a real
        // difference from what opening showed.
        mikvt::SettingsEntries shown = mikvt::settingsShown(G);
        mikvt::SettingsForm form;
        form.opened(shown, false);
        mikvt::SettingsEntries e = shown;
        e.interval = 7;
        if (newName)
            e.udsn = "other";
        Told t;
        // save returns true exactly when the file was written.
        QCOMPARE(form.save(e, G, t.talk), writable);
        QCOMPARE(t.texts(), told);
        // Every box, the failure one included, uses the information icon.
        for (const rt::MessageRequest& r : t.boxes)
            QCOMPARE(r.icon, rt::Icon::Information);
        // The new value goes in force only after a successful write; a failed one leaves 3.
        QCOMPARE(G.jg, writable ? 7 : 3);
        QCOMPARE(G.dns_name1, QString("kvtdsn"));
        const rt::Profile file(folder.micfg());
        QCOMPARE(file.readString("timer", "jg"), QString(writable ? "7" : "3"));
        QCOMPARE(file.readString("ODBC", "DSN_Name", "<none>"),
                 QString(writable && newName ? "other" : "<none>"));
    }

    // The folder buttons b_2 and b_1 name the field holding their folder; the test buttons b_6 and
    // b_3 name none and get an empty string.
    void folderButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::newRow("wav folder") << "b_2"
                                    << "fwav";
        QTest::newRow("mp3 folder") << "b_1"
                                    << "fmp3";
        QTest::newRow("wav test") << "b_6" << QString();
        QTest::newRow("mp3 test") << "b_3" << QString();
    }
    void folderButtons() {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QCOMPARE(mikvt::folderFieldOf(button), field);
    }

    // The wav test word sits in the wav folder's letter folder, the mp3 one
    // directly in the mp3 folder.
    void testWords_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("played"); // "wav:" or "mp3:" and the file below the folder
        QTest::addColumn<QString>("told");   // "@" for the folder
        // A wav word is looked up under a folder named by its first letter, so "sea" plays from
        // wav/s/sea.wav.
        QTest::newRow("wav") << "b_6"
                             << "sea" << 1 << "wav:wav/s/sea.wav" << QString();
        QTest::newRow("mp3") << "b_3"
                             << "tea" << 1 << "mp3:mp3/tea.mp3" << QString();
        // The mp3 test plays even with zero devices; only the wav test needs one.
        QTest::newRow("mp3 without a device") << "b_3"
                                              << "tea" << 0 << "mp3:mp3/tea.mp3" << QString();
        QTest::newRow("wav without a device") << "b_6"
                                              << "sea" << 0 << QString() << "无法正常播放WAV文件！";
        // The missing mp3 is reported with a letter folder in its path, mp3/s/sky.mp3, though a
        // found mp3 plays straight from mp3/.
        QTest::newRow("not there") << "b_3"
                                   << "sky" << 1 << QString() << "没找到文件:@/mp3/s/sky.mp3";
        // A word that climbs out of the folder plays nothing, and its message is the prefix alone
        // with no path.
        QTest::newRow("leaves the folder") << "b_6"
                                           << "../sea" << 1 << QString() << "没找到文件:";
        // A folder button is no test button: no sound and no message.
        QTest::newRow("folder button") << "b_2"
                                       << "sea" << 1 << QString() << QString();
    }
    void testWords() {
        QFETCH(QString, button);
        QFETCH(QString, word);
        QFETCH(int, devices);
        QFETCH(QString, played);
        QFETCH(QString, told);
        kvt::test::ProgramFolder folder;
        // The fake reports the row's device count, so a wav test can fail for want of a device.
        kvt::test::FakeSound sound(devices);
        QDir(folder.path()).mkpath("wav/s");
        QDir(folder.path()).mkpath("mp3");
        // A few header bytes are enough, since the checks only need the files to exist.
        kvt::test::writeFile(folder.file("wav/s/sea.wav"), "RIFF");
        kvt::test::writeFile(folder.file("mp3/tea.mp3"), "ID3");
        // Both test fields hold the same word, so whichever field a button reads yields it; any
        // other name gets an empty string from value.
        const QHash<QString, QString> fields{{"test_1", word},
                                             {"test_2", word},
                                             {"fwav", folder.file("wav")},
                                             {"fmp3", folder.file("mp3")}};
        Told t;
        mikvt::playTestWord(
            button, [&](const QString& f) { return fields.value(f); }, folder.path(), t.talk);
        QStringList calls;
        // Each played file is shown as its kind prefix and its path relative to the folder, e.g.
        // "wav:wav/s/sea.wav".
        for (const kvt::AudioCall& c : sound.backend->calls)
            calls << (c.kind == kvt::AudioCall::PlayWav ? "wav:" : "mp3:") +
                         QDir(folder.path()).relativeFilePath(c.path);
        QCOMPARE(calls, played.isEmpty() ? QStringList{} : QStringList{played});
        // replace changes told in place, putting the folder path where the row wrote "@".
        QCOMPARE(t.texts(),
                 told.isEmpty() ? QStringList{} : QStringList{told.replace("@", folder.path())});
    }

    void voiceTest_data() {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<int>("index1");
        QTest::addColumn<QString>("failing"); // the engine call that fails
        QTest::addColumn<QString>("result");  // "none", "ok" or "failed"
        QTest::addColumn<QStringList>("calls");
        // The full order of engine calls for a voice that speaks.
        const QStringList all{"selectVoice", "speak", "waitUntilDone"};
        QTest::newRow("spoken") << true << 2 << QString() << "ok" << all;
        QTest::newRow("no engine") << false << 2 << QString() << "none" << QStringList{};
        // index1 -2 and -3 give no result at all and make no engine call.
        QTest::newRow("no voice") << true << -2 << QString() << "none" << QStringList{};
        QTest::newRow("no output") << true << -3 << QString() << "none" << QStringList{};
        // index1 -4 gives a failed result, yet the fake records no call.
        QTest::newRow("a voice that failed is tried again")
            << true << -4 << QString() << "failed" << QStringList{};
        // A failing call ends the sequence. If selectVoice fails, only it is recorded; if speak
        // fails, selectVoice and speak are. If waitUntilDone fails, all three are recorded and the
        // result is still failed.
        QTest::newRow("choice failed") << true << 2 << "selectVoice"
                                       << "failed" << QStringList{"selectVoice"};
        QTest::newRow("speak failed") << true << 2 << "speak"
                                      << "failed" << QStringList{"selectVoice", "speak"};
        QTest::newRow("wait failed") << true << 2 << "waitUntilDone"
                                     << "failed" << all;
    }
    void voiceTest() {
        QFETCH(bool, engine);
        QFETCH(int, index1);
        QFETCH(QString, failing);
        QFETCH(QString, result);
        QFETCH(QStringList, calls);
        // The engine is moved into Speech; the raw pointer stays usable to read its calls while
        // tts lives.
        auto owned = std::make_unique<kvt::FakeSpeechEngine>();
        kvt::FakeSpeechEngine* fake = owned.get();
        kvt::Speech tts(std::move(owned));
        if (!failing.isEmpty())
            fake->failCall(failing, kvt::SpeechResult::Kind::CallFailed);
        const std::optional<kvt::SpeechResult> r =
            mikvt::voiceTest(engine ? &tts : nullptr, index1, "  sky ");
        // Maps the optional result onto the three words used in the rows.
        QCOMPARE(!r ? QString("none") : r->ok() ? QString("ok") : QString("failed"), result);
        QStringList made;
        for (const kvt::FakeSpeechCall& c : fake->calls())
            made << c.call;
        QCOMPARE(made, calls);
        if (calls.contains("speak")) {
            QCOMPARE(fake->spokenTexts(), QStringList{"sky"});
            // The second call is speak, made with voice 2, the index1 passed in.
            QCOMPARE(fake->calls()[1].voice, 2);
        }
    }

    void proposedDay_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QVariant>("found"); // none when not valid
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<QString>("note");
        // A negative day found is proposed as it is, and the date is shown. Day 0 gives 0 days, no
        // date and the due-today note. Nothing found gives 0 days and the note about the next 16
        // days. Without a connection everything stays empty.
        QTest::newRow("missed day") << true << QVariant(-10) << -10 << true << QString();
        QTest::newRow("yesterday") << true << QVariant(-1) << -1 << true << QString();
        QTest::newRow("today") << true << QVariant(0) << 0 << false << "当天有需要复习的单词分组";
        QTest::newRow("none") << true << QVariant() << 0 << false
                              << "16天内(包括当天)没有需要复习的单词分组";
        QTest::newRow("not reached") << false << QVariant() << 0 << false << QString();
    }
    void proposedDay() {
        QFETCH(bool, connected);
        QFETCH(QVariant, found);
        QFETCH(int, days);
        QFETCH(bool, dateShown);
        QFETCH(QString, note);
        // An invalid QVariant becomes nullopt, the "nothing found" input.
        const mikvt::DayProposal p = mikvt::proposeDay(
            connected, found.isValid() ? std::optional<int>(found.toInt()) : std::nullopt);
        QCOMPARE(p.days, days);
        QCOMPARE(p.dateShown, dateShown);
        QCOMPARE(p.note, note);
    }
};

KVT_REGISTER_TEST(TestSettingsForm)
#include "test_settings_form.moc"
