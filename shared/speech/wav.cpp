/*
 * Converts between WAV data and float sample buffers, and writes WAV files. Decoding goes through
 * libsndfile, either from a path or, via the MemoryFile callbacks, from bytes in memory, and
 * produces interleaved floats in -1..1. When a decode yields nothing, it is tried once more on a
 * copy whose zero RIFF and data sizes have been filled in. Encoding resamples with soxr, remixes
 * the channels, applies a gain and packs each sample into the target little-endian format.
 * WavWriter keeps one open libsndfile handle, appends raw encoded frames to it, and keeps only the
 * first error until finish closes the file.
 */
#include "wav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <soxr.h>
#include <utility>

namespace kvt {

namespace {

// Lets decodeWav hand libsndfile the bytes in memory; reading only.
struct MemoryFile {
    // Held by reference, so the bytes must outlive every libsndfile call made through this struct.
    const QByteArray& bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->bytes.size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // Any whence other than SEEK_CUR or SEEK_END is treated as SEEK_SET. The result is clamped to
    // the buffer, so a seek past the end lands at the end.
    const sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
    m->at = std::clamp<sf_count_t>(base + offset, 0, m->bytes.size());
    return m->at;
}

sf_count_t memoryRead(void* to, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // Copies never more than what is left, so at the end it copies nothing and returns 0.
    const sf_count_t n = std::clamp<sf_count_t>(m->bytes.size() - m->at, 0, count);
    std::memcpy(to, m->bytes.constData() + m->at, size_t(n));
    m->at += n;
    return n;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

struct CloseSndfile {
    // Lets Sndfile close the handle whenever its owner goes out of scope, early returns included.
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, CloseSndfile>;

QString sndfileError(SNDFILE* file) {
    // Called with nullptr, this gives the error of the last failed open.
    return QString::fromLocal8Bit(sf_strerror(file));
}

std::optional<PcmBuffer> failDecode(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

// libsndfile scales every integer encoding to -1..1 for sf_readf_float.
std::optional<PcmBuffer> readFrames(SNDFILE* file, const SF_INFO& info, QString* error) {
    // Formats outside these bounds are refused before any buffer is allocated for them.
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000)
        return failDecode(error, QStringLiteral("bad channel count or sample rate"));
    PcmBuffer out;
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    // In steps, as the frame count in a header cut short can be anything.
    constexpr sf_count_t Step = 4096;
    // One chunk holds Step frames with all channels interleaved, for example 8192 floats for
    // stereo.
    std::vector<float> chunk(size_t(Step * info.channels));
    for (sf_count_t n; (n = sf_readf_float(file, chunk.data(), Step)) > 0;)
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
    // A read error that stopped the loop fails the whole decode rather than returning the frames
    // read so far.
    if (sf_error(file) != SF_ERR_NO_ERROR)
        return failDecode(error, sndfileError(file));
    return out;
}

int subtypeOf(QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8:
        return SF_FORMAT_PCM_U8;
    case QAudioFormat::Int16:
        return SF_FORMAT_PCM_16;
    case QAudioFormat::Int32:
        return SF_FORMAT_PCM_32;
    case QAudioFormat::Float:
        return SF_FORMAT_FLOAT;
    default:
        // Zero marks a format that WavWriter::open refuses.
        return 0;
    }
}

} // namespace

std::optional<WavFormat> WavFormat::forQuality(int quality) {
    switch (quality) {
    case 1:
        return WavFormat{16000, 1, QAudioFormat::UInt8};
    case 2:
        return WavFormat{22050, 1, QAudioFormat::Int16};
    case 3:
        return WavFormat{48000, 2, QAudioFormat::Int16};
    default:
        return std::nullopt;
    }
}

std::optional<WavFormat> WavFormat::fromAudioFormat(const QAudioFormat& format) {
    const WavFormat f{format.sampleRate(), format.channelCount(), format.sampleFormat()};
    // A zero rate or channel count, or a sample format that bytesPerSample does not know, gives
    // nothing.
    if (!f.isValid())
        return std::nullopt;
    return f;
}

QAudioFormat WavFormat::toAudioFormat() const {
    QAudioFormat f;
    f.setSampleRate(sampleRate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

bool WavFormat::isValid() const {
    return sampleRate > 0 && channels > 0 && bytesPerSample() > 0;
}

int WavFormat::bytesPerSample() const {
    switch (sampleFormat) {
    case QAudioFormat::UInt8:
        return 1;
    case QAudioFormat::Int16:
        return 2;
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        return 4;
    default:
        // Zero makes isValid false for any other sample format.
        return 0;
    }
}

PcmBuffer PcmBuffer::fromInt16(const qint16* data, qsizetype count, int sampleRate) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.samples.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        pcm.samples[size_t(i)] = data[i] / 32768.0f;
    return pcm;
}

PcmBuffer resample(const PcmBuffer& in, int sampleRate) {
    // These cases still copy the buffer and, when the target rate is positive, relabel it with
    // that rate, so an empty buffer takes on the new rate.
    if (in.sampleRate == sampleRate || in.frames() == 0 || sampleRate <= 0 || in.sampleRate <= 0) {
        PcmBuffer out = in;
        out.sampleRate = sampleRate > 0 ? sampleRate : in.sampleRate;
        return out;
    }
    // Rounded to the nearest frame: 1000 frames going from 22050 to 48000 Hz give 2177 (from
    // 2176.87).
    const qsizetype outFrames =
        qsizetype(std::llround(double(in.frames()) * sampleRate / in.sampleRate));
    PcmBuffer out;
    out.sampleRate = sampleRate;
    out.channels = in.channels;
    out.samples.assign(size_t(outFrames * in.channels), 0.0f);
    // Interleaved 32-bit floats both in and out, at high quality.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // On failure the frames stay silent, so a recording keeps its timing.
    soxr_oneshot(in.sampleRate, sampleRate, unsigned(in.channels), in.samples.data(),
                 size_t(in.frames()), nullptr, out.samples.data(), size_t(outFrames), nullptr, &io,
                 &quality, nullptr);
    return out;
}

PcmBuffer remix(const PcmBuffer& in, int channels) {
    // A non-positive channel count leaves the buffer unchanged.
    if (in.channels == channels || channels <= 0)
        return in;
    PcmBuffer out;
    out.sampleRate = in.sampleRate;
    out.channels = channels;
    const qsizetype frames = in.frames();
    out.samples.resize(size_t(frames * channels));
    for (qsizetype f = 0; f < frames; ++f) {
        float mono = 0.0f;
        for (int c = 0; c < in.channels; ++c)
            mono += in.samples[size_t(f * in.channels + c)];
        // The mean of all input channels: stereo samples of 0.2 and 0.6 give 0.4.
        mono /= float(in.channels);
        // Channels the input has are copied as they are, and extra channels get the mean. Going to
        // mono uses the mean alone, so mono to stereo duplicates the sample.
        for (int c = 0; c < channels; ++c)
            out.samples[size_t(f * channels + c)] = (channels == 1 || c >= in.channels)
                                                        ? mono
                                                        : in.samples[size_t(f * in.channels + c)];
    }
    return out;
}

QByteArray encodePcm(const PcmBuffer& in, const WavFormat& format, float gain) {
    // Resampled before remixing; every sample of the result is then encoded.
    const PcmBuffer pcm = remix(resample(in, format.sampleRate), format.channels);
    const int width = format.bytesPerSample();
    QByteArray out(qsizetype(pcm.samples.size()) * width, Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(out.data());
    // Gain can only attenuate: values above 1 act as 1, and values below 0 give silence.
    const float g = std::clamp(gain, 0.0f, 1.0f);
    for (const float raw : pcm.samples) {
        const double s = std::clamp(double(raw) * g, -1.0, 1.0);
        switch (format.sampleFormat) {
        case QAudioFormat::UInt8:
            *p = uchar(std::clamp<long>(std::lround(s * 128.0) + 128, 0, 255));
            break;
        case QAudioFormat::Int16:
            // In the same way, +1 gives 32768, which is clamped to 32767.
            qToLittleEndian(qint16(std::clamp<long>(std::lround(s * 32768.0), -32768, 32767)), p);
            break;
        case QAudioFormat::Int32:
            qToLittleEndian(qint32(std::clamp<long long>(std::llround(s * 2147483648.0),
                                                         -2147483648LL, 2147483647LL)),
                            p);
            break;
        case QAudioFormat::Float:
            qToLittleEndian(float(s), p);
            break;
        // For any other format, bytesPerSample is 0, so out is empty and nothing is written.
        default:
            break;
        }
        p += width;
    }
    return out;
}

QByteArray silenceBytes(const WavFormat& format, qint64 frames) {
    // Silence in unsigned 8-bit is the middle value, not zero.
    const char zero = format.sampleFormat == QAudioFormat::UInt8 ? char(0x80) : char(0);
    // A negative frame count gives an empty array.
    return QByteArray(qsizetype(std::max<qint64>(0, frames) * format.bytesPerFrame()), zero);
}

namespace {
std::optional<PcmBuffer> decodeBytes(const QByteArray& bytes, QString* error) {
    MemoryFile memory{bytes};
    // libsndfile reaches the bytes only through these callbacks, and there is no write callback.
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, nullptr, memoryTell};
    SF_INFO info{};
    // Declared after memory, so the file closes before the MemoryFile it reads from is destroyed.
    const Sndfile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file)
        return failDecode(error, sndfileError(nullptr));
    return readFrames(file.get(), info, error);
}

// A recorder that never closed its file leaves the sizes at 0: the data runs
// to the end of the file. A copy with the sizes filled in, or nothing when
// the file is not such a one.
std::optional<QByteArray> withSizesFilledIn(const QByteArray& bytes) {
    // Only a RIFF file of type WAVE is considered.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    // Walks the chunks after the 12-byte RIFF header; each one is an 8-byte id and length followed
    // by its body, padded to an even size.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data") {
            // A data chunk that already has a size, or that has no bytes after its header, is left
            // alone.
            if (length != 0 || at + 8 == bytes.size())
                return std::nullopt;
            QByteArray fixed = bytes;
            // Example: a 1044-byte file with its data chunk at 36 gets a data size of 1000 and a
            // RIFF size of 1036.
            qToLittleEndian<quint32>(quint32(bytes.size() - at - 8), fixed.data() + at + 4);
            qToLittleEndian<quint32>(quint32(bytes.size() - 8), fixed.data() + 4);
            return fixed;
        }
        // A length that runs past the end stops the loop at its bound check, and nothing is
        // returned.
        at += 8 + qsizetype(length) + (length & 1);
    }
    return std::nullopt;
}
} // namespace

