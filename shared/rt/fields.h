#pragma once
// Text as lines of fields between separators. A field may be quoted, with
// its quotes doubled inside; a quoted field may hold the separator, CR and
// LF. A quote never closed is an ordinary character. Lines end in LF or
// CR LF; a separator at the very end adds one empty field. With TAB as the
// separator a field is quoted only in the form the grid writes: the quote
// opens the field and closes just before a TAB or the line's end, with
// every quote between doubled; any other quote is plain text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace rt {

// Hands the fields over a line at a time; a field's view lasts while its
// line is handed over, or as long as the text for a field not quoted.
void forEachFieldLine(const QString& text, QChar separator,
                      const std::function<void(const QList<QStringView>&)>& take);
QList<QStringList> splitFieldLines(const QString& text, QChar separator);

} // namespace rt
