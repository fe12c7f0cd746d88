#include "wav.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kvt {

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;
constexpr int HeaderBytes = 44;

void putU16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void putU32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

QByteArray header(const WavFormat& f, qint64 dataBytes) {
    const qint64 padded = dataBytes + (dataBytes & 1);
    QByteArray h;
    h.reserve(HeaderBytes);
    h.append("RIFF");
    putU32(h, quint32(std::min<qint64>(36 + padded, 0xFFFFFFFFLL)));
    h.append("WAVEfmt ");
    putU32(h, 16);
    putU16(h, f.sampleFormat == QAudioFormat::Float ? FormatFloat : FormatPcm);
    putU16(h, quint16(f.channels));
    putU32(h, quint32(f.sampleRate));
    putU32(h, quint32(f.sampleRate * f.bytesPerFrame()));
    putU16(h, quint16(f.bytesPerFrame()));
    putU16(h, quint16(f.bytesPerSample() * 8));
    h.append("data");
    putU32(h, quint32(std::min<qint64>(dataBytes, 0xFFFFFFFFLL)));
    return h;
}

double sinc(double x) {
    if (std::abs(x) < 1e-9)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

float sampleAt(const uchar* p, int bits, bool isFloat) {
    if (isFloat)
        return bits == 64 ? float(qFromLittleEndian<double>(p)) : qFromLittleEndian<float>(p);
    switch (bits) {
    case 8:
        return (int(p[0]) - 128) / 128.0f;
    case 16:
        return qFromLittleEndian<qint16>(p) / 32768.0f;
    case 24: {
        const qint32 v = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24);
        return float(v / 2147483648.0);
    }
    default:
        return float(qFromLittleEndian<qint32>(p) / 2147483648.0);
    }
}

std::optional<PcmBuffer> failDecode(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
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
    if (in.sampleRate == sampleRate || in.frames() == 0 || sampleRate <= 0) {
        PcmBuffer out = in;
        out.sampleRate = sampleRate > 0 ? sampleRate : in.sampleRate;
        return out;
    }
    const int ch = in.channels;
    const qsizetype inFrames = in.frames();
    const double ratio = double(sampleRate) / in.sampleRate;
    const qsizetype outFrames = qsizetype(std::llround(double(inFrames) * ratio));
    // Cut-off a little under the lower Nyquist frequency, 16 zero crossings
    // each side under a Hann window.
    const double cutoff = std::min(1.0, ratio) * 0.95;
    const double support = 16.0 / cutoff;

    PcmBuffer out;
    out.sampleRate = sampleRate;
    out.channels = ch;
    out.samples.assign(size_t(outFrames * ch), 0.0f);
    std::vector<double> acc(static_cast<size_t>(ch), 0.0);
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double t = double(i) / ratio;
        const qsizetype first = std::max<qsizetype>(0, qsizetype(std::ceil(t - support)));
        const qsizetype last =
            std::min<qsizetype>(inFrames - 1, qsizetype(std::floor(t + support)));
        std::fill(acc.begin(), acc.end(), 0.0);
        double weights = 0.0;
        for (qsizetype k = first; k <= last; ++k) {
            const double d = t - double(k);
            const double w =
                sinc(cutoff * d) * (0.5 + 0.5 * std::cos(std::numbers::pi * d / support));
            weights += w;
            for (int c = 0; c < ch; ++c)
                acc[size_t(c)] += w * in.samples[size_t(k * ch + c)];
        }
        // Normalising keeps a steady level steady, also near the edges.
        if (std::abs(weights) > 1e-9)
            for (int c = 0; c < ch; ++c)
                out.samples[size_t(i * ch + c)] = float(acc[size_t(c)] / weights);
    }
    return out;
}

PcmBuffer remix(const PcmBuffer& in, int channels) {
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
        mono /= float(in.channels);
        for (int c = 0; c < channels; ++c)
            out.samples[size_t(f * channels + c)] = (channels == 1 || c >= in.channels)
                                                        ? mono
                                                        : in.samples[size_t(f * in.channels + c)];
    }
    return out;
}

