#include "audio.h"

#include <sound/sound.h>
#include <speech/speech.h>

namespace kvt {

namespace {
SpeechFactory g_factory;
std::unique_ptr<Speech> g_speech;
std::unique_ptr<Sound> g_sound;
} // namespace

void setSpeechFactory(SpeechFactory factory) {
    g_factory = std::move(factory);
}

Speech* connectSpeech() {
    releaseSpeech();
    g_speech = g_factory ? g_factory() : Speech::create();
    return g_speech.get();
}

Speech* currentSpeech() {
    return g_speech.get();
}

void releaseSpeech() {
    g_speech.reset();
}

Sound& sound() {
    if (!g_sound)
        g_sound = Sound::create();
    return *g_sound;
}

void setSound(std::unique_ptr<Sound> s) {
    g_sound = std::move(s);
}

void releaseAudio() {
    releaseSpeech();
    if (g_sound)
        g_sound->closeAllMedia();
    g_sound.reset();
}

} // namespace kvt
