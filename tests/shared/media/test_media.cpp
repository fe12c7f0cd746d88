/*
 * Tests how a word is turned into a sound file path, played or spoken, and how speech and the
 * audio module are set up, using fake audio and speech back ends that record each call.
 * initTestCase builds a shared tree of empty files that filen's cases look up. The playing tests
 * build their own trees and read back what the fakes recorded, through Players or directly. The
 * set-up and list-choice tests go through the current speech object backed by FakeSpeech's engine.
 * The last tests load the real audio module, so fakesNeedNoModule has to run before them.
 */
#include "fake_media.h"
#include "media/audio.h"
#include "media/audio_module.h"
#include "media/media.h"
#include "media/speech_setup.h"
#include "rt/profile.h"
#include "sound/sound.h"
#include "speech/fake_speech_engine.h"
#include "speech/speech_voices.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Creates an empty file at root/relative, making any missing parent folders first; returns false
// if either step fails. Opening for writing creates the file when it is absent.
bool touch(const QString& root, const QString& relative) {
    const QString path = QDir(root).filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TestMedia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filen_data();
    void filen();
    void playModes_data();
    void playModes();
    void companionPlayers_data();
    void companionPlayers();
    void speakingAWord();
    void libraryFolders();
    void speechFailure_data();
    void speechFailure();
    void speechSetUp_data();
    void speechSetUp();
    void settingsListChoice_data();
    void settingsListChoice();
    void fakesNeedNoModule();
    void theModuleArrivesOnTheEventLoop();
    void aMissingOrForeignModuleLeavesSilence_data();
    void aMissingOrForeignModuleLeavesSilence();
    void theProgramsSoundAndSpeechComeFromTheModule();

private:
    // Absolute path of relative inside the shared temporary root.
    QString path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }

    // Root of the tree built in initTestCase, removed with the test object.
    QTemporaryDir m_root;
};

void TestMedia::initTestCase() {
    QVERIFY(m_root.isValid());
    // Each file pins one case in filen_data: case variants (Cow and cow both exist), a bracketed
    // name, a blank, Chinese characters, and the mp3 and custom trees. prog/x.wav exists so that
    // the refusal of '../x' cannot come from a missing file.
    const QStringList files{
        u"prog/wav/cat.wav"_qs,
        u"prog/wav/c/cat.wav"_qs,
        u"prog/wav/d/dog.wav"_qs,
        u"prog/wav/Bird.wav"_qs,
        u"prog/wav/G/goat.wav"_qs,
        u"prog/wav/h/hen.wav"_qs,
        u"prog/wav/Cow.wav"_qs,
        u"prog/wav/cow.wav"_qs,
        u"prog/wav/o/owl.wav"_qs,
        u"prog/wav/[X].wav"_qs,
        u"prog/wav/i/ice cream.wav"_qs,
        u"prog/wav/猫/猫咪.wav"_qs,
        u"prog/mp3/dog.mp3"_qs,
        u"prog/mp3/d/dog.wav"_qs,
        u"custom/cat.wav"_qs,
        u"custom/z/zebra.wav"_qs,
        u"prog/x.wav"_qs,
    };
    for (const QString& f : files)
        QVERIFY2(touch(m_root.path(), f), qPrintable(f));
    // A folder that carries a word's file name is not its file.
    QVERIFY(QDir().mkpath(path(u"prog/wav/owl.wav"_qs)));
}

