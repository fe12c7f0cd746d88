#include "text_source.h"

#include <grid/grid_io.h>
#include <rt/textfile.h>

#include <algorithm>

namespace mikvt {

namespace {

const QString kNoTitle = QStringLiteral("无组标题");

QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.sliced(b, e - b);
}

// word#meaning#phonetic; "##" or no second "#" leaves the whole rest the
// meaning, and a phonetic without its slashes gets them.
QVariantList wordRow(QStringView line, qsizetype p1) {
    const QString da = trimBlanks(line.first(p1)).toString();
    const qsizetype p2 = line.indexOf(u'#', p1 + 1);
    if (p2 < 0 || p2 - p1 < 2)
        return {da, line.sliced(p1 + 1).toString(), QVariant()};
    QVariant yb;
    const QStringView rest = line.sliced(p2 + 1);
    if (!rest.isEmpty())
        yb =
            rest.startsWith(u'/') ? rest.toString() : QStringLiteral("/ ") + rest.toString() + u'/';
    return {da, line.sliced(p1 + 1, p2 - p1 - 1).toString(), yb};
}

} // namespace

bool isCsvSource(const QString& path) {
    return path.endsWith(QLatin1String("csv"), Qt::CaseSensitive);
}

QList<QVariantList> hashListRows(const QStringList& lines) {
    const bool titled = std::any_of(lines.cbegin(), lines.cend(),
                                    [](const QString& l) { return !l.contains(u'#'); });
    const bool autoGroups = !titled && lines.size() > 10;
    QList<QVariantList> rows;
    rows.reserve(lines.size() + (autoGroups ? lines.size() / 10 + 1 : 0));
    int g = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype p1 = line.indexOf(u'#');
        if (p1 >= 0) {
            // Each ten words of an untitled list open a group of their own.
            if (autoGroups && i % 10 == 0)
                rows.append({QString::number(g++), kNoTitle, QVariant()});
            rows.append(wordRow(line, p1));
        } else {
            rows.append({QString::number(g++), line, QVariant()});
        }
    }
    return rows;
}

TextLoad loadHashList(rt::GridData& list, rt::TextReader& reader) {
    QStringList lines;
    TextLoad r;
    r.whole = reader.readAll(lines);
    list.fill(hashListRows(lines));
    r.rows = list.rowCount();
    return r;
}

TextLoad txtload(rt::GridData& list, const QString& path) {
    if (!isCsvSource(path)) {
        rt::TextReader reader(path);
        return loadHashList(list, reader);
    }
    list.reset();
    TextLoad r;
    if (rt::gridio::formatOf(path) == rt::gridio::Format::Csv) {
        const rt::gridio::ImportResult in = rt::gridio::importFile(list, path);
        r.whole = in.error != rt::gridio::ImportResult::Error::Missing &&
                  in.error != rt::gridio::ImportResult::Error::Unreadable;
    } else {
        // "wordscsv": CSV by its name, though no extension says so.
        rt::TextReader reader(path);
        QString text;
        r.whole = reader.readWhole(text);
        if (r.whole)
            rt::gridio::importText(list, text, rt::gridio::Format::Csv);
    }
    r.rows = list.rowCount();
    return r;
}

} // namespace mikvt
