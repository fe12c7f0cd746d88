#include "play.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/speech_failure.h>

#include <media/media.h>
#include <sound/sound.h>
#include <speech/speech.h>

namespace kvt3 {

kvt::PlayContext playContext() {
    Globals& G = g();
    // Not counted yet: the sound stack has not arrived (the main window).
    if (G.lui_numdevs < 0)
        G.lui_numdevs = sound().outputDeviceCount();
    kvt::PlayContext c;
    c.programFolder = G.ls_path;
    c.fwav = G.g_fwav;
    c.fmp3 = G.g_fmp3;
    c.index1 = G.index1;
    c.index2 = G.index2;
    c.numDevs = G.lui_numdevs;
    c.tts = G.tts;
    c.sound = &sound();
    return c;
}

void plawav(const QString& word, const QString& fwav, const QString& window) {
    speechError(kvt::plawav(playContext(), word, fwav), window);
}

void plmp3(const QString& word, const QString& window) {
    speechError(kvt::plmp3(playContext(), word), window);
}

void pwavmp3(const QString& word, const QString& window) {
    speechError(kvt::pwavmp3(playContext(), word), window);
}

void pltts(const QString& word, const QString& window) {
    speechError(kvt::pltts(playContext(), word), window);
}

void playWord(const QString& word, const QString& window) {
    speechError(kvt::playByMode(playContext(), g().g_plfs, word), window);
}

bool speak1(const QString& text, const QString& window) {
    kvt::Speech* tts = g().tts;
    // Speech is off (no engine, voice or output at start, or an earlier
    // failure): trying anyway would store a start-up code as a failure.
    if (!tts || g().index1 < 0)
        return true;
    // Each failure goes to the error handler and ends the call.
    auto failed = [&window](const kvt::SpeechResult& r) {
        if (r.ok())
            return false;
        speechError(r, window);
        return true;
    };
    if (failed(tts->selectVoice(g().index1)) || failed(tts->selectOutput(g().index2)))
        return false;
    if (text.isEmpty())
        return true;
    if (failed(tts->speak(QStringLiteral(" "), kvt::SpeakPurge)))
        return false;
    return !failed(tts->speak(text, kvt::SpeakAsync));
}

} // namespace kvt3