// Columns are the extension, the word, a base folder (empty for none, otherwise relative to the
// root) and the expected path relative to the root, which is null when the word is refused.
void TestMedia::filen_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    const QString wav = u".wav"_qs;
    QTest::newRow("direct") << wav << u"cat"_qs << u""_qs << u"prog/wav/cat.wav"_qs;
    QTest::newRow("letter folder") << wav << u"dog"_qs << u""_qs << u"prog/wav/d/dog.wav"_qs;
    // A missing word still yields its letter-folder path, prog/wav/e/emu.wav, though no file
    // exists there.
    QTest::newRow("missing") << wav << u"emu"_qs << u""_qs << u"prog/wav/e/emu.wav"_qs;
    // For .mp3 the direct file prog/mp3/dog.mp3 is found. prog/mp3/d/dog.wav does not count,
    // having the other extension.
    QTest::newRow("mp3 folder") << u".mp3"_qs << u"dog"_qs << u""_qs << u"prog/mp3/dog.mp3"_qs;
    QTest::newRow("mp3 missing") << u".mp3"_qs << u"emu"_qs << u""_qs << u"prog/mp3/e/emu.mp3"_qs;
    QTest::newRow("blank in word")
        << wav << u"ice cream"_qs << u""_qs << u"prog/wav/i/ice cream.wav"_qs;
    // The letter folder is the word's first character, kept whole even when it is a surrogate
    // pair.
    QTest::newRow("Chinese") << wav << u"猫咪"_qs << u""_qs << u"prog/wav/猫/猫咪.wav"_qs;
    QTest::newRow("surrogate pair") << wav << u"😀x"_qs << u""_qs << u"prog/wav/😀/😀x.wav"_qs;
    // prog/wav/owl.wav is a folder, so the lookup goes on to the letter folder.
    QTest::newRow("folder is no file") << wav << u"owl"_qs << u""_qs << u"prog/wav/o/owl.wav"_qs;

    // With a base the lookup uses it instead of prog. A word missing there gets the base's
    // letter-folder path even though prog/wav/d/dog.wav exists.
    QTest::newRow("base direct") << wav << u"cat"_qs << u"custom"_qs << u"custom/cat.wav"_qs;
    QTest::newRow("base letter") << wav << u"zebra"_qs << u"custom"_qs << u"custom/z/zebra.wav"_qs;
    QTest::newRow("base missing") << wav << u"dog"_qs << u"custom"_qs << u"custom/d/dog.wav"_qs;

    // Names match regardless of case, in folder and file alike. Where Cow.wav and cow.wav both
    // exist, the exact spelling is taken first.
    QTest::newRow("case direct") << wav << u"bird"_qs << u""_qs << u"prog/wav/Bird.wav"_qs;
    QTest::newRow("case letter folder") << wav << u"goat"_qs << u""_qs << u"prog/wav/G/goat.wav"_qs;
    QTest::newRow("case folder and file") << wav << u"HEN"_qs << u""_qs << u"prog/wav/h/hen.wav"_qs;
    QTest::newRow("exact case first") << wav << u"cow"_qs << u""_qs << u"prog/wav/cow.wav"_qs;
    QTest::newRow("exact case first 2") << wav << u"Cow"_qs << u""_qs << u"prog/wav/Cow.wav"_qs;
    // '[x]' finds '[X].wav', so brackets match as plain characters, not as a wildcard set.
    QTest::newRow("wildcard characters") << wav << u"[x]"_qs << u""_qs << u"prog/wav/[X].wav"_qs;
    // A miss keeps the word's own case in both the folder and the file name.
    QTest::newRow("case missing keeps word")
        << wav << u"Emu"_qs << u""_qs << u"prog/wav/E/Emu.wav"_qs;

    // Each of these words is empty, absolute, holds a separator or starts with a dot, and each
    // gives a null result.
    for (const QString& word : {u"../x"_qs, u"a/b"_qs, u"a\\b"_qs, u"."_qs, u".."_qs, u"..x"_qs,
                                u"../wav/cat"_qs, u"/x"_qs, u""_qs})
        QTest::addRow("refused %s", qPrintable(word)) << wav << word << u""_qs << QString();
    // A NUL character is refused with or without a base.
    QTest::newRow("refused NUL") << wav << QString(u"cat"_qs + QChar(0)) << u""_qs << QString();
    QTest::newRow("refused NUL in base")
        << wav << QString(u"cat"_qs + QChar(0)) << u"custom"_qs << QString();
}

void TestMedia::filen() {
    QFETCH(QString, ext);
    QFETCH(QString, word);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    // The sub-folder is the extension without its dot, so '.wav' searches wav and '.mp3' searches
    // mp3.
    const QString subFolder = ext.mid(1);
    // An empty base is passed on empty, not turned into a root path, and the search then starts
    // from the program folder.
    const QString found =
        kvt::filen(ext, word, subFolder, base.isEmpty() ? base : path(base), path(u"prog"_qs));
    // A null expected means refused and is compared with a null QString rather than a path.
    QCOMPARE(found, expected.isNull() ? QString() : path(expected));
}

namespace {

// Sound and voice with their recorders, wired into a context.
struct Players {
    // Raw pointers to the backends that sound and tts take ownership of; they are filled during
    // construction and valid while this Players lives.
    kvt::FakeAudioBackend* audio = nullptr;
    kvt::FakeSpeechEngine* engine = nullptr;
    kvt::Sound sound;
    kvt::Speech tts;

    // Members initialise in declaration order, so audio and engine get their nullptr first. The
    // helpers then overwrite them while handing the backends to sound and tts; declared later,
    // they would be reset to null.
    Players() : sound(makeAudio(audio)), tts(makeEngine(engine)) {}

    // index1, numDevs and the library folders keep PlayContext's defaults until the caller sets
    // them.
    kvt::PlayContext context(const QString& programFolder) {
        kvt::PlayContext ctx;
        ctx.programFolder = programFolder;
        ctx.tts = &tts;
        ctx.sound = &sound;
        return ctx;
    }

    // What was heard: "wav:<path>", "media:<path>", "voice" for a voice and
    // output choice, "say:<text>" for each text other than the purging blank.
    QStringList heard(const QString& root) const {
        // All audio calls are listed before all speech calls, so the order between sound and
        // speech is not recorded.
        QStringList out;
        const QDir dir(root);
        for (const kvt::AudioCall& c : audio->calls) {
            // An empty path stays empty and shows as 'wav:' or 'media:' with nothing after.
            const QString rel = c.path.isEmpty() ? QString() : dir.relativeFilePath(c.path);
            if (c.kind == kvt::AudioCall::PlayWav)
                out << u"wav:"_qs + rel;
            else if (c.kind == kvt::AudioCall::PlayMedia)
                out << u"media:"_qs + rel;
        }
        for (const kvt::FakeSpeechCall& c : engine->calls()) {
            if (c.call == u"selectVoice")
                out << u"voice"_qs;
            else if (c.call == u"speak" && c.text != u" ")
                out << u"say:"_qs + c.text;
        }
        return out;
    }

private:
    // Creates a fake backend, stores its address in keep and hands ownership to the caller.
    static std::unique_ptr<kvt::AudioBackend> makeAudio(kvt::FakeAudioBackend*& keep) {
        auto backend = std::make_unique<kvt::FakeAudioBackend>();
        keep = backend.get();
        return backend;
    }
    static std::unique_ptr<kvt::SpeechEngine> makeEngine(kvt::FakeSpeechEngine*& keep) {
        auto engine = std::make_unique<kvt::FakeSpeechEngine>();
        keep = engine.get();
        return engine;
    }
};

} // namespace

