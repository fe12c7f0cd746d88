/*
 * Builds the three-column word list and fills it through WordRowWriter, which puts in a group
 * header row whenever the group number changes. readsAsNumber is the test that later tells those
 * headers apart from words.
 */
#include "word_list.h"

#include <text/number_text.h>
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
    return kvt::isPlainNumber(text.trimmed());
}

int numberValue(const QString& text) {
    if (!readsAsNumber(text))
        return 0;
    const double v = text.trimmed().toDouble();
    // Values at or past either end of int give 0; any other value is cut toward zero, so " -3.7 "
    // gives -3.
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
