/*
 * Stands in for the speech engine in tests. Each override goes through record(), which appends a
 * FakeSpeechCall, runs the onCall hook and then returns either a pending failure or success. The
 * overrides change the state a test reads back (voice, output, paused, file open) only when that
 * result is ok; endFile is the exception and closes the file either way. setProbe decides which
 * name lists come back empty.
 */
#include "fake_speech_engine.h"

namespace kvt {

FakeSpeechEngine::FakeSpeechEngine() = default;

void FakeSpeechEngine::setProbe(int code) {
    m_probe = code;
}

// One-shot: record() clears it on first use, and it takes precedence over a pending failCall.
void FakeSpeechEngine::failNextCall(SpeechResult::Kind kind, const QString& text) {
    m_failNext = SpeechResult::fail(kind, text);
}

// Replaces any earlier pending failCall. The first later record under exactly this name consumes
// it (for example "purge" or "pause"), unless a failNextCall is pending at that moment.
void FakeSpeechEngine::failCall(const QString& call, SpeechResult::Kind kind, const QString& text) {
    m_failCall = call;
    m_failCallResult = SpeechResult::fail(kind, text);
}

QStringList FakeSpeechEngine::spokenTexts() const {
    QStringList texts;
    for (const FakeSpeechCall& c : m_calls)
        if (c.call == QLatin1String("speak"))
            texts.append(c.text);
    return texts;
}

SpeechResult FakeSpeechEngine::record(const QString& call, const QString& text, int flags,
                                      int voice, int output) {
    // A zero voice or output means none was given, so the call is tagged with the current
    // selection. selectVoice and selectOutput pass their position as flags, so their record shows
    // the selection from before the change.
    m_calls.append({call, voice ? voice : m_voice, output ? output : m_output, text, flags});
    if (onCall) {
        // Copied rather than referenced, because appending to m_calls inside the hook could leave
        // a reference dangling.
        const FakeSpeechCall made = m_calls.constLast(); // the hook may add calls
        onCall(made);
    }
    // Failures are checked only after the call is recorded and the hook has run, so a failing call
    // still appears in calls().
    if (m_failNext) {
        const SpeechResult r = *m_failNext;
        m_failNext.reset();
        return r;
    }
    if (m_failCallResult && call == m_failCall) {
        const SpeechResult r = *m_failCallResult;
        m_failCallResult.reset();
        return r;
    }
    return SpeechResult::success();
}

int FakeSpeechEngine::probe() const {
    return m_probe;
}

QStringList FakeSpeechEngine::voiceNames() const {
    if (m_probe == SpeechNoEngine || m_probe == SpeechNoVoice)
        return {};
    return {QStringLiteral("English + 普通话"), QStringLiteral("English (US)"),
            QStringLiteral("普通话")};
}

QStringList FakeSpeechEngine::outputNames() const {
    if (m_probe == SpeechNoOutput)
        return {};
    return {QStringLiteral("Fake output")};
}

SpeechResult FakeSpeechEngine::selectVoice(int position) {
    SpeechResult r = record(QStringLiteral("selectVoice"), {}, position);
    if (r.ok())
        m_voice = position;
    return r;
}

SpeechResult FakeSpeechEngine::selectOutput(int position) {
    SpeechResult r = record(QStringLiteral("selectOutput"), {}, position);
    if (r.ok()) {
        m_output = position;
        // A new output ends file output, matching SpeechEngine::selectOutput.
        m_fileOpen = false;
    }
    return r;
}

SpeechResult FakeSpeechEngine::speak(const SpeechRequest& request) {
    // A purging request is recorded as its own "purge" call ahead of the "speak" call. A failed
    // purge stops the request before anything is spoken.
    if (request.flags & SpeakPurge) {
        SpeechResult r =
            record(QStringLiteral("purge"), {}, request.flags, request.voice, request.output);
        if (!r.ok() || request.text.isEmpty())
            return r;
    }
    // Empty text without a purge records nothing at all.
    if (request.text.isEmpty())
        return SpeechResult::success();
    return record(QStringLiteral("speak"), request.text, request.flags, request.voice,
                  request.output);
}

SpeechResult FakeSpeechEngine::waitUntilDone(int timeoutMs) {
    return record(QStringLiteral("waitUntilDone"), {}, timeoutMs);
}

SpeechResult FakeSpeechEngine::setPaused(bool paused) {
    SpeechResult r = record(paused ? QStringLiteral("pause") : QStringLiteral("resume"));
    if (r.ok())
        m_paused = paused;
    return r;
}

SpeechResult FakeSpeechEngine::setVolume(int volume) {
    return record(QStringLiteral("setVolume"), {}, volume);
}

SpeechResult FakeSpeechEngine::setRate(int rate) {
    return record(QStringLiteral("setRate"), {}, rate);
}

SpeechResult FakeSpeechEngine::beginFile(const QString& path, int quality) {
    SpeechResult r = record(QStringLiteral("beginFile"), path, quality);
    if (r.ok())
        m_fileOpen = true;
    return r;
}

SpeechResult FakeSpeechEngine::speakWavFile(const QString& path) {
    return record(QStringLiteral("speakWavFile"), path);
}

SpeechResult FakeSpeechEngine::endFile() {
    SpeechResult r = record(QStringLiteral("endFile"));
    // Cleared even when the recorded result is a failure.
    m_fileOpen = false;
    return r;
}

} // namespace kvt
