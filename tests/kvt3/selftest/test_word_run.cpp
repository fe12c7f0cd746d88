// The word list's runs over a fake voice, without a window: the order of
// their speech calls and pauses, a stop midway, a failure midway; the
// sentence, pause and row click rules beside them.
#include "program_folder.h"
#include "scripted.h"

#include <grid/grid_data.h>
#include <kvt3/common/statistics.h>
#include <kvt3/selftest/display.h>
#include <kvt3/selftest/word_run.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using kvt3::RunEnd;

// A run's trace: its speech calls as the engine saw them, its pauses, the
// wav files it played and the failures it reported, in order.
struct Bench {
    // The Bench keeps this raw pointer to script failures and probes, while `speech` below owns
    // the engine. Declaring it first lets `speech` be built from it, and it stays valid as long as
    // the Bench does.
    kvt::FakeSpeechEngine* engine = new kvt::FakeSpeechEngine;
    // Takes ownership of the fake engine, so every speech call a run makes reaches
    // `engine->onCall`.
    kvt::Speech speech{std::unique_ptr<kvt::SpeechEngine>(engine)};
    // When set, `run()` hands WordRun a null Speech, for runs that must work without any voice.
    bool noSpeech = false;
    // The rows use the cyhx1 columns; only "da" (the word) and "lx2" (the meaning) are filled
    // here.
    rt::GridData rows{kvt3::cyhx1Columns()};
    // The inputs hook returns a copy of this on every call, so a change made in `onPause` shows in
    // whatever the run asks for next.
    kvt3::WordRunInputs in;
    // Serves as the program folder and the default recording place; it is removed with the Bench.
    QTemporaryDir dir;
    QString where; // what the recording was given
    // Asks `record` for one file holding every row instead of a file per word.
    bool single = false;
    // Entries come from `describe` for engine calls and from the hooks ("pause N", "started",
    // "play W", "failed C: T"), in the order they happened.
    QStringList trace;
    // The first argument of each progress call; the total is dropped.
    QList<int> progress;
    QString failAt;  // the trace entry whose call fails
    int stopAt = -1; // the pause in which a stop is asked for
    // Counts wait calls from 1, so `stopAt` and `onPause` see the first pause as 1.
    int pauses = 0;
    // Called after the stop check in every pause, with that pause's number, to change `in` or the
    // rows mid-run.
    std::function<void(int pause)> onPause;

    // The defaults make a meaning switch to voice 3 and a silence to voice 2, the "voice 3" and
    // "quiet N" entries of the expected traces.
    Bench() {
        in.pattern = "1";
        in.chinese = 3;
        in.silent = 2;
        in.programFolder = dir.path();
        // The wav folder holds per-word recordings. With go.wav present, a mixed recording plays
        // "go" from file ("wav go.wav") instead of speaking it.
        QDir(dir.path()).mkpath("wav");
        kvt::test::writeFile(dir.filePath("wav/go.wav"), "RIFF"); // go has its own recording
        where = dir.path();
        // Every engine call is traced before its failure is armed, so a failing call still shows
        // in the trace, followed by the run's reaction.
        engine->onCall = [this](const kvt::FakeSpeechCall& c) {
            trace << describe(c);
            if (failsHere(trace.last())) // this very call, as the engine checks after the hook
                engine->failNextCall(kvt::SpeechResult::Kind::CallFailed);
        };
    }

    // True only for the first entry equal to `failAt`. Clearing it lets later identical calls,
    // such as a second "say ab", succeed.
    bool failsHere(const QString& entry) {
        if (entry != failAt)
            return false;
        failAt.clear();
        return true;
    }

