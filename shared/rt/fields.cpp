#include "fields.h"

#include <deque>

namespace rt {

void forEachFieldLine(const QString& text, QChar sep,
                      const std::function<void(const QList<QStringView>&)>& take) {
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
        if (d[i] == u'"') {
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