QByteArray encodePcm(const PcmBuffer& in, const WavFormat& format, float gain) {
    const PcmBuffer pcm = remix(resample(in, format.sampleRate), format.channels);
    const int width = format.bytesPerSample();
    QByteArray out(qsizetype(pcm.samples.size()) * width, Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(out.data());
    const float g = std::clamp(gain, 0.0f, 1.0f);
    for (const float raw : pcm.samples) {
        const double s = std::clamp(double(raw) * g, -1.0, 1.0);
        switch (format.sampleFormat) {
        case QAudioFormat::UInt8:
            *p = uchar(std::clamp<long>(std::lround(s * 128.0) + 128, 0, 255));
            break;
        case QAudioFormat::Int16:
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
        default:
            break;
        }
        p += width;
    }
    return out;
}

QByteArray silenceBytes(const WavFormat& format, qint64 frames) {
    const char zero = format.sampleFormat == QAudioFormat::UInt8 ? char(0x80) : char(0);
    return QByteArray(qsizetype(std::max<qint64>(0, frames) * format.bytesPerFrame()), zero);
}

std::optional<PcmBuffer> decodeWav(const QByteArray& bytes, QString* error) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return failDecode(error, QStringLiteral("not a RIFF/WAVE file"));

    quint16 tag = 0;
    int channels = 0, rate = 0, bits = 0;
    const uchar* pcm = nullptr;
    qsizetype pcmBytes = 0;
    for (qsizetype at = 12; at + 8 <= size;) {
        const uchar* chunk = data + at;
        const qsizetype length = qFromLittleEndian<quint32>(chunk + 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min(length, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            tag = qFromLittleEndian<quint16>(chunk + 8);
            channels = qFromLittleEndian<quint16>(chunk + 10);
            rate = int(qFromLittleEndian<quint32>(chunk + 12));
            bits = qFromLittleEndian<quint16>(chunk + 22);
            if (tag == FormatExtensible && available >= 26)
                tag = qFromLittleEndian<quint16>(chunk + 32); // first bytes of the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Recorders that never closed the file leave the size at 0 or ~0.
            pcm = chunk + 8;
            pcmBytes = (length == 0 || length > size - body) ? size - body : length;
            break;
        }
        at = body + length + (length & 1);
    }
    if (tag == 0)
        return failDecode(error, QStringLiteral("no format chunk"));
    if (!pcm)
        return failDecode(error, QStringLiteral("no data chunk"));
    const bool isFloat = tag == FormatFloat && (bits == 32 || bits == 64);
    const bool isInt = tag == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt)
        return failDecode(error,
                          QStringLiteral("unsupported encoding %1, %2 bits").arg(tag).arg(bits));
    if (channels < 1 || rate < 1000 || rate > 384000)
        return failDecode(error, QStringLiteral("bad channel count or sample rate"));

    const int width = bits / 8;
    const qsizetype frames = pcmBytes / (width * channels);
    PcmBuffer out;
    out.sampleRate = rate;
    out.channels = channels;
    out.samples.resize(size_t(frames * channels));
    for (qsizetype i = 0; i < frames * channels; ++i)
        out.samples[size_t(i)] = sampleAt(pcm + i * width, bits, isFloat);
    return out;
}

std::optional<PcmBuffer> readWav(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failDecode(error, QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
    QString why;
    auto pcm = decodeWav(file.readAll(), &why);
    if (!pcm)
        return failDecode(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
    return pcm;
}

WavWriter::WavWriter(const WavFormat& format) : m_format(format) {}

WavWriter::~WavWriter() {
    finish();
}

bool WavWriter::open(const QString& path, QString* error) {
    finish();
    m_error.clear();
    m_dataBytes = 0;
    auto failOpen = [&](const QString& why) {
        if (error)
            *error =
                QStringLiteral("cannot create %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (!m_format.isValid())
        return failOpen(QStringLiteral("unsupported sample format"));
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty())
        return failOpen(QStringLiteral("no file name"));
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failOpen(m_file.errorString());
    if (m_file.write(header(m_format, 0)) != HeaderBytes) {
        const QString why = m_file.errorString();
        m_file.close();
        return failOpen(why);
    }
    return true;
}

bool WavWriter::fail(const QString& text) {
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

bool WavWriter::writeFrames(const QByteArray& frames) {
    if (!m_file.isOpen())
        return fail(QStringLiteral("the wav file is not open"));
    if (frames.isEmpty())
        return true;
    if (m_file.write(frames) != frames.size())
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    m_dataBytes += frames.size();
    return true;
}

bool WavWriter::writePcm(const PcmBuffer& pcm, float gain) {
    return writeFrames(encodePcm(pcm, m_format, gain));
}

bool WavWriter::writeSilence(qint64 frames) {
    return writeFrames(silenceBytes(m_format, frames));
}

bool WavWriter::finish() {
    if (!m_file.isOpen())
        return m_error.isEmpty();
    const bool padded = !(m_dataBytes & 1) || m_file.write("\0", 1) == 1; // word aligned
    if (!padded || !m_file.seek(0) ||
        m_file.write(header(m_format, m_dataBytes)) != HeaderBytes || !m_file.flush())
        fail(QStringLiteral("cannot finish %1: %2")
                 .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    m_file.close();
    if (m_error.isEmpty() && m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot finish %1: %2")
                 .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    return m_error.isEmpty();
}

} // namespace kvt
