/*
 * Converts cell values to and from a column's type, and orders and compares them. Anonymous
 * helpers classify QVariant types, parse text into typed values (parseText), coerce values that
 * are already typed (coerceTyped) and render a value's plain form (plainText). GridColumn's
 * coerce, fromText and shownText go through these helpers, and fromText and shownText check the
 * code table first. compareCells and cellEquals follow the same typing rules: nulls sort first but
 * never compare equal, and text is ordered by the case-insensitive key from textOrderKey.
 */
#include "grid_column.h"

#include "rt/gbk.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace rt {

namespace {

bool isNumeric(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isTextual(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar;
}

// Dates travel as 'yyyy-MM-dd', possibly followed by a time.
QDate parseDate(const QString& text) {
    // Text shorter than ten characters cannot hold a full date and gives an invalid QDate. In
    // longer text only the first ten characters are read, so any time part is ignored.
    if (text.size() < 10)
        return {};
    return QDate::fromString(text.left(10), Qt::ISODate);
}

std::optional<QVariant> parseText(const QString& text, ColumnType type) {
    // Text columns keep the text untrimmed, and a null QString becomes an empty one, so text read
    // into a text column is stored as a string and not as a null.
    if (type == ColumnType::Text)
        return QVariant(text.isNull() ? QStringLiteral("") : text);
    const QString t = text.trimmed();
    // For the other types, blank or all-whitespace text is a null cell and not a parse failure.
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    switch (type) {
    case ColumnType::Long: {
        const qlonglong n = t.toLongLong(&ok);
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    case ColumnType::Number: {
        const double d = t.toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case ColumnType::Date: {
        const QDate d = parseDate(t);
        return d.isValid() ? std::optional<QVariant>(d) : std::nullopt;
    }
    case ColumnType::Text:
        break;
    }
    return std::nullopt;
}

std::optional<QVariant> coerceTyped(const QVariant& value, ColumnType type) {
    if (isNullCell(value))
        return QVariant();
    switch (type) {
    case ColumnType::Text:
        if (value.metaType().id() == QMetaType::QString)
            return value; // shared, not copied: most cells are text already
        if (isTextual(value) || isNumeric(value))
            return QVariant(value.toString());
        if (value.metaType().id() == QMetaType::QDate)
            return QVariant(value.toDate().toString(Qt::ISODate));
        return std::nullopt;
    case ColumnType::Long:
        if (!isNumeric(value))
            return std::nullopt;
        // Floating values round to the nearest integer, with halves going away from zero: 2.5
        // gives 3 and -2.5 gives -3.
        if (isFloating(value))
            return QVariant(qlonglong(std::llround(value.toDouble())));
        return QVariant(value.toLongLong());
    case ColumnType::Number:
        if (!isNumeric(value))
            return std::nullopt;
        return QVariant(value.toDouble());
    case ColumnType::Date: {
        const int id = value.metaType().id();
        QDate d;
        if (id == QMetaType::QDate)
            d = value.toDate();
        else if (id == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            return std::nullopt;
        // A date or date-time whose date is invalid becomes a null cell instead of being refused.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    }
    return std::nullopt;
}

QString plainText(const QVariant& value, ColumnType type) {
    switch (type) {
    case ColumnType::Date:
        return value.toDate().toString(Qt::ISODate);
    case ColumnType::Number:
        // Fifteen significant digits in 'g' form print 0.1 as "0.1" and not as its longer binary
        // expansion. Very large or very small values switch to exponent form.
        return QString::number(value.toDouble(), 'g', 15);
    case ColumnType::Long:
    case ColumnType::Text:
        break;
    }
    return value.toString();
}

} // namespace

// A null cell shows as empty before the display function is called. The display function takes
// priority over the code table, and the first code entry whose stored value equals the cell in the
// column's type wins. Because cellEquals parses text, a stored "1" matches a Long cell holding 1.
QString GridColumn::shownText(const QVariant& value) const {
    if (isNullCell(value))
        return {};
    if (display)
        return display(value);
    for (const CodeEntry& entry : codeTable)
        if (cellEquals(value, entry.stored, type))
            return entry.shown;
    return plainText(value, type);
}

std::optional<QVariant> GridColumn::coerce(const QVariant& value) const {
    return coerceTyped(value, type);
}

// The shown text must match an entry exactly, including letter case. The entry's stored value is
// then coerced, and if it does not fit, the result is nullopt with no fallback to parsing.
std::optional<QVariant> GridColumn::fromText(const QString& text) const {
    for (const CodeEntry& entry : codeTable)
        if (entry.shown == text)
            return coerceTyped(entry.stored, type);
    return parseText(text, type);
}

// ASCII-only text is lowercased byte by byte, so "AbC" gives the key "abc". At the first character
// at or above 0x80, the whole string is case-folded instead and encoded by toGbk.
QByteArray textOrderKey(const QString& text) {
    // Plain ASCII, the common word, folds and encodes in one pass.
    QByteArray key(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return toGbk(text.toCaseFolded());
        key[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return key;
}

int compareCells(const QVariant& a, const QVariant& b, ColumnType type) {
    const bool aNull = isNullCell(a), bNull = isNullCell(b);
    // A null on one side gives 0 - 1 = -1 when a is null and 1 - 0 = 1 when b is null; two nulls
    // give 0.
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    // The comparison uses only <, so it works for numbers, QDate and QByteArray alike.
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case ColumnType::Long:
        return order(a.toLongLong(), b.toLongLong());
    case ColumnType::Number:
        return order(a.toDouble(), b.toDouble());
    case ColumnType::Date:
        return order(a.toDate(), b.toDate());
    case ColumnType::Text:
        break;
    }
    return order(textOrderKey(a.toString()), textOrderKey(b.toString()));
}

// Text columns compare the strings directly with cs, without textOrderKey. For other types, a text
// value is parsed and any other value is coerced. For example, a Long cell holding 5 equals "5"
// and also equals the double 4.6, which rounds to 5. A value that is blank or does not fit never
// matches.
bool cellEquals(const QVariant& cell, const QVariant& value, ColumnType type,
                Qt::CaseSensitivity cs) {
    if (isNullCell(cell) || isNullCell(value))
        return false;
    if (type == ColumnType::Text)
        return QString::compare(cell.toString(), value.toString(), cs) == 0;
    std::optional<QVariant> typed =
        isTextual(value) ? parseText(value.toString(), type) : coerceTyped(value, type);
    if (!typed || isNullCell(*typed))
        return false;
    return compareCells(cell, *typed, type) == 0;
}

} // namespace rt
