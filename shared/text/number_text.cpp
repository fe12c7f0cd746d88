/*
 * Tests a text for a plain decimal number in one pass over its characters.
 */
#include "number_text.h"

namespace kvt {

bool isPlainNumber(QStringView text) {
    bool digit = false;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if ((c == u'-' || c == u'+') && i == 0)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or point, such as "-" or ".", has no digit and fails.
    return digit;
}

} // namespace kvt
