/*
 * Wraps one SpeechEngine and gives the windows a checked interface to it. Each call first answers
 * Unavailable when the engine has no synthesiser, then checks its range, and only then asks the
 * engine. The voice, output, volume, rate, paused and file-open state kept here change only when
 * the engine reports success; endFile is the exception and always clears the file flag. The stored
 * voice, output and rate travel with each speak request. Every wait goes through resumeBeforeWait,
 * so a paused voice cannot block it.
 */
#include "speech.h"

#include "speech_engine.h"

namespace kvt {

Speech::Speech(std::unique_ptr<SpeechEngine> engine, QObject* parent)
    : QObject(parent), m_engine(std::move(engine)) {}

Speech::~Speech() = default;

SpeechEngine& Speech::engine() {
    // Dereferences without a check, so the Speech must have been constructed with an engine.
    return *m_engine;
}

SpeechResult Speech::unavailable() const {
    return SpeechResult::fail(SpeechResult::Kind::Unavailable, tr("no speech engine"));
}

void Speech::resumeBeforeWait() {
    // A wait on a paused voice would never end.
    if (m_paused)
        resume();
}

int Speech::probe() const {
    return m_engine->probe();
}

QStringList Speech::voiceNames() const {
    return m_engine->available() ? m_engine->voiceNames() : QStringList();
}

QStringList Speech::outputNames() const {
    // Unlike voiceNames, this asks the engine even when it has no synthesiser.
    return m_engine->outputNames();
}

SpeechResult Speech::selectVoice(int position) {
    if (!m_engine->available())
        return unavailable();
    // Positions are 1-based: with three voices, 0 and 4 fail here, while 1 to 3 reach the engine.
    if (position < 1 || position > m_engine->voiceNames().size())
        return SpeechResult::fail(SpeechResult::Kind::CallFailed, tr("no voice %1").arg(position));
    SpeechResult r = m_engine->selectVoice(position);
    if (r.ok())
        m_voice = position;
    return r;
}

SpeechResult Speech::selectOutput(int position) {
    if (!m_engine->available())
        return unavailable();
    if (position < 1 || position > m_engine->outputNames().size())
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  tr("no audio output %1").arg(position));
    // Resumes only while a file is open, because changing output ends the file, and ending it
    // waits for its queue.
    if (m_fileOpen)
        resumeBeforeWait(); // ending the file waits for it
    SpeechResult r = m_engine->selectOutput(position);
    if (r.ok()) {
        m_output = position;
        m_fileOpen = false;
    }
    return r;
}

int Speech::voice() const {
    return m_voice;
}
int Speech::output() const {
    return m_output;
}

SpeechResult Speech::speak(const QString& text, int flags) {
    if (!m_engine->available())
        return unavailable();
    // The request carries the current voice, output and rate, so later changes to them do not
    // alter it.
    SpeechResult r = m_engine->speak({text, flags, m_voice, m_output, m_rate});
    // A synchronous call with text waits with no time limit. Async calls, failures and a bare
    // purge with empty text return at once.
    if (!r.ok() || (flags & SpeakAsync) || text.isEmpty())
        return r;
    return waitUntilDone(-1);
}

SpeechResult Speech::waitUntilDone(int timeoutMs) {
    if (!m_engine->available())
        return unavailable();
    resumeBeforeWait();
    return m_engine->waitUntilDone(timeoutMs);
}

SpeechResult Speech::pause() {
    if (!m_engine->available())
        return unavailable();
    SpeechResult r = m_engine->setPaused(true);
    if (r.ok())
        m_paused = true;
    return r;
}

SpeechResult Speech::resume() {
    if (!m_engine->available())
        return unavailable();
    SpeechResult r = m_engine->setPaused(false);
    if (r.ok())
        m_paused = false;
    return r;
}

bool Speech::isPaused() const {
    return m_paused;
}

SpeechResult Speech::setVolume(int volume) {
    if (!m_engine->available())
        return unavailable();
    if (volume < 0 || volume > 100)
        return SpeechResult::fail(SpeechResult::Kind::PropertyFailed,
                                  tr("volume %1 is outside 0..100").arg(volume));
    SpeechResult r = m_engine->setVolume(volume);
    if (r.ok())
        m_volume = volume;
    return r;
}

SpeechResult Speech::setRate(int rate) {
    if (!m_engine->available())
        return unavailable();
    if (rate < -10 || rate > 10)
        return SpeechResult::fail(SpeechResult::Kind::PropertyFailed,
                                  tr("rate %1 is outside -10..10").arg(rate));
    SpeechResult r = m_engine->setRate(rate);
    if (r.ok())
        m_rate = rate;
    return r;
}

int Speech::volume() const {
    return m_volume;
}
int Speech::rate() const {
    return m_rate;
}

SpeechResult Speech::beginFile(const QString& path, int quality) {
    if (!m_engine->available())
        return unavailable();
    if (quality < 1 || quality > 3)
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  tr("wav quality %1 is not 1, 2 or 3").arg(quality));
    SpeechResult r = m_engine->beginFile(path, quality);
    if (r.ok())
        m_fileOpen = true;
    return r;
}

SpeechResult Speech::speakWavFile(const QString& path) {
    if (!m_engine->available())
        return unavailable();
    return m_engine->speakWavFile(path);
}

SpeechResult Speech::endFile() {
    if (!m_engine->available())
        return unavailable();
    if (m_fileOpen)
        resumeBeforeWait(); // the file is complete only when its queue is spoken
    SpeechResult r = m_engine->endFile();
    // Cleared whatever the engine returns, so a later selectOutput no longer resumes on the file's
    // behalf.
    m_fileOpen = false;
    return r;
}

} // namespace kvt