// Files: cat only as wav (letter folder), dog only as mp3 (directly in the
// folder), emu nowhere. Every mode, speech on (index1 1) or off (-4), with
// no or one audio device.
void TestMedia::playModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index1");
    QTest::addColumn<int>("numDevs");
    QTest::addColumn<QStringList>("expected");

    // Entries in heard are separated by blanks; an empty string means nothing is heard.
    struct Row {
        int mode;
        const char* word;
        // speech on & no device, on & device, off & no device, off & device
        const char* heard[4];
    };
    // Reading mode 1 'dog': speech on with no device is silent. Speech on with a device selects
    // the voice and says 'dog', since no wav exists. Speech off with a device plays the missing
    // path wav/d/dog.wav. Mode 0 speaks like mode 4, and mode 7 plays nothing.
    const Row rows[] = {
        {1, "cat", {"", "wav:wav/c/cat.wav", "", "wav:wav/c/cat.wav"}},
        {1, "dog", {"", "voice say:dog", "", "wav:wav/d/dog.wav"}},
        {1, "emu", {"", "voice say:emu", "", "wav:wav/e/emu.wav"}},
        {1, "", {"", "", "", "wav:"}},
        {2, "cat", {"say:cat", "say:cat", "media:mp3/c/cat.mp3", "media:mp3/c/cat.mp3"}},
        {2,
         "dog",
         {"media:mp3/dog.mp3", "media:mp3/dog.mp3", "media:mp3/dog.mp3", "media:mp3/dog.mp3"}},
        {2, "emu", {"say:emu", "say:emu", "media:mp3/e/emu.mp3", "media:mp3/e/emu.mp3"}},
        {2, "", {"", "", "media:", "media:"}},
        {3,
         "cat",
         {"media:wav/c/cat.wav", "media:wav/c/cat.wav", "media:wav/c/cat.wav",
          "media:wav/c/cat.wav"}},
        {3,
         "dog",
         {"media:mp3/dog.mp3", "media:mp3/dog.mp3", "media:wav/d/dog.wav", "media:wav/d/dog.wav"}},
        {3, "emu", {"say:emu", "say:emu", "media:wav/e/emu.wav", "media:wav/e/emu.wav"}},
        {3, "", {"", "", "media:", "media:"}},
        {4, "cat", {"say:cat", "say:cat", "say:cat", "say:cat"}},
        {4, "dog", {"say:dog", "say:dog", "say:dog", "say:dog"}},
        {4, "", {"", "", "", ""}},
        {0, "emu", {"say:emu", "say:emu", "say:emu", "say:emu"}},
        {7, "", {"", "", "", ""}},
    };
    // i picks the case in the order of heard: i below 2 has speech on, and odd i has one device.
    for (const Row& row : rows) {
        for (int i = 0; i < 4; ++i) {
            const int index1 = i < 2 ? 1 : -4;
            const int numDevs = i % 2;
            // Each data row is named by all four inputs. Splitting on blanks with empty parts
            // skipped turns an empty string into an empty list.
            QTest::addRow("mode %d '%s' index1 %d devices %d", row.mode, row.word, index1, numDevs)
                << row.mode << QString::fromUtf8(row.word) << index1 << numDevs
                << QString::fromLatin1(row.heard[i]).split(u' ', Qt::SkipEmptyParts);
        }
    }
}

void TestMedia::playModes() {
    QFETCH(int, mode);
    QFETCH(QString, word);
    QFETCH(int, index1);
    QFETCH(int, numDevs);
    QFETCH(QStringList, expected);

    // A fresh tree per case: cat only as a wav in its letter folder, dog only as an mp3.
    QTemporaryDir root;
    QVERIFY(touch(root.path(), u"wav/c/cat.wav"_qs));
    QVERIFY(touch(root.path(), u"mp3/dog.mp3"_qs));

    Players players;
    kvt::PlayContext ctx = players.context(root.path());
    ctx.index1 = index1;
    ctx.numDevs = numDevs;
    // Every row expects success, even when nothing is heard or the mode is unknown.
    const kvt::SpeechResult result = kvt::playByMode(ctx, mode, word);
    QVERIFY2(result.ok(), qPrintable(result.text));
    QCOMPARE(players.heard(root.path()), expected);
    // An empty word must not reach the speech engine at all, not even for a voice choice or a
    // purge.
    if (word.isEmpty())
        QVERIFY(players.engine->calls().isEmpty());
}

