#pragma once
// A speech engine that speaks nothing and finishes at once, recording every
// call, for the tests of the windows that speak.
#include "speech_engine.h"

#include <QList>
#include <functional>
#include <optional>

namespace kvt {

struct FakeSpeechCall {
    QString call;  // "speak", "purge", "selectVoice", "beginFile", ... (the method's name)
    int voice = 0; // the voice and output in force for the call
    int output = 0;
    QString text;  // speak: the text; beginFile, speakWavFile: the path
    int flags = 0; // speak: the flags; beginFile: the quality; setVolume/setRate/select*: the value
    friend bool operator==(const FakeSpeechCall&, const FakeSpeechCall&) = default;
};

class FakeSpeechEngine : public SpeechEngine {
public:
    FakeSpeechEngine();

    // SpeechReady, SpeechNoEngine, SpeechNoVoice or SpeechNoOutput. No
    // output also empties outputNames(); no engine empties voiceNames().
    void setProbe(int code);
    // The next call (any method but the name lists and probe) fails.
    void failNextCall(SpeechResult::Kind kind,
                      const QString& text = QStringLiteral("fake failure"));
    // The first later call of that method fails (a failure midway).
    void failCall(const QString& call, SpeechResult::Kind kind,
                  const QString& text = QStringLiteral("fake failure"));

    // Runs inside each call, where a real engine would block (a test acts
    // there as a user would while the program waits for the speech).
    std::function<void(const FakeSpeechCall&)> onCall;

    const QList<FakeSpeechCall>& calls() const { return m_calls; }
    QStringList spokenTexts() const; // the texts of the speak calls, in order
    void clearCalls() { m_calls.clear(); }
    bool isPaused() const { return m_paused; }
    bool fileOpen() const { return m_fileOpen; }

    int probe() const override;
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
    SpeechResult record(const QString& call, const QString& text = {}, int flags = 0, int voice = 0,
                        int output = 0);

    QList<FakeSpeechCall> m_calls;
    int m_probe = SpeechReady;
    std::optional<SpeechResult> m_failNext;
    QString m_failCall;
    std::optional<SpeechResult> m_failCallResult;
    int m_voice = 1;
    int m_output = 1;
    bool m_paused = false;
    bool m_fileOpen = false;
};

} // namespace kvt
