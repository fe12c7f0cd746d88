#include "fields.h"

#include <deque>
#include <limits>

namespace rt {

namespace {
// TAB text is read as it is written: a field is quoted only in the writer's
// own form, where the quote opens the field, closes just before a TAB or the
// line's end, and every quote between is doubled. Any other quote is plain
// text (a meaning like "说" 动词), and no line is joined to another.
// The closing quote's position, or -1 when the field at `quote` is not so.
class WriterQuotes {
public:
    WriterQuotes(const QString& text, QChar sep) : m_text(text), m_sep(sep) {}

    qsizetype close(qsizetype quote, bool& doubled) {
        const qsizetype n = m_text.size();
        const QChar* d = m_text.constData();
        doubled = false;
        qsizetype j = quote + 1;
        for (;;) {
            j = nextQuote(j);
            if (j < 0)
                return -1;
            if (j + 1 < n && d[j + 1] == u'"') {
                doubled = true;
                j += 2;
                continue;
            }
            if (j + 1 == n || d[j + 1] == m_sep || d[j + 1] == u'\r' || d[j + 1] == u'\n')
                return j;
            return -1; // a lone quote inside
        }
    }

private:
    // Remembers where no quote is left, so that many fields that open a
    // quote never closed cost one search in all.
    qsizetype nextQuote(qsizetype from) {
        if (from >= m_noneFrom)
            return -1;
        const qsizetype at = m_text.indexOf(u'"', from);
        if (at < 0)
            m_noneFrom = from;
        return at;
    }

    const QString& m_text;
    QChar m_sep;
    qsizetype m_noneFrom = std::numeric_limits<qsizetype>::max();
};
} // namespace

void forEachFieldLine(const QString& text, QChar sep,
                      const std::function<void(const QList<QStringView>&)>& take) {
    WriterQuotes writerQuotes(text, sep);
    const bool strict = sep == u'\t';
    QList<QStringView> fields;
    std::deque<QString> built; // the line's quoted fields, unquoted
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    auto endLine = [&] {
        take(fields);
        fields.clear();
        built.clear();
    };
    qsizetype i = 0;
    while (i < n) {
        QString cur;
        bool quoted = false;
        bool doubled = false;              // a "" inside: the field must be built
        qsizetype inner = 0, innerEnd = 0; // the quoted text as it stands
        if (strict && d[i] == u'"') {
            const qsizetype close = writerQuotes.close(i, doubled);
            if (close >= 0) {
                inner = i + 1;
                innerEnd = close;
                if (doubled)
                    cur = QStringView(d + inner, innerEnd - inner)
                              .toString()
                              .replace(QStringLiteral("\"\""), QStringLiteral("\""));
                quoted = true;
                i = close + 1;
            }
        } else if (d[i] == u'"') {
            const qsizetype quote = i;
            qsizetype start = ++i;
            inner = i;
            while (i < n) {
                if (d[i] == u'"') {
                    if (i + 1 < n && d[i + 1] == u'"') {
                        cur.append(d + start, i - start);
                        cur += u'"';
                        doubled = true;
                        i += 2;
                        start = i;
                        continue;
                    }
                    // Built only when it has to be: after a "", or with
                    // text after the closing quote (below).
                    if (doubled)
                        cur.append(d + start, i - start);
                    innerEnd = i;
                    ++i;
                    quoted = true;
                    break;
                }
                ++i;
            }
            if (!quoted) {
                // Never closed: the quote is an ordinary character, or one
                // stray quote would swallow every line after it.
                i = quote;
                cur.clear();
            }
        }
        // Plain text up to the separator or the line's end (also after a
        // closing quote).
        const qsizetype start = i;
        while (i < n && d[i] != sep && d[i] != u'\r' && d[i] != u'\n')
            ++i;
        if (quoted && !doubled && start == i) {
            // The common quoted field stands in the text as it is.
            fields << QStringView(d + inner, innerEnd - inner);
        } else if (quoted) {
            if (!doubled)
                cur = QString(d + inner, innerEnd - inner);
            cur.append(d + start, i - start);
            built.push_back(std::move(cur));
            fields << QStringView(built.back());
        } else {
            fields << QStringView(d + start, i - start);
        }
        if (i >= n)
            break;
        if (d[i] == sep) {
            if (++i >= n)
                fields << QStringView(); // a separator ends the text: one more, empty
            continue;
        }
        if (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            ++i;
        ++i;
        endLine();
    }
    if (!fields.isEmpty())
        endLine();
}

QList<QStringList> splitFieldLines(const QString& text, QChar sep) {
    QList<QStringList> lines;
    forEachFieldLine(text, sep, [&lines](const QList<QStringView>& fields) {
        QStringList line;
        line.reserve(fields.size());
        for (QStringView field : fields)
            line << field.toString();
        lines << line;
    });
    return lines;
}

} // namespace rt