    // Turns a fake call into a short entry. The number is the call's flags: the voice or output
    // index, the volume, the rate, or for beginFile the quality (quality=2 gives "open go.wav 2").
    static QString describe(const kvt::FakeSpeechCall& c) {
        const QString n = QString::number(c.flags);
        // Calls not named here, such as purge, pause and resume, fall through to their bare name
        // below.
        if (c.call == "selectVoice")
            return "voice " + n;
        if (c.call == "selectOutput")
            return "output " + n;
        if (c.call == "setVolume")
            return "volume " + n;
        if (c.call == "setRate")
            return "rate " + n;
        if (c.call == "waitUntilDone")
            return "done";
        if (c.call == "beginFile")
            return "open " + QFileInfo(c.text).fileName() + " " + n;
        if (c.call == "speakWavFile")
            return "wav " + QFileInfo(c.text).fileName();
        if (c.call == "endFile")
            return "close";
        if (c.call != "speak")
            return c.call;
        // The milliseconds are taken between the first pair of quotes, so `<SILENCE MSEC="1000"/>`
        // becomes "silence 1000".
        if (c.text.startsWith("<SILENCE MSEC=\""))
            return "silence " + c.text.section('"', 1, 1);
        // Whitespace-only text is shown as "blank", as in the "purge, say blank, done" step before
        // a meaning or a sentence.
        return "say " + (c.text.trimmed().isEmpty() ? QString("blank") : c.text);
    }

    // The lambdas capture `this`, so the Bench must outlive any WordRun built from these hooks.
    kvt3::WordRunHooks hooks() {
        kvt3::WordRunHooks h;
        h.inputs = [this] { return in; };
        h.wait = [this](int ms) {
            trace << QString("pause %1").arg(ms);
            ++pauses;
            // A `stopAt` of -1 never matches, since `pauses` is at least 1 here. A match only sets
            // the flag that `stopped` reports later; the pause itself still completes.
            if (pauses == stopAt)
                stop = true;
            if (onPause)
                onPause(pauses);
            // Always lets the run go on; `waitRefused` replaces this hook with one returning
            // false.
            return true;
        };
        h.stopped = [this] { return stop; };
        h.started = [this] { trace << "started"; };
        h.progress = [this](int done, int) { progress << done; };
        // Stands in for playing a word's recording. It fails with "no file" when its own entry,
        // for example "play ab", is `failAt`.
        h.playWav = [this](const QString& word) {
            trace << "play " + word;
            return failsHere(trace.last())
                       ? kvt::SpeechResult::fail(kvt::SpeechResult::Kind::CallFailed, "no file")
                       : kvt::SpeechResult::success();
        };
        // Records which control the failure is reported by (cb_9, readzm, cbx_2, …) with the
        // result's text.
        h.failed = [this](const kvt::SpeechResult& r, const QString& control) {
            trace << "failed " + control + ": " + r.text;
        };
        return h;
    }

    // Builds a fresh WordRun each time, over the Bench's Speech or, with "nospeech", none.
    kvt3::WordRun run() { return kvt3::WordRun(noSpeech ? nullptr : &speech, hooks()); }

    // `meanings.value(i)` gives an empty string past the list's end, so every row gets an "lx2"
    // item even when fewer meanings are passed.
    void fill(const QStringList& words, const QStringList& meanings) {
        for (int i = 0; i < words.size(); ++i) {
            const int row = rows.insertRow(0);
            rows.setItem(row, "da", words[i]);
            rows.setItem(row, "lx2", meanings.value(i));
        }
    }

    // "passes=2 seconds=0 spell pattern=3 meanings synth single quality=2
    // nospeech noengine where=missing/all.wav"
    void set(const QString& settings) {
        // Tokens are split on spaces. The key is the text before the first '=' and the value
        // everything after it; bare flags have no value, and unknown keys are ignored.
        for (const QString& s : settings.split(' ', Qt::SkipEmptyParts)) {
            const QString key = s.section('=', 0, 0);
            const QString value = s.section('=', 1);
            if (key == "passes")
                in.passes = value.toInt();
            else if (key == "seconds")
                in.seconds = value.toInt();
            else if (key == "spell")
                in.spell = true;
            else if (key == "pattern")
                in.pattern = value;
            else if (key == "meanings")
                in.meanings = true;
            else if (key == "synth")
                in.mixed = false;
            else if (key == "quality")
                in.quality = value.toInt();
            else if (key == "single")
                single = true;
            else if (key == "nospeech")
                noSpeech = true;
            else if (key == "noengine")
                engine->setProbe(kvt::SpeechNoEngine);
            else if (key == "where")
                where = dir.filePath(value);
        }
        // Single-file recording without "where" writes all.wav in the temporary folder; "where="
        // gives a path under it instead.
        if (single && where == dir.path())
            where = dir.filePath("all.wav");
    }

