/*
 * Turns text into word lists for the two word-list dialogs. extractWords splits a line into runs
 * of ASCII letters; orderedWords and batchFilterOf turn the dialogs' rows into their answers;
 * importWords reads a file line by line through rt::TextReader, handing each extracted word to the
 * caller's take callback and reporting progress through afterLine.
 */
#include "plgl.h"

#include <rt/gbk.h>
#include <rt/textfile.h>

namespace kvt3::query {

namespace {
// Only ASCII letters count, so an accented or Chinese character ends a word like any other mark.
bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

QStringList extractWords(const QString& line, bool apostropheIsLetter) {
    QStringList out;
    qsizetype start = -1;
    // The loop runs to p equal to the size so a word reaching the line's end is closed by the same
    // branch; "it's ok" without the apostrophe rule gives "it", "s" and "ok".
    for (qsizetype p = 0; p <= line.size(); ++p) {
        const bool inWord =
            p < line.size() && (isLetter(line[p]) || (apostropheIsLetter && line[p] == u'\''));
        if (inWord && start < 0)
            start = p;
        else if (!inWord && start >= 0) {
            out << line.mid(start, p - start);
            start = -1;
        }
    }
    return out;
}

QStringList orderedWords(const QStringList& rows) {
    QStringList out;
    // last is the length up to and including the last non-blank row; rows "a", "", "b", "", ""
    // give "a", "", "b".
    qsizetype last = 0;
    for (const QString& row : rows) {
        out << rt::trimBlanks(row);
        if (!out.last().isEmpty())
            last = out.size();
    }
    out.resize(last);
    return out;
}

BatchFilter batchFilterOf(BatchFilter::Mode mode, const QStringList& rows) {
    BatchFilter f;
    f.mode = mode;
    for (const QString& row : rows) {
        const QString w = rt::trimBlanks(row);
        if (!w.isEmpty())
            f.words << w;
    }
    return f;
}

WordImport importWords(const QString& path, bool apostropheIsLetter, int limit,
                       const std::function<void(const QString&)>& take,
                       const std::function<bool(int)>& afterLine) {
    WordImport r;
    rt::TextReader file(path);
    QString line;
    for (;;) {
        // An End status carries no line: no words are taken, but afterLine is still called once
        // before the loop ends.
        const rt::TextReader::Status s = file.readLine(line);
        if (s == rt::TextReader::Status::Error)
            return r; // the words taken stay with the caller
        if (s == rt::TextReader::Status::Line) {
            for (const QString& w : extractWords(line, apostropheIsLetter)) {
                take(w);
                ++r.added;
                // The limit can stop mid-line: limit 2 on "one two three" takes "one" and "two"
                // and returns without calling afterLine for that line.
                if (limit > 0 && r.added >= limit) {
                    r.read = true;
                    r.limitReached = true;
                    return r;
                }
            }
        }
        // afterLine receives the count of words taken plus one.
        if (afterLine && !afterLine(r.added + 1))
            break;
        if (s == rt::TextReader::Status::End)
            break;
    }
    r.read = true;
    return r;
}

} // namespace kvt3::query