// The companion's context: its library folders under the root, the program
// folder holding files it must never find. Columns: the player (1 plawav
// with fwav, 2 plmp3, 3 pwavmp3), whether the folders are set, the word,
// index1 and the device count. "/" in what is heard is the file-system root.
void TestMedia::companionPlayers_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index1");
    QTest::addColumn<int>("numDevs");
    QTest::addColumn<QStringList>("expected");

    // A word ending in NUL, refused like the path-like words below.
    const QString nul = u"cat"_qs + QChar(0);
    const auto row = [](const char* name, int mode, bool folders, const QString& word, int index1,
                        int numDevs, const QStringList& heard) {
        QTest::newRow(name) << mode << folders << word << index1 << numDevs << heard;
    };
    // The voice already chosen says a missing word, with or without devices.
    row("wav present", 1, true, u"cat"_qs, 1, 1, {u"wav:lib/wav/c/cat.wav"_qs});
    row("wav present, no device", 1, true, u"cat"_qs, 1, 0, {});
    row("wav missing", 1, true, u"emu"_qs, 1, 1, {u"say:emu"_qs});
    row("wav missing, no device", 1, true, u"emu"_qs, 1, 0, {u"say:emu"_qs});
    // With speech off (-4) and a device, the missing word plays its letter-folder path in the
    // library.
    row("wav missing, no speech", 1, true, u"emu"_qs, -4, 1, {u"wav:lib/wav/e/emu.wav"_qs});
    row("wav missing, nothing", 1, true, u"emu"_qs, -4, 0, {});
    // An empty word gives nothing, even with speech on.
    row("wav empty word", 1, true, QString(), 1, 0, {});
    row("mp3 present, no device", 2, true, u"dog"_qs, 1, 0, {u"media:lib/mp3/dog.mp3"_qs});
    row("mp3 missing", 2, true, u"emu"_qs, 1, 0, {u"say:emu"_qs});
    row("both, wav present", 3, true, u"cat"_qs, 1, 0, {u"media:lib/wav/c/cat.wav"_qs});
    row("both, mp3 present", 3, true, u"dog"_qs, 1, 0, {u"media:lib/mp3/dog.mp3"_qs});
    row("both missing", 3, true, u"emu"_qs, 1, 1, {u"say:emu"_qs});
    // A blank travels inside the path.
    row("wav blank", 1, true, u"ice cream"_qs, 1, 1, {u"wav:lib/wav/i/ice cream.wav"_qs});
    row("mp3 blank", 2, true, u"ice cream"_qs, 1, 1, {u"media:lib/mp3/ice cream.mp3"_qs});
    row("both blank", 3, true, u"ice cream"_qs, 1, 1, {u"media:lib/wav/i/ice cream.wav"_qs});
    // An empty folder is the root: the program folder's files are not found.
    row("wav no folder", 1, false, u"emu"_qs, 1, 1, {u"say:emu"_qs});
    // With no folders the lookup starts at '/', so prog's emu.wav is not found and the path played
    // is /e/emu.wav.
    row("wav no folder, no speech", 1, false, u"emu"_qs, -4, 1, {u"wav:/e/emu.wav"_qs});
    row("mp3 no folder", 2, false, u"dog"_qs, 1, 1, {u"say:dog"_qs});
    row("mp3 no folder, no speech", 2, false, u"dog"_qs, -4, 1, {u"media:/d/dog.mp3"_qs});
    row("both no folder, no speech", 3, false, u"cat"_qs, -4, 1, {u"media:/c/cat.wav"_qs});
    // Refused words are missing: said, else the wav's default sound and silence
    // of the media players (an empty path).
    for (const QString& word : {u"../lib/wav/c/cat"_qs, u"c/cat"_qs, u"c\\cat"_qs, u".."_qs, nul}) {
        // NUL is shown as \0 so that the row name stays printable.
        const QString shown = QString(word).replace(QChar(0), u"\\0"_qs);
        // Each refused word is checked four ways: said with speech on, and with speech off as an
        // empty-path call of each player.
        QTest::addRow("refused %s said", qPrintable(shown))
            << 1 << true << word << 1 << 1 << QStringList{u"say:"_qs + word};
        QTest::addRow("refused %s, wav", qPrintable(shown))
            << 1 << true << word << -4 << 1 << QStringList{u"wav:"_qs};
        QTest::addRow("refused %s, mp3", qPrintable(shown))
            << 2 << true << word << -4 << 1 << QStringList{u"media:"_qs};
        QTest::addRow("refused %s, both", qPrintable(shown))
            << 3 << true << word << -4 << 1 << QStringList{u"media:"_qs};
    }
}

