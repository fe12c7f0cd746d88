/*
 * Connects the AudioOutputs interface to Qt Multimedia. list() reports QMediaDevices' outputs.
 * open() looks the device up again by id, settles on a format the device accepts, and wraps a
 * started QAudioSink in a QtAudioStream that the writer pushes bytes into. NoAudioOutputs reports
 * no devices and opens nothing. The default clockNs() reads the steady clock.
 */
#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <chrono>

namespace kvt {

namespace {

class QtAudioStream : public AudioStream {
public:
    QtAudioStream(const QAudioDevice& device, const QAudioFormat& format, const WavFormat& wav,
                  int bufferMs)
        : m_format(wav), m_sink(device, format) {
        // The sink's buffer holds bufferMs of audio, counted in bytes as frames times bytes per
        // frame, so at most that much is waiting when volume changes or a purge cuts in.
        m_sink.setBufferSize(qsizetype(wav.framesForMs(bufferMs) * wav.bytesPerFrame()));
        // Push mode: start() returns the QIODevice that write() goes to; it is null when the sink
        // could not start, which started() checks.
        m_io = m_sink.start();
    }
    ~QtAudioStream() override { m_sink.stop(); }

    bool started() const { return m_io && !failed(); }

    WavFormat format() const override { return m_format; }
    qsizetype bytesFree() const override { return m_sink.bytesFree(); }
    qint64 write(const char* data, qsizetype size) override { return m_io->write(data, size); }
    void suspend() override { m_sink.suspend(); }
    void resume() override { m_sink.resume(); }
    void setVolume(float volume) override {
        // Playback sets the volume on every service pass, so the sink is only touched when the
        // value really changes.
        if (!qFuzzyCompare(m_sink.volume(), qreal(volume)))
            m_sink.setVolume(volume);
    }
    bool failed() const override {
        const QAudio::Error e = m_sink.error();
        // Other errors, such as an underrun, leave the stream usable.
        return e == QAudio::OpenError || e == QAudio::FatalError || e == QAudio::IOError;
    }

private:
    WavFormat m_format;
    QAudioSink m_sink;
    QIODevice* m_io = nullptr;
};

class QtAudioOutputs : public AudioOutputs {
public:
    QList<AudioOutputInfo> list() const override {
        QList<AudioOutputInfo> outputs;
        for (const QAudioDevice& d : QMediaDevices::audioOutputs())
            outputs.append({d.id(), d.description(), d.isDefault()});
        return outputs;
    }

    std::unique_ptr<AudioStream> open(const AudioOutputInfo& output, const WavFormat& wanted,
                                      int bufferMs) override {
        const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
        // The device is found again by id, so an output unplugged since list() gives a null
        // stream.
        const auto it = std::find_if(devices.begin(), devices.end(),
                                     [&](const QAudioDevice& d) { return d.id() == output.id; });
        if (it == devices.end())
            return nullptr;
        QAudioFormat format = wanted.toAudioFormat();
        // A refused format falls back to the device's own; format() then reports what the writer
        // must encode to.
        if (!it->isFormatSupported(format))
            format = it->preferredFormat();
        const auto wav = WavFormat::fromAudioFormat(format);
        // A format that WavFormat cannot describe gives no stream.
        if (!wav)
            return nullptr;
        auto stream = std::make_unique<QtAudioStream>(*it, format, *wav, bufferMs);
        // The stream is destroyed here, which stops its sink.
        if (!stream->started())
            return nullptr;
        return stream;
    }
};

class NoAudioOutputs : public AudioOutputs {
public:
    QList<AudioOutputInfo> list() const override { return {}; }
    std::unique_ptr<AudioStream> open(const AudioOutputInfo&, const WavFormat&, int) override {
        return nullptr;
    }
};

} // namespace

qint64 AudioOutputs::clockNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<AudioOutputs> qtAudioOutputs() {
    return std::make_shared<QtAudioOutputs>();
}

std::shared_ptr<AudioOutputs> noAudioOutputs() {
    return std::make_shared<NoAudioOutputs>();
}

} // namespace kvt