std::optional<PcmBuffer> decodeWav(const QByteArray& bytes, QString* error) {
    auto pcm = decodeBytes(bytes, error);
    // Only a failed or empty decode is retried, and the retry's error replaces the first one.
    if (!pcm || pcm->frames() == 0)
        if (const auto fixed = withSizesFilledIn(bytes))
            return decodeBytes(*fixed, error);
    return pcm;
}

std::optional<PcmBuffer> readWav(const QString& path, QString* error) {
    SF_INFO info{};
    // encodeName gives the path in the local 8-bit file-name encoding.
    const Sndfile file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file)
        return failDecode(error, QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), sndfileError(nullptr)));
    QString why;
    auto pcm = readFrames(file.get(), info, &why);
    // Zero frames can come from a header whose sizes were never written; decodeWav reads the whole
    // file again and can fill those sizes in.
    if (pcm && pcm->frames() == 0) {
        // Perhaps an unfinished recording: looked at whole.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            pcm = decodeWav(f.readAll(), &why);
    }
    // The error names the file, using native separators.
    if (!pcm)
        return failDecode(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
    return pcm;
}

WavWriter::WavWriter(const WavFormat& format) : m_format(format) {}

WavWriter::~WavWriter() {
    // Closing here lets libsndfile write the sizes even when the owner never called finish.
    finish();
}