void TestMedia::companionPlayers() {
    QFETCH(int, mode);
    QFETCH(bool, folders);
    QFETCH(QString, word);
    QFETCH(int, index1);
    QFETCH(int, numDevs);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    // prog holds files for words the library lacks or has, so any prog path in what is heard shows
    // the program folder leaking into a companion lookup.
    const QStringList files{u"lib/wav/c/cat.wav"_qs,       u"lib/mp3/dog.mp3"_qs,
                            u"lib/wav/i/ice cream.wav"_qs, u"lib/mp3/ice cream.mp3"_qs,
                            u"prog/wav/e/emu.wav"_qs,      u"prog/mp3/dog.mp3"_qs,
                            u"prog/wav/c/cat.wav"_qs};
    for (const QString& f : files)
        QVERIFY(touch(root.path(), f));

    Players players;
    // Starts from the companion's own context rather than Players::context and wires the folders
    // and players by hand.
    kvt::PlayContext ctx = kvt::PlayContext::companion();
    ctx.programFolder = QDir(root.path()).filePath(u"prog"_qs);
    if (folders) {
        ctx.fwav = QDir(root.path()).filePath(u"lib/wav"_qs);
        ctx.fmp3 = QDir(root.path()).filePath(u"lib/mp3"_qs);
    }
    ctx.index1 = index1;
    ctx.numDevs = numDevs;
    ctx.tts = &players.tts;
    ctx.sound = &players.sound;
    switch (mode) {
    case 1:
        // plawav takes its folder explicitly; here that is the library's wav folder, empty when
        // folders is false.
        QVERIFY(kvt::plawav(ctx, word, ctx.fwav).ok());
        break;
    case 2:
        QVERIFY(kvt::plmp3(ctx, word).ok());
        break;
    default:
        QVERIFY(kvt::pwavmp3(ctx, word).ok());
    }

    QStringList heard;
    const QString inRoot = root.path() + u'/';
    for (const kvt::AudioCall& c : players.audio->calls) {
        // Paths under the root lose that prefix. Others, such as '/e/emu.wav' or an empty path,
        // are kept whole.
        const QString where = c.path.startsWith(inRoot) ? c.path.mid(inRoot.size()) : c.path;
        // Unlike Players::heard, every call that is not PlayWav counts as media.
        heard << (c.kind == kvt::AudioCall::PlayWav ? u"wav:"_qs : u"media:"_qs) + where;
    }
    QStringList calls;
    for (const kvt::FakeSpeechCall& c : players.engine->calls()) {
        calls << c.call;
        // Only speak calls other than the purging blank count as heard; all call names are kept
        // for the selection checks below.
        if (c.call == u"speak" && c.text != u" ")
            heard << u"say:"_qs + c.text;
    }
    QCOMPARE(heard, expected);
    // The voice and output stay as the set-up left them.
    QVERIFY(!calls.contains(u"selectVoice"_qs));
    QVERIFY(!calls.contains(u"selectOutput"_qs));
}

// A word is said by purging with a blank, queueing the word and waiting; the
// wav player first chooses the voice and output from the context.
void TestMedia::speakingAWord() {
    QTemporaryDir root;
    Players players;
    kvt::PlayContext ctx = players.context(root.path());
    // index1 3 and index2 1 reach selectVoice and selectOutput as their flags, and the word is
    // spoken in voice 3.
    ctx.index1 = 3;
    ctx.index2 = 1;
    ctx.numDevs = 1;
    // With an empty folder no file is found, so the word is spoken.
    QVERIFY(kvt::plawav(ctx, u"猫"_qs, QString()).ok());

    QCOMPARE(players.engine->calls().size(), 7);
    const auto& calls = players.engine->calls();
    QCOMPARE(calls[0].call, u"selectVoice"_qs);
    QCOMPARE(calls[0].flags, 3);
    QCOMPARE(calls[1].call, u"selectOutput"_qs);
    QCOMPARE(calls[1].flags, 1);
    QCOMPARE(players.engine->spokenTexts(), (QStringList{u" "_qs, u"猫"_qs}));
    QStringList order;
    for (const auto& c : calls)
        order << c.call;
    QCOMPARE(order, (QStringList{u"selectVoice"_qs, u"selectOutput"_qs, u"purge"_qs, u"speak"_qs,
                                 u"waitUntilDone"_qs, u"speak"_qs, u"waitUntilDone"_qs}));
    // The blank purges; the word is queued in the chosen voice without purging.
    QVERIFY(calls[3].flags & kvt::SpeakPurge);
    QCOMPARE(calls[5].flags, int(kvt::SpeakAsync));
    QCOMPARE(calls[5].voice, 3);
    QCOMPARE(calls[6].flags, -1);
}

// fwav and fmp3 replace the program's own folders.
void TestMedia::libraryFolders() {
    QTemporaryDir root;
    QVERIFY(touch(root.path(), u"lib/wav/c/cat.wav"_qs));
    QVERIFY(touch(root.path(), u"lib/mp3/dog.mp3"_qs));
    QVERIFY(touch(root.path(), u"prog/wav/c/cat.wav"_qs));
    // other/ is found only when passed to plawav as its own folder, which is searched instead of
    // fwav.
    QVERIFY(touch(root.path(), u"other/c/cat.wav"_qs));

    Players players;
    kvt::PlayContext ctx = players.context(QDir(root.path()).filePath(u"prog"_qs));
    ctx.fwav = QDir(root.path()).filePath(u"lib/wav"_qs);
    ctx.fmp3 = QDir(root.path()).filePath(u"lib/mp3"_qs);
    ctx.numDevs = 1;
    // Mode 3 'dog' ends in fmp3, since fwav holds no dog.
    kvt::playByMode(ctx, 1, u"cat"_qs);
    kvt::playByMode(ctx, 2, u"dog"_qs);
    kvt::playByMode(ctx, 3, u"dog"_qs);
    kvt::plawav(ctx, u"cat"_qs, QDir(root.path()).filePath(u"other"_qs));
    QCOMPARE(players.heard(root.path()),
             (QStringList{u"wav:lib/wav/c/cat.wav"_qs, u"media:lib/mp3/dog.mp3"_qs,
                          u"media:lib/mp3/dog.mp3"_qs, u"wav:other/c/cat.wav"_qs}));
}

