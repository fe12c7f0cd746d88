#pragma once
// PCM audio for files and devices: a wav writer other modules can reuse, a
// reader for recorded clips, and conversion between rates and layouts.
#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <optional>
#include <sndfile.h>
#include <vector>

namespace kvt {

struct WavFormat {
    int sampleRate = 16000;
    int channels = 1;
    // UInt8 (silence is 0x80), Int16, Int32 or Float
    QAudioFormat::SampleFormat sampleFormat = QAudioFormat::UInt8;

    // 1 = 16 kHz 8-bit mono, 2 = 22.05 kHz 16-bit mono, 3 = 48 kHz 16-bit stereo
    static std::optional<WavFormat> forQuality(int quality);
    static std::optional<WavFormat> fromAudioFormat(const QAudioFormat& format);
    QAudioFormat toAudioFormat() const;

    bool isValid() const;
    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    qint64 framesForMs(qint64 ms) const { return (ms * sampleRate + 500) / 1000; }
    friend bool operator==(const WavFormat&, const WavFormat&) = default;
};

// Samples in -1..1, frames interleaved.
struct PcmBuffer {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<float> samples;

    qsizetype frames() const { return channels > 0 ? qsizetype(samples.size()) / channels : 0; }
    static PcmBuffer fromInt16(const qint16* data, qsizetype count, int sampleRate);
};

// Band-limited (libsoxr, high quality), so going down to 16 kHz does not fold
// the hiss of the fricatives back into the voice.
PcmBuffer resample(const PcmBuffer& in, int sampleRate);
// Mono is copied to every channel; more channels are averaged down.
PcmBuffer remix(const PcmBuffer& in, int channels);
// Resamples and remixes as needed; gain 0..1 scales the samples.
QByteArray encodePcm(const PcmBuffer& in, const WavFormat& format, float gain = 1.0f);
QByteArray silenceBytes(const WavFormat& format, qint64 frames);

// Whatever libsndfile reads: integer PCM, float, IMA and MS ADPCM, u-law and
// A-law, also in WAVE_FORMAT_EXTENSIBLE.
std::optional<PcmBuffer> decodeWav(const QByteArray& bytes, QString* error = nullptr);
std::optional<PcmBuffer> readWav(const QString& path, QString* error = nullptr);

class WavWriter {
public:
    explicit WavWriter(const WavFormat& format);
    ~WavWriter(); // finishes a file still open
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates or truncates path; a missing folder fails with the reason.
    bool open(const QString& path, QString* error = nullptr);
    bool writeFrames(const QByteArray& frames); // already in format()
    bool writePcm(const PcmBuffer& pcm, float gain = 1.0f);
    bool writeSilence(qint64 frames);
    // Fills in the sizes and closes; the file is a valid wav from then on.
    bool finish();

    bool isOpen() const { return m_file != nullptr; }
    const WavFormat& format() const { return m_format; }
    qint64 dataBytes() const { return m_dataBytes; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; } // first write error, if any

private:
    bool fail(const QString& text);

    WavFormat m_format;
    SNDFILE* m_file = nullptr;
    QString m_path;
    qint64 m_dataBytes = 0;
    QString m_error;
};

} // namespace kvt
