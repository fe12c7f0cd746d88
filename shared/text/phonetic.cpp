#include "phonetic.h"

#include "rt/gbk.h"

#include <QByteArray>

namespace kvt {

namespace {

// The transcription rules count GBK bytes, but the characters they look for
// are ASCII, which stand for themselves in both forms: the text is searched
// as it is, and only a byte position is worked out. Index i lies at GBK byte
// 2 or later (0-based) from i = 2 on, or at i = 1 after a non-ASCII first
// character (two bytes or more).
qsizetype findChar(QStringView s, QChar c, bool fromByte2 = false) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != c)
            continue;
        if (!fromByte2 || i >= 2 || (i == 1 && s.at(0).unicode() >= 0x80))
            return i;
    }
    return -1;
}

// As the bytes go: a trail byte of a Chinese character may be a letter.
bool hasAsciiLetterByte(QStringView s) {
    bool wide = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            return true;
        wide = wide || u >= 0x80;
    }
    if (!wide)
        return false;
    for (char c : rt::toGbk(s.toString()))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

} // namespace

QStringView jqybView(QStringView yb1) {
    if (yb1.isNull())
        return {};
    QStringView candidate;
    if (const qsizetype slash = findChar(yb1, u'/'); slash >= 0) {
        if (slash > 0)
            return {};
        const qsizetype close = findChar(yb1, u'/', true);
        if (close < 0)
            return {};
        candidate = yb1.left(close + 1);
    } else if (const qsizetype open = findChar(yb1, u'['); open >= 0) {
        if (open > 0)
            return {};
        const qsizetype close = findChar(yb1, u']');
        if (close < 0)
            return {};
        candidate = yb1.mid(1, close - 1);
    }
    if (!hasAsciiLetterByte(candidate))
        return {};
    return candidate;
}

QString jqyb(const QString& yb1) {
    const QStringView v = jqybView(yb1);
    return v.isEmpty() ? QStringLiteral("") : v.toString();
}

QStringView qcybView(QStringView yb1) {
    if (yb1.isNull())
        return {};
    qsizetype start = 0;
    if (findChar(yb1, u'/') >= 0) {
        if (const qsizetype close = findChar(yb1, u'/', true); close >= 0)
            start = close + 1;
    } else if (findChar(yb1, u'[') >= 0) {
        if (const qsizetype close = findChar(yb1, u']'); close >= 0)
            start = close + 1;
    }
    qsizetype end = yb1.size();
    while (start < end && yb1.at(start) == u' ')
        ++start;
    while (end > start && yb1.at(end - 1) == u' ')
        --end;
    return yb1.mid(start, end - start);
}

QString qcyb(const QString& yb1) {
    if (yb1.isNull())
        return {};
    const QStringView v = qcybView(yb1);
    // The field itself when nothing is cut: shared, not copied.
    if (v.size() == yb1.size())
        return yb1;
    return v.isEmpty() ? QStringLiteral("") : v.toString();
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
