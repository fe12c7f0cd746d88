#pragma once
// The program's one voice: synthesis and playback run on a worker thread;
// every call returns its outcome as a value.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace kvt {

struct SpeechResult {
    enum class Kind {
        Ok,
        Unavailable,    // no engine: a no-op, never an error for the windows
        CallFailed,     // a voice or output item, speak, file output
        PropertyFailed, // setting voice, output, volume or rate
    };
    Kind kind = Kind::Ok;
    QString text;

    bool ok() const { return kind == Kind::Ok; }
    static SpeechResult success() { return {}; }
    static SpeechResult fail(Kind k, const QString& t) { return {k, t}; }
};

enum SpeakFlag {
    SpeakSync = 0,
    SpeakAsync = 1, // queue and return
    SpeakPurge = 2, // first drop the queue and cut the audio now playing
};

// probe() answers: ready, or the codes the main window keeps in index1.
enum SpeechProbe { SpeechReady = 0, SpeechNoEngine = -1, SpeechNoVoice = -2, SpeechNoOutput = -3 };

// The espeak-ng worker (in the audio module, see kvt::connectSpeech) or a
// recording fake.
class SpeechEngine;

class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(std::unique_ptr<SpeechEngine> engine, QObject* parent = nullptr);
    ~Speech() override;

    int probe() const;
    QStringList voiceNames() const;  // stable order; entry 1 reads English and Mandarin
    QStringList outputNames() const; // the default output first

    SpeechResult selectVoice(int position);  // 1-based; out of range fails
    SpeechResult selectOutput(int position); // 1-based; also ends file output
    int voice() const;
    int output() const;

    SpeechResult speak(const QString& text, int flags);
    SpeechResult waitUntilDone(int timeoutMs = -1); // resumes a paused voice first
    SpeechResult pause();
    SpeechResult resume();
    bool isPaused() const;

    SpeechResult setVolume(int volume); // 0..100
    SpeechResult setRate(int rate);     // -10..10
    int volume() const;
    int rate() const;

    // quality 1 = 16 kHz 8-bit mono, 2 = 22.05 kHz 16-bit mono, 3 = 48 kHz 16-bit stereo
    SpeechResult beginFile(const QString& path, int quality = 1);
    SpeechResult speakWavFile(const QString& path);
    SpeechResult endFile();

    SpeechEngine& engine();

    // Out of range: voice and output positions fail with CallFailed (there
    // is no such item), volume and rate with PropertyFailed. A wait that
    // times out is CallFailed.
    static constexpr int DefaultVolume = 100;
    static constexpr int DefaultRate = 0;

private:
    SpeechResult unavailable() const;
    void resumeBeforeWait();

    std::unique_ptr<SpeechEngine> m_engine;
    int m_voice = 1;
    int m_output = 1;
    int m_volume = DefaultVolume;
    int m_rate = DefaultRate;
    bool m_paused = false;
    bool m_fileOpen = false;
};

} // namespace kvt
