#pragma once
// One column of a grid or in-memory store.
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace rt {

enum class ColumnType { Text, Long, Number, Date };

// One line of a code table: what the user sees and what the cell holds.
struct CodeEntry {
    QString shown{};
    QVariant stored{};
};

// Members all have initialisers, so designated initialisers may name any
// subset: {.name = "xh", .type = ColumnType::Long, .width = 40}.
struct GridColumn {
    QString name{};
    ColumnType type = ColumnType::Text;
    QString heading{}; // empty: the name is shown
    int width = 80;    // pixels at 100 % zoom
    int limit = 0;     // typing limit in GBK bytes, 0 = none; never enforced by setItem
    bool editable = false;
    bool hidden = false;
    // Editing: Enter moves to the next editable column as Tab does (forms)
    // instead of down; every keystroke is taken into the cell at once.
    bool enterAsTab = false;
    bool acceptEachKey = false;
    QList<CodeEntry> codeTable{};
    // The shown text of a non-null value; when unset the code table or the
    // type's plain form is used.
    std::function<QString(const QVariant&)> display{};
    std::optional<QFont> font{}; // unset: the grid's font

    QString headingText() const { return heading.isEmpty() ? name : heading; }

    // The text a grid shows for a cell value ("" for null).
    QString shownText(const QVariant& value) const;

    // A value of this column's type made from a typed value, or nullopt when
    // the type does not fit (text into a number or date column). Null stays null.
    std::optional<QVariant> coerce(const QVariant& value) const;

    // A value of this column's type parsed from text (an editor, an assigned
    // list, a pasted field): "" is null for non-text columns; a code table maps
    // shown text to its stored value. nullopt when the text does not parse.
    std::optional<QVariant> fromText(const QString& text) const;
};

// Cells hold QVariant(); SQL and QVariant(QMetaType) nulls are normalised to it.
inline bool isNullCell(const QVariant& value) {
    return value.isNull();
}

// The one case rule of sorting and of comparing neighbouring rows: letters
// compare without case, then in GBK byte order (pinyin order for common
// Chinese characters), as the old platform sorted.
QByteArray textOrderKey(const QString& text);

// Orders two non-null cells of one column type: numbers and dates by value,
// text by textOrderKey. Nulls sort before every value.
int compareCells(const QVariant& a, const QVariant& b, ColumnType type);

// Exact equality of a cell and a value (letter case counts unless told
// otherwise). A null on either side is never equal.
bool cellEquals(const QVariant& cell, const QVariant& value, ColumnType type,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace rt
