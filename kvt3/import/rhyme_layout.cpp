/*
 * Turns one row of rhyme text into a title, a word or a refusal, in the bracket, hash or tab
 * layout. Each row becomes GBK bytes plus a table of where characters start, so every search and
 * cut works on 1-based byte positions and never matches inside a double-byte character. The
 * bracket layout also leaves the bracket positions it meets in the caller's RhymeParserState,
 * which later rows read. Word rows take their meaning from parentheses after the separator; the
 * tab layout's letter rows use a colon instead.
 */
#include "rhyme_layout.h"

#include <rt/gbk.h>

#include <limits>

namespace kvt3::import {

namespace {

const QString kPrompt = QStringLiteral("提示");

bool isLetter(uchar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A row's bytes with the places where its characters start.
struct Bytes {
    QByteArray b;
    QList<bool> starts;

    // starts is built once from the converted bytes; the bracket layout later lower-cases b in
    // place, which keeps starts valid because only single-byte A–Z change.
    explicit Bytes(const QString& row) : b(rt::toGbk(row)), starts(characterStarts(b)) {}
    int size() const { return int(b.size()); }
    // A one-byte character at position (1-based).
    bool single(int pos) const { return starts[pos - 1] && uchar(b[pos - 1]) < 0x80; }
    // The first place at or after from where needle starts a character; 0 for none.
    int find(const QByteArray& needle, int from = 1) const {
        // indexOf is 0-based, hence from - 1 and the + 1 on return; a hit on a trail byte is
        // skipped and the search resumes one byte later. Example: in "ab(c", find("(") gets index
        // 2 and returns 3.
        for (qsizetype at = b.indexOf(needle, qMax(from, 1) - 1); at >= 0;
             at = b.indexOf(needle, at + 1))
            if (starts[at])
                return int(at) + 1;
        return 0;
    }
    QString text(int a, int e) const { return rt::fromGbk(bytesBetween(b, a, e)); }
    QString trimmed(int a, int e) const {
        return rt::fromGbk(trimBlankBytes(bytesBetween(b, a, e)));
    }
};

struct Parens {
    int open = 0;
    int close = 0;
    bool fullOpen = false;
};

// The meaning's parentheses after the search start; a full-width one of a
// kind wins over a half-width one.
Parens findParens(const Bytes& row, int start) {
    static const QByteArray fullOpen = rt::toGbk(QStringLiteral("（"));
    static const QByteArray fullClose = rt::toGbk(QStringLiteral("）"));
    Parens p;
    // Half-width first, then a full-width hit anywhere after start overwrites it; only the opening
    // side records which width won, because the cut start depends on it.
    if (const int at = row.find("(", start))
        p.open = at;
    if (const int at = row.find(fullOpen, start)) {
        p.open = at;
        p.fullOpen = true;
    }
    if (const int at = row.find(")", start))
        p.close = at;
    if (const int at = row.find(fullClose, start))
        p.close = at;
    return p;
}

RhymeRow rejected(QList<RhymeBox> boxes) {
    RhymeRow r;
    r.kind = RhymeRow::Kind::Rejected;
    r.boxes = std::move(boxes);
    return r;
}

RhymeRow plainTitle(const QString& text) {
    RhymeRow r;
    r.title = text;
    return r;
}

// Fills word and meaning from the parentheses after the search start; false
// when the meaning does not stand in a pair of them.
bool cutMeaning(const Bytes& row, int start, int wordFrom, RhymeRow& r) {
    const Parens p = findParens(row, start);
    r.wz3 = p.open;
    r.wz4 = p.close;
    // The meaning starts one byte after "(" and two after "（". close equal to first gives an empty
    // meaning; close before it is refused. wz3 and wz4 are set even when the cut fails.
    const int first = p.open + (p.fullOpen ? 2 : 1);
    if (p.open == 0 || p.close == 0 || p.close < first)
        return false;
    r.word = row.trimmed(wordFrom, p.open - 1);
    r.meaning = row.text(first, p.close - 1);
    return true;
}

RhymeRow notInParens(int rowNumber) {
    return rejected({{kPrompt, QStringLiteral("第%1行的释义不在括号中").arg(rowNumber)}});
}

RhymeRow bracketRow(const QString& text, int rowNumber, RhymeParserState& s) {
    Bytes row(text);
    // Every field of the row, word and meaning included, is later cut from these lower-cased
    // bytes.
    for (int i = 0; i < row.size(); ++i)
        if (row.starts[i] && uchar(row.b[i]) >= 'A' && uchar(row.b[i]) <= 'Z')
            row.b[i] = char(row.b[i] + 32);

    int nonLetters = 0, opens = 0, closes = 0, digits = 0, wz1 = 0;
    // The scan stops at the first single-byte letter, which makes the row a word row. nonLetters
    // counts every byte passed, trail bytes too, so wz1 equals that letter's position. Digits and
    // brackets are counted only among single-byte characters before it.
    for (int pos = 1; pos <= row.size(); ++pos) {
        const bool single = row.single(pos);
        const uchar c = uchar(row.b[pos - 1]);
        if (single && isLetter(c)) {
            wz1 = nonLetters + 1;
            break;
        }
        ++nonLetters;
        if (!single)
            continue;
        if (c >= '0' && c <= '9')
            ++digits;
        if (c == '[')
            ++opens;
        if (c == ']')
            ++closes;
        // opens and closes step 0→2 on the first bracket of their kind and 2→4 on the second, so
        // only two of each are recorded; a third changes nothing.
        if (opens == 1) {
            s.zwz1 = pos;
            opens = 2;
        }
        if (closes == 1) {
            s.zwz3 = pos;
            closes = 2;
        }
        if (opens == 3) {
            s.zwz4 = pos;
            opens = 4;
        }
        if (closes == 3) {
            s.zwz5 = pos;
            closes = 4;
        }
    }

    // A row without brackets is tested against positions left by earlier rows. A title whose
    // brackets are not two ordered pairs is refused; one pair alone leaves zwz4 and zwz5 at 0 and
    // fails.
    if (s.zwz1 > 0 && !(s.zwz5 > s.zwz4 && s.zwz4 > s.zwz3 && s.zwz3 > s.zwz1))
        return rejected(
            {{kPrompt, QStringLiteral("在口诀标题中,要么无[],要么[]为二个,否则不符合导入条件")},
             {kPrompt,
              QStringLiteral("位置%1|%2|%3|%4").arg(s.zwz5).arg(s.zwz4).arg(s.zwz3).arg(s.zwz1)}});

    if (wz1 == 0) {
        if (opens == 0 || closes == 0)
            return plainTitle(row.text(1, row.size()));
        RhymeRow r;
        r.bracketed = true;
        r.title = row.text(1, s.zwz1 - 1);
        r.association = row.text(s.zwz1, row.size());
        // The first pair holds the group number and nothing else; "[]", 0
        // and numbers past 32 bits are no group numbers either.
        bool ok = digits == s.zwz3 - s.zwz1 - 1 && digits > 0;
        if (ok) {
            // Example: "春[12]中[一]" has "[" at 3, "]" at 6 and 2 digits, so 6 - 3 - 1 = 2 holds and
            // bytes 4..5 read 12; the title is "春" and the digit code "一" (bytes 10..11). The
            // digit count covers the whole row, so any digit outside the first pair fails the
            // test.
            const qlonglong n = bytesBetween(row.b, s.zwz1 + 1, s.zwz1 + digits).toLongLong(&ok);
            ok = ok && n > 0 && n <= std::numeric_limits<int>::max();
            r.number = ok ? int(n) : 0;
        }
        if (!ok)
            return rejected({{kPrompt, QStringLiteral("标题为:") + r.title +
                                           QStringLiteral("格式不符合导入条件。标题[]"
                                                          "外不能有阿拉伯数字，[]内不能有空格")}});
        r.digitCode = row.text(s.zwz4 + 1, s.zwz5 - 1);
        return r;
    }

    // The parentheses are searched from the letter on; front is everything before the letter, and
    // back runs from the letter to the end, parentheses included.
    RhymeRow r;
    r.kind = RhymeRow::Kind::Word;
    r.wz1 = wz1;
    if (!cutMeaning(row, wz1, wz1, r))
        return notInParens(rowNumber);
    r.front = row.text(1, wz1 - 1);
    r.back = row.text(wz1, row.size());
    return r;
}

RhymeRow hashRow(const QString& text, int rowNumber) {
    const Bytes row(text);
    const int wz1 = row.find("#");
    if (wz1 == 0)
        return plainTitle(text);
    RhymeRow r;
    r.kind = RhymeRow::Kind::Word;
    r.wz1 = wz1;
    if (!cutMeaning(row, wz1, wz1 + 1, r))
        return notInParens(rowNumber);
    r.front = row.text(1, wz1 - 1);
    // Example: "前#good(好)后#" gives front "前", word "good", meaning "好" and back "good(好)后", with
    // one trailing "#" dropped.
    QByteArray back = trimBlankBytes(bytesBetween(row.b, wz1 + 1, row.size()));
    if (back.endsWith('#'))
        back.chop(1);
    r.back = rt::fromGbk(back);
    return r;
}

RhymeRow tabRow(const QString& text, int rowNumber) {
    const Bytes row(text);
    const int wz1 = row.find("\t");
    if (wz1 == 0)
        return plainTitle(text);
    RhymeRow r;
    r.kind = RhymeRow::Kind::Word;
    r.wz1 = wz1;
    if (isLetter(uchar(row.b[0]))) {
        r.word = row.trimmed(1, wz1 - 1);
        // The ":" that counts stands after the TAB, in the meaning.
        if (const int colon = row.find(":", wz1 + 1)) {
            r.wz3 = colon;
            r.front = row.text(wz1 + 1, colon - 1);
            r.back = row.text(colon + 1, row.size()) + QLatin1Char('-') + r.word;
            r.meaning = r.front;
        } else {
            r.front = r.back = QStringLiteral("null");
            r.meaning = row.text(wz1 + 1, row.size());
        }
        return r;
    }
    if (!cutMeaning(row, wz1, wz1 + 1, r))
        return notInParens(rowNumber);
    r.front = row.text(1, wz1 - 1);
    r.back = row.text(wz1 + 1, row.size());
    return r;
}

} // namespace

RhymeLayout chooseLayout(bool simple, const QString& row2) {
    if (simple)
        return RhymeLayout::Tab;
    return Bytes(row2).find("#") > 0 ? RhymeLayout::Hash : RhymeLayout::Bracket;
}

RhymeRow parseRhymeRow(RhymeLayout layout, const QString& row, int rowNumber,
                       RhymeParserState& state) {
    switch (layout) {
    case RhymeLayout::Bracket:
        return bracketRow(row, rowNumber, state);
    case RhymeLayout::Hash:
        return hashRow(row, rowNumber);
    case RhymeLayout::Tab:
        break;
    }
    return tabRow(row, rowNumber);
}

// Example: on 5 bytes, (0, 9) gives all five and (4, 2) nothing.
QByteArray bytesBetween(const QByteArray& bytes, int a, int b) {
    a = qMax(a, 1);
    b = qMin(b, int(bytes.size()));
    return b < a ? QByteArray() : bytes.mid(a - 1, b - a + 1);
}

QByteArray trimBlankBytes(const QByteArray& bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && bytes[from] == ' ')
        ++from;
    while (to > from && bytes[to - 1] == ' ')
        --to;
    return bytes.mid(from, to - from);
}

// A byte from 0x81 to 0xFE leads a two-byte character, or a four-byte one when the next byte is an
// ASCII digit and four bytes remain; a lead on the last byte stands alone. Example: "A" followed
// by one two-byte character marks indexes 0 and 1.
QList<bool> characterStarts(const QByteArray& bytes) {
    QList<bool> starts(bytes.size(), false);
    for (qsizetype i = 0; i < bytes.size();) {
        starts[i] = true;
        const uchar c = uchar(bytes[i]);
        qsizetype width = 1;
        if (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) {
            const uchar next = uchar(bytes[i + 1]);
            width = next >= 0x30 && next <= 0x39 && i + 3 < bytes.size() ? 4 : 2;
        }
        i += width;
    }
    return starts;
}

} // namespace kvt3::import