    // "read" and "round" report the RunEnd's name. Any other mode records and reports "finished"
    // or "ended", plus ": text" when a failure was collected, such as "ended: fake failure".
    QString runMode(const QString& mode) {
        kvt3::WordRun r = run();
        if (mode == "read")
            return endName(r.readAloud(rows));
        if (mode == "round")
            return endName(r.playRound(rows));
        const kvt3::RecordResult result = r.record(rows, where, single);
        return (result.finished ? "finished" : "ended") +
               (result.failure.isEmpty() ? QString() : ": " + result.failure);
    }

    // Any end that is neither Done nor Stopped is named "Failed".
    static QString endName(RunEnd end) {
        return end == RunEnd::Done ? "Done" : end == RunEnd::Stopped ? "Stopped" : "Failed";
    }

private:
    // Reachable only through the wait hook, which sets it, and the stopped hook, which reads it;
    // each Bench starts with it false.
    bool stop = false;
};

// The expected trace, with two short forms: "setup" for the voice, output,
// volume and rate a run starts with, and "quiet N" for a silence of N ms
// spoken in the pause voice, back to the English one after.
QStringList expand(const QString& expected) {
    // Entries are split on ", " exactly, so an expected entry must not itself contain that
    // sequence.
    QStringList out;
    for (const QString& e : expected.split(", ", Qt::SkipEmptyParts)) {
        // A run that sets itself up fully starts with voice 1, output 1, volume 100 and rate 0;
        // rounds and sentence controls list only their volume and rate.
        if (e == "setup")
            out << "voice 1"
                << "output 1"
                << "volume 100"
                << "rate 0";
        else if (e.startsWith("quiet "))
            out << "voice 2"
                << "silence " + e.mid(6) << "done"
                << "voice 1";
        else
            out << e;
    }
    // For example, "setup, quiet 1000" expands to eight entries: the four set-up calls, then voice
    // 2, silence 1000, done and voice 1.
    return out;
}

} // namespace

// Checks WordRun's three runs, the sentence text and controls, row clicks and mode drills, each
// against a fresh Bench or grid.
class TestWordRun : public QObject {
    Q_OBJECT
private slots:
    // `stopAt` is the pause that asks for a stop (-1 for none), `failAt` the trace entry whose
    // call fails ("" for none). `trace` uses `expand`'s short forms, and `end` may hold DIR for
    // the temporary folder.
    void runs_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("meanings");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("end");

