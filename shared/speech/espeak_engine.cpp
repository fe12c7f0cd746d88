/*
 * Speaks text through espeak-ng on one worker thread. EspeakEngine's calls on the caller's side
 * turn requests into Jobs queued to the Worker, which runs them in order. For each planned step it
 * synthesises under the global espeak lock, then sends the samples either to an open WavWriter or
 * to a Playback that pushes them into an AudioStream. A purge raises a generation counter: queued
 * speech is dropped, running speech stops and playback is cut, while file open and close jobs keep
 * their place. waitIdle blocks until the queue is empty and the last audio has been played out.
 */
#include "espeak_engine.h"

#include "speech_voices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <functional>
#include <mutex>

namespace kvt {

namespace {

// espeak-ng keeps one global state: every call into it holds this lock.
std::mutex& espeakMutex() {
    static std::mutex m;
    return m;
}

// The synthesis callback runs inside espeak_Synth on the calling thread, so
// a thread-local pointer finds the collector of that call.
using SampleSink = std::function<bool(const short*, int)>;
// Set only for the length of one espeak_Synth call, and cleared after it.
thread_local SampleSink* t_sampleSink = nullptr;

int onSamples(short* wav, int count, espeak_EVENT*) {
    if (!t_sampleSink || !wav || count <= 0)
        return 0;
    // The sink returns false once its job is stale; the non-zero return asks espeak to stop
    // synthesising.
    return (*t_sampleSink)(wav, count) ? 0 : 1; // 1 stops the synthesis
}

// espeak-ng's sample rate, or 0 when it cannot start. Once per process, as
// its state is global and it cannot be initialised a second time.
int espeakSampleRate() {
    // The lambda runs once per process and its result is cached, a failure included, so later
    // calls return 0 without trying again.
    static const int rate = [] {
        std::lock_guard lock(espeakMutex());
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        // The error context is freed whatever the status.
        espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK)
            return 0;
        // Synchronous mode: espeak_Synth returns only after every sample has passed through
        // onSamples on the same thread, which is why a thread-local sink works.
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK)
            return 0;
        espeak_SetSynthCallback(onSamples);
        // A negative rate becomes 0, which callers treat as espeak being unavailable.
        return std::max(0, espeak_ng_GetSampleRate());
    }();
    return rate;
}

// Loading a voice reads its files: skip it when the voice is already set.
bool useVoice(const QByteArray& name) {
    // Cleared when loading fails, so the next request tries loading the voice again instead of
    // trusting a half-set voice.
    static QByteArray current; // guarded by espeakMutex()
    if (name == current)
        return true;
    if (espeak_SetVoiceByName(name.constData()) != EE_OK) {
        current.clear();
        return false;
    }
    current = name;
    return true;
}

// espeak-ng's data folder.
QDir espeakData() {
    const char* data = nullptr;
    espeak_Info(&data);
    return QDir(data ? QString::fromLocal8Bit(data) : QString());
}

