#include "profile.h"

#include "gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace rt {

namespace {

struct Lines {
    QStringList text; // without line ends
    QStringList ends; // "\r\n", "\n" or "" for the last unterminated line
    TextEncoding encoding = TextEncoding::Gbk;
    QString newline = QStringLiteral("\r\n");
};

bool load(const QString& path, Lines& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString all = decodeText(f.readAll(), &out.encoding);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype nl = all.indexOf(u'\n', start);
        if (nl < 0) {
            out.text << all.mid(start);
            out.ends << QString();
            break;
        }
        const bool cr = nl > start && all.at(nl - 1) == u'\r';
        out.text << all.mid(start, nl - start - (cr ? 1 : 0));
        out.ends << (cr ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        start = nl + 1;
    }
    if (!out.ends.isEmpty() && !out.ends.contains(QStringLiteral("\r\n")) &&
        out.ends.contains(QStringLiteral("\n")))
        out.newline = QStringLiteral("\n");
    return true;
}

// The section name of a "[name]" line, or a null string.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return {};
}

bool keyOf(const QString& line, QString& key, QString& value) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(const QString& v) {
    if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"') ||
                          (v.front() == u'\'' && v.back() == u'\'')))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString Profile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    Lines lines;
    if (!load(m_path, lines))
        return defaultValue;
    bool inSection = false;
    for (const QString& line : lines.text) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = same(s, section);
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line, k, v) && same(k, key))
            return unquote(v); // the first of duplicates wins
    }
    return defaultValue;
}

int Profile::readInt(const QString& section, const QString& key, int defaultValue) const {
    const QString v = readString(section, key, QString());
    if (v.isNull())
        return defaultValue;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : defaultValue;
}

bool Profile::write(const QString& section, const QString& key, const QString& value) const {
    Lines lines;
    const bool existed = load(m_path, lines);
    if (!existed && QFile::exists(m_path))
        return false;

    const QString entry = key + u'=' + value;
    qsizetype sectionLine = -1, lastInSection = -1, keyLine = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.text.size(); ++i) {
        const QString s = sectionOf(lines.text[i]);
        if (!s.isNull()) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = same(s, section);
            if (inSection)
                sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (keyOf(lines.text[i], k, v)) {
            if (same(k, key)) {
                keyLine = i;
                break;
            }
        }
        if (!lines.text[i].trimmed().isEmpty())
            lastInSection = i;
    }

    auto insertAt = [&](qsizetype at, const QString& text) {
        // The line before gains a line end if it had none.
        if (at > 0 && lines.ends[at - 1].isEmpty())
            lines.ends[at - 1] = lines.newline;
        lines.text.insert(at, text);
        lines.ends.insert(at, lines.newline);
    };
    if (keyLine >= 0) {
        lines.text[keyLine] = entry;
    } else if (sectionLine >= 0) {
        insertAt(lastInSection + 1, entry);
    } else {
        insertAt(lines.text.size(), u'[' + section + u']');
        insertAt(lines.text.size(), entry);
    }

    QString all;
    for (qsizetype i = 0; i < lines.text.size(); ++i)
        all += lines.text[i] + lines.ends[i];
    // A new non-ASCII value must not turn a GBK file into a mixed one, nor the reverse.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(encodeText(all, lines.encoding));
    return out.commit();
}

} // namespace rt
