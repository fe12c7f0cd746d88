#pragma once
// The program's speech object on a recording fake engine, for one test;
// the speech set-up is put back when it goes. Make it after resetGlobals().
#include <base/services.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <memory>

namespace kvt3::test {

struct FakeSpeech {
    kvt::FakeSpeechEngine* engine = nullptr;

    FakeSpeech() {
        kvt3::setSpeechFactory([this] {
            auto e = std::make_unique<kvt::FakeSpeechEngine>();
            engine = e.get();
            return std::make_unique<kvt::Speech>(std::move(e));
        });
        kvt3::connectSpeech();
    }
    ~FakeSpeech() {
        kvt3::releaseSpeech();
        kvt3::setSpeechFactory({});
    }
    FakeSpeech(const FakeSpeech&) = delete;
    FakeSpeech& operator=(const FakeSpeech&) = delete;
};

} // namespace kvt3::test