// The voice files espeak-ng has, by file name, lower-cased. Only the names
// are listed: reading the voice files, or loading a voice with its whole
// dictionary, is left to the first use of each voice.
QSet<QByteArray> listedVoices() {
    QSet<QByteArray> names;
    // Any file at any depth below lang counts under its bare file name.
    QDirIterator it(espeakData().filePath(QStringLiteral("lang")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.insert(QFileInfo(it.next()).fileName().toLatin1().toLower());
    return names;
}

// A voice name as the synthesis uses it: a listed voice, and its variant
// file when it names one ("en-us+f3").
bool voiceAvailable(const QByteArray& name, const QSet<QByteArray>& listed) {
    const qsizetype plus = name.indexOf('+');
    // For "en-us+f3", plus is 5 and "en-us" must be listed; with no '+', left(size) keeps the
    // whole name.
    if (!listed.contains(name.left(plus < 0 ? name.size() : plus).toLower()))
        return false;
    // The variant part, "f3" in the example, must exist as a file under voices/!v.
    return plus < 0 || QFileInfo::exists(espeakData().filePath(
                           QStringLiteral("voices/!v/") + QString::fromLatin1(name.mid(plus + 1))));
}

QByteArray escapeXml(const QString& text) {
    QString out;
    // The five XML special characters are escaped so that the user's text inside the say-as
    // element cannot become markup.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out.toUtf8();
}

// Letter names one by one: SSML only here, and only on our own escaped text.
QByteArray spellMarkup(const QString& chars) {
    QStringList each;
    // toUcs4 keeps a surrogate pair as one character. "a&b" becomes "a & b" after the join, then
    // "a &amp; b" after escaping.
    for (const char32_t c : QStringView(chars).toUcs4())
        each.append(QString::fromUcs4(&c, 1));
    return "<say-as interpret-as=\"characters\">" + escapeXml(each.join(u' ')) + "</say-as>";
}

constexpr int BufferMs = 150; // short, so volume and purge are heard at once
// How long unwritten data may wait without the device accepting a byte before the stream is given
// up.
constexpr int StallMs = 3000;

// The open audio output: writes as fast as the device takes the data. Lives
// and dies on the worker thread, as QAudioSink needs.
class Playback {
public:
    explicit Playback(std::shared_ptr<AudioOutputs> outputs) : m_outputs(std::move(outputs)) {}
    ~Playback() { close(); }

    bool isOpen() const { return m_stream != nullptr; }
    const AudioOutputInfo& output() const { return m_output; }
    WavFormat format() const { return m_format; }

    // Asks for mono Int16 at the synthesiser's rate. The stream may offer another format, kept in
    // m_format and used to encode everything appended.
    bool open(const AudioOutputInfo& output, int synthRate) {
        close();
        m_stream = m_outputs->open(output, WavFormat{synthRate, 1, QAudioFormat::Int16}, BufferMs);
        if (!m_stream)
            return false;
        m_output = output;
        m_format = m_stream->format();
        m_lastProgress.start();
        return true;
    }

    void append(const QByteArray& bytes) {
        if (!m_stream || bytes.isEmpty())
            return;
        // m_pending holds the bytes not yet written; m_offset counts how many of them the device
        // has taken.
        m_pending += bytes;
        // Data arriving after the padding means the output must be padded again once it goes idle.
        m_padded = false;
        m_lastProgress.start();
    }

    // Feeds the device and follows pause and volume. Once idle (nothing more
    // coming), pads with silence so the device plays out its buffer, and
    // closes when all of it has been heard.
    void service(bool paused, float volume, bool idle) {
        if (!m_stream)
            return;
        // Set on every pass, so a volume change is heard within one buffer.
        m_stream->setVolume(volume);
        if (paused) {
            if (!m_suspended) {
                m_stream->suspend();
                m_suspended = true;
                // The played-time clock stops while paused, so a pause does not count towards
                // playing out.
                stopClock();
            }
            return;
        }
        if (m_suspended) {
            m_stream->resume();
            m_suspended = false;
            // The clock resumes only if something was written; otherwise the first write starts
            // it.
            if (m_written > 0)
                startClock();
            // Time spent paused must not count as a stall.
            m_lastProgress.start();
        }
        if (idle && m_offset >= m_pending.size() && !m_padded) {
            // Nothing was ever written, so there is nothing to play out and the stream closes at
            // once.
            if (m_written == 0) {
                close();
                return;
            }
            // The device starts playing only once its buffer has filled.
            append(silenceBytes(m_format, m_format.framesForMs(2 * BufferMs)));
            m_padded = true;
        }
        write();
        if (m_stream->failed()) {
            close();
            return;
        }
        if (m_offset < m_pending.size() && m_lastProgress.elapsed() > StallMs) {
            close(); // a device that takes nothing must not hold the queue for ever
            return;
        }
        // Closes once the clock has run as long as everything written, padding included: 1000 ms
        // written means closing at 1000 ms played.
        if (idle && m_padded && m_offset >= m_pending.size() && playedMs() >= writtenMs())
            close();
    }

    void close() {
        // The stream is released first, which stops its sink; every counter returns to zero for
        // the next open.
        m_stream.reset();
        m_pending.clear();
        m_offset = 0;
        m_written = 0;
        m_padded = false;
        m_suspended = false;
        m_playedBefore = 0;
        m_clockRunning = false;
    }

private:
    void write() {
        const qsizetype frame = m_format.bytesPerFrame();
        qsizetype room = m_stream->bytesFree();
        // Rounded down to whole frames: 1001 bytes free with 2-byte frames gives 1000.
        room -= room % frame;
        const qsizetype n = std::min(room, m_pending.size() - m_offset);
        if (n <= 0)
            return;
        const qint64 done = m_stream->write(m_pending.constData() + m_offset, n);
        // A refused write leaves the offset unchanged; the stall timer in service() ends a device
        // that keeps refusing.
        if (done <= 0)
            return;
        m_offset += done;
        m_written += done;
        // The clock starts with the first accepted bytes, since the device plays nothing before
        // that.
        if (!m_clockRunning)
            startClock();
        m_lastProgress.start();
        // The buffer is emptied once drained, so a long text does not keep every byte already
        // played.
        if (m_offset >= m_pending.size()) {
            m_pending.clear();
            m_offset = 0;
        }
    }

    qint64 writtenMs() const {
        // 44100 bytes at 2 bytes per frame and 22050 Hz gives 1000 ms; multiplying before dividing
        // keeps precision, and the integer division rounds down.
        return m_written * 1000 / (qint64(m_format.bytesPerFrame()) * m_format.sampleRate);
    }
    // On the devices' clock, which tests may run faster than real time.
    qint64 playedMs() const {
        return m_playedBefore +
               (m_clockRunning ? (m_outputs->clockNs() - m_clockStartNs) / 1000000 : 0);
    }
    void startClock() {
        m_clockStartNs = m_outputs->clockNs();
        m_clockRunning = true;
    }
    void stopClock() {
        // The running stretch is folded into m_playedBefore before the clock stops.
        m_playedBefore = playedMs();
        m_clockRunning = false;
    }

    std::shared_ptr<AudioOutputs> m_outputs;
    std::unique_ptr<AudioStream> m_stream;
    AudioOutputInfo m_output;
    WavFormat m_format;
    QByteArray m_pending;
    qsizetype m_offset = 0;
    qint64 m_written = 0;
    bool m_padded = false;
    bool m_suspended = false;
    // Time the device has been playing, without the paused stretches.
    qint64 m_clockStartNs = 0;
    bool m_clockRunning = false;
    qint64 m_playedBefore = 0;
    QElapsedTimer m_lastProgress;
};

// One unit of queued work. Its generation is stamped at enqueue and compared with the current one
// to drop purged speech.
struct Job {
    enum class Type { Speak, Clip, OpenFile, CloseFile };
    explicit Job(Type t = Type::Speak) : type(t) {}

    Type type;
    SpeechRequest request;
    AudioOutputInfo device; // where Speak and Clip play when no file is open
    PcmBuffer clip;
    std::shared_ptr<WavWriter> file;
    quint64 generation = 0;
};

// The job types a purge removes from the queue and cuts short.
bool isSpeech(const Job& job) {
    return job.type == Job::Type::Speak || job.type == Job::Type::Clip;
}

} // namespace

class EspeakEngine::Worker {
public:
    Worker(int sampleRate, std::shared_ptr<AudioOutputs> outputs)
        : m_sampleRate(sampleRate), m_outputs(std::move(outputs)) {
        // The thread runs run() from construction until the destructor sets m_quit.
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("speech"));
        m_thread->start();
    }

    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        // The thread releases the playback and finishes any open file before wait() returns.
        m_thread->wait();
    }

    void enqueue(Job job) {
        {
            std::lock_guard lock(m_mutex);
            // Stamped under the same lock as purge's increment, so each job is either erased by a
            // purge or newer than it.
            job.generation = m_generation;
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    void purge() {
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_queue, isSpeech); // file boundaries stay in place
            // The job already running becomes stale too, so synthesis stops and run() closes the
            // playback.
            ++m_generation;
        }
        m_wake.notify_all();
    }

    bool waitIdle(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        // m_active drops only after playback has closed, so this waits until the audio has been
        // heard, not just synthesised.
        const auto idle = [this] { return m_queue.empty() && !m_active; };
        // A negative timeout waits without limit and always reports idle.
        if (timeoutMs < 0) {
            m_idle.wait(lock, idle);
            return true;
        }
        return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
    }

    void setPaused(bool paused) {
        {
            std::lock_guard lock(m_mutex);
            m_paused = paused;
        }
        m_wake.notify_all();
    }

    // Atomic and written without the lock; the next service pass applies it.
    void setVolume(int volume) { m_volume = volume; }

