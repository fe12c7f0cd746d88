#pragma once
// The program's speech object on a recording fake engine, and its sound on a
// recording fake player, each for one test; the real ones are put back when
// it goes. The test links the media, speech and sound libraries.
#include <media/audio.h>
#include <sound/sound.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <functional>
#include <memory>

namespace kvt::test {

// Every speech object made while it lives runs on a new fake engine; engine
// is the latest, prepared (its probe, failures to come) as it is made.
struct FakeSpeech {
    kvt::FakeSpeechEngine* engine = nullptr;
    std::function<void(kvt::FakeSpeechEngine&)> prepare;

    // connect: make the speech object now, as the program's start-up would.
    explicit FakeSpeech(bool connect = true) {
        kvt::setSpeechFactory([this] {
            auto e = std::make_unique<kvt::FakeSpeechEngine>();
            if (prepare)
                prepare(*e);
            engine = e.get();
            return std::make_unique<kvt::Speech>(std::move(e));
        });
        if (connect)
            kvt::connectSpeech();
    }
    ~FakeSpeech() {
        kvt::releaseSpeech();
        kvt::setSpeechFactory({});
    }
    FakeSpeech(const FakeSpeech&) = delete;
    FakeSpeech& operator=(const FakeSpeech&) = delete;
};

// The program's sound player on a recording backend.
struct FakeSound {
    kvt::FakeAudioBackend* backend;

    explicit FakeSound(int devices = 1) : backend(new kvt::FakeAudioBackend(devices)) {
        kvt::setSound(std::make_unique<kvt::Sound>(std::unique_ptr<kvt::AudioBackend>(backend)));
    }
    ~FakeSound() { kvt::setSound(nullptr); }
    FakeSound(const FakeSound&) = delete;
    FakeSound& operator=(const FakeSound&) = delete;

    int count(kvt::AudioCall::Kind kind) const {
        int n = 0;
        for (const kvt::AudioCall& c : backend->calls)
            n += c.kind == kind ? 1 : 0;
        return n;
    }
};

} // namespace kvt::test
