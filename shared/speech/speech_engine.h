#pragma once
// What kvt::Speech drives: the espeak-ng worker, or a fake in tests. Speech
// checks ranges and keeps the settings; an engine only carries them out.
// Both are called from one thread, the GUI's.
#include "speech.h"

namespace kvt {

// One queued text, with the voice, output and rate in force when it was
// queued: changing them later does not touch what is already waiting.
struct SpeechRequest {
    QString text;
    int flags = SpeakSync;
    int voice = 1;  // 1-based into voiceNames()
    int output = 1; // 1-based into outputNames()
    int rate = 0;   // -10..10
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    virtual int probe() const = 0;
    // False when there is no synthesiser at all: Speech then answers every
    // call with Kind::Unavailable without asking the engine.
    virtual bool available() const { return probe() != SpeechNoEngine; }
    virtual QStringList voiceNames() const = 0;
    virtual QStringList outputNames() const = 0;

    virtual SpeechResult selectVoice(int position) = 0;
    virtual SpeechResult selectOutput(int position) = 0; // also ends file output
    // Queues and returns; SpeakPurge first drops the queue and cuts the
    // audio now playing. Empty text only purges.
    virtual SpeechResult speak(const SpeechRequest& request) = 0;
    // Never resumes and never dispatches events: Speech resumes first.
    virtual SpeechResult waitUntilDone(int timeoutMs) = 0;
    virtual SpeechResult setPaused(bool paused) = 0;
    virtual SpeechResult setVolume(int volume) = 0;
    virtual SpeechResult setRate(int rate) = 0;

    virtual SpeechResult beginFile(const QString& path, int quality) = 0;
    virtual SpeechResult speakWavFile(const QString& path) = 0;
    virtual SpeechResult endFile() = 0; // waits until the file is complete
};

} // namespace kvt
