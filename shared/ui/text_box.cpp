/*
 * Converts a plain text box's LF line breaks into CR LF for storage.
 */
#include "text_box.h"

#include <QPlainTextEdit>

namespace kvt {

QString multiLineText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace kvt