private:
    // The 0..100 volume as a gain: 40 gives 0.4.
    float gain() const { return float(m_volume.load()) / 100.0f; }
    bool stale(quint64 generation) const { return generation != m_generation || m_quit; }

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            // A purge is handled before any further job, so its cut comes ahead of the next
            // request. The lock is released so callers are not held up meanwhile.
            if (m_seenGeneration != m_generation) {
                m_seenGeneration = m_generation;
                lock.unlock();
                if (m_play)
                    m_play->close(); // a purge cuts what is playing
                lock.lock();
                continue;
            }
            // While paused, no job is taken; queued jobs wait for the resume.
            if (!m_paused && !m_queue.empty()) {
                Job job = std::move(m_queue.front());
                m_queue.pop_front();
                m_active = true;
                lock.unlock();
                // The job runs without the lock, so enqueue, purge and pause calls never wait for
                // synthesis.
                runJob(job);
                lock.lock();
                continue;
            }
            const bool paused = m_paused;
            lock.unlock();
            // With nothing to run, the device is still fed, padded and closed once played out.
            serviceDevice(paused, true);
            QCoreApplication::processEvents(); // this thread's own: the audio sink's
            const bool playing = m_play && m_play->isOpen();
            lock.lock();
            // Purge, quit, pause or new work may have arrived while the lock was released.
            if (m_quit || m_seenGeneration != m_generation || (!m_paused && !m_queue.empty()))
                continue;
            if (playing) {
                // While audio is playing, the loop wakes every 10 ms to keep servicing the device
                // even when no one notifies.
                m_wake.wait_for(lock, std::chrono::milliseconds(10));
                continue;
            }
            // Only with an empty queue and the playback closed does the taken job count as
            // finished and the waiters wake.
            if (m_queue.empty() && m_active) {
                m_active = false;
                m_idle.notify_all();
            }
            m_wake.wait(lock);
        }
        lock.unlock();
        // The playback is destroyed here, on the thread that opened it.
        m_play.reset();
        if (m_file)
            m_file->finish();
    }

    void serviceDevice(bool paused, bool idle) {
        // m_play stays null until the first job needs a device.
        if (m_play)
            m_play->service(paused, gain(), idle);
    }

    void runJob(Job& job) {
        switch (job.type) {
        case Job::Type::OpenFile:
            // A new file first finishes the previous one.
            if (m_file)
                m_file->finish();
            m_file = job.file;
            return;
        case Job::Type::CloseFile:
            if (m_file)
                m_file->finish();
            m_file.reset();
            return;
        case Job::Type::Clip:
            // A clip queued before a purge is dropped.
            if (stale(job.generation))
                return;
            // The file gets the clip scaled by the gain; the device gets it encoded to its own
            // format, with volume applied by the stream.
            if (m_file)
                m_file->writePcm(job.clip, gain());
            else if (openDevice(job.device))
                m_play->append(encodePcm(job.clip, m_play->format()));
            return;
        case Job::Type::Speak:
            speak(job);
            return;
        }
    }

    void speak(const Job& job) {
        const bool toFile = m_file != nullptr;
        // When no device can be opened, the request is dropped without a word.
        if (!toFile && !openDevice(job.device))
            return;
        std::vector<qint16> samples;
        for (const SpeechStep& step : planSpeech(job.request.text, job.request.voice)) {
            // Checked between steps, so a purge stops speech at the next step at the latest.
            if (stale(job.generation))
                return;
            if (step.kind == SpeechStep::Kind::Silence) {
                if (toFile)
                    m_file->writeSilence(m_file->format().framesForMs(step.ms));
                else
                    m_play->append(
                        silenceBytes(m_play->format(), m_play->format().framesForMs(step.ms)));
                continue;
            }
            samples.clear();
            // False on failure; the buffer is also empty when the samples were streamed straight
            // to the device.
            if (!synthesize(step, job, toFile, samples) || samples.empty())
                continue; // failed, or already streamed to the device
            const PcmBuffer pcm =
                PcmBuffer::fromInt16(samples.data(), qsizetype(samples.size()), m_sampleRate);
            if (toFile)
                m_file->writePcm(pcm, gain());
            else
                m_play->append(encodePcm(pcm, m_play->format()));
        }
    }

    bool synthesize(const SpeechStep& step, const Job& job, bool toFile,
                    std::vector<qint16>& samples) {
        // A device that takes the synthesiser's own format gets each piece as
        // it comes, so a long text starts at once; anything else is converted
        // whole, as resampling wants the neighbouring samples.
        const bool stream =
            !toFile && m_play->format() == WavFormat{m_sampleRate, 1, QAudioFormat::Int16};
        SampleSink collect = [&](const short* wav, int count) {
            if (stream)
                m_play->append(QByteArray(reinterpret_cast<const char*>(wav),
                                          qsizetype(count) * qsizetype(sizeof(short))));
            else
                samples.insert(samples.end(), wav, wav + count);
            if (!toFile)
                serviceDevice(m_paused, false);
            // False once the job is purged or the engine quits; onSamples turns that into a stop.
            return !stale(job.generation);
        };
        QByteArray text;
        unsigned flags = espeakCHARS_UTF8;
        if (step.kind == SpeechStep::Kind::Spell) {
            text = spellMarkup(step.text);
            flags |= espeakSSML;
        } else {
            text = step.text.toUtf8(); // no SSML: '<' and '&' are only text
        }
        // Held through voice choice, rate and synthesis, as espeak's voice and rate are global
        // settings.
        std::lock_guard lock(espeakMutex());
        if (!useVoice(step.voice))
            return false;
        // The rate travels with each request and is applied on every step.
        espeak_SetParameter(espeakRATE, EspeakEngine::wordsPerMinute(job.request.rate), 0);
        t_sampleSink = &collect;
        // size() + 1 passes the terminating NUL that QByteArray keeps after its data.
        const espeak_ERROR r = espeak_Synth(text.constData(), size_t(text.size()) + 1, 0,
                                            POS_CHARACTER, 0, flags, nullptr, nullptr);
        // Cleared so that no later callback writes into this call's collector.
        t_sampleSink = nullptr;
        return r == EE_OK;
    }

    // Opens the output for this request, first letting a different output
    // play out what it still has.
    bool openDevice(const AudioOutputInfo& device) {
        if (!m_play)
            m_play = std::make_unique<Playback>(m_outputs);
        // The same output is reused while it is open.
        if (m_play->isOpen() && m_play->output().id == device.id)
            return true;
        const quint64 generation = m_generation;
        // A different output first plays out what it still has, unless a purge or quit makes this
        // request stale meanwhile.
        while (m_play->isOpen() && !stale(generation)) {
            serviceDevice(m_paused, true);
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (stale(generation))
            return false;
        return m_play->open(device, m_sampleRate);
    }

    const int m_sampleRate;
    const std::shared_ptr<AudioOutputs> m_outputs;
    std::unique_ptr<QThread> m_thread;

    std::mutex m_mutex;
    std::condition_variable m_wake; // the worker: new work, purge, pause, quit
    std::condition_variable m_idle; // the waiters: queue spoken
    std::deque<Job> m_queue;
    bool m_active = false; // a job taken and not yet heard to the end
    // Read without the lock by the synthesis callback, written under it.
    std::atomic<bool> m_paused = false;
    std::atomic<bool> m_quit = false;
    std::atomic<quint64> m_generation = 0; // raised by every purge
    std::atomic<int> m_volume = 100;

    // The worker thread's own.
    quint64 m_seenGeneration = 0;
    std::shared_ptr<WavWriter> m_file;
    std::unique_ptr<Playback> m_play;
};

