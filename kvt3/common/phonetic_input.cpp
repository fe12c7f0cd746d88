#include "phonetic_input.h"

#include <rt/gbk.h>
#include <text/phonetic.h>

namespace kvt3 {

PhoneticParts splitPhonetic(const QString& lx2) {
    if (lx2.isEmpty())
        return {};
    QString t = kvt::jqyb(lx2);
    // Without a transcription the whole text is the meaning: cutting at a
    // "/" or "]" would lose part of it on an unchanged save.
    if (t.isEmpty())
        return {QString(), rt::trimBlanks(lx2)};
    if (t.startsWith(QLatin1String("/ ")))
        t.remove(0, 2);
    if (t.endsWith(u'/'))
        t.chop(1);
    return {t, kvt::qcyb(lx2)};
}

QString joinPhonetic(const QString& transcription, const QString& meaning) {
    if (transcription.isEmpty())
        return meaning;
    return QStringLiteral("/ ") + transcription + u'/' + meaning;
}

} // namespace kvt3
