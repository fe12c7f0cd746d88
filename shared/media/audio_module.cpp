/*
 * Loads the audio library once, on a worker thread or on the caller's, and hands out the engine
 * and backend factories it exports. The state goes Idle, Loading, Loaded under m_mutex; m_ended
 * wakes threads blocked in waitUntilLoaded, and callbacks from whenLoaded are posted to the
 * application's thread by deliver(). A failed load still ends in Loaded, with null factories and
 * m_error set, so no caller waits forever.
 */
#include "audio_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtDebug>

#include <sound/sound.h>
#include <speech/speech_engine.h>

namespace kvt {

AudioModule::AudioModule(QStringList files) : m_files(std::move(files)) {}

AudioModule::~AudioModule() {
    if (m_worker.joinable())
        m_worker.join();
}

AudioModule& AudioModule::program() {
    // Built on first call; its destructor joins a worker still loading.
    static AudioModule module(programFiles());
    return module;
}

QStringList AudioModule::programFiles() {
    QStringList files;
    if (QCoreApplication::instance())
        files << QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral(KVT_AUDIO_MODULE_NAME));
    files << QStringLiteral(KVT_AUDIO_MODULE);
    return files;
}

void AudioModule::loadInBackground() {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Idle)
        return;
    m_state = State::Loading;
    // Loading is set under the lock before the thread starts, so a second call or waitUntilLoaded
    // sees the load as begun and starts no other.
    m_worker = std::thread([this] { load(); });
}

void AudioModule::whenLoaded(QObject* context, std::function<void()> done) {
    {
        std::lock_guard lock(m_mutex);
        // The test and the append share one lock with deliver's swap, so a callback is either
        // queued here or picked up by deliver.
        if (m_state != State::Loaded) {
            m_waiting.append({QPointer<QObject>(context), std::move(done)});
        } else {
            QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
            return;
        }
    }
    loadInBackground();
}

void AudioModule::waitUntilLoaded() {
    std::unique_lock lock(m_mutex);
    if (m_state == State::Idle) {
        m_state = State::Loading;
        // Unlocked because load() takes m_mutex itself to publish its result.
        lock.unlock();
        load();
        return;
    }
    // Covers a load running on the worker or run directly by another caller; both notify m_ended.
    m_ended.wait(lock, [this] { return m_state == State::Loaded; });
}

bool AudioModule::loaded() const {
    std::lock_guard lock(m_mutex);
    return m_state == State::Loaded;
}

void AudioModule::load() {
    // The library stays loaded for the life of the process: objects made
    // from it may live until the end.
    QLibrary library;
    QStringList failures;
    bool found = false;
    for (const QString& file : m_files) {
        library.setFileName(file);
        if (library.load()) {
            found = true;
            break;
        }
        failures << library.errorString();
    }
    // Both stay null unless every entry point resolves and the ABI number matches, so a partial
    // module gives no factories.
    MakeEngine makeEngine = nullptr;
    MakeBackend makeBackend = nullptr;
    QString error;
    if (!found) {
        error = failures.join(QStringLiteral("; "));
    } else {
        using AbiOf = int (*)();
        using WarmUp = void (*)();
        const auto abi = reinterpret_cast<AbiOf>(library.resolve("kvtaudio_abi"));
        const auto warmUp = reinterpret_cast<WarmUp>(library.resolve("kvtaudio_warm_up"));
        makeEngine = reinterpret_cast<MakeEngine>(library.resolve("kvtaudio_speech_engine"));
        makeBackend = reinterpret_cast<MakeBackend>(library.resolve("kvtaudio_backend"));
        if (!abi || abi() != Abi || !warmUp || !makeEngine || !makeBackend) {
            error = QStringLiteral("%1 is not this program's audio module").arg(library.fileName());
            makeEngine = nullptr;
            makeBackend = nullptr;
        } else {
            warmUp();
        }
    }
    if (!error.isEmpty())
        qWarning("no sound or speech: %s", qPrintable(error));
    {
        std::lock_guard lock(m_mutex);
        m_makeEngine = makeEngine;
        m_makeBackend = makeBackend;
        m_error = error;
        // Loaded even on error, so waiters return; the make functions then give null.
        m_state = State::Loaded;
    }
    m_ended.notify_all();
    // Without an application object, callbacks stay in m_waiting.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { deliver(); }, Qt::QueuedConnection);
}

void AudioModule::deliver() {
    decltype(m_waiting) waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    // A context destroyed since it registered leaves a null QPointer, and its callback is skipped.
    for (auto& [context, done] : waiting)
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(done), Qt::QueuedConnection);
}

std::unique_ptr<SpeechEngine> AudioModule::makeSpeechEngine() {
    waitUntilLoaded();
    return std::unique_ptr<SpeechEngine>(m_makeEngine ? m_makeEngine() : nullptr);
}

std::unique_ptr<AudioBackend> AudioModule::makeAudioBackend() {
    waitUntilLoaded();
    return std::unique_ptr<AudioBackend>(m_makeBackend ? m_makeBackend() : nullptr);
}

QString AudioModule::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

} // namespace kvt
