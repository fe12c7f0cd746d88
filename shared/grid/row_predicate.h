#pragma once
// Row filters built from values, never from expression text, so a typed
// quote or percent sign needs no escaping.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace rt {

class GridData;
enum class ColumnType;

// Three-valued like SQL: a comparison with a null is Unknown, and a filter
// keeps only rows whose test is True.
enum class Truth { False, True, Unknown };

// One row as a filter sees it: its cells and those of the row before it in
// the order the filter walks.
class RowContext {
public:
    RowContext(const GridData& grid, const QVariantList& cells, const QVariantList* previous)
        : m_grid(grid), m_cells(cells), m_previous(previous) {}

    QVariant value(const QString& column) const;
    QVariant previousValue(const QString& column) const; // null on the first row
    bool isFirst() const { return m_previous == nullptr; }
    ColumnType type(const QString& column) const;

private:
    const GridData& m_grid;
    const QVariantList& m_cells;
    const QVariantList* m_previous;
};

class RowPredicate {
public:
    using Test = std::function<Truth(const RowContext&)>;

    // No predicate: a grid without a filter.
    RowPredicate() = default;
    bool isNull() const { return !m_test; }

    // SQL-style pattern: % any run, _ one character, letter case ignored as
    // the database does. Every other character (quotes too) is literal.
    static RowPredicate like(const QString& column, const QString& pattern);
    // Typed equality (numbers and dates by value); text case counts by default.
    static RowPredicate equals(const QString& column, const QVariant& value,
                               Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // True for "" and for null (the one test a null passes).
    static RowPredicate emptyOrNull(const QString& column);
    // True on the first row, else when the value differs from the previous
    // row's under the sort's case rule; a null on either side is Unknown, so
    // after a sort it drops repeats, null rows and the row after a null.
    static RowPredicate differsFromPrevious(const QString& column);
    static RowPredicate anyOf(const QList<RowPredicate>& parts);
    static RowPredicate allOf(const QList<RowPredicate>& parts);
    // Any other test; columns lists the names it reads, so a filter on an
    // unknown column is refused up front.
    static RowPredicate custom(const QStringList& columns, Test test);

    RowPredicate negated() const;

    Truth evaluate(const RowContext& row) const;
    QStringList columns() const { return m_columns; }

private:
    RowPredicate(QStringList columns, Test test)
        : m_columns(std::move(columns)), m_test(std::move(test)) {}

    QStringList m_columns;
    Test m_test;
};

// SQL LIKE on plain text (% and _ wildcards, no escape, case ignored).
bool likeMatch(const QString& text, const QString& pattern);

// A like pattern prepared once for many texts: the same answers as
// likeMatch, without folding the pattern again for every row.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& text) const;

private:
    QList<uint> m_pattern; // folded code points
    bool m_ascii = true;   // folded ASCII only: ASCII texts match without copies
};

} // namespace rt
