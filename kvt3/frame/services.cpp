/*
 * Owns the process's one speech object and sound player in file-level pointers. g().tts mirrors
 * the speech pointer, so it is cleared before the old object goes and set once the new one exists.
 * The sound player is created on first use.
 */
#include "services.h"

#include "globals.h"

#include <sound/sound.h>
#include <speech/speech.h>

namespace kvt3 {

namespace {
SpeechFactory g_factory;
std::unique_ptr<kvt::Speech> g_speech;
std::unique_ptr<kvt::Sound> g_sound;
} // namespace

void setSpeechFactory(SpeechFactory factory) { g_factory = std::move(factory); }

kvt::Speech* connectSpeech() {
    releaseSpeech();
    g_speech = g_factory ? g_factory() : kvt::Speech::create();
    g().tts = g_speech.get();
    return g().tts;
}

void releaseSpeech() {
    g().tts = nullptr;
    g_speech.reset();
}

kvt::Sound& sound() {
    if (!g_sound)
        g_sound = kvt::Sound::create();
    return *g_sound;
}

void setSound(std::unique_ptr<kvt::Sound> s) { g_sound = std::move(s); }

void releaseAudio() {
    releaseSpeech();
    if (g_sound)
        g_sound->closeAllMedia();
    g_sound.reset();
}

} // namespace kvt3