void TestMedia::speechFailure_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("calls");

    // Each row names the mode, the failure kind injected and the only engine call expected before
    // the word stops.
    const int property = int(kvt::SpeechResult::Kind::PropertyFailed);
    const int call = int(kvt::SpeechResult::Kind::CallFailed);
    // The first failure ends the word: nothing after it is asked of the voice.
    QTest::newRow("wav: voice choice") << 1 << property << QStringList{u"selectVoice"_qs};
    QTest::newRow("mp3: purge") << 2 << call << QStringList{u"purge"_qs};
    QTest::newRow("wav or mp3: purge") << 3 << call << QStringList{u"purge"_qs};
    QTest::newRow("voice: purge") << 4 << call << QStringList{u"purge"_qs};
}

void TestMedia::speechFailure() {
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QStringList, calls);

    QTemporaryDir root;
    Players players;
    kvt::PlayContext ctx = players.context(root.path());
    ctx.numDevs = 1;
    // The injected kind and text must come back unchanged in playByMode's result.
    players.engine->failNextCall(kvt::SpeechResult::Kind(kind), u"broken"_qs);
    const kvt::SpeechResult result = kvt::playByMode(ctx, mode, u"emu"_qs);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.text, u"broken"_qs);
    QStringList made;
    for (const auto& c : players.engine->calls())
        made << c.call;
    QCOMPARE(made, calls);
    // A failed voice also stops the sound: no audio call is made.
    QVERIFY(players.audio->calls.isEmpty());

    // Without an engine, or without a Speech at all, the word is lost
    // quietly: Unavailable, which the windows do not report.
    players.engine->setProbe(kvt::SpeechNoEngine);
    QCOMPARE(kvt::playByMode(ctx, mode, u"emu"_qs).kind, kvt::SpeechResult::Kind::Unavailable);
    // A null tts in the same context gives the same result.
    ctx.tts = nullptr;
    QCOMPARE(kvt::playByMode(ctx, mode, u"emu"_qs).kind, kvt::SpeechResult::Kind::Unavailable);
}

// The set-up's codes from what the engine offers and what the settings say;
// a failed call is reported with the codes then in force and spoils the voice.
// A settings window's list choice: the voice checked by a purged blank
// before its position is kept; the English list marks speech off meanwhile.
void TestMedia::settingsListChoice_data() {
    QTest::addColumn<QString>("list"); // english, chinese, output
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("slot"); // starts at 1
    QTest::addColumn<QStringList>("calls");
    // Entries are a call and its flags. A check selects the voice, purges with a blank, speaks and
    // waits. On failure the calls stop at the failing one.
    const QStringList checked{"selectVoice 2", "purge 2", "speak 2", "waitUntilDone -1"};
    const QStringList failed = checked.mid(0, 3);
    QTest::newRow("english") << "english" << 2 << "" << true << 2 << checked;
    // When the English check fails, the slot becomes -4. The Chinese list keeps its starting 1
    // when either its check or its selection fails.
    QTest::newRow("english, check fails") << "english" << 2 << "speak" << false << -4 << failed;
    QTest::newRow("chinese, check fails") << "chinese" << 2 << "speak" << false << 1 << failed;
    QTest::newRow("chinese, select fails")
        << "chinese" << 2 << "selectVoice" << false << 1 << QStringList{"selectVoice 2"};
    // Position 0 sets slot 0 and selects no voice, yet the blank is still purged, spoken and
    // waited for.
    QTest::newRow("english, none chosen") << "english" << 0 << "" << true << 0 << checked.mid(1);
    QTest::newRow("output") << "output" << 1 << "" << true << 1 << QStringList{"selectOutput 1"};
    // Output position 0 sets slot 0 and makes no call.
    QTest::newRow("output, none chosen") << "output" << 0 << "" << true << 0 << QStringList{};
    QTest::newRow("output fails") << "output" << 1 << "selectOutput" << false << 1
                                  << QStringList{"selectOutput 1"};
}

void TestMedia::settingsListChoice() {
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, failing);
    QFETCH(bool, ok);
    QFETCH(int, slot);
    QFETCH(QStringList, calls);
    kvt::test::FakeSpeech fake;
    // Calls made while FakeSpeech was built are cleared, so only the choice's own calls are
    // compared.
    fake.engine->clearCalls();
    if (!failing.isEmpty())
        fake.engine->failCall(failing, kvt::SpeechResult::Kind::CallFailed);
    // value starts at 1, so an unchanged slot and a changed one can be told apart.
    int value = 1;
    kvt::SpeechResult r;
    if (list == u"output"_qs)
        r = kvt::chooseOutput(kvt::currentSpeech(), position, value);
    else if (list == u"english"_qs)
        r = kvt::chooseVoice(kvt::currentSpeech(), position, value, -4);
    else
        r = kvt::chooseVoice(kvt::currentSpeech(), position, value);
    QCOMPARE(r.ok(), ok);
    QCOMPARE(value, slot);
    QStringList made;
    for (const kvt::FakeSpeechCall& c : fake.engine->calls())
        made << c.call + u' ' + QString::number(c.flags);
    QCOMPARE(made, calls);
    // Without a speech object nothing is chosen.
    kvt::releaseSpeech();
    int untouched = 3;
    QCOMPARE(kvt::chooseVoice(nullptr, 1, untouched, -4).kind,
             kvt::SpeechResult::Kind::Unavailable);
    QCOMPARE(untouched, 3);
}

