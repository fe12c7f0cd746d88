/*
 * Evaluates a row against a test in three-valued logic (True, False, Unknown), reading cells
 * through RowContext. RowContext maps a column name to its 1-based grid column and reads the row's
 * own cells and the previous row's cells. Each factory pairs the columns it reads with a closure.
 * anyOf, allOf and negated combine predicates in SQL fashion, with Unknown carried through. LIKE
 * matching folds case and walks code points; a pure-ASCII path folds on the fly instead of
 * building new strings.
 */
#include "row_predicate.h"

#include <algorithm>

#include "grid_data.h"

namespace rt {

// column() is 1-based and gives 0 or less for an unknown name, while the cell list is 0-based,
// hence c - 1; an unknown column reads as an invalid QVariant.
QVariant RowContext::value(const QString& column) const {
    const int c = m_grid.column(column);
    return c > 0 ? m_cells.value(c - 1) : QVariant();
}

QVariant RowContext::previousValue(const QString& column) const {
    const int c = m_grid.column(column);
    // Also invalid on the first row, where there is no previous row to read.
    return (c > 0 && m_previous) ? m_previous->value(c - 1) : QVariant();
}

ColumnType RowContext::type(const QString& column) const {
    const int c = m_grid.column(column);
    // An unknown column is treated as Text.
    return c > 0 ? m_grid.columnAt(c).type : ColumnType::Text;
}

namespace {

// The % and _ match over folded code points.
template <class Text, class Pattern> bool likeWalk(const Text& s, const Pattern& p) {
    // Greedy match that backtracks to the last % seen. starP keeps that %'s position and starS the
    // text position it began at; on a mismatch the % swallows one more character. For "abbc"
    // against "a%c": the a's match, the % is recorded at text index 1, then c fails against b
    // twice, so si moves to 2 and then to 3, where c matches.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    const qsizetype sn = qsizetype(s.size()), pn = qsizetype(p.size());
    while (si < sn) {
        if (pi < pn && p[pi] == '%') {
            starP = pi++;
            starS = si;
        } else if (pi < pn && (p[pi] == '_' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the text.
    while (pi < pn && p[pi] == '%')
        ++pi;
    return pi == pn;
}

// An ASCII text folded on the fly, as code points.
struct FoldedAscii {
    const QChar* d;
    qsizetype n;
    qsizetype size() const { return n; }
    uint operator[](qsizetype i) const {
        const char16_t c = d[i].unicode();
        // Lowers only A to Z. This matches case folding only because it is used when both the text
        // and the pattern are ASCII.
        return c >= 'A' && c <= 'Z' ? uint(c + ('a' - 'A')) : uint(c);
    }
};

bool isAscii(const QString& t) {
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool likeMatch(const QString& text, const QString& pattern) {
    // Whole code points, so _ matches one character outside the BMP too.
    return likeWalk(text.toCaseFolded().toUcs4(), pattern.toCaseFolded().toUcs4());
}

// The pattern is folded once here. m_ascii records whether the allocation-free path can be used
// for ASCII texts.
LikePattern::LikePattern(const QString& pattern)
    : m_pattern(pattern.toCaseFolded().toUcs4()),
      m_ascii(std::all_of(m_pattern.cbegin(), m_pattern.cend(), [](uint c) { return c < 0x80; })) {}

bool LikePattern::matches(const QString& text) const {
    if (m_ascii && isAscii(text))
        return likeWalk(FoldedAscii{text.constData(), text.size()}, m_pattern);
    return likeWalk(text.toCaseFolded().toUcs4(), m_pattern);
}

namespace {

Truth truth(bool b) {
    return b ? Truth::True : Truth::False;
}

} // namespace

RowPredicate RowPredicate::like(const QString& column, const QString& pattern) {
    return RowPredicate({column}, [column, like = LikePattern(pattern)](const RowContext& row) {
        const QVariant v = row.value(column);
        // A null cell gives Unknown, so a negated LIKE still leaves out null rows.
        if (isNullCell(v))
            return Truth::Unknown;
        return truth(like.matches(v.toString()));
    });
}

RowPredicate RowPredicate::equals(const QString& column, const QVariant& value,
                                  Qt::CaseSensitivity cs) {
    return RowPredicate({column}, [column, value, cs](const RowContext& row) {
        const QVariant v = row.value(column);
        if (isNullCell(v) || isNullCell(value))
            return Truth::Unknown;
        return truth(cellEquals(v, value, row.type(column), cs));
    });
}

RowPredicate RowPredicate::emptyOrNull(const QString& column) {
    return RowPredicate({column}, [column](const RowContext& row) {
        const QVariant v = row.value(column);
        // Never Unknown: a null cell and an empty text both count as true.
        return truth(isNullCell(v) || v.toString().isEmpty());
    });
}

RowPredicate RowPredicate::differsFromPrevious(const QString& column) {
    return RowPredicate({column}, [column](const RowContext& row) {
        // The first row always counts as differing, so it starts a new group.
        if (row.isFirst())
            return Truth::True;
        const QVariant v = row.value(column), before = row.previousValue(column);
        if (isNullCell(v) || isNullCell(before))
            return Truth::Unknown;
        const ColumnType type = row.type(column);
        if (type == ColumnType::Text) {
            // The sort's rule without its encoding: texts equal when folded
            // are equal keys, and folded ASCII texts that differ are unequal.
            const QString a = v.toString(), b = before.toString();
            if (QString::compare(a, b, Qt::CaseInsensitive) == 0)
                return Truth::False;
            auto ascii = [](const QString& t) {
                return std::all_of(t.cbegin(), t.cend(),
                                   [](QChar c) { return c.unicode() < 0x80; });
            };
            // Only when either text is non-ASCII does the decision fall through to compareCells.
            if (ascii(a) && ascii(b))
                return Truth::True;
        }
        return truth(compareCells(v, before, type) != 0);
    });
}

RowPredicate RowPredicate::anyOf(const QList<RowPredicate>& parts) {
    // The columns are simply concatenated and may repeat.
    QStringList columns;
    for (const RowPredicate& p : parts)
        columns += p.m_columns;
    return RowPredicate(columns, [parts](const RowContext& row) {
        // True wins at once and Unknown outranks False; an empty list gives False.
        Truth result = Truth::False;
        for (const RowPredicate& p : parts) {
            const Truth t = p.evaluate(row);
            if (t == Truth::True)
                return Truth::True;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    });
}

RowPredicate RowPredicate::allOf(const QList<RowPredicate>& parts) {
    QStringList columns;
    for (const RowPredicate& p : parts)
        columns += p.m_columns;
    return RowPredicate(columns, [parts](const RowContext& row) {
        // False wins at once; an empty list gives True.
        Truth result = Truth::True;
        for (const RowPredicate& p : parts) {
            const Truth t = p.evaluate(row);
            if (t == Truth::False)
                return Truth::False;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    });
}

RowPredicate RowPredicate::custom(const QStringList& columns, Test test) {
    return RowPredicate(columns, std::move(test));
}

RowPredicate RowPredicate::negated() const {
    // Captures a copy of this predicate, so the result does not depend on this object staying
    // alive.
    return RowPredicate(m_columns, [inner = *this](const RowContext& row) {
        switch (inner.evaluate(row)) {
        case Truth::True:
            return Truth::False;
        case Truth::False:
            return Truth::True;
        case Truth::Unknown:
            break;
        }
        return Truth::Unknown;
    });
}

Truth RowPredicate::evaluate(const RowContext& row) const {
    // A predicate without a test holds for every row.
    return m_test ? m_test(row) : Truth::True;
}

} // namespace rt
