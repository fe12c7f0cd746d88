#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace rt {

namespace {
// GB18030 is a superset of GBK with the same bytes for every GBK character.
constexpr const char* kGbk = "GB18030";
} // namespace

QByteArray toGbk(const QString& text) {
    QStringEncoder enc(kGbk);
    return enc.encode(text);
}

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder dec(kGbk);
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
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError()) {
        bool ascii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        set(ascii ? TextEncoding::Gbk : TextEncoding::Utf8);
        return asUtf8;
    }
    set(TextEncoding::Gbk);
    return fromGbk(bytes);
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