EspeakEngine::EspeakEngine(std::shared_ptr<AudioOutputs> outputs) : m_outputs(std::move(outputs)) {
    // Without espeak-ng no worker is made, so available() is false and most calls fail with
    // Unavailable.
    const int rate = espeakSampleRate();
    if (rate <= 0)
        return;
    {
        std::lock_guard lock(espeakMutex());
        // Under the espeak lock, as listedVoices reads the data path through espeak_Info.
        const QSet<QByteArray> listed = listedVoices();
        // A voice counts as installed only when its text, letters and han names are all available;
        // the list is indexed by position minus one.
        for (const SpeechVoice& v : speechVoices())
            m_voiceInstalled.append(voiceAvailable(v.text, listed) &&
                                    voiceAvailable(v.letters, listed) &&
                                    voiceAvailable(v.han, listed));
    }
    m_worker = std::make_unique<Worker>(rate, m_outputs);
}

EspeakEngine::~EspeakEngine() {
    // The worker finishes a file still open.
    m_worker.reset();
}

void EspeakEngine::warmUp() {
    // Runs the one-time espeak initialisation early, so the first request does not pay for it.
    espeakSampleRate();
}

int EspeakEngine::wordsPerMinute(int rate) {
    // The rate is clamped to -10..10 and scales the normal speed by 3^(rate/10): 10 gives three
    // times normal, -10 a third, 5 about 1.73 times. The result is then clamped to espeak's
    // limits.
    const double wpm = espeakRATE_NORMAL * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

bool EspeakEngine::available() const {
    return m_worker != nullptr;
}

int EspeakEngine::probe() const {
    if (!m_worker)
        return SpeechNoEngine;
    // Checked in order: engine, then at least one installed voice, then an output device.
    if (!m_voiceInstalled.contains(true))
        return SpeechNoVoice;
    if (devices().isEmpty())
        return SpeechNoOutput;
    return SpeechReady;
}

QStringList EspeakEngine::voiceNames() const {
    return speechVoiceNames();
}

QList<AudioOutputInfo> EspeakEngine::devices() const {
    QList<AudioOutputInfo> list = m_outputs->list();
    const auto def = std::find_if(list.begin(), list.end(),
                                  [](const AudioOutputInfo& d) { return d.isDefault; });
    if (def != list.end())
        std::rotate(list.begin(), def, def + 1);
    return list;
}

std::optional<AudioOutputInfo> EspeakEngine::deviceAt(int position) const {
    const QList<AudioOutputInfo> list = devices();
    if (list.isEmpty())
        return std::nullopt;
    // A device unplugged since it was chosen: the default plays instead.
    return list.value(position - 1, list.first());
}

QStringList EspeakEngine::outputNames() const {
    QStringList names;
    for (const AudioOutputInfo& d : devices())
        names.append(d.name);
    return names;
}

bool EspeakEngine::voiceInstalled(int position) const {
    // Positions count from 1; out of range counts as not installed.
    return m_voiceInstalled.value(position - 1, false);
}

// Only checks that the voice is there; the voice itself travels with each request.
SpeechResult EspeakEngine::selectVoice(int position) {
    if (!voiceInstalled(position))
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  QStringLiteral("the espeak-ng data for voice %1 is missing")
                                      .arg(speechVoiceNames().value(position - 1)));
    return SpeechResult::success();
}