void TestMedia::speechSetUp_data() {
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("ini");     // lines of [TTS]
    QTest::addColumn<bool>("companion");  // no output, warm-up always
    QTest::addColumn<QString>("failing"); // the engine call that fails
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QList<int>>("codes"); // index1..index4
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("reported"); // index1 at each failure

    // Calls of a full set-up: select voice index1 and output index2, then a warm-up purge, speak
    // and wait.
    const QStringList ready{"selectVoice 2", "selectOutput 1", "purge", "speak", "waitUntilDone"};
    const QString ini = "index1=2\nindex2=1\nindex3=3\nindex4=4\n";
    QTest::newRow("ready") << int(kvt::SpeechReady) << ini << false << "" << true
                           << QList<int>{2, 1, 3, 4} << ready << QList<int>{};
    // With no keys every index defaults to 1.
    QTest::newRow("no keys") << int(kvt::SpeechReady) << "" << false << "" << true
                             << QList<int>{1, 1, 1, 1}
                             << QStringList{"selectVoice 1", "selectOutput 1", "purge", "speak",
                                            "waitUntilDone"}
                             << QList<int>{};
    // A failing probe sets index1 to -1, -2 or -3 for no engine, no voice or no output and zeroes
    // the rest. It makes no call and leaves the set-up incomplete.
    QTest::newRow("no engine") << int(kvt::SpeechNoEngine) << ini << false << "" << false
                               << QList<int>{-1, 0, 0, 0} << QStringList{} << QList<int>{};
    QTest::newRow("no voice") << int(kvt::SpeechNoVoice) << ini << false << "" << false
                              << QList<int>{-2, 0, 0, 0} << QStringList{} << QList<int>{};
    QTest::newRow("no output") << int(kvt::SpeechNoOutput) << ini << false << "" << false
                               << QList<int>{-3, 0, 0, 0} << QStringList{} << QList<int>{};
    // index1 0 or 4 is refused and becomes -4. No voice is selected and there is no warm-up; only
    // the output is chosen.
    QTest::newRow("voice 0") << int(kvt::SpeechReady) << "index1=0\nindex2=1\n"
                             << false << "" << true << QList<int>{-4, 1, 1, 1}
                             << QStringList{"selectOutput 1"} << QList<int>{};
    QTest::newRow("voice too large") << int(kvt::SpeechReady) << "index1=4\nindex2=1\n"
                                     << false << "" << true << QList<int>{-4, 1, 1, 1}
                                     << QStringList{"selectOutput 1"} << QList<int>{};
    // index2 2 is refused for output and becomes -4, while voice 3 is still selected.
    QTest::newRow("output out of range") << int(kvt::SpeechReady) << "index1=3\nindex2=2\n"
                                         << false << "" << true << QList<int>{3, -4, 1, 1}
                                         << QStringList{"selectVoice 3"} << QList<int>{};
    // A refused selectVoice turns index1 to -4, yet the output is still selected. The callback saw
    // index1 still at 2 when the failure came.
    QTest::newRow("voice refused")
        << int(kvt::SpeechReady) << ini << false << "selectVoice" << true << QList<int>{-4, 1, 3, 4}
        << QStringList{"selectVoice 2", "selectOutput 1"} << QList<int>{2};
    // A failed warm-up purge also turns index1 to -4 and is reported while index1 is 2.
    QTest::newRow("warm-up refused")
        << int(kvt::SpeechReady) << ini << false << "purge" << true << QList<int>{-4, 1, 3, 4}
        << QStringList{"selectVoice 2", "selectOutput 1", "purge"} << QList<int>{2};
    // The companion selects no output and leaves index2 to index4 at 0.
    QTest::newRow("companion") << int(kvt::SpeechReady) << ini << true << "" << true
                               << QList<int>{2, 0, 0, 0}
                               << QStringList{"selectVoice 2", "purge", "speak", "waitUntilDone"}
                               << QList<int>{};
    // With no usable voice the companion still warms up, without selecting one.
    QTest::newRow("companion, voice too large")
        << int(kvt::SpeechReady) << "index1=9\n"
        << true << "" << true << QList<int>{-4, 0, 0, 0}
        << QStringList{"purge", "speak", "waitUntilDone"} << QList<int>{};
    QTest::newRow("companion, no output")
        << int(kvt::SpeechNoOutput) << ini << true << "" << false << QList<int>{-3, 0, 0, 0}
        << QStringList{} << QList<int>{};
}

