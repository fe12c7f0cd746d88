#include "word_list.h"

#include <text/phonetic.h>

#include <cmath>

namespace mikvt {

std::unique_ptr<rt::GridData> makeWordList() {
    return std::make_unique<rt::GridData>(QList<rt::GridColumn>{
        {.name = QStringLiteral("da"), .limit = 50},
        {.name = QStringLiteral("lx2"), .limit = 160},
        {.name = QStringLiteral("yb"), .limit = 50},
    });
}

bool readsAsNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Digits with an optional sign and decimal point only: "inf", "0x1f" and
    // exponents are words.
    bool digit = false;
    bool point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if ((c == u'-' || c == u'+') && i == 0)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

int numberValue(const QString& text) {
    if (!readsAsNumber(text))
        return 0;
    const double v = text.trimmed().toDouble();
    if (v >= 2147483647.0 || v <= -2147483648.0)
        return 0;
    return int(std::trunc(v));
}

void WordRowWriter::add(int xh, const QString& bt, const QString& da, const QString& lx2) {
    if (!m_open || xh != m_xh) {
        m_list.appendRow({QString::number(xh), bt, QVariant()});
        if (m_groups)
            m_groups->append(xh);
        m_open = true;
        m_xh = xh;
    }
    const QString p = kvt::jqyb(lx2);
    if (p.isEmpty())
        m_list.appendRow({da, lx2, QString()});
    else
        m_list.appendRow({da, kvt::qcyb(lx2), p});
}

} // namespace mikvt