SpeechResult EspeakEngine::selectOutput(int position) {
    // Changing the output while a file is open ends the file first and returns how that went.
    if (m_file) {
        const SpeechResult ended = endFile();
        m_output = position;
        return ended;
    }
    m_output = position;
    return SpeechResult::success();
}

SpeechResult EspeakEngine::speak(const SpeechRequest& request) {
    if (!m_worker)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, QStringLiteral("no espeak-ng"));
    // The purge comes before the empty-text check, so a purge with no text just cuts the speech.
    if (request.flags & SpeakPurge)
        m_worker->purge();
    if (request.text.isEmpty())
        return SpeechResult::success();
    if (!voiceInstalled(request.voice))
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  QStringLiteral("no espeak-ng voice to speak with"));
    Job job;
    job.request = request;
    // With a file open, the job needs no device: the worker writes it to the file.
    if (!m_file) {
        const auto device = deviceAt(request.output);
        if (!device)
            return SpeechResult::success(); // no sound device: nothing to hear, nothing wrong
        job.device = *device;
    }
    m_worker->enqueue(std::move(job));
    return SpeechResult::success();
}

SpeechResult EspeakEngine::waitUntilDone(int timeoutMs) {
    if (!m_worker)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, QStringLiteral("no espeak-ng"));
    // A timeout leaves the queue running.
    if (!m_worker->waitIdle(timeoutMs))
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  QStringLiteral("still speaking after %1 ms").arg(timeoutMs));
    return SpeechResult::success();
}

