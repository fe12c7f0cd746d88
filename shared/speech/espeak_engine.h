#pragma once
// espeak-ng speech played through Qt Multimedia. Synthesis and playback run
// on one worker thread; the caller's thread only queues and, in the waits,
// sleeps on a condition variable (it never runs an event loop there).
#include "audio_output.h"
#include "speech_engine.h"
#include "wav.h"

#include <QList>
#include <memory>
#include <optional>

namespace kvt {

class EspeakEngine : public SpeechEngine {
public:
    explicit EspeakEngine(std::shared_ptr<AudioOutputs> outputs = qtAudioOutputs());
    ~EspeakEngine() override;

    // Starts espeak-ng (reads its phoneme data) ahead of the first engine;
    // any thread.
    static void warmUp();

    // espeak-ng words per minute for a rate of -10..10: three times as fast
    // at +10, a third at -10, kept inside espeak-ng's 80..450.
    static int wordsPerMinute(int rate);

    int probe() const override;
    bool available() const override;
    QStringList voiceNames() const override;
    QStringList outputNames() const override;
    SpeechResult selectVoice(int position) override;
    SpeechResult selectOutput(int position) override;
    SpeechResult speak(const SpeechRequest& request) override;
    SpeechResult waitUntilDone(int timeoutMs) override;
    SpeechResult setPaused(bool paused) override;
    SpeechResult setVolume(int volume) override;
    SpeechResult setRate(int rate) override;
    SpeechResult beginFile(const QString& path, int quality) override;
    SpeechResult speakWavFile(const QString& path) override;
    SpeechResult endFile() override;

private:
    class Worker;

    QList<AudioOutputInfo> devices() const; // the default first
    std::optional<AudioOutputInfo> deviceAt(int position) const;
    bool voiceInstalled(int position) const;

    std::shared_ptr<AudioOutputs> m_outputs;
    QList<bool> m_voiceInstalled;
    std::unique_ptr<Worker> m_worker; // null when espeak-ng did not start
    int m_output = 1;
    // The file the queue writes into at its end (what a new request will hit).
    std::shared_ptr<WavWriter> m_file;
};

} // namespace kvt
