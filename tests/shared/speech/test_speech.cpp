/*
 * Tests the speech layer from text parsing down to bytes on a device. SpeechMarkup::parse,
 * splitScripts and planSpeech turn marked-up text into steps; they are compared through describe()
 * strings so a mismatch prints the whole list. The Speech front is checked against a
 * FakeSpeechEngine that records every call it passes on. WavWriter, readWav, decodeWav and
 * resample are cross-checked with libsndfile, which reads and writes files independently. The
 * espeak-ng engine speaks into files in the temporary folder, and its playback timing is measured
 * on ClockOutputs devices that play DeviceSpeed times faster than real time, on a clock shared
 * with the engine.
 */
#include "speech/espeak_engine.h"
#include "speech/fake_speech_engine.h"
#include "speech/speech.h"
#include "speech/speech_markup.h"
#include "speech/speech_voices.h"
#include "speech/wav.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <mutex>
#include <numbers>
#include <sndfile.h>
#include <sys/resource.h>

using namespace kvt;

// Registering these types lets them serve as columns of the data-driven tests.
Q_DECLARE_METATYPE(QList<kvt::SpeechPart>)
Q_DECLARE_METATYPE(QList<kvt::ScriptRun>)
Q_DECLARE_METATYPE(QList<kvt::SpeechStep>)
Q_DECLARE_METATYPE(QList<kvt::FakeSpeechCall>)
Q_DECLARE_METATYPE(std::optional<kvt::WavFormat>)