SpeechResult EspeakEngine::setPaused(bool paused) {
    if (m_worker)
        m_worker->setPaused(paused);
    return SpeechResult::success();
}

SpeechResult EspeakEngine::setVolume(int volume) {
    if (m_worker)
        m_worker->setVolume(std::clamp(volume, 0, 100));
    return SpeechResult::success();
}

SpeechResult EspeakEngine::setRate(int) {
    return SpeechResult::success(); // travels with each request
}

SpeechResult EspeakEngine::beginFile(const QString& path, int quality) {
    if (!m_worker)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, QStringLiteral("no espeak-ng"));
    // Quality must be 1, 2 or 3; anything else has no format.
    const auto format = WavFormat::forQuality(quality);
    if (!format)
        return SpeechResult::fail(SpeechResult::Kind::CallFailed,
                                  QStringLiteral("wav quality %1 is not 1, 2 or 3").arg(quality));
    auto file = std::make_shared<WavWriter>(*format);
    QString error;
    // The file is opened on the caller's thread, so an open error is returned at once.
    if (!file->open(path, &error))
        return SpeechResult::fail(SpeechResult::Kind::CallFailed, error);
    // The previous file is closed in queue order, after the speech already queued for it.
    if (m_file)
        m_worker->enqueue(Job(Job::Type::CloseFile));
    Job job(Job::Type::OpenFile);
    job.file = file;
    m_worker->enqueue(std::move(job));
    // m_file tells later calls to route speech to a file; the worker switches files only when it
    // reaches the OpenFile job.
    m_file = std::move(file);
    return SpeechResult::success();
}

SpeechResult EspeakEngine::speakWavFile(const QString& path) {
    if (!m_worker)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, QStringLiteral("no espeak-ng"));
    QString error;
    auto clip = readWav(path, &error);
    if (!clip)
        return SpeechResult::fail(SpeechResult::Kind::CallFailed, error);
    Job job(Job::Type::Clip);
    job.clip = std::move(*clip);
    if (!m_file) {
        // Clips play on the selected output, not on a request's.
        const auto device = deviceAt(m_output);
        if (!device)
            return SpeechResult::success();
        job.device = *device;
    }
    m_worker->enqueue(std::move(job));
    return SpeechResult::success();
}

SpeechResult EspeakEngine::endFile() {
    if (!m_worker || !m_file)
        return SpeechResult::success();
    m_worker->enqueue(Job(Job::Type::CloseFile));
    // Waits until the CloseFile job and everything before it have run, so the file's error string
    // is final.
    m_worker->waitIdle(-1);
    const std::shared_ptr<WavWriter> file = std::exchange(m_file, nullptr);
    if (!file->errorString().isEmpty())
        return SpeechResult::fail(SpeechResult::Kind::CallFailed, file->errorString());
    return SpeechResult::success();
}

} // namespace kvt
