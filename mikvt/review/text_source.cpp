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

// A row of three cells, each moved in.
QVariantList row(QString da, QString lx2, QVariant yb = {}) {
    QVariantList r;
    r.reserve(3);
    r.emplaceBack(std::move(da));
    r.emplaceBack(std::move(lx2));
    r.emplaceBack(std::move(yb));
    return r;
}

// word#meaning#phonetic; "##" or no second "#" leaves the whole rest the
// meaning, and a phonetic without its slashes gets them.
QVariantList wordRow(QStringView line, qsizetype p1) {
    QString da = trimBlanks(line.first(p1)).toString();
    const qsizetype p2 = line.indexOf(u'#', p1 + 1);
    if (p2 < 0 || p2 - p1 < 2)
        return row(std::move(da), line.sliced(p1 + 1).toString());
    const QStringView rest = line.sliced(p2 + 1);
    QVariant yb;
    if (rest.startsWith(u'/')) {
        yb = rest.toString();
    } else if (!rest.isEmpty()) {
        QString wrapped;
        wrapped.reserve(rest.size() + 3);
        wrapped.append(u"/ ").append(rest).append(u'/');
        yb = std::move(wrapped);
    }
    return row(std::move(da), line.sliced(p1 + 1, p2 - p1 - 1).toString(), std::move(yb));
}

// The lines of a text, ending in LF or CR LF as the reader's own lines do,
// each handed over as a view: a string a line would cost as much as the rows.
template <typename Take> void eachLine(QStringView text, Take take) {
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype nl = text.indexOf(u'\n', at);
        const qsizetype end = nl < 0 ? text.size() : nl;
        const bool cr = end > at && text[end - 1] == u'\r';
        take(text.sliced(at, end - at - (cr ? 1 : 0)));
        at = end + 1;
    }
}

template <typename Take> void eachLine(const QStringList& lines, Take take) {
    for (const QString& line : lines)
        take(QStringView(line));
}

template <typename Lines> QList<QVariantList> rowsOf(const Lines& lines) {
    qsizetype count = 0;
    bool titled = false;
    eachLine(lines, [&](QStringView l) {
        ++count;
        titled = titled || !l.contains(u'#');
    });
    const bool autoGroups = !titled && count > 10;
    QList<QVariantList> rows;
    rows.reserve(count + (autoGroups ? count / 10 + 1 : 0));
    int g = 1;
    qsizetype words = 0;
    eachLine(lines, [&](QStringView line) {
        const qsizetype p1 = line.indexOf(u'#');
        if (p1 >= 0) {
            // Each ten words of an untitled list open a group of their own.
            if (autoGroups && words++ % 10 == 0)
                rows.append(row(QString::number(g++), kNoTitle));
            rows.append(wordRow(line, p1));
        } else {
            rows.append(row(QString::number(g++), line.toString()));
        }
    });
    return rows;
}

} // namespace

bool isCsvSource(const QString& path) {
    return path.endsWith(QLatin1String("csv"), Qt::CaseSensitive);
}

QList<QVariantList> hashListRows(const QStringList& lines) {
    return rowsOf(lines);
}

TextLoad loadHashList(rt::GridData& list, rt::TextReader& reader) {
    QString text;
    TextLoad r;
    r.whole = reader.readWhole(text);
    list.fill(rowsOf(QStringView(text)));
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
        // Shown as it reads, bytes that are no text and all.
        const rt::gridio::FileText file = rt::gridio::readImportFile(path);
        r.whole = file.failure.ok();
        if (r.whole)
            rt::gridio::importText(list, file.text, rt::gridio::Format::Csv);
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
