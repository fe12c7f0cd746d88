#include "profile.h"

#include "clock.h"
#include "errorlog.h"
#include "files.h"
#include "gbk.h"

#include <QDir>

#include <QFile>
#include <QList>
#include <QStringDecoder>

namespace rt {

namespace {

// The file is kept as bytes: a write splices its own bytes in and leaves
// every other byte alone, so bytes that no encoding can read (a Windows
// editor's 0x80, a value cut inside a character) survive a write. Lines are
// decoded one by one only to be read.
struct Line {
    qsizetype begin = 0; // first byte
    qsizetype end = 0;   // past the text, before the line end
    qsizetype next = 0;  // past the line end
    QString text;
};

struct Lines {
    QByteArray bytes;
    QList<Line> lines;
    TextEncoding encoding = TextEncoding::Gbk;
    QByteArray newline = "\r\n";
};

// Text in the file's encoding, without a byte-order mark.
QByteArray encoded(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return encodeText(text, TextEncoding::Utf8);
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom:
        return encodeText(text, encoding).sliced(2);
    case TextEncoding::Utf8:
    case TextEncoding::Gbk:
        break;
    }
    return encodeText(text, encoding);
}

QString decoded(QByteArrayView bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Utf16LeBom:
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    case TextEncoding::Utf16BeBom:
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    case TextEncoding::Gbk:
        break;
    }
    return fromGbk(bytes.toByteArray());
}

// Splits bytes in the given encoding into lines.
void parse(Lines& out) {
    out.lines.clear();
    const QByteArray lf = encoded(QStringLiteral("\n"), out.encoding);
    const QByteArray crlf = encoded(QStringLiteral("\r\n"), out.encoding);
    const qsizetype unit = lf.size(); // 2 in UTF-16, where a match must sit on a code unit
    const qsizetype bom = encodeText({}, out.encoding).size();
    bool sawCrlf = false, sawLf = false;
    qsizetype start = bom;
    while (start < out.bytes.size()) {
        qsizetype nl = out.bytes.indexOf(lf, start);
        while (nl >= 0 && (nl - bom) % unit != 0)
            nl = out.bytes.indexOf(lf, nl + 1);
        Line line;
        line.begin = start;
        if (nl < 0) {
            line.end = line.next = out.bytes.size();
        } else {
            const bool cr = nl - start >= unit &&
                            QByteArrayView(out.bytes).sliced(nl - unit, unit + unit) == crlf;
            line.end = cr ? nl - unit : nl;
            line.next = nl + unit;
            (cr ? sawCrlf : sawLf) = true;
        }
        line.text = decoded(QByteArrayView(out.bytes).sliced(line.begin, line.end - line.begin),
                            out.encoding);
        out.lines << line;
        start = line.next;
    }
    out.newline = sawLf && !sawCrlf ? lf : crlf;
}

bool load(const QString& path, Lines& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out.bytes = f.readAll();
    decodeText(out.bytes, &out.encoding);
    // Half a UTF-16 unit at the end (a file cut short) is made whole, or a
    // line added after it would read one byte out of step.
    if ((out.encoding == TextEncoding::Utf16LeBom || out.encoding == TextEncoding::Utf16BeBom) &&
        out.bytes.size() % 2 != 0)
        out.bytes.append('\0');
    parse(out);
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
    if (v.size() >= 2 &&
        ((v.front() == u'"' && v.back() == u'"') || (v.front() == u'\'' && v.back() == u'\'')))
        return v.mid(1, v.size() - 2);
    return v;
}

// Sets one key in the bytes: its line replaced, or a line (and a section)
// added.
void splice(Lines& lines, const QString& section, const QString& key, const QString& value) {
    qsizetype sectionLine = -1, lastInSection = -1, keyLine = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.lines.size(); ++i) {
        const QString& text = lines.lines[i].text;
        const QString s = sectionOf(text);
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
        if (keyOf(text, k, v) && same(k, key)) {
            keyLine = i;
            break;
        }
        if (!text.trimmed().isEmpty())
            lastInSection = i;
    }

    // A new non-ASCII value must not turn a GBK file into a mixed one, nor the reverse.
    const QByteArray entry = encoded(key + u'=' + value, lines.encoding);
    QByteArray& bytes = lines.bytes;
    // New lines go after a whole line: one without a line end gains one first.
    auto insertAfter = [&](qsizetype at, const QByteArray& added) {
        const bool open = at >= 0 && lines.lines[at].next == lines.lines[at].end;
        const qsizetype pos = at >= 0 ? lines.lines[at].next : bytes.size();
        bytes.insert(pos, (open ? lines.newline : QByteArray()) + added);
    };
    if (keyLine >= 0) {
        const Line& line = lines.lines[keyLine];
        bytes.replace(line.begin, line.end - line.begin, entry);
    } else if (sectionLine >= 0) {
        insertAfter(lastInSection, entry + lines.newline);
    } else {
        insertAfter(lines.lines.size() - 1, encoded(u'[' + section + u']', lines.encoding) +
                                                lines.newline + entry + lines.newline);
    }
}

} // namespace

QString Profile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    Lines lines;
    if (!load(m_path, lines))
        return defaultValue;
    bool inSection = false;
    for (const Line& line : lines.lines) {
        const QString s = sectionOf(line.text);
        if (!s.isNull()) {
            inSection = same(s, section);
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line.text, k, v) && same(k, key))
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
    return write({{section, key, value}});
}

bool Profile::write(const QList<ProfileEntry>& entries) const {
    Lines lines;
    const bool existed = load(m_path, lines);
    if (!existed && QFile::exists(m_path))
        return false;
    for (const ProfileEntry& e : entries) {
        splice(lines, e.section, e.key, e.value);
        parse(lines); // the next entry finds the lines where they now are
    }

    return files::writeWhole(m_path, lines.bytes).ok;
}

bool writeSettingOrLog(const QString& profilePath, const QString& logFolder, const QString& section,
                       const QString& key, const QString& value, const QString& window) {
    return writeSettingsOrLog(profilePath, logFolder, {{section, key, value}}, window);
}

bool writeSettingsOrLog(const QString& profilePath, const QString& logFolder,
                        const QList<ProfileEntry>& entries, const QString& window) {
    if (Profile(profilePath).write(entries))
        return true;
    QStringList keys;
    for (const ProfileEntry& e : entries)
        keys << QStringLiteral("[%1] %2=%3").arg(e.section, e.key, e.value);
    ErrorInfo info;
    info.text = QStringLiteral("不能写入设置文件%1: %2").arg(profilePath, keys.join(u' '));
    info.window = window;
    appendErrorLog(logFolder.isEmpty() ? QDir::currentPath() : logFolder, info, Clock::now());
    return false;
}

} // namespace rt