bool WavWriter::open(const QString& path, QString* error) {
    // A writer can be reopened: the previous file is closed first, and its error and byte count
    // are reset.
    finish();
    m_error.clear();
    m_dataBytes = 0;
    auto failOpen = [&](const QString& why) {
        if (error)
            *error =
                QStringLiteral("cannot create %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    const int subtype = subtypeOf(m_format.sampleFormat);
    if (!m_format.isValid() || subtype == 0)
        return failOpen(QStringLiteral("unsupported sample format"));
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty())
        return failOpen(QStringLiteral("no file name"));
    // Kept for the messages that writeFrames and finish build later.
    m_path = path;
    SF_INFO info{};
    info.samplerate = m_format.sampleRate;
    info.channels = m_format.channels;
    info.format = SF_FORMAT_WAV | subtype;
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!m_file)
        return failOpen(sndfileError(nullptr));
    // The frames come as raw bytes, which the PEAK chunk of float files would miss.
    sf_command(m_file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return true;
}

bool WavWriter::fail(const QString& text) {
    // The first error is kept and later ones are dropped.
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

bool WavWriter::writeFrames(const QByteArray& frames) {
    if (!m_file)
        return fail(QStringLiteral("the wav file is not open"));
    // Writing nothing counts as success, even after an earlier failure.
    if (frames.isEmpty())
        return true;
    // The bytes are already little-endian in the file's own encoding.
    const sf_count_t written = sf_write_raw(m_file, frames.constData(), frames.size());
    // A short write still counts the bytes that did go in.
    m_dataBytes += std::max<sf_count_t>(0, written);
    if (written != frames.size())
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(m_path), sndfileError(m_file)));
    return true;
}

bool WavWriter::writePcm(const PcmBuffer& pcm, float gain) {
    return writeFrames(encodePcm(pcm, m_format, gain));
}

bool WavWriter::writeSilence(qint64 frames) {
    return writeFrames(silenceBytes(m_format, frames));
}

bool WavWriter::finish() {
    if (!m_file)
        return m_error.isEmpty();
    // libsndfile pads the data to a word and fills in the sizes on closing.
    const int closed = sf_close(std::exchange(m_file, nullptr));
    if (closed != SF_ERR_NO_ERROR)
        fail(QStringLiteral("cannot finish %1: %2")
                 .arg(QDir::toNativeSeparators(m_path),
                      QString::fromLocal8Bit(sf_error_number(closed))));
    return m_error.isEmpty();
}

} // namespace kvt
