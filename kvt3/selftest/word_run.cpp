/*
 * Drives the word list's speech runs: interval read-aloud, continuous wav playback, recording to
 * wav files, the list as one sentence, and pause, resume or stop. A WordRun holds a speech engine
 * and a set of hooks. Each step rereads the inputs through now() and reports the current row and
 * progress through the hooks. Every engine call passes through ok(), which turns a failure into
 * false so that the run ends at once. Between steps a run checks stopped() and wait(), so a stop
 * request ends the run at the next check.
 */
#include "word_run.h"

#include "display.h"

#include <grid/grid_data.h>
#include <kvt3/common/statistics.h>
#include <media/media.h>
#include <rt/gbk.h>
#include <speech/speech.h>

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace kvt3 {

namespace {
// The grid columns read for each row: the word and its meaning.
const QString kWord = QStringLiteral("da");
const QString kMeaning = QStringLiteral("lx2");

// Engine markup for a gap. For example, silence(1500) gives <SILENCE MSEC="1500"/>, which pause()
// in recordRows speaks in the silent voice.
QString silence(int ms) {
    return QStringLiteral("<SILENCE MSEC=\"%1\"/>").arg(ms);
}
} // namespace

WordRun::WordRun(kvt::Speech* speech, WordRunHooks hooks)
    : m_tts(speech), m_hooks(std::move(hooks)) {}

// Asks the hook again on every call, so a control changed during a run takes effect at the next
// read. m_in keeps the last answer, and record() uses it to restore the output.
const WordRunInputs& WordRun::now() {
    m_in = m_hooks.inputs();
    return m_in;
}

// While a recording runs, a failure is stored in m_failure and the failed hook is not called. In
// both cases the caller gets false and must stop.
bool WordRun::ok(const kvt::SpeechResult& r, const QString& control) {
    // No engine is a no-op, never a failure.
    if (r.ok() || r.kind == kvt::SpeechResult::Kind::Unavailable)
        return true;
    if (m_recording)
        m_failure = r.text;
    else if (m_hooks.failed)
        m_hooks.failed(r, control);
    return false;
}

void WordRun::noteFailure(const kvt::SpeechResult& r) {
    m_failure = r.text;
}

void WordRun::started() {
    if (m_hooks.started)
        m_hooks.started();
}

void WordRun::showRow(int row) {
    if (m_hooks.showRow)
        m_hooks.showRow(row);
}

void WordRun::progress(int done, int count) {
    if (m_hooks.progress)
        m_hooks.progress(done, count);
}

// Queues the text asynchronously, then blocks in waitUntilDone. The && skips the wait if queuing
// failed.
bool WordRun::sayAndWait(const QString& text) {
    return ok(m_tts->speak(text, kvt::SpeakAsync)) && ok(m_tts->waitUntilDone(-1));
}

bool WordRun::inVoice(const QString& text, int voice) {
    return ok(m_tts->selectVoice(voice)) && sayAndWait(text);
}

// Speaks one character at a time and waits after each one. A non-zero rate is reset to 0 at the
// end, so a slow spelling such as readzm1 at -10 leaves the engine at normal speed.
bool WordRun::spell(const QString& letters, int rate) {
    if (!m_tts)
        return true;
    const QString control = QStringLiteral("readzm");
    if (!ok(m_tts->setRate(rate), control))
        return false;
    for (const QChar c : letters) {
        if (!ok(m_tts->speak(QString(c), kvt::SpeakAsync), control) ||
            !ok(m_tts->waitUntilDone(-1), control))
            return false;
    }
    return rate == 0 || ok(m_tts->setRate(0), QStringLiteral("readzm1"));
}

bool WordRun::readzm(const QString& letters) {
    return spell(letters, 0);
}

bool WordRun::readzm1(const QString& letters) {
    return spell(letters, -10);
}

// With "1", letters from fhen are spelled at rate 0. With "2", the raw word's characters are
// spelled at rate -10. Any other value, "3" included, spells slowly, calls pauseBetween, then
// spells at normal speed; a false from any step ends the chain.
bool WordRun::spellByPattern(const QString& word, const std::function<bool()>& pauseBetween) {
    const QString pattern = now().pattern;
    const QString letters = fhen(word);
    if (pattern == QLatin1String("1"))
        return readzm(letters);
    if (pattern == QLatin1String("2"))
        return readzm1(word);
    return readzm1(letters) && pauseBetween() && readzm(letters);
}

RunEnd WordRun::readAloud(const rt::GridData& rows) {
    m_control = QStringLiteral("cb_9");
    const WordRunInputs in = now();
    if (!ok(m_tts->selectVoice(in.voice)) || !ok(m_tts->selectOutput(in.output)) ||
        !ok(m_tts->setVolume(in.volume)) || !ok(m_tts->setRate(in.rate)))
        return RunEnd::Failed;
    started();
    const int count = rows.rowCount();
    // At least one round of events, even for no interval at all.
    const int interval = std::max(1, in.seconds * 1000);
    for (int pass = 1; pass <= in.passes; ++pass) {
        progress(0, count);
        // The extra turn past count lets stopped() be checked once more after the last row before
        // the loop breaks.
        for (int r = 1; r <= count + 1; ++r) {
            if (stopped())
                return RunEnd::Stopped;
            // Rows removed meanwhile end the pass at the last row.
            if (r > count || r > rows.rowCount())
                break;
            showRow(r);
            if (!wait(interval))
                return RunEnd::Stopped;
            const QString word = rows.item(r, kWord).toString();
            if (!word.isEmpty() && !sayAndWait(word))
                return RunEnd::Failed;
            if (in.spell) {
                if (!wait(interval))
                    return RunEnd::Stopped;
                const QString letters = fhen(word);
                // The first pass spells letter by letter through readzm. Later passes hand the
                // whole word to the engine inside SPELL markup in a single call.
                if (pass == 1 ? !readzm(letters)
                              : !sayAndWait(QStringLiteral("<SPELL>") + letters +
                                            QStringLiteral("</SPELL>")))
                    return RunEnd::Failed;
                // The row may have been removed while spelling went on, so it is shown again only
                // if it still exists.
                if (r <= rows.rowCount())
                    showRow(r);
            }
            progress(r, count);
            const QString meaning = rt::trimBlanks(rows.item(r, kMeaning).toString());
            if (!in.meanings || meaning.isEmpty())
                continue;
            if (!wait(interval))
                return RunEnd::Stopped;
            // The meaning is read in the chinese voice, then the main voice is selected again for
            // the next word.
            if (!inVoice(meaning, now().chinese) || !ok(m_tts->selectVoice(now().voice)))
                return RunEnd::Failed;
        }
    }
    return RunEnd::Done;
}

// Cycles through the rows without end; only a stop or a failure returns. With no engine, the
// volume and rate step is skipped, and wav playback and waits still run.
RunEnd WordRun::playRound(const rt::GridData& rows) {
    m_control = QStringLiteral("cbx_2");
    const WordRunInputs in = now();
    if (m_tts && (!ok(m_tts->setVolume(in.volume)) || !ok(m_tts->setRate(in.rate))))
        return RunEnd::Failed;
    started();
    // The floor is applied before multiplying, so seconds 0 still gives a 1000 ms pause, and
    // seconds 2 gives 2000 ms.
    const int pause = std::max(1, in.seconds) * 1000;
    const int count = rows.rowCount();
    progress(0, count);
    if (count == 0)
        return RunEnd::Done; // nothing to play
    for (int r = 1;;) {
        if (stopped())
            return RunEnd::Stopped;
        const QString word = rows.item(r, kWord).toString();
        // Clamped to the current row count, in case rows were removed since count was read.
        showRow(std::min(r, rows.rowCount()));
        // Always at least one pause a row, so the loop stays responsive.
        const int playings = word.isEmpty() ? 0 : in.passes;
        for (int i = 0; i < playings; ++i) {
            if (!ok(m_hooks.playWav(word)))
                return RunEnd::Failed;
            if (!wait(pause))
                return RunEnd::Stopped;
        }
        if (playings == 0 && !wait(pause))
            return RunEnd::Stopped;
        if (stopped())
            return RunEnd::Stopped;
        if (now().spell) {
            if (!wait(pause))
                return RunEnd::Stopped;
            if (!spellByPattern(word, [this] { return wait(1000); }))
                return RunEnd::Failed;
        }
        if (stopped())
            return RunEnd::Stopped;
        const QString meaning = rt::trimBlanks(rows.item(r, kMeaning).toString());
        // Meanings are read only when a main voice above 0 is set.
        if (now().meanings && m_tts && !meaning.isEmpty() && now().voice > 0) {
            if (!wait(pause))
                return RunEnd::Stopped;
            if (!ok(m_tts->selectVoice(now().chinese)) ||
                !ok(m_tts->speak(QStringLiteral(" "), kvt::SpeakPurge)) || !sayAndWait(meaning) ||
                !ok(m_tts->selectVoice(now().voice)))
                return RunEnd::Failed;
        }
        // Wraps to the first row: with count 3 the rows go 1, 2, 3, 1, and so on.
        r = r >= count ? 1 : r + 1;
        if (stopped())
            return RunEnd::Stopped;
        progress(r, count);
    }
}

// m_recording routes failures into m_failure instead of the failed hook. On failure, an open file
// is ended, and the output saved in m_in by the last now() is selected again.
RecordResult WordRun::record(const rt::GridData& rows, const QString& where, bool single) {
    m_control = QStringLiteral("cb_ly");
    m_recording = true;
    m_failure.clear();
    bool fileOpen = false;
    RecordResult result;
    result.finished = recordRows(rows, where, single, fileOpen);
    m_recording = false;
    if (!m_failure.isEmpty()) {
        if (fileOpen)
            m_tts->endFile(); // a valid header on what was written
        m_tts->selectOutput(m_in.output);
    }
    result.failure = m_failure;
    return result;
}

bool WordRun::recordRows(const rt::GridData& rows, const QString& where, bool single,
                         bool& fileOpen) {
    const WordRunInputs in = now();
    if (!ok(m_tts->selectVoice(in.voice)) || !ok(m_tts->selectOutput(in.output)) ||
        !ok(m_tts->setVolume(in.volume)) || !ok(m_tts->setRate(in.rate)))
        return false;
    started();
    // For example, seconds 2 gives a 2000 ms long pause and a 1000 ms short one.
    const QString longPause = silence(in.seconds * 1000);
    const QString shortPause = silence(in.seconds * 500);
    // A name that cannot be created fails the recording as a failed open.
    auto open = [&](const QString& wanted) {
        const QString name = freeWavName(wanted);
        if (name.isEmpty()) {
            m_failure = QStringLiteral("不能创建文件 ") + wanted;
            return false;
        }
        fileOpen = ok(m_tts->beginFile(name, now().quality));
        return fileOpen;
    };
    // fileOpen is cleared before endFile, so a failing endFile is not ended a second time in
    // record().
    auto close = [&] {
        fileOpen = false;
        return ok(m_tts->endFile());
    };
    // Speaks the silence markup in the silent voice, then switches back to the main voice.
    auto pause = [&](const QString& markup) {
        return inVoice(markup, now().silent) && ok(m_tts->selectVoice(now().voice));
    };
    const int count = rows.rowCount();
    progress(0, count);
    // In single mode the whole list goes into one file at where. Otherwise each word gets its own
    // file from wordWavPath.
    if (single && !open(where))
        return false;
    for (int r = 1; r <= count; ++r) {
        const QString word = rows.item(r, kWord).toString();
        if (!word.isEmpty()) {
            if (!single && !open(wordWavPath(where, word)))
                return false;
            // A wav of the word, if kvt::filen finds one in the given folders.
            const QString own = kvt::filen(QStringLiteral(".wav"), word, QStringLiteral("wav"),
                                           in.wavFolder, in.programFolder);
            for (int i = 0; i < in.passes; ++i) {
                if (!pause(shortPause))
                    return false;
                // The wav is used instead of synthesis only in mixed mode and only when the file
                // exists.
                const bool mixed = now().mixed && !own.isEmpty() && QFileInfo::exists(own);
                if (mixed ? !(ok(m_tts->speakWavFile(own)) && ok(m_tts->waitUntilDone(-1)))
                          : !inVoice(word, now().voice))
                    return false;
            }
            // A long gap comes before the spelling, and a short gap separates the two halves of
            // pattern 3.
            if (in.spell &&
                (!pause(longPause) || !spellByPattern(word, [&] { return pause(shortPause); })))
                return false;
        }
        // A row without a word opens no file of its own: in that mode it
        // records nothing.
        if (single || !word.isEmpty()) {
            const QString meaning = rt::trimBlanks(rows.item(r, kMeaning).toString());
            if (in.meanings && !meaning.isEmpty() && now().voice > 0 &&
                (!pause(longPause) || !inVoice(meaning, now().chinese) ||
                 !ok(m_tts->selectVoice(now().voice))))
                return false;
            // Every recorded row ends with a long gap.
            if (!pause(longPause))
                return false;
        }
        progress(r, count);
        // Each word's own file is ended once its row is done.
        if (!single && !word.isEmpty() && !close())
            return false;
    }
    if (single && !close())
        return false;
    // Back to the speakers.
    return ok(m_tts->selectOutput(now().output));
}

// Returns as soon as the text is queued, without waiting for speech to end.
bool WordRun::speakSentence(const QString& text) {
    m_control = QStringLiteral("cb_14");
    const WordRunInputs& in = now();
    return ok(m_tts->setVolume(in.volume)) && ok(m_tts->setRate(in.rate)) &&
           ok(m_tts->speak(QStringLiteral(" "), kvt::SpeakPurge)) &&
           ok(m_tts->speak(text, kvt::SpeakAsync));
}

// Volume and rate are applied even when nothing is being read; in that case NotReading is
// returned.
PauseTurn WordRun::pauseOrResume(bool reading, bool pausing) {
    m_control = QStringLiteral("cb_stop");
    const WordRunInputs& in = now();
    if (m_tts && (!ok(m_tts->setVolume(in.volume)) || !ok(m_tts->setRate(in.rate))))
        return PauseTurn::Failed;
    if (!reading)
        return PauseTurn::NotReading;
    if (m_tts && !ok(pausing ? m_tts->pause() : m_tts->resume()))
        return PauseTurn::Failed;
    return pausing ? PauseTurn::Paused : PauseTurn::Resumed;
}

// Succeeds at once when nothing is being read or there is no engine. Otherwise it speaks an empty
// text with SpeakPurge.
bool WordRun::cutSentence(bool reading) {
    return !reading || !m_tts ||
           ok(m_tts->speak(QString(), kvt::SpeakPurge), QStringLiteral("cb_10"));
}

// For example, one row "cat"/"猫" with passes 2 and meanings on gives "cat,  猫   cat,  猫   ". A
// null cell in any row read, zero passes or an empty grid gives nullopt.
std::optional<QString> wordSentence(const rt::GridData& rows, int passes, bool meanings) {
    const int count = rows.rowCount();
    QString text;
    bool valueless = false; // a cell never filled leaves no sentence
    for (int pass = 1; pass <= passes; ++pass) {
        for (int row = 1; row <= count; ++row) {
            const QVariant word = rows.item(row, kWord);
            valueless = valueless || word.isNull();
            if (!meanings) {
                text += rt::trimBlanks(word.toString()) + QStringLiteral("  ");
                continue;
            }
            const QVariant meaning = rows.item(row, kMeaning);
            valueless = valueless || meaning.isNull();
            text += rt::trimBlanks(word.toString()) + QStringLiteral(",  ") +
                    rt::trimBlanks(meaning.toString()) + QStringLiteral("   ");
        }
    }
    if (valueless || text.isEmpty())
        return std::nullopt;
    return text;
}

// Stops at the first failing step and returns its result, so the english voice is restored only
// after the meaning was fully spoken.
kvt::SpeechResult sayMeaning(kvt::Speech& speech, const QString& text, int chinese, int english) {
    kvt::SpeechResult r = speech.selectVoice(chinese);
    if (r.ok())
        r = speech.speak(text, kvt::SpeakAsync);
    if (r.ok())
        r = speech.waitUntilDone(-1);
    if (r.ok())
        r = speech.selectVoice(english);
    return r;
}

} // namespace kvt3
