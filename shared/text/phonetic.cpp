#include "phonetic.h"

#include "rt/gbk.h"

#include <QByteArray>

namespace kvt {

namespace {

// Index of the ASCII byte c standing as a character of its own at or after
// byte index from, or -1. GBK trail bytes may equal '[' or ']', so only
// character starts are looked at.
qsizetype findAscii(const QByteArray& b, char c, qsizetype from = 0) {
    qsizetype i = 0;
    const qsizetype n = b.size();
    while (i < n) {
        const auto byte = static_cast<unsigned char>(b.at(i));
        if (byte < 0x80) {
            if (i >= from && b.at(i) == c)
                return i;
            ++i;
            continue;
        }
        // GB18030 four-byte forms carry a digit as their second byte.
        const bool fourByte = i + 1 < n && b.at(i + 1) >= '0' && b.at(i + 1) <= '9';
        i += fourByte ? 4 : 2;
    }
    return -1;
}

bool hasAsciiLetterByte(const QByteArray& b) {
    for (char c : b)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

QByteArray trimSpaceBytes(const QByteArray& b) {
    qsizetype start = 0;
    qsizetype end = b.size();
    while (start < end && b.at(start) == ' ')
        ++start;
    while (end > start && b.at(end - 1) == ' ')
        --end;
    return b.mid(start, end - start);
}

} // namespace

QString jqyb(const QString& yb1) {
    if (yb1.isNull())
        return QStringLiteral("");
    const QByteArray b = rt::toGbk(yb1);
    QByteArray candidate;
    if (const qsizetype slash = findAscii(b, '/'); slash >= 0) {
        if (slash > 0)
            return QStringLiteral("");
        const qsizetype close = findAscii(b, '/', 2);
        if (close < 0)
            return QStringLiteral("");
        candidate = b.left(close + 1);
    } else if (const qsizetype open = findAscii(b, '['); open >= 0) {
        if (open > 0)
            return QStringLiteral("");
        const qsizetype close = findAscii(b, ']');
        if (close < 0)
            return QStringLiteral("");
        candidate = b.mid(1, close - 1);
    }
    if (!hasAsciiLetterByte(candidate))
        return QStringLiteral("");
    return rt::fromGbk(candidate);
}

QString qcyb(const QString& yb1) {
    if (yb1.isNull())
        return {};
    const QByteArray b = rt::toGbk(yb1);
    QByteArray rest = b;
    if (findAscii(b, '/') >= 0) {
        if (const qsizetype close = findAscii(b, '/', 2); close >= 0)
            rest = b.mid(close + 1);
    } else if (findAscii(b, '[') >= 0) {
        if (const qsizetype close = findAscii(b, ']'); close >= 0)
            rest = b.mid(close + 1);
    }
    const QString out = rt::fromGbk(trimSpaceBytes(rest));
    return out.isNull() ? QStringLiteral("") : out;
}

QString replace1n(const QString& yzf, int fs) {
    if (yzf.isNull())
        return {};
    QString out;
    out.reserve(yzf.size());
    for (qsizetype i = 0; i < yzf.size(); ++i) {
        if (yzf.at(i) == u'\\' && i + 1 < yzf.size() && yzf.at(i + 1) == u'n') {
            if (fs != 1)
                out += u'\n';
            ++i;
            continue;
        }
        out += yzf.at(i);
    }
    return out.isNull() ? QStringLiteral("") : out;
}

} // namespace kvt
