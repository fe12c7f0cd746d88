#include "display.h"

#include <rt/gbk.h>
#include <text/phonetic.h>

#include <optional>

namespace kvt3 {

namespace {
bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

QString fhen(const QString& text) {
    // By character: a Chinese character is never split, whatever its bytes.
    QString kept;
    for (const QChar c : rt::gbkLeft(text, 50))
        if (isLetter(c))
            kept += c;
    return kept;
}

QString fhch(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (!isLetter(c))
            kept += c;
    QString s = rt::trimBlanks(kept);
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
