#include "display.h"

#include <rt/gbk.h>
#include <text/phonetic.h>

#include <optional>

namespace kvt3 {

namespace {
bool isLetter(char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
} // namespace

QString fhen(const QString& text) {
    // Byte by byte, as a GBK trailing byte may be a letter's value too.
    const QByteArray bytes = rt::toGbk(text).left(50);
    QByteArray kept;
    for (char b : bytes)
        if (isLetter(b))
            kept += b;
    return QString::fromLatin1(kept);
}

QString fhch(const QString& text) {
    QByteArray kept;
    for (char b : rt::toGbk(text))
        if (!isLetter(b))
            kept += b;
    QString s = rt::trimBlanks(rt::fromGbk(kept));
    if (!s.isEmpty() && (s[0] == u'.' || s[0] == u'/' || s[0] == u'\\' || s[0] == u'\t'))
        s.remove(0, 1);
    return s;
}

std::optional<QString> shownMeaning(QChar mode, const QString& source) {
    switch (mode.unicode()) {
    case u'1':
        return source;
    case u'2':
        return kvt::qcyb(source);
    case u'3':
        return fhch(kvt::qcyb(source));
    default:
        return std::nullopt;
    }
}

} // namespace kvt3
