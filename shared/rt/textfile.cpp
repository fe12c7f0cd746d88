#include "textfile.h"

#include "environment.h"
#include "files.h"

#include <QFile>
#include <QSaveFile>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace rt {

namespace {
// encodeText puts a byte-order mark before UTF-16; only the file's start has one.
QByteArray withoutMark(const QString& text, TextEncoding encoding) {
    QByteArray bytes = encodeText(text, encoding);
    if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom)
        bytes.remove(0, 2);
    return bytes;
}
} // namespace

TextReader::TextReader(QIODevice* device) {
    load(device);
}

TextReader::TextReader(const QString& path) : m_file(std::make_unique<QFile>(resolvePath(path))) {
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_error = m_file->errorString();
        return;
    }
    load(m_file.get());
}

TextReader::~TextReader() = default;

void TextReader::load(QIODevice* device) {
    QByteArray bytes;
    // A file's size is known: its bytes are read in one piece of memory.
    if (!device->isSequential())
        bytes.reserve(device->size());
    char buf[65536];
    for (;;) {
        const qint64 n = device->read(buf, sizeof buf);
        if (n < 0) {
            m_error = device->errorString();
            if (m_error.isEmpty())
                m_error = QStringLiteral("read error");
            break;
        }
        if (n == 0 && (device->atEnd() || !device->waitForReadyRead(0)))
            break;
        bytes.append(buf, n);
    }
    m_text = decodeText(bytes, &m_encoding);
    // GBK or UTF-8 bytes that are no character decode to U+FFFD: a clean
    // file (the dictionary, the companion's word list) needs no second pass.
    // UTF-16 keeps half a surrogate pair as it is, so it is always looked at.
    const bool utf16 =
        m_encoding == TextEncoding::Utf16LeBom || m_encoding == TextEncoding::Utf16BeBom;
    if (utf16 || m_text.contains(QChar(QChar::ReplacementCharacter)))
        m_malformed = rt::malformedLines(bytes, m_encoding);
}

TextReader::Status TextReader::readLine(QString& line) {
    if (m_pos >= m_text.size()) {
        line.clear();
        return m_error.isEmpty() ? Status::End : Status::Error;
    }
    qsizetype nl = m_text.indexOf(u'\n', m_pos);
    const qsizetype end = nl < 0 ? m_text.size() : nl;
    const bool cr = end > m_pos && m_text.at(end - 1) == u'\r';
    line = m_text.mid(m_pos, end - m_pos - (cr ? 1 : 0));
    m_pos = nl < 0 ? m_text.size() : nl + 1;
    return Status::Line;
}

bool TextReader::readAll(QStringList& lines) {
    QString line;
    Status s;
    while ((s = readLine(line)) == Status::Line)
        lines << line;
    return s == Status::End;
}

bool TextReader::readWhole(QString& text) {
    text = m_text.mid(m_pos);
    m_pos = m_text.size();
    return m_error.isEmpty();
}

TextWriter::TextWriter(QIODevice* device, TextEncoding encoding)
    : m_device(device), m_encoding(encoding) {}

TextWriter::~TextWriter() {
    close();
}

bool TextWriter::open(const QString& path, Mode mode) {
    close();
    m_failed = false;
    m_openLine = false;
    m_error.clear();
    const QString file = resolvePath(path);
    if (mode == Mode::Replace) {
        m_encoding = TextEncoding::Gbk;
        auto out = std::make_unique<QSaveFile>(file);
        if (!out->open(QIODevice::WriteOnly))
            return fail(out->errorString());
        m_own = std::move(out);
        m_device = m_own.get();
        return true;
    }
    auto out = std::make_unique<QFile>(file);
    if (!out->open(QIODevice::ReadWrite))
        return fail(out->errorString());
    // Another program may append to the same log: one writer at a time. A
    // writer's append is short, so a lock held longer means the file is
    // kept open elsewhere: that is a failure, not a wait without end.
    m_locked = false;
    bool busy = false; // another writer has the lock
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_locked = ::flock(out->handle(), LOCK_EX | LOCK_NB) == 0;
        busy = !m_locked && errno == EWOULDBLOCK;
        if (!busy)
            break; // locked, or no locks on this file system: written unlocked
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (busy)
        return fail(QStringLiteral("the file is locked by another program"));
    const QByteArray held = out->readAll();
    m_encoding = TextEncoding::Gbk;
    bool halfUnit = false;
    if (!held.isEmpty()) {
        decodeText(held, &m_encoding);
        const qsizetype mark = encodeText({}, m_encoding).size();
        const bool utf16 =
            m_encoding == TextEncoding::Utf16LeBom || m_encoding == TextEncoding::Utf16BeBom;
        // Half a UTF-16 unit at the end (a file cut short) is made whole,
        // or all that is appended would read one byte out of step.
        halfUnit = utf16 && held.size() % 2 != 0;
        // A BOM belongs to the start of the file only.
        if (m_encoding == TextEncoding::Utf8Bom)
            m_encoding = TextEncoding::Utf8;
        // A last line without its end (a file cut short, perhaps inside a
        // character) stays as it is; what is appended starts a line of its
        // own. A file of a byte-order mark alone has no line yet.
        m_openLine =
            held.size() > mark && !held.endsWith(withoutMark(QStringLiteral("\n"), m_encoding));
    }
    if (!out->seek(out->size()))
        return fail(out->errorString());
    if (halfUnit && out->write("\0", 1) != 1)
        return fail(out->errorString());
    m_own = std::move(out);
    m_device = m_own.get();
    return true;
}

bool TextWriter::fail(const QString& text) {
    if (!m_failed)
        m_error = text.isEmpty() ? QStringLiteral("write error") : text;
    m_failed = true;
    return false;
}

bool TextWriter::write(const QString& text) {
    if (!m_device)
        return fail(QStringLiteral("not open"));
    const QByteArray bytes = withoutMark(
        m_openLine && !text.isEmpty() ? QStringLiteral("\r\n") + text : text, m_encoding);
    if (!text.isEmpty())
        m_openLine = false;
    if (m_device->write(bytes) != bytes.size())
        return fail(m_device->errorString());
    return !m_failed;
}

bool TextWriter::writeLine(const QString& line) {
    return write(line + QStringLiteral("\r\n"));
}

bool TextWriter::close() {
    if (!m_own) {
        m_device = nullptr;
        return !m_failed;
    }
    bool ok = !m_failed;
    if (auto* save = qobject_cast<QSaveFile*>(m_own.get())) {
        if (const files::Result r = files::commit(*save, !m_failed); !r)
            ok = fail(r.error);
    } else if (auto* file = qobject_cast<QFile*>(m_own.get())) {
        if (!file->flush())
            ok = fail(file->errorString());
        if (m_locked)
            ::flock(file->handle(), LOCK_UN);
        file->close();
    }
    m_locked = false;
    m_own.reset();
    m_device = nullptr;
    return ok;
}

} // namespace rt
