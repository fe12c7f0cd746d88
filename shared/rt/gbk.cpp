#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {

namespace {
// GB18030 is a superset of GBK with the same bytes for every GBK character.
constexpr const char* kGbk = "GB18030";

// What a scan of the bytes as UTF-8 finds, building no text: the encoding
// is decided on this and the bytes decoded once. A character cut short by a
// line end or by the end of the bytes (a value or a file cut inside a
// character) is allowed and noted, to stand as one U+FFFD.
struct Utf8Scan {
    bool valid = true;
    bool threeBytes = false; // holds a whole sequence of three bytes or more
    std::vector<std::pair<qsizetype, qsizetype>> cuts; // start and length of each
};
Utf8Scan scanUtf8(const QByteArray& bytes) {
    Utf8Scan out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length and the second byte's range, which shuts out overlong
        // forms, surrogates and code points above U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.valid = false;
            return out;
        }
        int k = 1;
        while (k < length && i + k < n && p[i + k] >= (k == 1 ? low : 0x80) &&
               p[i + k] <= (k == 1 ? high : 0xBF))
            ++k;
        if (k < length) {
            if (i + k < n && p[i + k] != '\r' && p[i + k] != '\n') {
                out.valid = false;
                return out;
            }
            out.cuts.emplace_back(i, k);
        } else if (length >= 3) {
            out.threeBytes = true;
        }
        i += k;
    }
    return out;
}

// UTF-8 bytes that the scan found valid, each cut character as one U+FFFD.
QString fromScannedUtf8(const QByteArray& bytes, const Utf8Scan& scan) {
    if (scan.cuts.empty())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype piece = 0; // start of the bytes not yet decoded
    for (const auto& [at, length] : scan.cuts) {
        text += QString::fromUtf8(bytes.sliced(piece, at - piece));
        text += QChar(QChar::ReplacementCharacter);
        piece = at + length;
    }
    text += QString::fromUtf8(bytes.sliced(piece));
    return text;
}

// The length of a GB18030 character that the end of the bytes cuts short:
// a lead byte, then one trail byte, or a digit byte that opens a four-byte
// sequence.
qsizetype cutGbkTail(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    // A byte below 0x30 (a line end, a TAB, a blank) is never part of a
    // longer character, so the count starts after the last one.
    qsizetype i = n;
    while (i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0x30)
        --i;
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        qsizetype length = 1;
        if (c >= 0x81 && c <= 0xFE) {
            if (i + 1 >= n)
                return n - i;
            const auto d = static_cast<unsigned char>(bytes[i + 1]);
            length = d >= 0x30 && d <= 0x39 ? 4 : 2;
        }
        if (i + length > n)
            return n - i;
        i += length;
    }
    return 0;
}
// The length of the GB18030 character at i: 1, 2 or 4; 0 for bytes that are
// no character, -1 for one the end cuts short. A lone 0x80 is Windows' euro.
int gbkCharLength(const unsigned char* p, qsizetype i, qsizetype n) {
    const unsigned char c = p[i];
    if (c <= 0x80)
        return 1;
    if (c == 0xFF)
        return 0;
    if (i + 1 >= n)
        return -1;
    const unsigned char d = p[i + 1];
    if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xFE))
        return 2;
    if (d < 0x30 || d > 0x39)
        return 0;
    if (i + 2 >= n)
        return -1;
    if (p[i + 2] < 0x81 || p[i + 2] > 0xFE)
        return 0;
    if (i + 3 >= n)
        return -1;
    if (p[i + 3] < 0x30 || p[i + 3] > 0x39)
        return 0;
    // Four bytes of the right shape may still map to nothing (leads 85-8F,
    // E4 and up, the ends of the ranges): the decoder knows.
    const QByteArray four(reinterpret_cast<const char*>(p + i), 4);
    thread_local QStringDecoder dec(kGbk);
    dec.resetState();
    const QString decoded = dec.decode(four);
    const bool none =
        decoded.isEmpty() || (decoded.size() == 1 && decoded[0] == QChar::ReplacementCharacter &&
                              four != QByteArrayView("\x84\x31\xA4\x37"));
    return none ? 0 : 4;
}

// GB18030 has no single-byte 0x80: it becomes the euro's two bytes.
QByteArray withEuro(const QByteArray& bytes) {
    if (!bytes.contains('\x80'))
        return bytes;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n;) {
        const int k = std::max(1, gbkCharLength(p, i, n));
        if (k == 1 && p[i] == 0x80)
            out += "\xA2\xE3";
        else
            out.append(bytes.constData() + i, std::min<qsizetype>(k, n - i));
        i += k;
    }
    return out;
}

// Characters of GB2312's first level (the common ones, lead B0-D7, trail
// A1-FE) in a GBK reading of the bytes...
int commonInGbk(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    int common = 0;
    for (qsizetype i = 0; i < n;) {
        const int k = std::max(1, gbkCharLength(p, i, n));
        if (k == 2 && p[i] >= 0xB0 && p[i] <= 0xD7 && p[i + 1] >= 0xA1)
            ++common;
        i += k;
    }
    return common;
}

// ... and in a text read otherwise.
int commonIn(const QString& text) {
    int common = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x4E00 || c.unicode() > 0x9FFF)
            continue;
        const QByteArray b = toGbk(QString(c));
        if (b.size() == 2 && uchar(b[0]) >= 0xB0 && uchar(b[0]) <= 0xD7 && uchar(b[1]) >= 0xA1)
            ++common;
    }
    return common;
}

// Adds a line to the list, once, while there is room.
void note(QList<int>& lines, int line, int max) {
    if (lines.size() < max && (lines.isEmpty() || lines.last() != line))
        lines << line;
}

