#pragma once
// Multi-line boxes hand their text back with CR LF line breaks, as the
// stored data and the old boxes have them; Qt keeps only LF.
#include <QString>

class QPlainTextEdit;

namespace kvt {

QString multiLineText(const QPlainTextEdit* box);

} // namespace kvt