namespace {

// Renders parts as a string such as "text[a] silence[500] text[b]". Comparing these strings needs
// no operator== on the part types, and a failure shows both lists in full.
QString describe(const QList<SpeechPart>& parts) {
    QStringList out;
    for (const SpeechPart& p : parts) {
        switch (p.kind) {
        case SpeechPart::Kind::Text:
            out << QStringLiteral("text[%1]").arg(p.text);
            break;
        case SpeechPart::Kind::Silence:
            out << QStringLiteral("silence[%1]").arg(p.ms);
            break;
        case SpeechPart::Kind::Spell:
            out << QStringLiteral("spell[%1]").arg(p.text);
            break;
        }
    }
    return out.join(u' ');
}

// A Han run prints as han[...] and any other run as latin[...].
QString describe(const QList<ScriptRun>& runs) {
    QStringList out;
    for (const ScriptRun& r : runs)
        out << (r.han ? QStringLiteral("han[%1]") : QStringLiteral("latin[%1]")).arg(r.text);
    return out.join(u' ');
}

QString describe(const QList<SpeechStep>& steps) {
    QStringList out;
    for (const SpeechStep& s : steps) {
        switch (s.kind) {
        case SpeechStep::Kind::Say:
            // The voice is a C string, converted here so it can fill the placeholder.
            out << QStringLiteral("say:%1[%2]").arg(QString::fromLatin1(s.voice), s.text);
            break;
        case SpeechStep::Kind::Spell:
            out << QStringLiteral("spell:%1[%2]").arg(QString::fromLatin1(s.voice), s.text);
            break;
        case SpeechStep::Kind::Silence:
            out << QStringLiteral("silence[%1]").arg(s.ms);
            break;
        }
    }
    return out.join(u' ');
}

// Prints each call as name(vVoice oOutput 'text' flags), with calls joined by "; ".
QString describe(const QList<FakeSpeechCall>& calls) {
    QStringList out;
    for (const FakeSpeechCall& c : calls)
        out << QStringLiteral("%1(v%2 o%3 '%4' %5)")
                   .arg(c.call)
                   .arg(c.voice)
                   .arg(c.output)
                   .arg(c.text)
                   .arg(c.flags);
    return out.join(QLatin1String("; "));
}

// Short constructors keep each expected list of the data rows on one line.
SpeechPart T(const QString& t) {
    return SpeechPart::said(t);
}
SpeechPart S(int ms) {
    return SpeechPart::silence(ms);
}
SpeechPart Sp(const QString& t) {
    return SpeechPart::spelled(t);
}

// Stores the voice pointer as given; ms is 0 for every step that is not silence.
SpeechStep say(const char* voice, const QString& text) {
    return {SpeechStep::Kind::Say, voice, text, 0};
}
SpeechStep spell(const char* voice, const QString& text) {
    return {SpeechStep::Kind::Spell, voice, text, 0};
}
// A silence step has no voice and no text, only its length.
SpeechStep pauseOf(int ms) {
    return {SpeechStep::Kind::Silence, {}, {}, ms};
}

// The fields of a canonical 44-byte header, read back from the file.
struct WavInfo {
    QByteArray riff, wave, fmt, data;
    quint32 riffSize = 0, fmtSize = 0, dataSize = 0;
    quint16 tag = 0, channels = 0, blockAlign = 0, bits = 0;
    quint32 rate = 0, byteRate = 0;
    // The size of the whole file. It is set even when the file is too short to hold a header.
    qint64 fileSize = 0;
    // The bytes after the 44-byte header, at most dataSize of them.
    QByteArray samples;
};

// Reads fields at the fixed offsets of the canonical layout, with fmt at 12 and data at 36. It
// fits files with no extra chunks. If the file does not open, every field stays 0; if it is
// shorter than 44 bytes, only fileSize is set.
WavInfo readInfo(const QString& path) {
    QFile f(path);
    WavInfo w;
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray b = f.readAll();
    w.fileSize = b.size();
    if (b.size() < 44)
        return w;
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    w.riff = b.mid(0, 4);
    w.riffSize = qFromLittleEndian<quint32>(p + 4);
    w.wave = b.mid(8, 4);
    w.fmt = b.mid(12, 4);
    w.fmtSize = qFromLittleEndian<quint32>(p + 16);
    w.tag = qFromLittleEndian<quint16>(p + 20);
    w.channels = qFromLittleEndian<quint16>(p + 22);
    w.rate = qFromLittleEndian<quint32>(p + 24);
    w.byteRate = qFromLittleEndian<quint32>(p + 28);
    w.blockAlign = qFromLittleEndian<quint16>(p + 32);
    w.bits = qFromLittleEndian<quint16>(p + 34);
    w.data = b.mid(36, 4);
    w.dataSize = qFromLittleEndian<quint32>(p + 40);
    // mid stops at the end of the buffer, so a truncated file yields fewer sample bytes than
    // dataSize.
    w.samples = b.mid(44, w.dataSize);
    return w;
}

// Peak level 0..1 of the samples of a wav as written by WavWriter.
double peak(const WavInfo& w) {
    double top = 0;
    const auto* p = reinterpret_cast<const uchar*>(w.samples.constData());
    // 8-bit samples are unsigned around 128; byte 0 gives |0 − 128| / 128 = 1.0. Other widths are
    // read as signed 16-bit and divided by 32768.
    if (w.bits == 8) {
        for (qsizetype i = 0; i < w.samples.size(); ++i)
            top = std::max(top, std::abs(int(p[i]) - 128) / 128.0);
    } else {
        // The i + 1 bound skips a trailing odd byte, such as a pad byte.
        for (qsizetype i = 0; i + 1 < w.samples.size(); i += 2)
            top = std::max(top, std::abs(qFromLittleEndian<qint16>(p + i)) / 32768.0);
    }
    return top;
}

// Longest run of near-silent frames, in ms (16-bit mono files).
qint64 longestQuietMs(const WavInfo& w) {
    const auto* p = reinterpret_cast<const uchar*>(w.samples.constData());
    qint64 run = 0, best = 0;
    for (qsizetype i = 0; i + 1 < w.samples.size(); i += 2) {
        // A sample counts as quiet below 64, about 0.2% of full scale. Any louder sample restarts
        // the run. Each sample is one frame only because the file is mono.
        run = std::abs(qFromLittleEndian<qint16>(p + i)) < 64 ? run + 1 : 0;
        best = std::max(best, run);
    }
    // Converts frames to ms at the file rate: 11025 quiet frames at 22050 Hz give 500 ms.
    return best * 1000 / w.rate;
}

qint64 durationMs(const WavInfo& w) {
    // For example, 44100 data bytes at 44100 bytes per second give 1000 ms. A zero byte rate gives
    // 0 instead of dividing.
    return w.byteRate ? qint64(w.dataSize) * 1000 / w.byteRate : 0;
}

// Writes the same value to every channel of each interleaved frame. The frame count is rounded:
// 0.2 s at 22050 Hz gives 4410 frames.
PcmBuffer sine(double hz, int rate, int channels, double seconds, double level = 0.5) {
    PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    const qsizetype frames = qsizetype(std::llround(seconds * rate));
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(float(level * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return pcm;
}

// Channel c carries (c + 1) * hz at level / (c + 1), so a swapped, dropped or
// merged channel shows.
PcmBuffer chord(double hz, int rate, int channels, double seconds, double level = 0.5) {
    PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    const qsizetype frames = qsizetype(std::llround(seconds * rate));
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 1; c <= channels; ++c)
            pcm.samples.push_back(
                float(level / c * std::sin(2 * std::numbers::pi * hz * c * i / rate)));
    return pcm;
}

// peak and rms are in sample units, and crossings counts sign changes between neighbouring frames.
struct Tone {
    double peak = 0, rms = 0;
    int crossings = 0;
};

// One channel of interleaved samples, frames [from, to).
Tone measure(const std::vector<float>& samples, int channels, int channel, qsizetype from,
             qsizetype to) {
    Tone t;
    double sum = 0;
    for (qsizetype i = from; i < to; ++i) {
        // Frames are interleaved, so sample i of this channel sits at i × channels + channel.
        const float s = samples[size_t(i * channels + channel)];
        t.peak = std::max(t.peak, double(std::abs(s)));
        sum += double(s) * s;
        // The first frame of the range has no neighbour inside it, so counting starts with the
        // second. A second of 440 Hz gives about 880 crossings.
        if (i > from)
            t.crossings += (samples[size_t((i - 1) * channels + channel)] < 0) != (s < 0);
    }
    // An empty range gives rms 0 rather than dividing by zero.
    t.rms = to > from ? std::sqrt(sum / double(to - from)) : 0;
    return t;
}

// A clip as another program would record it, written by libsndfile itself.
bool writeClip(const QString& file, const PcmBuffer& pcm, int format) {
    // The struct starts zeroed. format combines a libsndfile container and an encoding, such as
    // SF_FORMAT_WAV | SF_FORMAT_PCM_16.
    SF_INFO info{};
    info.samplerate = pcm.sampleRate;
    info.channels = pcm.channels;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t written = sf_writef_float(f, pcm.samples.data(), pcm.frames());
    // Succeeds only if the close succeeds and every frame was taken.
    return sf_close(f) == 0 && written == pcm.frames();
}

// A file as libsndfile reads it, independent of readWav.
struct Sound {
    // On reading, sf_open fills in the rate, channels, frame count and format.
    SF_INFO info{};
    std::vector<float> samples;
};

Sound readSound(const QString& file) {
    Sound out;
    SNDFILE* f = sf_open(QFile::encodeName(file).constData(), SFM_READ, &out.info);
    if (!f)
        return out;
    // The buffer is sized from the frame count in the header, times the channel count, because
    // samples are interleaved.
    out.samples.resize(size_t(out.info.frames * out.info.channels));
    // The frame count is replaced by what was actually read, so callers see real data. If the open
    // failed, info stays zeroed and samples empty.
    out.info.frames = sf_readf_float(f, out.samples.data(), out.info.frames);
    sf_close(f);
    return out;
}

// espeak-ng writing into files, with no sound device whatever the machine has.
std::unique_ptr<Speech> fileSpeech() {
    // With no outputs, the engine probes as SpeechNoOutput and sound only goes into files.
    return std::make_unique<Speech>(std::make_unique<EspeakEngine>(noAudioOutputs()));
}

// The devices below play this many times faster than real time, so that
// seconds of speech are heard in a fraction of a second.
constexpr int DeviceSpeed = 8;

// Their clock, in nanoseconds, shared with the engine through the outputs.
class DeviceClock {
public:
    DeviceClock() { m_real.start(); }
    // Real elapsed time scaled up: 25 ms of real time read as 200 ms on the device clock.
    qint64 ns() const { return m_real.nsecsElapsed() * DeviceSpeed; }
    qint64 ms() const { return ns() / 1000000; }

private:
    QElapsedTimer m_real;
};

// A sound device that plays on the device clock into memory, for the timing
// of waits, pause and purge.
struct ClockDevice {
    mutable std::mutex mutex;
    AudioOutputInfo info;
    // Every byte the stream accepted, kept whole; playback progress is tracked separately in
    // playedBytes.
    QByteArray written;
    qint64 playedBytes = 0;
    float volume = 1.0f;
    bool suspended = false;
    // Set by the stream when it opens, and used to turn bytes into ms.
    WavFormat format;
    qint64 firstWriteMs = -1; // on the device clock

    // For example, at 22050 Hz, 16-bit mono, 44100 bytes are 44100 × 1000 / (22050 × 2) = 1000 ms.
    // Before any stream opens the rate is 0, and the result is 0.
    qint64 writtenMs() const {
        std::lock_guard lock(mutex);
        return format.sampleRate
                   ? written.size() * 1000 / (format.sampleRate * format.bytesPerFrame())
                   : 0;
    }
    qint64 played() const {
        std::lock_guard lock(mutex);
        return playedBytes;
    }
    bool isSuspended() const {
        std::lock_guard lock(mutex);
        return suspended;
    }
    float currentVolume() const {
        std::lock_guard lock(mutex);
        return volume;
    }
};

class ClockStream : public AudioStream {
public:
    // The buffer holds bufferMs of audio in bytes. Playback time is counted from the moment the
    // stream is made.
    ClockStream(std::shared_ptr<ClockDevice> device, const DeviceClock& clock,
                const WavFormat& format, int bufferMs)
        : m_device(std::move(device)), m_clock(clock), m_format(format),
          m_buffer(format.framesForMs(bufferMs) * format.bytesPerFrame()), m_since(clock.ns()) {
        std::lock_guard lock(m_device->mutex);
        m_device->format = format;
    }
    WavFormat format() const override { return m_format; }
    // queued() first advances playback to now, so the free space reflects time that has passed.
    qsizetype bytesFree() const override { return qsizetype(m_buffer - queued()); }
    qint64 write(const char* data, qsizetype size) override {
        // queued() takes the device mutex itself and std::mutex is not recursive, so it runs
        // before the lock below. The stream accepts at most the free space and returns the count,
        // leaving the caller to write the rest later.
        const qint64 n = std::min<qint64>(size, m_buffer - queued());
        std::lock_guard lock(m_device->mutex);
        // Only the first write that actually stores bytes sets this time, which the timing test
        // measures from.
        if (m_device->firstWriteMs < 0 && n > 0)
            m_device->firstWriteMs = m_clock.ms();
        m_device->written.append(data, n);
        m_queued += n;
        return n;
    }
    void suspend() override { setSuspended(true); }
    void resume() override { setSuspended(false); }
    void setVolume(float volume) override {
        std::lock_guard lock(m_device->mutex);
        m_device->volume = volume;
    }
    bool failed() const override { return false; }

private:
    // Plays what the elapsed time allows, unless suspended.
    qint64 queued() const {
        std::lock_guard lock(m_device->mutex);
        const qint64 now = m_clock.ns();
        if (!m_device->suspended) {
            const qint64 byteRate = qint64(m_format.sampleRate) * m_format.bytesPerFrame();
            // Bytes played are the elapsed device time times the byte rate, capped at what is
            // queued. At 44100 bytes per second, 10 ms of device time plays 441 bytes.
            const qint64 played = std::min(m_queued, (now - m_since) * byteRate / 1000000000);
            m_queued -= played;
            m_device->playedBytes += played;
        }
        // Advances even while suspended, so a paused stretch is never counted as playing later.
        m_since = now;
        return m_queued;
    }
    void setSuspended(bool on) {
        // Settles playback up to now under the old state before flipping it, so time before a
        // pause still counts as played.
        queued();
        std::lock_guard lock(m_device->mutex);
        m_device->suspended = on;
    }

    std::shared_ptr<ClockDevice> m_device;
    const DeviceClock& m_clock;
    WavFormat m_format;
    qint64 m_buffer;
    // Changed by queued(), which is const because bytesFree() is const.
    mutable qint64 m_queued = 0;
    mutable qint64 m_since;
};

// A set of ClockDevices that the engine sees as sound outputs. The test keeps each device's shared
// pointer to inspect what reached it.
class ClockOutputs : public AudioOutputs {
public:
    // A device that plays only its own format, as some sound cards do.
    explicit ClockOutputs(std::optional<WavFormat> only = std::nullopt) : m_only(only) {}

    std::shared_ptr<ClockDevice> add(const QString& name, bool isDefault) {
        auto d = std::make_shared<ClockDevice>();
        // The UTF-8 name serves as the device id, so names must be unique for open() to find the
        // right device.
        d->info = {name.toUtf8(), name, isDefault};
        m_devices.append(d);
        return d;
    }
    QList<AudioOutputInfo> list() const override {
        QList<AudioOutputInfo> out;
        for (const auto& d : m_devices)
            out.append(d->info);
        return out;
    }
    std::unique_ptr<AudioStream> open(const AudioOutputInfo& output, const WavFormat& wanted,
                                      int bufferMs) override {
        // When a single format is set, it replaces the wanted one, so the engine has to convert
        // its audio to the device format. An unknown id yields nullptr.
        for (const auto& d : m_devices)
            if (d->info.id == output.id)
                return std::make_unique<ClockStream>(d, m_clock, m_only.value_or(wanted), bufferMs);
        return nullptr;
    }
    // The engine reads time on the same fast clock the streams play on, so its waits match
    // playback.
    qint64 clockNs() const override { return m_clock.ns(); }
    const DeviceClock& clock() const { return m_clock; }

private:
    std::optional<WavFormat> m_only;
    QList<std::shared_ptr<ClockDevice>> m_devices;
    DeviceClock m_clock;
};

} // namespace

class TestSpeech : public QObject {
    Q_OBJECT

private:
    // Every file the tests write goes here and is removed with the test object.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Speaks text into a fresh file and reads it back.
    WavInfo speakToFile(Speech& speech, const QString& name, const QString& text, int quality) {
        const QString file = path(name);
        const SpeechResult begun = speech.beginFile(file, quality);
        if (!begun.ok())
            qWarning() << begun.text;
        speech.speak(text, SpeakSync);
        speech.endFile();
        return readInfo(file);
    }

