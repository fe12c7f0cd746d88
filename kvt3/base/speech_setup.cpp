#include "speech_setup.h"

#include "errors.h"
#include "globals.h"
#include "services.h"

#include <rt/profile.h>
#include <speech/speech.h>

namespace kvt3 {

bool setUpSpeech(const rt::Profile& profile) {
    Globals& G = g();
    kvt::Speech* tts = connectSpeech();
    if (!tts || tts->probe() == kvt::SpeechNoEngine) {
        releaseSpeech();
        G.index1 = -1;
        return false;
    }
    const int n = int(tts->voiceNames().size());
    if (n < 1) {
        G.index1 = -2;
        return false;
    }
    const int m = int(tts->outputNames().size());
    if (m < 1) {
        G.index1 = -3;
        return false;
    }
    G.index1 = profile.readInt(QStringLiteral("TTS"), QStringLiteral("index1"), 1);
    G.index2 = profile.readInt(QStringLiteral("TTS"), QStringLiteral("index2"), 1);
    G.index3 = profile.readInt(QStringLiteral("TTS"), QStringLiteral("index3"), 1);
    G.index4 = profile.readInt(QStringLiteral("TTS"), QStringLiteral("index4"), 1);
    if (G.index1 >= 1 && G.index1 <= n)
        speechError(tts->selectVoice(G.index1), QStringLiteral("w_main"), {},
                    QStringLiteral("activate"));
    else
        G.index1 = -4;
    if (G.index2 >= 1 && G.index2 <= m)
        speechError(tts->selectOutput(G.index2), QStringLiteral("w_main"), {},
                    QStringLiteral("activate"));
    else
        G.index2 = -4;
    if (G.index1 > 0 && G.index2 > 0)
        speechError(tts->speak(QStringLiteral(" "), kvt::SpeakPurge), QStringLiteral("w_main"), {},
                    QStringLiteral("activate"));
    return true;
}

} // namespace kvt3