        // 间隔连播
        QTest::newRow("read: a word, an empty row, no meanings")
            << "read" << QStringList{"ab", ""} << QStringList{"甲", "乙"} << "" << -1 << ""
            << "setup, started, pause 1000, say ab, done, pause 1000"
            << "Done";
        // Pass 1 spells letter by letter at rate 0 after the word, skipping the '-'. Pass 2 speaks
        // the hyphen-free word inside SPELL tags with no pause before it.
        QTest::newRow("read: spelt by letter on pass 1, at once after")
            << "read" << QStringList{"a-b"} << QStringList{} << "passes=2 spell" << -1 << ""
            << "setup, started, pause 1000, say a-b, done, pause 1000, rate 0, say a, done, "
               "say b, done, pause 1000, say a-b, done, pause 1000, say <SPELL>ab</SPELL>, done"
            << "Done";
        // With seconds=0 every pause is 1 ms. The meaning "  甲 " is spoken trimmed in voice 3, and
        // the whitespace-only " " is not spoken at all, so no voice switch follows cd.
        QTest::newRow("read: meanings trimmed, in the Chinese voice; no interval is 1 ms")
            << "read" << QStringList{"ab", "cd"} << QStringList{"  甲 ", " "}
            << "meanings seconds=0" << -1 << ""
            << "setup, started, pause 1, say ab, done, pause 1, voice 3, say 甲, done, voice 1, "
               "pause 1, say cd, done"
            << "Done";
        // The stop asked in pause 1 still lets "ab" be spoken and awaited, then the run ends
        // without the pause that would follow it.
        QTest::newRow("read: a stop in a pause ends after the row under way")
            << "read" << QStringList{"ab", "cd"} << QStringList{} << "" << 1 << ""
            << "setup, started, pause 1000, say ab, done"
            << "Stopped";
        // The failed call gets no "done"; the run reports it through cb_9 and ends as Failed.
        QTest::newRow("read: a failed word, reported by its button")
            << "read" << QStringList{"ab", "cd"} << QStringList{} << "" << -1 << "say ab"
            << "setup, started, pause 1000, say ab, failed cb_9: fake failure"
            << "Failed";
        QTest::newRow("read: a failed letter, reported by the spelling")
            << "read" << QStringList{"ab"} << QStringList{} << "spell" << -1 << "say b"
            << "setup, started, pause 1000, say ab, done, pause 1000, rate 0, say a, done, say b, "
               "failed readzm: fake failure"
            << "Failed";
        // A failure at "output 1" means volume, rate and the started hook are never reached.
        QTest::newRow("read: a failed set-up call starts nothing")
            << "read" << QStringList{"ab"} << QStringList{} << "" << -1 << "output 1"
            << "voice 1, output 1, failed cb_9: fake failure"
            << "Failed";
        // With no engine there are no speech calls, set-up included, yet the pauses for the word,
        // the spelling and the meaning all stay.
        QTest::newRow("read: no engine is no failure, the pauses stay")
            << "read" << QStringList{"ab"} << QStringList{"甲"} << "noengine spell meanings" << -1
            << ""
            << "started, pause 1000, pause 1000, pause 1000"
            << "Done";

        // 连播wav
        QTest::newRow("round: each word n times, round the list until stopped")
            << "round" << QStringList{"ab", "", "cd"} << QStringList{} << "passes=2" << 6 << ""
            << "volume 100, rate 0, started, play ab, pause 1000, play ab, pause 1000, pause 1000, "
               "play cd, pause 1000, play cd, pause 1000, play ab, pause 1000, play ab, pause 1000"
            << "Stopped";
        // Pattern 3 spells slowly at rate -10 after one pause, then spells again at rate 0 after
        // another; the stop asked in pause 3 ends the run after that second spelling.
        QTest::newRow("round: pattern 3, slowly, a second, then at rate 0")
            << "round" << QStringList{"ab"} << QStringList{} << "spell pattern=3 seconds=0" << 3
            << ""
            << "volume 100, rate 0, started, play ab, pause 1000, pause 1000, rate -10, say a, "
               "done, say b, done, rate 0, pause 1000, rate 0, say a, done, say b, done"
            << "Stopped";
        // Pattern 2 spells every character slowly, the '-' included, and returns to rate 0
        // afterwards.
        QTest::newRow("round: pattern 2, the whole word slowly")
            << "round" << QStringList{"a-b"} << QStringList{} << "spell pattern=2" << 2 << ""
            << "volume 100, rate 0, started, play a-b, pause 1000, pause 1000, rate -10, say a, "
               "done, say -, done, say b, done, rate 0"
            << "Stopped";
        // seconds=2 makes each pause 2000 ms. The meaning is spoken after a purge and a blank,
        // trimmed, between switches to voice 3 and back to voice 1.
        QTest::newRow("round: the meaning cuts in, in the Chinese voice")
            << "round" << QStringList{"ab"} << QStringList{" 甲"} << "meanings seconds=2" << 2 << ""
            << "volume 100, rate 0, started, play ab, pause 2000, pause 2000, voice 3, purge, "
               "say blank, done, say 甲, done, voice 1"
            << "Stopped";
        // Without a Speech, only the started hook, the file playing and the pauses remain.
        QTest::newRow("round: no voice, the files alone and the spelling's pauses")
            << "round" << QStringList{"ab"} << QStringList{"甲"}
            << "nospeech spell pattern=3 meanings" << 3 << ""
            << "started, play ab, pause 1000, pause 1000, pause 1000"
            << "Stopped";
        QTest::newRow("round: an empty list ends at once")
            << "round" << QStringList{} << QStringList{} << "" << -1 << ""
            << "volume 100, rate 0, started"
            << "Done";
        // The playWav failure is reported through cbx_2 with that hook's own text, "no file".
        QTest::newRow("round: a failed playing, reported by its box")
            << "round" << QStringList{"ab"} << QStringList{} << "" << -1 << "play ab"
            << "volume 100, rate 0, started, play ab, failed cbx_2: no file"
            << "Failed";

