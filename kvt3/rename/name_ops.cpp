#include "name_ops.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>

#include <QList>

namespace kvt3::rename {

namespace {

// Whether index i (from 0) starts a character: GBK has one- and two-byte
// characters, GB18030 adds four-byte ones (a digit as second byte).
QList<bool> characterStarts(const QByteArray& s) {
    QList<bool> starts(s.size() + 1, false);
    qsizetype i = 0;
    while (i < s.size()) {
        starts[i] = true;
        const auto b = uchar(s[i]);
        if (b < 0x81 || i + 1 >= s.size())
            i += 1;
        else if (uchar(s[i + 1]) >= 0x30 && uchar(s[i + 1]) <= 0x39)
            i += 4;
        else
            i += 2;
    }
    starts[s.size()] = true;
    return starts;
}

// A cut never leaves half a character: a boundary inside one moves to its
// start.
qsizetype toCharacterStart(const QList<bool>& starts, qsizetype i) {
    while (i > 0 && i < starts.size() && !starts[i])
        --i;
    return i;
}

// Index (from 0) of position start, and the end of count bytes from there.
std::pair<qsizetype, qsizetype> range(const QByteArray& name, qsizetype from, int count) {
    const qsizetype len = name.size();
    from = qBound<qsizetype>(0, from, len);
    const qsizetype to = count <= 0 ? len : qMin<qsizetype>(len, from + count);
    const QList<bool> starts = characterStarts(name);
    return {toCharacterStart(starts, from), toCharacterStart(starts, to)};
}

bool isLetter(uchar b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

QByteArray changeCase(const QByteArray& name, bool lower) {
    QByteArray out = name;
    const QList<bool> starts = characterStarts(name);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto b = uchar(out[i]);
        if (!starts[i] || !isLetter(b) || b >= 0x80)
            continue;
        if (lower && b <= 'Z')
            out[i] = char(b + 32);
        else if (!lower && b >= 'a')
            out[i] = char(b - 32);
    }
    return out;
}

} // namespace

QByteArray applyOp(char code, const QByteArray& name, const OpParams& p) {
    const qsizetype len = name.size();
    switch (code) {
    case '1': {
        // A start of 0 counts as the first byte.
        const qsizetype from = qMax(p.start, 1) - 1;
        if (from >= len)
            return {};
        const auto [b, e] = range(name, from, p.count);
        return name.mid(b, e - b);
    }
    case '2': {
        const QByteArray marker = rt::toGbk(p.text);
        // An empty marker is not found: the cut starts at the first byte.
        const qsizetype at = marker.isEmpty() ? -1 : name.indexOf(marker);
        // The cut starts after the marker's last byte: a Chinese marker is
        // two bytes, and is not part of the name kept.
        const qsizetype from = at < 0 ? 0 : at + marker.size();
        const auto [b, e] = range(name, from, p.count);
        return name.mid(b, e - b);
    }
    case '3': {
        const QByteArray text = rt::toGbk(p.text);
        const qsizetype from = qMax(p.start, 1) - 1;
        if (from >= len)
            return name + text;
        const auto [b, e] = range(name, from, p.count);
        return name.left(b) + text + name.mid(e);
    }
    case '4':
        return changeCase(name, true);
    case '5':
        return changeCase(name, false);
    case '6': {
        // Byte by byte, as the names were scanned: a trailing byte of a
        // double-byte character can count as a letter.
        qsizetype k = 0;
        qsizetype i = 0;
        for (; i < len && name[i] != '.'; ++i)
            k = isLetter(uchar(name[i])) ? k + 1 : 0;
        if (i < len)
            return name.mid(i - k);
        return name.right(k);
    }
    case '7': {
        const QByteArray text = rt::toGbk(p.text);
        const qsizetype dot = name.indexOf('.');
        if (dot >= 0)
            return name.left(dot + 1) + text;
        return name + '.' + text;
    }
    default:
        return name;
    }
}

QString applyOp(char code, const QString& name, const OpParams& p) {
    return rt::fromGbk(applyOp(code, rt::toGbk(name), p));
}

int numberWidth(qint64 rows, qint64 step) {
    return int(QString::number(rows * step).remove(QLatin1Char('-')).size());
}

QString numbered(const QString& name, qint64 value, int width) {
    qsizetype k = 0;
    while (k < name.size() && name[k] >= QLatin1Char('0') && name[k] <= QLatin1Char('9'))
        ++k;
    const QString digits = QString::number(value);
    QString out;
    out.reserve(std::max<qsizetype>(width, digits.size()) + name.size() - k);
    out.fill(QLatin1Char('0'), std::max<qsizetype>(0, width - digits.size()));
    out += digits;
    out += QStringView(name).mid(k);
    return out;
}

bool preview(rt::GridData& grid, char code, const OpParams& p, bool fromTarget) {
    if (grid.rowCount() == 0)
        return false;
    const int input = grid.column(fromTarget ? QStringLiteral("filen") : QStringLiteral("filey"));
    const int filey = grid.column(QStringLiteral("filey"));
    grid.beginBatch();
    // Empty inputs leave the list first, so the numbers of one run share
    // one width.
    QVariantList names = grid.columnValues(input);
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (names[i].toString().isEmpty()) {
            grid.deleteRow(int(i) + 1);
            names.removeAt(i);
        }
    }
    const QVariantList sources = code == '8' ? grid.columnValues(filey) : QVariantList();
    const int width = numberWidth(names.size(), p.step);
    qint64 value = 1;
    QStringList results;
    results.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (code == '8') {
            results << rt::trimBlanks(sources[i].toString());
            continue;
        }
        const QString name = rt::trimBlanks(names[i].toString());
        if (code == '9') {
            results << numbered(name, value, width);
            value += p.step;
        } else {
            results << applyOp(code, name, p);
        }
    }
    grid.assignColumn(grid.column(QStringLiteral("filen")), results);
    grid.endBatch();
    return true;
}

} // namespace kvt3::rename