    // Clips in the encodings libsndfile reads from a wav file: how close each
    // comes back, and the recording quality each is mixed into.
    static void clipRows() {
        // encoding is a libsndfile format, tolerance is the largest allowed sample error, and
        // quality is the recording to mix into.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("quality");
        QTest::newRow("16-bit, stereo 44.1 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 2 << 44100 << 1e-4 << 1;
        QTest::newRow("24-bit, stereo 48 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 2 << 48000 << 1e-6 << 3;
        QTest::newRow("32-bit, mono 96 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 1 << 96000 << 1e-6 << 2;
        QTest::newRow("8-bit unsigned, mono 11.025 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 1 << 11025 << 1e-2 << 2;
        QTest::newRow("float, stereo 44.1 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 2 << 44100 << 1e-6 << 3;
        QTest::newRow("double, mono 22.05 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 1 << 22050 << 1e-6 << 1;
        // ADPCM is lossy, so samples may be off by up to 0.1; u-law and A-law rows allow 0.02.
        QTest::newRow("IMA ADPCM, mono 22.05 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 1 << 22050 << 0.1 << 2;
        QTest::newRow("MS ADPCM, stereo 8 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 2 << 8000 << 0.1 << 3;
        QTest::newRow("u-law, mono 8 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 1 << 8000 << 0.02 << 1;
        QTest::newRow("A-law, stereo 8 kHz")
            << (SF_FORMAT_WAV | SF_FORMAT_ALAW) << 2 << 8000 << 0.02 << 2;
        QTest::newRow("extensible 16-bit, stereo 48 kHz")
            << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 2 << 48000 << 1e-4 << 2;
        QTest::newRow("extensible float, mono 16 kHz")
            << (SF_FORMAT_WAVEX | SF_FORMAT_FLOAT) << 1 << 16000 << 1e-6 << 3;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- markup -------------------------------------------------------------

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<SpeechPart>>("parts");
        QTest::newRow("plain") << "hello" << QList{T("hello")};
        // Tag and attribute names ignore case, and quotes around the number may be double, single
        // or absent.
        QTest::newRow("silence between words")
            << R"(a<SILENCE MSEC="500"/>b)" << QList{T("a"), S(500), T("b")};
        QTest::newRow("silence, lower case, single quotes")
            << "<silence msec='20'/>" << QList{S(20)};
        QTest::newRow("silence, bare number, not closed")
            << "<Silence Msec=7>x" << QList{S(7), T("x")};
        QTest::newRow("silence with end tag")
            << R"(<silence msec="5"></silence>x)" << QList{S(5), T("x")};
        // A zero silence adds nothing, and the text on both sides joins into one part.
        QTest::newRow("zero silence gives none") << R"(a<silence msec="0"/>b)" << QList{T("ab")};
        // A value too large for an int is clamped to the cap, not wrapped or rejected.
        QTest::newRow("silence capped")
            << R"(<silence msec="999999999999"/>)" << QList{S(SpeechMarkup::MaxSilenceMs)};
        // A silence tag without a number stays as literal text.
        QTest::newRow("silence without a number is text") << "<silence/>" << QList{T("<silence/>")};
        QTest::newRow("spell") << "word <SPELL>cat</SPELL>."
                               << QList{T("word "), Sp("cat"), T(".")};
        QTest::newRow("spell, mixed case") << "<Spell>ab</sPeLl>" << QList{Sp("ab")};
        // The content between spell tags is taken literally, including characters that look like
        // markup.
        QTest::newRow("spell keeps its content as is")
            << "<spell>a&b<i></spell>" << QList{Sp("a&b<i>")};
        // A spell tag with no closing tag is left as plain text.
        QTest::newRow("unclosed spell is text") << "<spell>abc" << QList{T("<spell>abc")};
        QTest::newRow("ampersand") << "R&D" << QList{T("R&D")};
        QTest::newRow("less than") << "a < b" << QList{T("a < b")};
        // Only silence and spell are tags; every other tag and entity passes through unchanged.
        QTest::newRow("other tags are text")
            << R"(<b>bold</b> &amp; <voice required="x">)"
            << QList{T(R"(<b>bold</b> &amp; <voice required="x">)")};
        QTest::newRow("empty") << "" << QList<SpeechPart>{};
    }

    void parse() {
        QFETCH(QString, text);
        QFETCH(QList<SpeechPart>, parts);
        QCOMPARE(describe(SpeechMarkup::parse(text)), describe(parts));
    }

    void splitScripts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ScriptRun>>("runs");
        QTest::newRow("word then Han")
            << "cat 猫" << QList<ScriptRun>{{false, "cat "}, {true, "猫"}};
        QTest::newRow("Han only, blank inside")
            << "猫 一种动物" << QList<ScriptRun>{{true, "猫 一种动物"}};
        // A digit at the start joins the run of the script that follows it, here Han.
        QTest::newRow("leading digit joins the first run")
            << "3个apple" << QList<ScriptRun>{{true, "3个"}, {false, "apple"}};
        // Full-width Chinese punctuation stays in the Han run, while the ASCII "n. " before it
        // stays Latin.
        QTest::newRow("Chinese punctuation stays Chinese")
            << "n. 猫，一种动物。" << QList<ScriptRun>{{false, "n. "}, {true, "猫，一种动物。"}};
        QTest::newRow("no letters") << "123" << QList<ScriptRun>{{false, "123"}};
        // A character beyond the basic plane takes two UTF-16 units; it must stay whole inside one
        // Han run.
        QTest::newRow("beyond the basic plane")
            << QString::fromUtf8("\xF0\xA0\x80\x80"
                                 "a")
            << QList<ScriptRun>{{true, QString::fromUtf8("\xF0\xA0\x80\x80")}, {false, "a"}};
        QTest::newRow("empty") << "" << QList<ScriptRun>{};
    }

    void splitScripts() {
        QFETCH(QString, text);
        QFETCH(QList<ScriptRun>, runs);
        QCOMPARE(describe(SpeechMarkup::splitScripts(text)), describe(runs));
    }

    void plan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("voice");
        QTest::addColumn<QList<SpeechStep>>("steps");
        // Voice numbers in these rows: 1 splits by script, 2 is US English, 3 is UK English, 4 is
        // Mandarin and 5 is US English with the f3 variant.
        const char* zh = "cmn-latn-pinyin";
        QTest::newRow("mixed voice splits by script")
            << "cat 猫" << 1 << QList{say("en-us", "cat "), say(zh, "猫")};
        QTest::newRow("English voice reads everything")
            << "cat 猫" << 2 << QList{say("en-us", "cat 猫")};
        QTest::newRow("UK voice") << "hello" << 3 << QList{say("en", "hello")};
        QTest::newRow("Mandarin voice") << "猫 一种动物" << 4 << QList{say(zh, "猫 一种动物")};
        // After trimming, a single letter is spelled in US English.
        QTest::newRow("single letter is spelled") << " a " << 1 << QList{spell("en-us", "a")};
        // A lone Latin letter is spelled in US English even when the Mandarin voice is selected.
        QTest::newRow("single letter in Mandarin voice is English")
            << "B" << 4 << QList{spell("en-us", "B")};
        QTest::newRow("letter inside Chinese")
            << "A型" << 1 << QList{spell("en-us", "A"), say(zh, "型")};
        QTest::newRow("spell drops blanks")
            << "<spell>c a t</spell>" << 5 << QList{spell("en-us+f3", "cat")};
        // Spelled Han characters are said by the Mandarin voice with a blank between them; Latin
        // letters are still spelled.
        QTest::newRow("spelled Han is read one by one")
            << "<spell>猫咪x</spell>" << 1 << QList{say(zh, "猫 咪"), spell("en-us", "x")};
        QTest::newRow("silence between")
            << R"(one<silence msec="300"/>two)" << 2
            << QList{say("en-us", "one"), pauseOf(300), say("en-us", "two")};
        // Text that is only blanks gives no steps at all.
        QTest::newRow("blank text says nothing") << "  " << 1 << QList<SpeechStep>{};
        // Voice 9 falls back to voice 1's split by script.
        QTest::newRow("unknown voice reads as voice 1")
            << "hi 你" << 9 << QList{say("en-us", "hi "), say(zh, "你")};
    }

    void plan() {
        QFETCH(QString, text);
        QFETCH(int, voice);
        QFETCH(QList<SpeechStep>, steps);
        QCOMPARE(describe(planSpeech(text, voice)), describe(steps));
    }

    // --- the Speech front on the recording fake ---------------------------

    void speakSequence() {
        // Speech owns the fake through the unique_ptr; the raw pointer is kept only to read the
        // recorded calls.
        auto* fake = new FakeSpeechEngine;
        Speech speech{std::unique_ptr<SpeechEngine>(fake)};
        QVERIFY(speech.speak("one", SpeakAsync).ok());
        QVERIFY(speech.selectVoice(3).ok());
        QVERIFY(speech.setRate(4).ok());
        QVERIFY(speech.speak("two", SpeakAsync).ok());
        QVERIFY(speech.speak("three", SpeakPurge | SpeakAsync).ok());
        QVERIFY(speech.speak("", SpeakPurge).ok());
        QVERIFY(speech.speak("four", SpeakSync).ok());

        // Each call records the voice and output in force at that moment, so selectVoice still
        // shows voice 1. A purge flag sends purge before the speak, and a synchronous speak adds
        // waitUntilDone with -1.
        const QList<FakeSpeechCall> expected = {
            {"speak", 1, 1, "one", SpeakAsync},
            {"selectVoice", 1, 1, {}, 3},
            {"setRate", 3, 1, {}, 4},
            {"speak", 3, 1, "two", SpeakAsync},
            {"purge", 3, 1, {}, SpeakPurge | SpeakAsync},
            {"speak", 3, 1, "three", SpeakPurge | SpeakAsync},
            {"purge", 3, 1, {}, SpeakPurge},
            {"speak", 3, 1, "four", SpeakSync},
            {"waitUntilDone", 3, 1, {}, -1},
        };
        QCOMPARE(describe(fake->calls()), describe(expected));
    }

    // A purge keeps the pause in place. A speak that waits resumes first, so the wait cannot hang
    // on held speech.
    void waitsResumeAPausedVoice() {
        auto* fake = new FakeSpeechEngine;
        Speech speech{std::unique_ptr<SpeechEngine>(fake)};
        QVERIFY(speech.pause().ok());
        QVERIFY(speech.speak("queued", SpeakAsync).ok());
        QVERIFY(speech.speak("purged", SpeakPurge | SpeakAsync).ok());
        QVERIFY(speech.isPaused()); // a purge leaves the pause alone
        QVERIFY(speech.speak("waits", SpeakSync).ok());
        QVERIFY(!speech.isPaused());
        QVERIFY(!fake->isPaused());

        QStringList order;
        for (const FakeSpeechCall& c : fake->calls())
            order << c.call;
        QCOMPARE(order, QStringList({"pause", "speak", "purge", "speak", "speak", "resume",
                                     "waitUntilDone"}));
    }

    // Each value lies one step past an end: voice 0 or 4, output 2, volume -1 or 101, rate -11 or
    // 11.
    void outOfRange_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<SpeechResult::Kind>("kind");
        QTest::newRow("voice 0") << "voice" << 0 << SpeechResult::Kind::CallFailed;
        QTest::newRow("voice past the list") << "voice" << 4 << SpeechResult::Kind::CallFailed;
        QTest::newRow("output past the list") << "output" << 2 << SpeechResult::Kind::CallFailed;
        QTest::newRow("volume below") << "volume" << -1 << SpeechResult::Kind::PropertyFailed;
        QTest::newRow("volume above") << "volume" << 101 << SpeechResult::Kind::PropertyFailed;
        QTest::newRow("rate below") << "rate" << -11 << SpeechResult::Kind::PropertyFailed;
        QTest::newRow("rate above") << "rate" << 11 << SpeechResult::Kind::PropertyFailed;
    }

    void outOfRange() {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(SpeechResult::Kind, kind);
        auto* fake = new FakeSpeechEngine;
        Speech speech{std::unique_ptr<SpeechEngine>(fake)};
        SpeechResult r;
        if (call == "voice")
            r = speech.selectVoice(value);
        else if (call == "output")
            r = speech.selectOutput(value);
        else if (call == "volume")
            r = speech.setVolume(value);
        else
            r = speech.setRate(value);
        // Voice and output failures are CallFailed and volume and rate failures are
        // PropertyFailed, always with a message.
        QCOMPARE(r.kind, kind);
        QVERIFY(!r.text.isEmpty());
        QVERIFY(fake->calls().isEmpty()); // never reaches the engine
        // The defaults stay in place: voice 1, output 1, volume 100, rate 0.
        QCOMPARE(speech.voice(), 1);
        QCOMPARE(speech.output(), 1);
        QCOMPARE(speech.volume(), 100);
        QCOMPARE(speech.rate(), 0);
    }

    void engineFailuresAreValues_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<SpeechResult::Kind>("kind");
        QTest::newRow("voice") << "voice" << SpeechResult::Kind::CallFailed;
        QTest::newRow("speak") << "speak" << SpeechResult::Kind::CallFailed;
        QTest::newRow("volume") << "volume" << SpeechResult::Kind::PropertyFailed;
        QTest::newRow("file") << "file" << SpeechResult::Kind::CallFailed;
    }

    void engineFailuresAreValues() {
        QFETCH(QString, call);
        QFETCH(SpeechResult::Kind, kind);
        auto* fake = new FakeSpeechEngine;
        Speech speech{std::unique_ptr<SpeechEngine>(fake)};
        // Arms a failure for the next engine call only.
        fake->failNextCall(kind, "broken");
        SpeechResult r;
        if (call == "voice")
            r = speech.selectVoice(2);
        else if (call == "speak")
            r = speech.speak("word", SpeakSync);
        else if (call == "volume")
            r = speech.setVolume(10);
        else
            r = speech.beginFile(path("x.wav"), 2);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.text, QString("broken"));
        // the failed setting is not taken, and a failed speak does not wait
        QCOMPARE(speech.voice(), 1);
        QCOMPARE(speech.volume(), 100);
        // Only the failed call is recorded, so a failed synchronous speak adds no waitUntilDone.
        QCOMPARE(fake->calls().size(), 1);
        QVERIFY(speech.speak("next", SpeakAsync).ok()); // only the next call failed
    }

    void noEngineMakesEveryCallANoOp() {
        auto* fake = new FakeSpeechEngine;
        // Makes the fake report that no engine exists, before Speech is built on it.
        fake->setProbe(SpeechNoEngine);
        Speech speech{std::unique_ptr<SpeechEngine>(fake)};
        QCOMPARE(speech.probe(), int(SpeechNoEngine));
        QVERIFY(speech.voiceNames().isEmpty());
        const QList<SpeechResult> results = {
            speech.speak("x", SpeakSync), speech.waitUntilDone(), speech.selectVoice(1),
            speech.selectOutput(1),       speech.pause(),         speech.resume(),
            speech.setVolume(5),          speech.setRate(1),      speech.beginFile(path("n.wav")),
            speech.speakWavFile("a.wav"), speech.endFile()};
        // Every call returns Unavailable, and none reaches the engine.
        for (const SpeechResult& r : results)
            QCOMPARE(r.kind, SpeechResult::Kind::Unavailable);
        QVERIFY(fake->calls().isEmpty());
    }

    // --- wav files ----------------------------------------------------------

    void wavHeader_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("silenceByte");
        // Quality 1 is 16 kHz, mono, 8-bit unsigned, so silence is 0x80. Quality 2 is 22.05 kHz
        // mono and quality 3 is 48 kHz stereo, both 16-bit signed, so silence is 0.
        QTest::newRow("quality 1") << 1 << 1000 << 16000 << 1 << 8 << 0x80;
        // Three 8-bit frames give 3 data bytes, an odd count that needs a pad byte.
        QTest::newRow("quality 1, odd length is padded") << 1 << 3 << 16000 << 1 << 8 << 0x80;
        QTest::newRow("quality 2") << 2 << 1000 << 22050 << 1 << 16 << 0;
        QTest::newRow("quality 3") << 3 << 1000 << 48000 << 2 << 16 << 0;
    }

    void wavHeader() {
        QFETCH(int, quality);
        QFETCH(int, frames);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, silenceByte);
        const QString file = path(QStringLiteral("header%1-%2.wav").arg(quality).arg(frames));
        {
            // The writer lives in this block so it is gone before the file is read.
            WavWriter writer(*WavFormat::forQuality(quality));
            QString error;
            QVERIFY2(writer.open(file, &error), qPrintable(error));
            QVERIFY(writer.writeSilence(frames));
            QVERIFY(writer.finish());
        }
        const WavInfo w = readInfo(file);
        // For quality 3: 1000 × 2 × 16 / 8 = 4000 bytes.
        const quint32 dataSize = quint32(frames * channels * bits / 8);
        QCOMPARE(w.riff, QByteArray("RIFF"));
        QCOMPARE(w.wave, QByteArray("WAVE"));
        QCOMPARE(w.fmt, QByteArray("fmt "));
        QCOMPARE(w.fmtSize, 16u);
        QCOMPARE(w.tag, quint16(1));
        QCOMPARE(w.channels, quint16(channels));
        QCOMPARE(w.rate, quint32(rate));
        QCOMPARE(w.bits, quint16(bits));
        QCOMPARE(w.blockAlign, quint16(channels * bits / 8));
        QCOMPARE(w.byteRate, quint32(rate * channels * bits / 8));
        QCOMPARE(w.data, QByteArray("data"));
        QCOMPARE(w.dataSize, dataSize);
        // RIFF chunks end on an even offset, so odd data gets one pad byte. dataSize does not
        // count it, but the file and RIFF sizes do: 3 data bytes give a 48-byte file and a RIFF
        // size of 40.
        QCOMPARE(w.fileSize, qint64(44 + dataSize + (dataSize & 1)));
        QCOMPARE(qint64(w.riffSize), w.fileSize - 8);
        QCOMPARE(w.samples, QByteArray(qsizetype(dataSize), char(silenceByte)));
    }

    void wavRoundTrip_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("encoding");
        QTest::newRow("8-bit") << 1 << int(SF_FORMAT_PCM_U8);
        QTest::newRow("16-bit mono") << 2 << int(SF_FORMAT_PCM_16);
        QTest::newRow("16-bit stereo") << 3 << int(SF_FORMAT_PCM_16);
    }

    void wavRoundTrip() {
        QFETCH(int, quality);
        QFETCH(int, encoding);
        const WavFormat format = *WavFormat::forQuality(quality);
        const PcmBuffer in = chord(440, format.sampleRate, format.channels, 0.2);
        const QString file = path(QStringLiteral("round%1.wav").arg(quality));
        {
            WavWriter writer(format);
            QVERIFY(writer.open(file));
            QVERIFY(writer.writePcm(in));
        } // the destructor finishes the file
        const WavInfo w = readInfo(file);
        QCOMPARE(qint64(w.dataSize), in.frames() * format.bytesPerFrame());
        QCOMPARE(qint64(w.riffSize), w.fileSize - 8);
        const Sound sound = readSound(file);
        // libsndfile must see plain WAV with the expected encoding: unsigned 8-bit for quality 1,
        // 16-bit otherwise.
        QCOMPARE(sound.info.format, SF_FORMAT_WAV | encoding);
        QCOMPARE(sound.info.samplerate, format.sampleRate);
        QCOMPARE(sound.info.channels, format.channels);
        QCOMPARE(sound.info.frames, sf_count_t(in.frames()));
        QString error;
        const auto out = readWav(file, &error);
        QVERIFY2(out, qPrintable(error));
        QCOMPARE(out->sampleRate, format.sampleRate);
        QCOMPARE(out->channels, format.channels);
        QCOMPARE(out->samples.size(), in.samples.size());
        // An 8-bit step is 1/128, about 0.0078, which fits under 1/100. 16-bit steps are far
        // finer.
        const float tolerance = quality == 1 ? 1.0f / 100 : 1.0f / 10000;
        for (size_t i = 0; i < in.samples.size(); ++i) {
            QVERIFY2(std::abs(out->samples[i] - in.samples[i]) < tolerance,
                     qPrintable(QString::number(i)));
            QVERIFY2(std::abs(sound.samples[i] - in.samples[i]) < tolerance,
                     qPrintable(QString::number(i)));
        }
    }

    // A recording that was never closed has both sizes at 0; its data runs
    // to the end of the file and is still heard.
    void unfinishedRecordingIsRead() {
        const WavFormat format = *WavFormat::forQuality(2);
        const PcmBuffer in = chord(440, format.sampleRate, format.channels, 0.1);
        const QString file = path("unfinished.wav");
        {
            WavWriter writer(format);
            QVERIFY(writer.open(file));
            QVERIFY(writer.writePcm(in));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Zeroes the RIFF size at offset 4 and the data size at offset 40, as an unclosed
        // recording leaves them.
        bytes.replace(4, 4, QByteArray(4, '\0'));
        bytes.replace(40, 4, QByteArray(4, '\0'));
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QString error;
        // decodeWav works on bytes in memory and readWav on the file; both must give the full data
        // and the same samples.
        const auto fromBytes = decodeWav(bytes, &error);
        QVERIFY2(fromBytes, qPrintable(error));
        QCOMPARE(fromBytes->frames(), in.frames());
        const auto fromFile = readWav(file, &error);
        QVERIFY2(fromFile, qPrintable(error));
        QCOMPARE(fromFile->samples, fromBytes->samples);
    }

    void wavEncodingsAreRead_data() { clipRows(); }

    void wavEncodingsAreRead() {
        QFETCH(int, encoding);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(double, tolerance);
        const PcmBuffer in = chord(440, rate, channels, 0.2);
        const QString file = path("encoded.wav");
        QVERIFY(writeClip(file, in, encoding));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString error;
        // The same bytes decoded in memory must match what readWav gets from the file.
        const auto fromBytes = decodeWav(f.readAll(), &error);
        QVERIFY2(fromBytes, qPrintable(error));
        const auto out = readWav(file, &error);
        QVERIFY2(out, qPrintable(error));
        QCOMPARE(out->sampleRate, rate);
        QCOMPARE(out->channels, channels);
        // readWav must find exactly as many frames as libsndfile does.
        QCOMPARE(out->frames(), qsizetype(readSound(file).info.frames));
        QVERIFY(out->frames() >= in.frames()); // ADPCM fills up its last block
        QVERIFY(fromBytes->samples == out->samples);
        // ADPCM takes a few ms to find the level
        for (size_t i = size_t(rate / 40 * channels); i < in.samples.size(); ++i)
            QVERIFY2(std::abs(out->samples[i] - in.samples[i]) <= tolerance,
                     qPrintable(QStringLiteral("sample %1: %2, not %3")
                                    .arg(i)
                                    .arg(out->samples[i])
                                    .arg(in.samples[i])));
    }

    void wavUndecodable_data() {
        QTest::addColumn<QByteArray>("bytes");
        // 16-bit mono at 8 kHz, up to where the data chunk would start
        const QByteArray pcm("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0"
                             "\x02\0\x10\0",
                             36);
        QByteArray noChannels = pcm + QByteArray("data\x02\0\0\0\0\0", 10);
        // Offset 22 holds the channel count, as readInfo reads it, so this zeroes its low byte.
        noChannels[22] = 0;
        QTest::newRow("text") << QByteArray("just some text, not audio at all");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("MS ADPCM without its coefficients")
            << QByteArray("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x40\x1f\0\0\0\0\0\0\0\0\x04\0"
                          "data\x04\0\0\0abcd",
                          48);
        QTest::newRow("no data chunk") << pcm;
        QTest::newRow("no channels") << noChannels;
    }

    void wavUndecodable() {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!decodeWav(bytes, &error));
        QVERIFY(!error.isEmpty());
        // from a file: the same reason, and which file
        const QString file = path("undecodable.wav");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        QString fileError;
        QVERIFY(!readWav(file, &fileError));
        // The file error must name the file in native separators and repeat the reason decodeWav
        // gave.
        QVERIFY2(fileError.contains(QDir::toNativeSeparators(file)) && fileError.contains(error),
                 qPrintable(fileError + " / " + error));
    }

    void wavWriterOpenFailsWithTheReason() {
        WavWriter writer(*WavFormat::forQuality(2));
        const QString file = path("no/such/folder/word.wav");
        QString error;
        QVERIFY(!writer.open(file, &error));
        QVERIFY(!writer.isOpen());
        // The message must name the file and carry the system text for "no such file".
        QVERIFY2(error.contains(QDir::toNativeSeparators(file)) &&
                     error.contains(qt_error_string(ENOENT)),
                 qPrintable(error));
        // and every write after that says so
        QVERIFY(!writer.writeFrames(QByteArray(4, 0)));
        QVERIFY(!writer.writePcm(sine(440, 22050, 1, 0.01)));
        QVERIFY(!writer.writeSilence(10));
        QVERIFY(!writer.errorString().isEmpty());
        // After a failed open, every write and finish keep failing, and no file is left behind.
        QVERIFY(!writer.finish());
        QVERIFY(!QFileInfo::exists(file));
    }

    void wavWriterReportsAFullDisk() {
        // A file size limit fills the "disk" part way through the second write.
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        rlimit small = before;
        // Quality 2 is 16-bit mono, so 1000 frames are 2000 bytes, which with the 44-byte header
        // fits under 4096. The next 2000 frames add 4000 bytes and cross the limit.
        small.rlim_cur = 4096;
        // Exceeding the size limit raises SIGXFSZ, which by default ends the process. Ignoring it
        // turns the overflow into a failed write.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        WavWriter writer(*WavFormat::forQuality(2));
        const bool opened = writer.open(path("full.wav"));
        const bool fits = writer.writeSilence(1000);
        const bool overflows = writer.writeSilence(2000);
        const bool after = writer.writePcm(sine(440, 22050, 1, 0.01));
        const bool finished = writer.finish();
        // Limit and handler are restored before any check, since a failing QVERIFY returns at once
        // and would leave them changed.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        QVERIFY(opened);
        QVERIFY(fits);
        QVERIFY(!overflows);
        QVERIFY(!after);
        QVERIFY(!finished);
        QVERIFY2(writer.errorString().contains(QDir::toNativeSeparators(path("full.wav"))),
                 qPrintable(writer.errorString()));
    }

    void resampleKeepsPitchAndLevel_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("hz");
        QTest::newRow("down to 16 kHz") << 22050 << 16000 << 1 << 440.0;
        QTest::newRow("up to 48 kHz") << 22050 << 48000 << 1 << 440.0;
        QTest::newRow("44.1 to 22.05 kHz") << 44100 << 22050 << 1 << 440.0;
        QTest::newRow("1 kHz, 44.1 to 16 kHz") << 44100 << 16000 << 1 << 1000.0;
        QTest::newRow("stereo, 44.1 to 16 kHz") << 44100 << 16000 << 2 << 440.0;
        QTest::newRow("stereo, 8 to 48 kHz") << 8000 << 48000 << 2 << 440.0;
    }