// The first `max` lines whose bytes are no GB18030 text.
QList<int> malformedGbk(const QByteArray& bytes, int max) {
    QList<int> lines;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const int k = gbkCharLength(p, i, n);
        if (k <= 0)
            note(lines, line, max);
        if (k < 0 || lines.size() >= max)
            break;
        if (p[i] == '\n')
            ++line;
        i += std::max(k, 1);
    }
    return lines;
}
} // namespace

// Most words and meanings pass here one at a time: plain ASCII needs no
// converter, and the converter is made once per thread (opening one costs
// more than converting a line).
QByteArray toGbk(const QString& text) {
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && p[i].unicode() < 0x80)
        ++i;
    if (i == n)
        return text.toLatin1();
    thread_local QStringEncoder enc(kGbk);
    enc.resetState();
    return enc.encode(text);
}

QString fromGbk(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && static_cast<unsigned char>(bytes.at(i)) < 0x80)
        ++i;
    if (i == bytes.size())
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder dec(kGbk);
    dec.resetState();
    return dec.decode(withEuro(bytes));
}

int gbkLength(const QString& text) {
    return int(toGbk(text).size());
}

QString gbkLeft(const QString& text, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const int step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int bytes = gbkLength(text.mid(i, step));
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += step;
    }
    return text.left(i);
}

QString decodeText(const QByteArray& bytes, TextEncoding* found) {
    auto set = [&](TextEncoding e) {
        if (found)
            *found = e;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        set(TextEncoding::Utf8Bom);
        return QString::fromUtf8(bytes.mid(3));
    }
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        set(le ? TextEncoding::Utf16LeBom : TextEncoding::Utf16BeBom);
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = dec.decode(bytes.mid(2));
        // Half a unit at the end is lost to the decoder without a trace.
        if (bytes.size() % 2 != 0)
            text += QChar(QChar::ReplacementCharacter);
        return text;
    }
    // Short GBK texts are often valid UTF-8 too, but only as two-byte
    // sequences; Chinese in UTF-8 always takes three bytes a character. Two
    // GBK characters can also read as one of three bytes and a cut one
    // (唷八, 恪红): a text that is UTF-8 only with a character cut short, and
    // whole GBK, is read the way that gives more common characters.
    if (const Utf8Scan utf8 = scanUtf8(bytes); utf8.valid && utf8.threeBytes) {
        QString text = fromScannedUtf8(bytes, utf8);
        if (utf8.cuts.empty() || !malformedGbk(bytes, 1).isEmpty() ||
            commonIn(text) > commonInGbk(bytes)) {
            set(TextEncoding::Utf8);
            return text;
        }
    }
    set(TextEncoding::Gbk);
    // The decoder would drop a last character cut in half without a trace.
    const qsizetype body = bytes.size() - cutGbkTail(bytes);
    QString text = fromGbk(bytes.first(body));
    if (body < bytes.size())
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

QByteArray encodeText(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16LeBom: {
        QStringEncoder enc(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
    }
    case TextEncoding::Utf16BeBom: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(enc.encode(text));
    }
    case TextEncoding::Gbk:
        break;
    }
    return toGbk(text);
}

namespace {
QList<int> malformedUtf8(const QByteArray& bytes, qsizetype from, int max) {
    QList<int> lines;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    int line = 1;
    for (qsizetype i = from; i < n;) {
        const unsigned char c = p[i];
        if (c == '\n')
            ++line;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const Utf8Scan scan = scanUtf8(bytes.sliced(i, std::min<qsizetype>(length, n - i)));
        if (!scan.valid || !scan.cuts.empty() || c < 0xC2 || c > 0xF4) {
            note(lines, line, max);
            ++i;
            continue;
        }
        i += length;
    }
    return lines;
}

QList<int> malformedUtf16(const QByteArray& bytes, bool le, int max) {
    QList<int> lines;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    int line = 1;
    bool high = false; // a high surrogate waits for its low one
    for (qsizetype i = 2; i + 1 < n; i += 2) {
        const char16_t u = le ? char16_t(p[i] | p[i + 1] << 8) : char16_t(p[i] << 8 | p[i + 1]);
        const bool isHigh = u >= 0xD800 && u <= 0xDBFF, isLow = u >= 0xDC00 && u <= 0xDFFF;
        if ((high && !isLow) || (!high && isLow))
            note(lines, line, max);
        high = isHigh;
        if (u == u'\n')
            ++line;
    }
    if (high || n % 2 != 0)
        note(lines, line, max);
    return lines;
}
} // namespace

QList<int> malformedLines(const QByteArray& bytes, TextEncoding encoding, int max) {
    switch (encoding) {
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom:
        return malformedUtf16(bytes, encoding == TextEncoding::Utf16LeBom, max);
    case TextEncoding::Utf8Bom:
        return malformedUtf8(bytes, 3, max);
    case TextEncoding::Utf8:
        return malformedUtf8(bytes, 0, max);
    case TextEncoding::Gbk:
        break;
    }
    // A UTF-8 file with a stray byte is no UTF-8 and so read as GBK: its
    // bad lines are the ones UTF-8 names, when those are fewer.
    QList<int> lines = malformedGbk(bytes, max);
    if (!lines.isEmpty()) {
        const QList<int> asUtf8 = malformedUtf8(bytes, 0, max);
        if (!asUtf8.isEmpty() && asUtf8.size() < lines.size())
            lines = asUtf8;
    }
    return lines;
}

QString malformedMessage(const QList<int>& lines) {
    if (lines.isEmpty())
        return {};
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return QStringLiteral("第%1行有不能识别的字节").arg(numbers.join(u'、'));
}

QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace rt
