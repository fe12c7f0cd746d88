// The audio module: Qt Multimedia and espeak-ng, with all they pull in, sit
// behind these entry points so the programs load them only at first need.
#include <media/audio_module.h>
#include <sound/qt_audio_backend.h>
#include <speech/espeak_engine.h>

extern "C" {

Q_DECL_EXPORT int kvtaudio_abi() {
    return kvt::AudioModule::Abi;
}

Q_DECL_EXPORT void kvtaudio_warm_up() {
    kvt::EspeakEngine::warmUp();
}

Q_DECL_EXPORT kvt::SpeechEngine* kvtaudio_speech_engine() {
    return new kvt::EspeakEngine();
}

Q_DECL_EXPORT kvt::AudioBackend* kvtaudio_backend() {
    return new kvt::QtAudioBackend();
}
}
