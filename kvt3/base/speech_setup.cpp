#include "speech_setup.h"

#include "globals.h"
#include "speech_failure.h"

#include <media/speech_setup.h>

namespace kvt3 {

namespace {
void store(const kvt::SpeechSetUp& s, Globals& G) {
    G.index1 = s.index1;
    if (s.complete) {
        G.index2 = s.index2;
        G.index3 = s.index3;
        G.index4 = s.index4;
    }
}
} // namespace

bool setUpSpeech(const rt::Profile& profile, Globals& G) {
    // The handler reads the codes in force (its box names the voice).
    const kvt::SpeechSetUp s = kvt::setUpSpeech(
        profile, {}, [&G](const kvt::SpeechResult& r, const kvt::SpeechSetUp& now) {
            store(now, G);
            speechError(r, QStringLiteral("w_main"), {}, QStringLiteral("activate"));
        });
    store(s, G);
    return s.complete;
}

} // namespace kvt3
