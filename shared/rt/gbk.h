#pragma once
// GBK text: the byte form of every file, width and limit of the system.
#include <QByteArray>
#include <QList>
#include <QString>

namespace rt {

QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

// Widths "in bytes" are GBK bytes: a Chinese character counts two.
int gbkLength(const QString& text);

// The longest prefix of text that fits in maxBytes GBK bytes, never
// splitting a character.
QString gbkLeft(const QString& text, int maxBytes);

// Decodes a text file's bytes: a byte-order mark first, then UTF-8 when the
// bytes are valid UTF-8 holding a sequence of three bytes or more (short GBK
// texts can pass as two-byte UTF-8) and are not cut short where GBK reads
// them whole, then GBK (GB18030), so files from Windows and from Linux both
// read right. A character cut by the end of the bytes, and bytes that are no
// character, read as U+FFFD; a lone 0x80 in GBK is the euro sign, as on
// Windows.
enum class TextEncoding { Utf8Bom, Utf16LeBom, Utf16BeBom, Utf8, Gbk };
QString decodeText(const QByteArray& bytes, TextEncoding* found = nullptr);
QByteArray encodeText(const QString& text, TextEncoding encoding);

// The lines (from 1) whose bytes hold something that is no character in
// the encoding: an invalid or cut sequence, half a UTF-16 unit. The first
// `max` of them; none for a clean file.
QList<int> malformedLines(const QByteArray& bytes, TextEncoding encoding, int max = 5);
// "第3、7行有不能识别的字节"; "" for none.
QString malformedMessage(const QList<int>& lines);

// Trim that removes blanks only, as the stored data expects (QString::trimmed
// also strips tabs, line breaks and U+3000).
QString trimBlanks(const QString& text);

} // namespace rt
