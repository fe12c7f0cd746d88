/*
 * Wraps the shared speech calls: connecting stores the speech object in g().tts, and each release
 * clears it first.
 */
#include "services.h"

#include "globals.h"

namespace kvt3 {

kvt::Speech* connectSpeech() {
    g().tts = kvt::connectSpeech();
    return g().tts;
}

void releaseSpeech() {
    g().tts = nullptr;
    kvt::releaseSpeech();
}

void releaseAudio() {
    g().tts = nullptr;
    kvt::releaseAudio();
}

} // namespace kvt3