void TestMedia::speechSetUp() {
    QFETCH(int, probe);
    QFETCH(QString, ini);
    QFETCH(bool, companion);
    QFETCH(QString, failing);
    QFETCH(bool, complete);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, reported);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"kvt1.ini"_qs);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes the [TTS] section header and the row's keys as the profile the set-up reads.
    f.write("[TTS]\n" + ini.toUtf8());
    f.close();

    kvt::test::FakeSpeech fake(false);
    // prepare sets the row's probe and failing call on the fake engine.
    fake.prepare = [&](kvt::FakeSpeechEngine& e) {
        e.setProbe(probe);
        if (!failing.isEmpty())
            e.failCall(failing, kvt::SpeechResult::Kind::CallFailed);
    };
    kvt::SpeechSetUpOptions options;
    // The companion skips the output and warms up even without a voice.
    options.selectOutput = !companion;
    options.warmUpWithoutVoice = companion;
    QList<int> seen;
    const kvt::SpeechSetUp s = kvt::setUpSpeech(
        rt::Profile(path), options, [&](const kvt::SpeechResult& r, const kvt::SpeechSetUp& now) {
            if (!r.ok())
                seen << now.index1;
        });
    QCOMPARE(s.complete, complete);
    QCOMPARE((QList<int>{s.index1, s.index2, s.index3, s.index4}), codes);
    QCOMPARE(seen, reported);
    // Without an engine the speech object goes again.
    QCOMPARE(kvt::currentSpeech() != nullptr, probe != kvt::SpeechNoEngine);
    QStringList made;
    for (const kvt::FakeSpeechCall& c : fake.engine->calls())
        made << (c.call.startsWith(u"select"_qs) ? c.call + u' ' + QString::number(c.flags)
                                                 : c.call);
    QCOMPARE(made, calls);
}

// Runs first among the module's tests: nothing has loaded it yet.
void TestMedia::fakesNeedNoModule() {
    kvt::test::FakeSpeech speech(false);
    kvt::test::FakeSound sound;
    // With fakes in place audio counts as loaded, although the program's module has not been
    // loaded, as the last check shows.
    QVERIFY(kvt::audioLoaded());
    QObject context;
    bool ran = false;
    kvt::whenAudioLoaded(&context, [&] { ran = true; });
    QVERIFY(!ran); // always queued, so the caller finishes first
    // QTRY_VERIFY runs the event loop until the queued call has run.
    QTRY_VERIFY(ran);
    QVERIFY(!kvt::AudioModule::program().loaded());
}

void TestMedia::theModuleArrivesOnTheEventLoop() {
    // Loads the program's real audio module; whenLoaded callbacks run on this thread once the load
    // ends.
    kvt::AudioModule module(kvt::AudioModule::programFiles());
    QObject context;
    auto gone = std::make_unique<QObject>();
    QThread* ranOn = nullptr;
    bool goneRan = false;
    module.whenLoaded(&context, [&] { ranOn = QThread::currentThread(); });
    // This callback's context is destroyed before the load ends, so its callback does not run.
    module.whenLoaded(gone.get(), [&] { goneRan = true; });
    gone.reset();
    QVERIFY(!ranOn);
    QTRY_VERIFY(ranOn);
    QCOMPARE(ranOn, QThread::currentThread());
    QVERIFY(module.loaded());
    QVERIFY2(module.error().isEmpty(), qPrintable(module.error()));
    // Extra events are processed so that a queued callback for the destroyed context would have
    // had its chance.
    QCoreApplication::processEvents();
    QVERIFY(!goneRan);

    // Once loaded, a late caller is still queued.
    bool late = false;
    module.whenLoaded(&context, [&] { late = true; });
    QVERIFY(!late);
    QTRY_VERIFY(late);

    auto engine = module.makeSpeechEngine();
    QVERIFY(engine);
    kvt::Speech speech(std::move(engine));
    // The real engine may lack an output device, so either probe is accepted.
    QVERIFY(speech.probe() == kvt::SpeechReady || speech.probe() == kvt::SpeechNoOutput);
    QCOMPARE(speech.voiceNames(), kvt::speechVoiceNames());
    auto backend = module.makeAudioBackend();
    QVERIFY(backend);
    QVERIFY(backend->outputDeviceCount() >= 0);
}

void TestMedia::aMissingOrForeignModuleLeavesSilence_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    // The error for a missing file names its folder.
    QTest::newRow("missing") << path(u"nowhere/libkvtaudio.so"_qs) << u"nowhere"_qs;
    // Loads, but has none of the entry points.
    QTest::newRow("foreign") << u"libm.so.6"_qs << u"not this program's audio module"_qs;
}

void TestMedia::aMissingOrForeignModuleLeavesSilence() {
    QFETCH(QString, file);
    QFETCH(QString, error);
    // A module given a single file name instead of the program's list.
    kvt::AudioModule module({file});
    QObject context;
    bool ran = false;
    module.whenLoaded(&context, [&] { ran = true; });
    // Blocks until the load ends. After that loaded() is true even though the load failed.
    module.waitUntilLoaded();
    QVERIFY(module.loaded());
    QVERIFY2(module.error().contains(error), qPrintable(module.error()));
    // A failed load yields no speech engine and no audio backend.
    QVERIFY(!module.makeSpeechEngine());
    QVERIFY(!module.makeAudioBackend());
    QTRY_VERIFY(ran); // waiting callers still hear the load has ended
}

void TestMedia::theProgramsSoundAndSpeechComeFromTheModule() {
    kvt::Speech* speech = kvt::connectSpeech();
    // After connectSpeech the program's module is loaded and audio counts as loaded.
    QVERIFY(kvt::AudioModule::program().loaded());
    QVERIFY(kvt::audioLoaded());
    QVERIFY(speech);
    QCOMPARE(speech->voiceNames(), kvt::speechVoiceNames());
    QVERIFY(kvt::sound().outputDeviceCount() >= 0);
    kvt::releaseAudio();
}

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    // The media tests run as their own program, with a QCoreApplication.
    QCoreApplication app(argc, argv);
    TestMedia test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_media.moc"
