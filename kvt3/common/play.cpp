#include "play.h"

#include <kvt3/base/speech_failure.h>

#include <media/media.h>
#include <speech/speech.h>

namespace kvt3 {

void plawav(const kvt::PlayContext& c, const QString& word, const QString& fwav,
            const QString& window) {
    speechError(kvt::plawav(c, word, fwav), window);
}

void plmp3(const kvt::PlayContext& c, const QString& word, const QString& window) {
    speechError(kvt::plmp3(c, word), window);
}

void pwavmp3(const kvt::PlayContext& c, const QString& word, const QString& window) {
    speechError(kvt::pwavmp3(c, word), window);
}

void pltts(const kvt::PlayContext& c, const QString& word, const QString& window) {
    speechError(kvt::pltts(c, word), window);
}

void playWord(const kvt::PlayContext& c, int plfs, const QString& word, const QString& window) {
    speechError(kvt::playByMode(c, plfs, word), window);
}

bool speak1(kvt::Speech* tts, int index1, int index2, const QString& text, const QString& window) {
    // Speech is off (no engine, voice or output at start, or an earlier
    // failure): trying anyway would store a start-up code as a failure.
    if (!tts || index1 < 0)
        return true;
    // Each failure goes to the error handler and ends the call.
    auto failed = [&window](const kvt::SpeechResult& r) {
        if (r.ok())
            return false;
        speechError(r, window);
        return true;
    };
    if (failed(tts->selectVoice(index1)) || failed(tts->selectOutput(index2)))
        return false;
    if (text.isEmpty())
        return true;
    if (failed(tts->speak(QStringLiteral(" "), kvt::SpeakPurge)))
        return false;
    return !failed(tts->speak(text, kvt::SpeakAsync));
}

} // namespace kvt3