    void resampleKeepsPitchAndLevel() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, channels);
        QFETCH(double, hz);
        const PcmBuffer in = chord(hz, from, channels, 1.0);
        const PcmBuffer out = resample(in, to);
        QCOMPARE(out.sampleRate, to);
        QCOMPARE(out.channels, channels);
        // The frame count scales by to / from and is rounded: a second at 22050 Hz becomes 16000
        // frames at 16 kHz.
        QCOMPARE(out.frames(), qsizetype(std::llround(double(in.frames()) * to / from)));
        // away from the edges: same level, same number of zero crossings
        for (int c = 0; c < channels; ++c) {
            // Skips a tenth of a second at each end where filter edges show. About 0.8 s remain,
            // so a tone of hz × (c + 1) crosses zero about 2 × 0.8 × hz × (c + 1) times: 704 for
            // 440 Hz on channel 0.
            const Tone t = measure(out.samples, channels, c, to / 10 - 1, out.frames() - to / 10);
            const QString seen =
                QStringLiteral("channel %1: %2, %3").arg(c).arg(t.peak).arg(t.crossings);
            // The level must stay that of chord(): 0.5 on channel 0 and 0.25 on channel 1.
            QVERIFY2(std::abs(t.peak - 0.5 / (c + 1)) < 0.01, qPrintable(seen));
            QVERIFY2(std::abs(t.crossings - std::lround(2 * 0.8 * hz * (c + 1))) <= 2,
                     qPrintable(seen));
        }
    }

    void resampleDropsWhatTheNewRateCannotHold_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("hz");
        QTest::newRow("12 kHz, 44.1 to 16 kHz") << 44100 << 16000 << 12000.0;
        QTest::newRow("9 kHz, 22.05 to 16 kHz") << 22050 << 16000 << 9000.0;
        QTest::newRow("15 kHz, 48 to 22.05 kHz") << 48000 << 22050 << 15000.0;
    }

    // Each tone lies above half the new rate; for example, 12 kHz is above the 8 kHz limit of 16
    // kHz. An rms below 0.001 shows it was removed, not folded back.
    void resampleDropsWhatTheNewRateCannotHold() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, hz);
        // folded back, the tone would come out as a lower one at the same level
        const PcmBuffer out = resample(sine(hz, from, 1, 1.0), to);
        const Tone t = measure(out.samples, 1, 0, to / 10, out.frames() - to / 10);
        QVERIFY2(t.rms < 0.001, qPrintable(QString::number(t.rms)));
    }

    void resampleCopiesWhatNeedsNoChange() {
        const PcmBuffer in = chord(440, 22050, 2, 0.1);
        // At an unchanged rate, the samples are copied exactly.
        const PcmBuffer same = resample(in, 22050);
        QCOMPARE(same.sampleRate, 22050);
        QCOMPARE(same.channels, 2);
        QVERIFY(same.samples == in.samples);

        PcmBuffer empty;
        empty.sampleRate = 44100;
        empty.channels = 2;
        // Empty input gives empty output, still labelled with the new rate and the same channels.
        const PcmBuffer none = resample(empty, 16000);
        QCOMPARE(none.sampleRate, 16000);
        QCOMPARE(none.channels, 2);
        QVERIFY(none.samples.empty());
    }

    // --- espeak-ng into files -------------------------------------------

    void fileOutput_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("text");
        // Three qualities times two texts give six rows.
        for (int q = 1; q <= 3; ++q) {
            QTest::addRow("English word, quality %d", q) << q << QStringLiteral("elephant");
            QTest::addRow("Chinese meaning, quality %d", q) << q << QStringLiteral("猫 一种动物");
        }
    }

    void fileOutput() {
        QFETCH(int, quality);
        QFETCH(QString, text);
        auto speech = fileSpeech();
        // The engine has no outputs, so it probes as ready for files only.
        QCOMPARE(speech->probe(), int(SpeechNoOutput));
        const WavFormat f = *WavFormat::forQuality(quality);
        const WavInfo w =
            speakToFile(*speech, QStringLiteral("out%1.wav").arg(quality), text, quality);
        QCOMPARE(w.riff, QByteArray("RIFF"));
        QCOMPARE(w.wave, QByteArray("WAVE"));
        QCOMPARE(w.tag, quint16(1));
        QCOMPARE(w.rate, quint32(f.sampleRate));
        QCOMPARE(w.channels, quint16(f.channels));
        QCOMPARE(w.bits, quint16(f.bytesPerSample() * 8));
        QCOMPARE(w.blockAlign, quint16(f.bytesPerFrame()));
        QCOMPARE(w.byteRate, quint32(f.sampleRate * f.bytesPerFrame()));
        QCOMPARE(qint64(w.riffSize), w.fileSize - 8);
        QCOMPARE(w.fileSize, qint64(44 + w.dataSize + (w.dataSize & 1)));
        QVERIFY(w.dataSize > 0);
        // Real speech lasts well over 300 ms, so a near-empty file fails here.
        QVERIFY2(durationMs(w) > 300, qPrintable(QString::number(durationMs(w))));
        QVERIFY(peak(w) > 0.1); // speech, not silence
        if (f.channels == 2) {  // the one channel copied to both sides
            const auto* p = reinterpret_cast<const qint16*>(w.samples.constData());
            // The bound counts 16-bit samples; each pair is one left and right frame.
            for (qsizetype i = 0; i + 1 < w.samples.size() / 2; i += 2)
                QCOMPARE(p[i], p[i + 1]);
        }
    }

    void silenceTagGivesExactSamples_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("ms");
        for (int q = 1; q <= 3; ++q)
            for (int ms : {0, 1, 250, 1000})
                QTest::addRow("%d ms, quality %d", ms, q) << q << ms;
    }

    void silenceTagGivesExactSamples() {
        QFETCH(int, quality);
        QFETCH(int, ms);
        auto speech = fileSpeech();
        const WavFormat f = *WavFormat::forQuality(quality);
        const WavInfo w = speakToFile(*speech, "silence.wav",
                                      QStringLiteral(R"(<Silence msec="%1"/>)").arg(ms), quality);
        // Rounds ms × rate / 1000. At 22050 Hz, 1 ms is 22.05, which gives 22 frames and 44 bytes;
        // 0 ms gives no data at all.
        const qint64 frames = std::llround(ms * f.sampleRate / 1000.0);
        QCOMPARE(qint64(w.dataSize), frames * f.bytesPerFrame());
        QCOMPARE(w.samples, silenceBytes(f, frames));
    }

    void silenceTagInsideSpeech() {
        auto speech = fileSpeech();
        const WavInfo with =
            speakToFile(*speech, "with.wav", R"(one <SILENCE MSEC="1000"/> two)", 2);
        const WavInfo without = speakToFile(*speech, "without.wav", "one two", 2);
        // The tag must leave at least a full second of quiet frames, which the plain text never
        // has.
        QVERIFY2(longestQuietMs(with) >= 1000, qPrintable(QString::number(longestQuietMs(with))));
        QVERIFY(longestQuietMs(without) < 1000);
        // The tagged file must be at least 900 ms longer, allowing for the pause espeak-ng puts
        // between words anyway.
        QVERIFY(durationMs(with) >= durationMs(without) + 900);
    }

    void spellSaysLetterNames() {
        auto speech = fileSpeech();
        const WavInfo word = speakToFile(*speech, "word.wav", "cat", 2);
        const WavInfo spelled = speakToFile(*speech, "spelled.wav", "<SPELL>cat</SPELL>", 2);
        // "see, ay, tee" takes much longer than "cat"
        QVERIFY2(
            durationMs(spelled) > durationMs(word) * 3 / 2,
            qPrintable(QStringLiteral("%1 vs %2").arg(durationMs(spelled)).arg(durationMs(word))));
    }

    void everyVoiceSpeaks() {
        auto speech = fileSpeech();
        const QStringList names = speech->voiceNames();
        // Speech offers five voices, the first of them the mixed English and Mandarin one.
        QCOMPARE(names.size(), 5);
        QCOMPARE(names.first(), QStringLiteral("English + 普通话"));
        for (int v = 1; v <= names.size(); ++v) {
            const SpeechResult r = speech->selectVoice(v);
            QVERIFY2(r.ok(), qPrintable(r.text));
            const WavInfo w = speakToFile(*speech, "voice.wav", "hello 你好", 2);
            // Each voice must produce sound above a tenth of full scale for mixed English and
            // Chinese text.
            QVERIFY2(peak(w) > 0.1, qPrintable(names[v - 1]));
        }
    }

    void voiceIsTakenWhenQueued() {
        auto speech = fileSpeech();
        const QString meaning = QStringLiteral("猫 一种动物");
        QVERIFY(speech->selectVoice(4).ok());
        const qint64 mandarin = durationMs(speakToFile(*speech, "zh.wav", meaning, 2));
        QVERIFY(speech->selectVoice(2).ok());
        const qint64 english = durationMs(speakToFile(*speech, "en.wav", meaning, 2));
        // The two lengths must differ by more than half, or the later check could not tell which
        // voice was used.
        QVERIFY(std::abs(english - mandarin) > mandarin / 2); // English reads Han very differently

        QVERIFY(speech->selectVoice(4).ok());
        QVERIFY(speech->beginFile(path("queued.wav"), 2).ok());
        // The pause holds the request in the queue, so it is still unspoken when the voice
        // changes.
        QVERIFY(speech->pause().ok()); // holds the request in the queue
        QVERIFY(speech->speak(meaning, SpeakAsync).ok());
        QVERIFY(speech->selectVoice(2).ok());
        QVERIFY(speech->endFile().ok());
        const qint64 queued = durationMs(readInfo(path("queued.wav")));
        // Within 10% of the Mandarin length, so the voice in force at speak time was used, not the
        // voice at play time.
        QVERIFY2(std::abs(queued - mandarin) < mandarin / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(queued).arg(mandarin)));
    }

    void purgeDropsQueuedSpeech() {
        auto speech = fileSpeech();
        QVERIFY(speech->beginFile(path("purged.wav"), 2).ok());
        QVERIFY(speech->pause().ok());
        QVERIFY(speech->speak("one two three four five six seven", SpeakAsync).ok());
        QVERIFY(speech->speak("eight nine ten", SpeakAsync).ok());
        // A purge while paused drops both queued requests but keeps the pause.
        QVERIFY(speech->speak("", SpeakPurge).ok());
        QVERIFY(speech->isPaused());
        QVERIFY(speech->speak("hi", SpeakAsync).ok());
        QVERIFY(speech->endFile().ok());
        const qint64 kept = durationMs(readInfo(path("purged.wav")));
        const qint64 alone = durationMs(speakToFile(*speech, "hi.wav", "hi", 2));
        // Only "hi" reached the file: its length matches "hi" alone within 100 ms.
        QVERIFY2(std::abs(kept - alone) < 100,
                 qPrintable(QStringLiteral("%1 vs %2").arg(kept).arg(alone)));
    }

    void rateChangesSpeed() {
        auto speech = fileSpeech();
        const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog");
        qint64 previous = 0;
        // Rates 5, 0 and -5 each must give at least 20% longer audio than the one before. The
        // first is compared with 0, so any sound passes.
        for (int rate : {5, 0, -5}) {
            QVERIFY(speech->setRate(rate).ok());
            const qint64 ms = durationMs(speakToFile(*speech, "rate.wav", text, 1));
            QVERIFY2(
                ms > previous * 6 / 5,
                qPrintable(
                    QStringLiteral("rate %1: %2 ms after %3").arg(rate).arg(ms).arg(previous)));
            previous = ms;
        }
        QCOMPARE(speech->rate(), -5);
    }

    void volumeScalesSamples() {
        auto speech = fileSpeech();
        const double full = peak(speakToFile(*speech, "full.wav", "hello there", 2));
        QVERIFY(speech->setVolume(50).ok());
        const double half = peak(speakToFile(*speech, "half.wav", "hello there", 2));
        QVERIFY(speech->setVolume(0).ok());
        const WavInfo mute = speakToFile(*speech, "mute.wav", "hello there", 1);
        // Volume 50 must bring the peak to between 35% and 65% of full volume.
        QVERIFY2(half > full * 0.35 && half < full * 0.65,
                 qPrintable(QStringLiteral("%1 of %2").arg(half).arg(full)));
        QVERIFY(mute.dataSize > 0);
        // Volume 0 still writes the full length, but every 8-bit byte is the silent midpoint 0x80.
        QCOMPARE(mute.samples, QByteArray(mute.samples.size(), char(0x80)));
    }

    void wavFileIsMixedIn() {
        const QString clip = path("clip.wav");
        {
            WavWriter writer({44100, 2, QAudioFormat::Int16});
            QVERIFY(writer.open(clip));
            QVERIFY(writer.writePcm(sine(300, 44100, 2, 0.5)));
        }
        auto speech = fileSpeech();
        QVERIFY(speech->beginFile(path("mixed.wav"), 1).ok());
        const SpeechResult r = speech->speakWavFile(clip);
        QVERIFY2(r.ok(), qPrintable(r.text));
        QVERIFY(speech->endFile().ok());
        const WavInfo w = readInfo(path("mixed.wav"));
        // A quality 1 recording: the 44.1 kHz stereo clip is converted to 16 kHz, 8-bit mono.
        QCOMPARE(w.rate, 16000u);
        QCOMPARE(qint64(w.dataSize), qint64(8000)); // half a second at 16 kHz, 8-bit mono
        // The clip's tone of level 0.5 survives the conversion with its level nearly intact.
        QVERIFY(peak(w) > 0.4);
    }

    void wavClipsAreMixedIn_data() { clipRows(); }

    void wavClipsAreMixedIn() {
        QFETCH(int, encoding);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, quality);
        const QString clip = path("mixed-clip.wav");
        QVERIFY(writeClip(clip, sine(440, rate, channels, 0.3), encoding));
        auto speech = fileSpeech();
        QVERIFY(speech->beginFile(path("mixed-in.wav"), quality).ok());
        const SpeechResult r = speech->speakWavFile(clip);
        QVERIFY2(r.ok(), qPrintable(r.text));
        QVERIFY(speech->endFile().ok());
        const WavFormat f = *WavFormat::forQuality(quality);
        const Sound mix = readSound(path("mixed-in.wav"));
        QCOMPARE(mix.info.samplerate, f.sampleRate);
        QCOMPARE(mix.info.channels, f.channels);
        // The length scales from the clip's rate to the recording's: 0.3 s at 8 kHz is 2400
        // frames, and at 22.05 kHz it is 6615.
        QCOMPARE(mix.info.frames, sf_count_t(std::llround(double(readSound(clip).info.frames) *
                                                          f.sampleRate / rate)));
        // the 440 Hz tone at its level in every channel, 50 to 250 ms in
        for (int c = 0; c < f.channels; ++c) {
            const Tone t = measure(mix.samples, f.channels, c, f.sampleRate / 20, f.sampleRate / 4);
            const QString seen =
                QStringLiteral("channel %1: %2, %3").arg(c).arg(t.peak).arg(t.crossings);
            QVERIFY2(std::abs(t.peak - 0.5) < 0.05, qPrintable(seen));
            // 0.2 s of 440 Hz crosses zero 2 × 440 × 0.2 = 176 times.
            QVERIFY2(std::abs(t.crossings - 176) <= 3, qPrintable(seen));
        }
    }

    void undecodableWavFails_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not audio") << "text.wav" << QByteArray("hello");
        // No name means the file is never written, so the path does not exist.
        QTest::newRow("missing") << "" << QByteArray();
    }

    void undecodableWavFails() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QString file = path("absent.wav");
        if (!name.isEmpty()) {
            file = path(name);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        auto speech = fileSpeech();
        QVERIFY(speech->beginFile(path("clipfail.wav"), 2).ok());
        const SpeechResult r = speech->speakWavFile(file);
        QCOMPARE(r.kind, SpeechResult::Kind::CallFailed);
        QVERIFY(!r.text.isEmpty());
        // The failure leaves the open file usable, and it still closes without error.
        QVERIFY(speech->endFile().ok());
    }

    void badFilePathFails_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "no/such/folder/word.wav";
        // Also a missing folder, since the slash makes "R" a directory name.
        QTest::newRow("slash inside the name") << "R/D.wav";
        QTest::newRow("a folder, no name") << "";
    }

    void badFilePathFails() {
        QFETCH(QString, relative);
        auto speech = fileSpeech();
        const SpeechResult r =
            speech->beginFile(relative.isEmpty() ? m_dir.path() + "/" : path(relative));
        QCOMPARE(r.kind, SpeechResult::Kind::CallFailed);
        QVERIFY(!r.text.isEmpty());
        // speech goes on as before: no file, no device, nothing to do
        QVERIFY(speech->speak("word", SpeakSync).ok());
        QVERIFY(speech->endFile().ok());
    }

    // Calls the engine directly: selecting an output closes the open file and writes its final
    // sizes.
    void selectOutputEndsFile() {
        EspeakEngine engine(noAudioOutputs());
        QVERIFY(engine.beginFile(path("ended.wav"), 2).ok());
        QVERIFY(engine.speak({"hello", SpeakAsync, 1, 1, 0}).ok());
        QVERIFY(engine.selectOutput(1).ok());
        const WavInfo w = readInfo(path("ended.wav"));
        QVERIFY(w.dataSize > 0);
        QCOMPARE(qint64(w.riffSize), w.fileSize - 8);
    }

    // --- waits and devices ------------------------------------------------

    void waitOnPausedVoiceReturns() {
        auto speech = fileSpeech();
        QVERIFY(speech->beginFile(path("paused.wav"), 2).ok());
        QVERIFY(speech->pause().ok());
        QVERIFY(speech->speak("hello", SpeakAsync).ok());
        const SpeechResult r = speech->waitUntilDone(20000);
        QVERIFY2(r.ok(), qPrintable(r.text));
        QVERIFY(!speech->isPaused());
        QVERIFY(speech->pause().ok());
        QVERIFY(speech->speak("again", SpeakSync).ok()); // a speak that waits resumes too
        QVERIFY(!speech->isPaused());
        QVERIFY(speech->endFile().ok());
        QVERIFY(readInfo(path("paused.wav")).dataSize > 0);
    }

    void waitsDispatchNoEvents() {
        auto speech = fileSpeech();
        bool fired = false;
        // A zero-time timer is already due. If a wait ran the event loop, it would fire before the
        // check below.
        QTimer::singleShot(0, this, [&] { fired = true; });
        QVERIFY(speech->beginFile(path("events.wav"), 3).ok());
        QVERIFY(
            speech->speak("a longer sentence to keep the worker busy for a while", SpeakSync).ok());
        QVERIFY(speech->speak("and one more", SpeakAsync).ok());
        QVERIFY(speech->waitUntilDone().ok());
        QVERIFY(speech->endFile().ok());
        QVERIFY(!fired);
        // Once the test returns to the event loop, the timer does fire.
        QTRY_VERIFY(fired);
    }

    void noOutputDeviceIsQuietAndQuick() {
        auto speech = fileSpeech();
        QCOMPARE(speech->probe(), int(SpeechNoOutput));
        QVERIFY(speech->outputNames().isEmpty());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(
            speech->speak("a sentence that would take seconds to say out loud", SpeakSync).ok());
        QVERIFY(speech->speak("more", SpeakAsync).ok());
        QVERIFY(speech->waitUntilDone().ok());
        // With no device, speech is discarded, so even a long synchronous speak returns within
        // half a second.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    }

    // --- playback timing on a device that plays in real time ------------

    void syncSpeakReturnsWhenHeard_data() {
        QTest::addColumn<std::optional<WavFormat>>("deviceFormat");
        // No fixed format: the device takes whatever format the engine asks for.
        QTest::newRow("device takes the synthesiser's format") << std::optional<WavFormat>();
        // A fixed 48 kHz stereo float device forces the engine to convert its audio.
        QTest::newRow("48 kHz stereo device")
            << std::optional<WavFormat>(WavFormat{48000, 2, QAudioFormat::Float});
    }

    void syncSpeakReturnsWhenHeard() {
        QFETCH(std::optional<WavFormat>, deviceFormat);
        auto outputs = std::make_shared<ClockOutputs>(deviceFormat);
        auto device = outputs->add("Speakers", true);
        Speech speech{std::make_unique<EspeakEngine>(outputs)};
        QCOMPARE(speech.probe(), int(SpeechReady));
        QCOMPARE(speech.outputNames(), QStringList{"Speakers"});
        QVERIFY(speech.speak("hello there, how are you", SpeakSync).ok());
        // Measured on the device clock from the first stored byte to the moment the call returned.
        const qint64 waited = outputs->clock().ms() - device->firstWriteMs;
        const qint64 heard = device->writtenMs();
        QVERIFY2(heard > 1000, qPrintable(QString::number(heard)));
        // all of it played before the call returned (the last 300 ms are
        // padding), and no more than a second of real time after
        QVERIFY2(waited >= heard - 350 && waited < heard + 1000 * DeviceSpeed,
                 qPrintable(QStringLiteral("waited %1 ms for %2 ms").arg(waited).arg(heard)));
        if (deviceFormat) {
            std::lock_guard lock(device->mutex);
            // The device format here is float, so every 4 bytes are one sample.
            const auto* p = reinterpret_cast<const float*>(device->written.constData());
            float top = 0;
            for (qsizetype i = 0; i < device->written.size() / 4; ++i)
                top = std::max(top, std::abs(p[i]));
            QVERIFY(top > 0.1f); // converted speech, not noise or silence
            QVERIFY(top <= 1.0f);
        }
    }

    void purgeCutsWhatIsPlaying() {
        auto outputs = std::make_shared<ClockOutputs>();
        auto device = outputs->add("Speakers", true);
        Speech speech{std::make_unique<EspeakEngine>(outputs)};
        const QString longText = QStringLiteral(
            "this sentence goes on for quite a few seconds when it is read out loud, "
            "so that there is plenty left to cut");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(speech.speak(longText, SpeakAsync).ok());
        QVERIFY(speech.speak("and more after it", SpeakAsync).ok());
        // Asynchronous speaks must return at once, without waiting for playback.
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(device->played() > 0, 2000);
        // 200 / 8 = 25 ms of real time, about 200 ms on the device clock.
        QThread::msleep(200 / DeviceSpeed);
        const qint64 atPurge = device->writtenMs();
        clock.restart();
        QVERIFY(speech.speak("", SpeakPurge).ok());
        QVERIFY(speech.waitUntilDone(5000).ok());
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        // neither the rest of the sentence nor the next one reached the device
        const qint64 after = device->writtenMs() - atPurge;
        // Less than 300 ms of device audio was written after the purge; only what was already
        // buffered may remain.
        QVERIFY2(after < 300, qPrintable(QString::number(after)));
    }

    void pauseHoldsTheDevice() {
        auto outputs = std::make_shared<ClockOutputs>();
        auto device = outputs->add("Speakers", true);
        Speech speech{std::make_unique<EspeakEngine>(outputs)};
        QVERIFY(speech.speak("one two three four five six seven eight nine ten", SpeakAsync).ok());
        QTRY_VERIFY_WITH_TIMEOUT(device->played() > 0, 2000);
        QVERIFY(speech.pause().ok());
        // A pause must suspend the device stream, not just stop feeding it.
        QTRY_VERIFY_WITH_TIMEOUT(device->isSuspended(), 1000);
        const qint64 before = device->played();
        // About 300 ms on the device clock, during which a suspended device plays nothing.
        QThread::msleep(300 / DeviceSpeed);
        QCOMPARE(device->played(), before);
        QVERIFY(speech.isPaused()); // still paused: nothing resumed it
        // The wait resumes the paused voice and the rest of the speech plays.
        QVERIFY(speech.waitUntilDone(20000).ok());
        QVERIFY(!device->isSuspended());
        QVERIFY(device->played() > before);
    }

    void volumeIsHeardAtOnce() {
        auto outputs = std::make_shared<ClockOutputs>();
        auto device = outputs->add("Speakers", true);
        Speech speech{std::make_unique<EspeakEngine>(outputs)};
        QVERIFY(speech.speak("one two three four five six seven eight nine ten", SpeakAsync).ok());
        QTRY_VERIFY_WITH_TIMEOUT(device->played() > 0, 2000);
        QVERIFY(speech.setVolume(30).ok());
        // The new level must reach the open stream within 300 ms, instead of waiting for the next
        // request.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(device->currentVolume() - 0.3f) < 0.001f, 300);
        // Cuts the rest so the test ends without playing ten words.
        QVERIFY(speech.speak("", SpeakPurge).ok());
    }

    void eachRequestKeepsItsOutput() {
        auto outputs = std::make_shared<ClockOutputs>();
        // Added second but listed first, because the test expects the default device, Speakers, to
        // be output 1.
        auto second = outputs->add("USB headset", false);
        auto first = outputs->add("Speakers", true);
        Speech speech{std::make_unique<EspeakEngine>(outputs)};
        QCOMPARE(speech.outputNames(), QStringList({"Speakers", "USB headset"}));
        QVERIFY(speech.selectOutput(2).ok());
        QVERIFY(speech.pause().ok());
        QVERIFY(speech.speak("one", SpeakAsync).ok());
        // The first request keeps output 2 even though the selection changes while it waits in the
        // queue.
        QVERIFY(speech.selectOutput(1).ok());
        QVERIFY(speech.speak("two", SpeakAsync).ok());
        QVERIFY(speech.waitUntilDone(20000).ok());
        QVERIFY(second->writtenMs() > 300);
        QVERIFY(first->writtenMs() > 300);

        // while a file is open, nothing reaches a device
        const qint64 before = first->writtenMs();
        QVERIFY(speech.beginFile(path("quiet.wav"), 2).ok());
        // A synchronous speak, so the whole phrase has gone to the file before the device is
        // checked.
        QVERIFY(speech.speak("into the file", SpeakSync).ok());
        QVERIFY(speech.endFile().ok());
        QCOMPARE(first->writtenMs(), before);
        QVERIFY(readInfo(path("quiet.wav")).dataSize > 0);
    }

    void theRealEngineGivesTheFixedVoices() {
        const auto speech = std::make_unique<Speech>(std::make_unique<EspeakEngine>());
        // Uses the machine's real outputs, so a machine without a device may report
        // SpeechNoOutput.
        QVERIFY(speech->probe() == SpeechReady || speech->probe() == SpeechNoOutput);
        QCOMPARE(speech->voiceNames(), speechVoiceNames());
        if (speech->probe() == SpeechNoOutput) {
            QVERIFY(speech->outputNames().isEmpty());
            // With no device, speaking still succeeds and returns.
            QVERIFY(speech->speak("hello", SpeakSync).ok());
        }
    }
};

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QCoreApplication app(argc, argv);
    TestSpeech test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_speech.moc"
