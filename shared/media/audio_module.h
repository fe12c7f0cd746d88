#pragma once
// The sound and speech stack (Qt Multimedia, espeak-ng and the libraries
// they pull in) is a module loaded at first need: a program's first screen
// does not wait for it. The programs start loading it on a worker thread
// once that screen is drawn; a call that needs it before it has arrived
// waits for it. Without the module the program runs silent.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kvt {

class SpeechEngine;
class AudioBackend;

class AudioModule {
public:
    // Raised whenever the entry points change, so a stale module is refused.
    static constexpr int Abi = 1;

    // The first file that loads is taken.
    explicit AudioModule(QStringList files);
    ~AudioModule(); // waits for a load still running

    // The program's own: beside the executable, else where the build put it.
    static AudioModule& program();
    static QStringList programFiles();

    // Starts the load on a worker thread; does nothing once begun.
    void loadInBackground();
    // Runs done on context's thread when the load has ended, queued even when
    // it already has; starts the load. Dropped if context goes first.
    void whenLoaded(QObject* context, std::function<void()> done);
    // Loads on this thread when not begun; else waits for the worker.
    void waitUntilLoaded();
    bool loaded() const; // the load has ended, found or not

    // After the load: null when there is no module.
    std::unique_ptr<SpeechEngine> makeSpeechEngine();
    std::unique_ptr<AudioBackend> makeAudioBackend();
    QString error() const; // why there is no module; empty when there is

private:
    enum class State { Idle, Loading, Loaded };
    using MakeEngine = SpeechEngine* (*)();
    using MakeBackend = AudioBackend* (*)();

    void load();
    void deliver();

    const QStringList m_files;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    State m_state = State::Idle;
    std::thread m_worker;
    MakeEngine m_makeEngine = nullptr;
    MakeBackend m_makeBackend = nullptr;
    QString m_error;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace kvt

// The module's entry points, looked up by these names.
extern "C" {
int kvtaudio_abi();
void kvtaudio_warm_up();                     // on the loading thread
kvt::SpeechEngine* kvtaudio_speech_engine(); // any thread
kvt::AudioBackend* kvtaudio_backend();       // the GUI thread
}
