#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
    return dec.decode(bytes);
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
    if (bytes.startsWith("\xFF\xFE")) {
        set(TextEncoding::Utf16LeBom);
        QStringDecoder dec(QStringConverter::Utf16LE);
        return dec.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        set(TextEncoding::Utf16BeBom);
        QStringDecoder dec(QStringConverter::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    // Short GBK texts are often valid UTF-8 too, but only as two-byte
    // sequences; Chinese in UTF-8 always takes three bytes a character.
    if (const Utf8Scan utf8 = scanUtf8(bytes); utf8.valid && utf8.threeBytes) {
        set(TextEncoding::Utf8);
        return fromScannedUtf8(bytes, utf8);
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

QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace rt
