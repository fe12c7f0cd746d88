#pragma once
// Text files as the programs read and write them. The encoding is decided
// once per file on its bytes (as decodeText decides); lines end in LF or
// CR LF; a last line without an end still counts; a read error surfaces
// instead of looking like the end of the file.
#include "gbk.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

namespace rt {

class TextReader {
public:
    enum class Status { Line, End, Error };

    // Reads the device to its end (or its first error) at once.
    explicit TextReader(QIODevice* device);
    // Opens a file; a file that cannot be opened reads as Error.
    explicit TextReader(const QString& path);
    ~TextReader();

    Status readLine(QString& line);
    // Every line; false when the file could not be read to its end.
    bool readAll(QStringList& lines);
    // The rest of the text as it stands, line ends included.
    bool readWhole(QString& text);
    TextEncoding encoding() const { return m_encoding; }
    QString errorString() const { return m_error; }
    // The first lines holding bytes that are no character (they read as
    // U+FFFD): imports refuse such a file with malformedMessage().
    const QList<int>& malformedLines() const { return m_malformed; }

private:
    void load(QIODevice* device);

    std::unique_ptr<QFile> m_file;
    QString m_text;
    qsizetype m_pos = 0;
    TextEncoding m_encoding = TextEncoding::Gbk;
    QString m_error;
    QList<int> m_malformed;
};

// Lines end in CR LF. A new file is GBK; an append keeps the encoding and
// every byte of what the file holds, and starts on a line of its own. An
// appended file is locked (advisory) while open (the open fails when another
// writer keeps it locked), and a replaced one appears only whole, when
// close() succeeds.
class TextWriter {
public:
    enum class Mode { Replace, Append };

    TextWriter() = default;
    // Writes to a device of the caller's, in the given encoding.
    TextWriter(QIODevice* device, TextEncoding encoding);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    bool open(const QString& path, Mode mode);
    bool write(const QString& text);
    bool writeLine(const QString& line);
    // Ends the file; for Replace this is where it takes the old one's place.
    bool close();
    QString errorString() const { return m_error; }
    TextEncoding encoding() const { return m_encoding; }

private:
    bool fail(const QString& text);

    std::unique_ptr<QIODevice> m_own;
    QIODevice* m_device = nullptr;
    TextEncoding m_encoding = TextEncoding::Gbk;
    bool m_locked = false;
    bool m_openLine = false; // the appended file's last line has no end yet
    bool m_failed = false;
    QString m_error;
};

} // namespace rt
