#pragma once
// Word lists from the text exports of other programs and dictionaries: each
// style cuts the lines of a file into words and their meanings or
// explanations. Lengths and cuts count GBK bytes, and a cut never splits a
// character.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kvt3::import {

enum class WordStyle {
    TovrinQuillet, // word#meaning#phonetic, word TAB meaning, word /phonetic/ meaning
    Kelvane,       // a word line, then one meaning per line
    TabMeaning,    // word TAB meaning, read by the grid
    Youdao,        // "1, word [phonetic]" heads, then meaning lines
    Kingsoft,      // +word, #meaning, &phonetic
    Explanation1,  // a word line, explanation lines up to a "#"
    Explanation2,  // 1"word"<TAB>""explanation, continued by lines without a number
    Explanation3,  // word TAB explanation, read by the grid
};

// The styles whose text is a basic meaning (the others bring explanations).
bool isMeaningStyle(WordStyle style);
// The two styles the grid's own TAB import reads.
bool isTabStyle(WordStyle style);

struct ImportOptions {
    QString suffix;    // appended to meanings in parentheses when not blank
    bool cut50 = true; // meanings cut to 50 bytes
};

struct WordRow {
    QString word;
    QVariant text; // null for an explanation whose record never closed
    bool operator==(const WordRow&) const = default;
};

// The rows that the lines give in a line-by-line style; each line is
// trimmed of blanks first and an empty one gives nothing.
QList<WordRow> readWordLines(WordStyle style, const QStringList& lines,
                             const ImportOptions& options);

// The phonetic of a Youdao head line: "/ " + the text in its brackets + "/",
// empty when there is none or when a "?" shows it was garbled.
QString youdaoPhonetic(const QString& line);

// Trimmed, then cut to 50 bytes when asked.
QString cutMeaning(const QString& meaning, bool cut50);

} // namespace kvt3::import
