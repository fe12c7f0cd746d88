/*
 * Holds the process-wide speech object and sound player, either put in by tests (setSpeechFactory,
 * setSound) or built from the audio module on first need. connectSpeech drops the old speech
 * object before making a new one, and sound() builds its player once, silent when the module gives
 * no backend. With both fakes set, the load checks never touch the module.
 */
#include "audio.h"

#include "audio_module.h"

#include <QObject>

#include <sound/sound.h>
#include <speech/speech.h>
#include <speech/speech_engine.h>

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
    // Released first, so when neither the factory nor the module yields an object, currentSpeech()
    // returns null rather than the old one.
    releaseSpeech();
    if (g_factory) {
        g_speech = g_factory();
    } else if (auto engine = AudioModule::program().makeSpeechEngine()) {
        g_speech = std::make_unique<Speech>(std::move(engine));
    }
    return g_speech.get();
}

Speech* currentSpeech() {
    return g_speech.get();
}

void releaseSpeech() {
    g_speech.reset();
}

Sound& sound() {
    if (!g_sound) {
        // Blocks until the module's load has ended when it has not yet.
        std::unique_ptr<AudioBackend> backend = AudioModule::program().makeAudioBackend();
        if (!backend)
            backend = std::make_unique<NoAudioBackend>();
        g_sound = std::make_unique<Sound>(std::move(backend));
    }
    return *g_sound;
}

void setSound(std::unique_ptr<Sound> s) {
    g_sound = std::move(s);
}

bool audioLoaded() {
    // Fakes for both need nothing loaded.
    return (g_factory && g_sound) || AudioModule::program().loaded();
}

void whenAudioLoaded(QObject* context, std::function<void()> done) {
    if (g_factory && g_sound)
        QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
    else
        AudioModule::program().whenLoaded(context, std::move(done));
}

void releaseAudio() {
    releaseSpeech();
    if (g_sound)
        g_sound->closeAllMedia();
    g_sound.reset();
}

} // namespace kvt