        // 录音
        QTest::newRow("record: one file, a word's own wav, the voice, every row a pause")
            << "record" << QStringList{"go", "", "hi"} << QStringList{"走", "空", "好"}
            << "single seconds=2" << -1 << ""
            << "setup, started, open all.wav 1, quiet 1000, wav go.wav, done, quiet 2000, "
               "quiet 2000, quiet 1000, voice 1, say hi, done, quiet 2000, close, output 1"
            << "finished";
        // "synth" speaks "go" despite go.wav, and the quality reaches beginFile's flag. The empty
        // row makes no file, and the empty meaning of "hi" is not spoken.
        QTest::newRow("record: a file per word with meanings, none for an empty row")
            << "record" << QStringList{"go", "", "hi"} << QStringList{"走", "空", ""}
            << "seconds=2 synth meanings quality=2" << -1 << ""
            << "setup, started, open go.wav 2, quiet 1000, voice 1, say go, done, quiet 2000, "
               "voice 3, say 走, done, voice 1, quiet 2000, close, open hi.wav 2, quiet 1000, "
               "voice 1, say hi, done, quiet 2000, close, output 1"
            << "finished";
        // Both passes go into the one file. The pattern-3 spelling runs slow then at rate 0, each
        // part separated by silences.
        QTest::newRow("record: twice, spelt by pattern 3 with silences")
            << "record" << QStringList{"ab"} << QStringList{}
            << "single passes=2 spell pattern=3 seconds=2" << -1 << ""
            << "setup, started, open all.wav 1, quiet 1000, voice 1, say ab, done, quiet 1000, "
               "voice 1, say ab, done, quiet 2000, rate -10, say a, done, say b, done, rate 0, "
               "quiet 1000, rate 0, say a, done, say b, done, quiet 2000, close, output 1"
            << "finished";
        // A failed wav playing closes the open file and restores output 1. The failure comes back
        // in the result, not through the failed hook.
        QTest::newRow("record: a failure ends the file, back to the speakers, unreported")
            << "record" << QStringList{"go", "hi"} << QStringList{} << "single" << -1
            << "wav go.wav"
            << "setup, started, open all.wav 1, quiet 500, wav go.wav, close, output 1"
            << "ended: fake failure";
        // When beginFile itself fails, no close follows, but the output is still restored.
        QTest::newRow("record: a file that did not begin is not ended")
            << "record" << QStringList{"go"} << QStringList{} << "" << -1 << "open go.wav 1"
            << "setup, started, open go.wav 1, output 1"
            << "ended: fake failure";
        // A failure during set-up restores output 1 before anything starts.
        QTest::newRow("record: a failed set-up call")
            << "record" << QStringList{"go"} << QStringList{} << "" << -1 << "volume 100"
            << "voice 1, output 1, volume 100, output 1"
            << "ended: fake failure";
        // The folder "none" does not exist, so the file cannot be created and the result's message
        // carries its full path.
        QTest::newRow("record: a name that cannot be made")
            << "record" << QStringList{"go"} << QStringList{} << "single where=none/all.wav" << -1
            << ""
            << "setup, started, output 1"
            << "ended: 不能创建文件 DIR/none/all.wav";
    }
    // Settings are applied after the rows are filled. `end.replace` puts the temporary folder's
    // path in place of DIR before comparing.
    void runs() {
        QFETCH(QString, mode);
        QFETCH(QStringList, words);
        QFETCH(QStringList, meanings);
        QFETCH(QString, settings);
        QFETCH(int, stopAt);
        QFETCH(QString, failAt);
        QFETCH(QString, trace);
        QFETCH(QString, end);
        Bench b;
        b.fill(words, meanings);
        b.set(settings);
        b.stopAt = stopAt;
        b.failAt = failAt;
        QCOMPARE(b.runMode(mode), end.replace("DIR", b.dir.path()));
        QCOMPARE(b.trace, expand(trace));
    }

    // 间隔连播 keeps the settings it started with; 连播wav follows the
    // controls as they change, the spelling pattern included.
    void settingsAsTheRunGoes() {
        // Spelling is switched on in the first pause, but no letter is spoken, so the read kept
        // the inputs it had when it began.
        Bench read;
        read.fill({"ab"}, {});
        read.onPause = [&](int) { read.in.spell = true; };
        QCOMPARE(read.runMode("read"), "Done");
        QVERIFY(!read.trace.contains("say a"));

        // Pause 1 sets pattern 2 and pause 2 sets pattern 1. The spelling that follows, at rate 0
        // without the '-', is pattern 1's, the value read last.
        Bench round;
        round.fill({"a-b"}, {});
        round.stopAt = 2;
        round.onPause = [&](int pause) {
            round.in.spell = true;
            round.in.pattern = pause == 1 ? "2" : "1";
        };
        QCOMPARE(round.runMode("round"), "Stopped");
        QCOMPARE(round.trace, expand("volume 100, rate 0, started, play a-b, pause 1000, "
                                     "pause 1000, rate 0, say a, done, say b, done"));
    }

    // Rows removed during 间隔连播 end each pass at the last row left; the
    // progress starts over with each pass.
    void rowsRemovedMidRead() {
        // Deleting row 3 in the first pause, before anything is spoken, leaves two rows, so each
        // pass speaks only ab and cd. Progress still runs 0, 1, 2 on each pass.
        Bench b;
        b.fill({"ab", "cd", "ef"}, {});
        b.set("passes=2");
        b.onPause = [&](int pause) {
            if (pause == 1)
                b.rows.deleteRow(3);
        };
        QCOMPARE(b.runMode("read"), "Done");
        QCOMPARE(b.engine->spokenTexts(), (QStringList{"ab", "cd", "ab", "cd"}));
        QCOMPARE(b.progress, (QList<int>{0, 1, 2, 0, 1, 2}));
    }

    // A window that goes during a pause ends the run there.
    void waitRefused() {
        // A wait that returns false stops readAloud before its first word, and stops playRound
        // after the single playing that precedes its first pause.
        Bench b;
        b.fill({"ab", "cd"}, {});
        kvt3::WordRunHooks h = b.hooks();
        h.wait = [](int) { return false; };
        QCOMPARE(kvt3::WordRun(&b.speech, h).readAloud(b.rows), RunEnd::Stopped);
        QVERIFY(b.engine->spokenTexts().isEmpty());
        QCOMPARE(kvt3::WordRun(&b.speech, h).playRound(b.rows), RunEnd::Stopped);
        QCOMPARE(b.trace.count("play ab"), 1);
    }

    // Another control's failure while a recording runs is shown with it and
    // puts the speakers back; it never reaches the error handler.
    void recordingCollectsOtherFailures() {
        // The hook notes a PropertyFailed result while "hi" is spoken, from inside the recording.
        Bench b;
        b.fill({"hi"}, {});
        kvt3::WordRun run = b.run();
        b.engine->onCall = [&](const kvt::FakeSpeechCall& c) {
            b.trace << Bench::describe(c);
            if (c.call == "speak" && c.text == "hi")
                run.noteFailure(
                    kvt::SpeechResult::fail(kvt::SpeechResult::Kind::PropertyFailed, "volume"));
        };
        // The recording still finishes, and `noteFailure`'s text becomes its failure. The trace
        // ends with close and two output calls, and no "failed" entry appears.
        const kvt3::RecordResult result = run.record(b.rows, b.dir.path(), false);
        QVERIFY(result.finished);
        QCOMPARE(result.failure, "volume");
        QCOMPARE(b.trace.mid(b.trace.size() - 3), (QStringList{"close", "output 1", "output 1"}));
        QVERIFY(!b.trace.join(',').contains("failed"));
    }

    // "-" stands for `wordSentence` giving no text at all.
    void sentence_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("meanings");
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("withMeanings");
        QTest::addColumn<QString>("text"); // "-" for none
        // Each trimmed word is followed by two spaces, the whole list repeated once per pass: " ab
        // " becomes "ab  ".
        QTest::newRow("words, twice")
            << QStringList{" ab ", "cd"} << QStringList{} << 2 << false << "ab  cd  ab  cd  ";
        // With meanings, each row gives word + "," + two spaces + trimmed meaning + three spaces,
        // so cd's empty meaning leaves "cd,     ".
        QTest::newRow("with meanings, trimmed")
            << QStringList{"ab", "cd"} << QStringList{" 甲 ", ""} << 1 << true
            << "ab,  甲   cd,     ";
        // A word cell never set makes the whole sentence absent.
        QTest::newRow("a word never filled")
            << QStringList{"ab", "<null>"} << QStringList{} << 1 << false << "-";
        QTest::newRow("a meaning never filled, read")
            << QStringList{"ab"} << QStringList{"<null>"} << 1 << true << "-";
        // An unset meaning matters only when meanings are read.
        QTest::newRow("a meaning never filled, unread")
            << QStringList{"ab"} << QStringList{"<null>"} << 1 << false << "ab  ";
        QTest::newRow("an empty list") << QStringList{} << QStringList{} << 3 << false << "-";
    }
    void sentence() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, meanings);
        QFETCH(int, passes);
        QFETCH(bool, withMeanings);
        QFETCH(QString, text);
        // "<null>" skips `setItem`, so that cell is never filled; rows past the given meanings get
        // an empty "lx2".
        rt::GridData rows(kvt3::cyhx1Columns());
        for (int i = 0; i < words.size(); ++i) {
            const int row = rows.insertRow(0);
            if (words[i] != "<null>")
                rows.setItem(row, "da", words[i]);
            if (i < meanings.size() && meanings[i] != "<null>")
                rows.setItem(row, "lx2", meanings[i]);
            else if (i >= meanings.size())
                rows.setItem(row, "lx2", "");
        }
        const std::optional<QString> made = kvt3::wordSentence(rows, passes, withMeanings);
        QCOMPARE(made.value_or("-"), text);
    }

    // 朗读句子 cuts what is spoken; 暂停/继续 and 停止朗读 act only while a
    // sentence is read, each failure reported by its button.
    void sentenceControls_data() {
        // `reading` says whether a sentence is being read when the control acts; `outcome` is the
        // returned bool or PauseTurn name.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("outcome");
        // Speaking sets volume and rate, purges, speaks a blank and waits, then starts the
        // sentence without waiting for it.
        QTest::newRow("speak") << "speak" << false << ""
                               << "volume 100, rate 0, purge, say blank, done, say ab cd"
                               << "true";
        // A failed purge stops the speaking and is reported through cb_14.
        QTest::newRow("speak, failed") << "speak" << false << "purge"
                                       << "volume 100, rate 0, purge, failed cb_14: fake failure"
                                       << "false";
        QTest::newRow("pause") << "pause" << true << ""
                               << "volume 100, rate 0, pause"
                               << "Paused";
        QTest::newRow("resume") << "resume" << true << ""
                                << "volume 100, rate 0, resume"
                                << "Resumed";
        // Volume and rate are set even when no sentence is being read, but no pause call follows.
        QTest::newRow("pause, nothing read") << "pause" << false << ""
                                             << "volume 100, rate 0"
                                             << "NotReading";
        // Here the failure at "rate 0" comes before the pause call and is reported through
        // cb_stop.
        QTest::newRow("pause, failed") << "pause" << true << "rate 0"
                                       << "volume 100, rate 0, failed cb_stop: fake failure"
                                       << "Failed";
        QTest::newRow("cut") << "cut" << true << ""
                             << "purge"
                             << "true";
        // With nothing being read, cutting makes no calls and still returns true.
        QTest::newRow("cut, nothing read") << "cut" << false << ""
                                           << ""
                                           << "true";
        // A failed purge during a cut is reported through cb_10 and returns false.
        QTest::newRow("cut, failed") << "cut" << true << "purge"
                                     << "purge, failed cb_10: fake failure"
                                     << "false";
    }
    void sentenceControls() {
        QFETCH(QString, action);
        QFETCH(bool, reading);
        QFETCH(QString, failAt);
        QFETCH(QString, trace);
        QFETCH(QString, outcome);
        Bench b;
        b.failAt = failAt;
        kvt3::WordRun run = b.run();
        QString got;
        if (action == "speak") {
            got = run.speakSentence("ab cd") ? "true" : "false";
        } else if (action == "cut") {
            got = run.cutSentence(reading) ? "true" : "false";
        } else {
            const kvt3::PauseTurn turn = run.pauseOrResume(reading, action == "pause");
            // Indexes by PauseTurn's integer value, assuming its values run Failed, NotReading,
            // Paused, Resumed from 0.
            const char* names[] = {"Failed", "NotReading", "Paused", "Resumed"};
            got = names[int(turn)];
        }
        QCOMPARE(got, outcome);
        QCOMPARE(b.trace, expand(trace));
    }

    // A click sounds the word, or a wordless row's meaning; it reveals the
    // meaning the row was filled with once the row has a word.
    void rowClick_data() {
        // `held` gives the row the key "filled", standing for the meaning it was filled with;
        // `sounds` is passed to `rowClick`.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a word") << "ab"
                                << "甲" << true << true << "word ab, reveal";
        QTest::newRow("sounds off") << "ab"
                                    << "甲" << true << false << "none, reveal";
        // A wordless row sounds its trimmed meaning but reveals nothing, since the word passed to
        // `revealedMeaning` is empty.
        QTest::newRow("no word: its meaning") << ""
                                              << " 甲 " << true << true << "meaning 甲";
        QTest::newRow("no word, no meaning") << ""
                                             << " " << false << true << "none";
        // Without a row key nothing is revealed, even though the row has a word and a meaning.
        QTest::newRow("an added row") << "ab"
                                      << "甲" << false << true << "word ab";
    }
    void rowClick() {
        QFETCH(QString, word);
        QFETCH(QString, meaning);
        QFETCH(bool, held);
        QFETCH(bool, sounds);
        QFETCH(QString, outcome);
        rt::GridData rows(kvt3::cyhx1Columns());
        const int row = rows.insertRow(0);
        rows.setItem(row, "da", word);
        rows.setItem(row, "lx2", meaning);
        // The key differs from the "lx2" text, so a reveal can be told apart from the shown
        // meaning.
        if (held)
            rows.setRowKey(row, "filled");
        const kvt3::RowClick click = kvt3::rowClick(rows, row, sounds);
        QString got = click.sound == kvt3::RowClick::Sound::Word      ? "word " + click.word
                      : click.sound == kvt3::RowClick::Sound::Meaning ? "meaning " + click.meaning
                                                                      : "none";
        // A reveal, when there is one, must be the row key, not "lx2".
        if (const std::optional<QString> shown = kvt3::revealedMeaning(rows, row, click.word)) {
            QCOMPARE(*shown, "filled");
            got += ", reveal";
        }
        QCOMPARE(got, outcome);
    }

    // Mode 1 has no drill. Mode 2 is one pass with no seconds set, and mode 3 is three passes of 3
    // seconds.
    void modeDrills() {
        QVERIFY(!kvt3::modeDrill(u'1'));
        QCOMPARE(kvt3::modeDrill(u'2')->passes, 1);
        QVERIFY(!kvt3::modeDrill(u'2')->seconds);
        QCOMPARE(kvt3::modeDrill(u'3')->passes, 3);
        QCOMPARE(kvt3::modeDrill(u'3')->seconds, std::optional<int>(3));
    }
};

KVT_REGISTER_TEST(TestWordRun)
#include "test_word_run.moc"
