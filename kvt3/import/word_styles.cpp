/*
 * Turns the lines of a word list into word rows, one parser per line style. readWordLines trims
 * each line, drops empty ones and feeds the rest to a Reader that carries state between lines:
 * Kelvane's current word and phonetic prefix, the row that continuation lines extend, and
 * Explanation1's text so far. The meaning styles trim their texts and may cut them to 50 bytes,
 * and all but Kingsoft may add the suffix. The explanation styles do neither.
 */
#include "word_styles.h"

#include <rt/gbk.h>

namespace kvt3::import {

namespace {

constexpr int kMeaningBytes = 50;
const QChar kTab = QLatin1Char('\t');

// Only an ASCII letter is a letter: no byte of a double-byte character is.
bool isLetter(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// "猫" with the suffix " n. " gives "猫(n.)"; a suffix made only of blanks adds nothing.
QString withSuffix(const QString& meaning, const ImportOptions& options) {
    const QString suffix = rt::trimBlanks(options.suffix);
    return suffix.isEmpty() ? meaning : meaning + QLatin1Char('(') + suffix + QLatin1Char(')');
}

// Where the word ends in a line without "#", "/" or TAB: at the fourth byte
// that is no letter, moved back to the start of its character; -1 when the
// line ends first.
int fourthNonLetter(const QString& line) {
    // Returns once bytes pass letters + 3. In "run 1.跑" the blank, "1" and "." are three
    // non-letter bytes and the first byte of 跑 is the fourth, so the cut is at index 6.
    int bytes = 0, letters = 0;
    // A character beyond the BMP is two units and four bytes: it is weighed
    // whole, and the cut never falls between its halves.
    for (int i = 0; i < line.size();) {
        const int units =
            line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        if (units == 1 && isLetter(line[i]))
            ++letters;
        const int width = line[i].unicode() < 0x80 ? 1 : rt::gbkLength(line.mid(i, units));
        for (int b = 0; b < width; ++b)
            if (++bytes > letters + 3)
                return i;
        i += units;
    }
    return -1;
}

// A "#" anywhere wins over a TAB, and a TAB over "/", whatever their positions. Only a line with
// none of them is cut by weight, and -1 makes the whole line the word.
WordRow tovrinQuillet(const QString& line, const ImportOptions& options) {
    const bool hashLine = line.contains(QLatin1Char('#'));
    int p;
    if (hashLine)
        p = line.indexOf(QLatin1Char('#'));
    else if (line.contains(kTab))
        p = line.indexOf(kTab);
    else if (line.contains(QLatin1Char('/')))
        p = line.indexOf(QLatin1Char('/'));
    else
        p = fourthNonLetter(line);
    if (p < 0)
        return {line, QString()};
    const QString word = rt::trimBlanks(line.left(p));
    // rest keeps the separator, so a "/" line keeps its phonetic's opening slash.
    QString rest = rt::trimBlanks(line.mid(p));
    if (rest.contains(kTab))
        rest = rest.mid(rest.lastIndexOf(kTab) + 1);
    // "cat#猫#kæt" gives rest "#猫#kæt": the first "#" goes and the part after the second "#" moves
    // to the front, giving "/ kæt/猫".
    if (hashLine) {
        rest = rest.mid(1);
        const int k = rest.indexOf(QLatin1Char('#'));
        if (k >= 0)
            rest = QStringLiteral("/ ") + rest.mid(k + 1) + QLatin1Char('/') + rest.left(k);
    }
    return {word, cutMeaning(withSuffix(rest, options), options.cut50)};
}

class Reader {
public:
    Reader(WordStyle style, const ImportOptions& options) : m_style(style), m_options(options) {}

    void line(const QString& line) {
        switch (m_style) {
        case WordStyle::TovrinQuillet:
            rows << tovrinQuillet(line, m_options);
            break;
        case WordStyle::Kelvane:
            kelvane(line);
            break;
        case WordStyle::Youdao:
            youdao(line);
            break;
        case WordStyle::Kingsoft:
            kingsoft(line);
            break;
        case WordStyle::Explanation1:
            explanation1(line);
            break;
        case WordStyle::Explanation2:
            explanation2(line);
            break;
        case WordStyle::TabMeaning:
        case WordStyle::Explanation3:
            break;
        }
    }

    QList<WordRow> rows;

private:
    QString meaningOf(int row) const { return rows[row].text.toString(); }

    // "apple [ˈæpl]" sets the word and the prefix. The next line, "n.苹果", holds a ".", so it
    // becomes a meaning row: apple / "[ˈæpl]n.苹果". A word line with a full-width "．" but no "[" is
    // also stored as a meaning.
    void kelvane(const QString& line) {
        const bool wordLine = isLetter(line[0]) && !line.contains(QLatin1Char('.'));
        if (wordLine && line.contains(QLatin1Char('['))) {
            const int p = line.indexOf(QLatin1Char('['));
            m_word = rt::trimBlanks(line.left(p));
            if (m_word.contains(kTab))
                m_word = m_word.left(m_word.indexOf(kTab));
            m_prefix = rt::trimBlanks(line.mid(p));
        } else if (wordLine && !line.contains(QStringLiteral("．"))) {
            m_word = line;
            m_prefix.clear();
        } else {
            rows << WordRow{m_word,
                            cutMeaning(withSuffix(m_prefix + line, m_options), m_options.cut50)};
        }
    }

    void youdao(const QString& line) {
        const ushort first = line[0].unicode();
        // A record line starts with '0' to ':'. The word runs from after the first comma (from the
        // line's start when there is none) to whichever of "[", "?", "@" is present first in that
        // list, not first in the line.
        if (first >= '0' && first <= ':') {
            const int from = line.indexOf(QLatin1Char(',')) + 1;
            int end = line.size();
            for (QChar stop : {QLatin1Char('['), QLatin1Char('?'), QLatin1Char('@')}) {
                if (line.contains(stop)) {
                    end = line.indexOf(stop);
                    break;
                }
            }
            rows << WordRow{rt::trimBlanks(line.mid(from, qMax(0, end - from))),
                            youdaoPhonetic(line)};
            m_record = int(rows.size()) - 1;
            return;
        }
        if (m_record < 0)
            return;
        QString text = line;
        // The suffix goes only on a line added to an empty text, so a record that got a phonetic
        // takes none. Lines join with nothing between them, and the whole text is cut again.
        if (meaningOf(m_record).isEmpty())
            text = withSuffix(text, m_options);
        const QString meaning = rt::trimBlanks(meaningOf(m_record)) + text;
        rows[m_record].text = rt::trimBlanks(cutMeaning(meaning, m_options.cut50));
    }

    // An "&" line puts its phonetic in front unless the line holds "?" or has nothing after the
    // "&". Other lines change nothing but are trimmed and cut again.
    void kingsoft(const QString& line) {
        const QChar first = line[0];
        if (first == QLatin1Char('+')) {
            rows << WordRow{rt::trimBlanks(line.mid(1)), QString()};
            m_record = int(rows.size()) - 1;
            return;
        }
        if (m_record < 0)
            return;
        const QString current = rt::trimBlanks(meaningOf(m_record));
        QString meaning = current;
        if (first == QLatin1Char('#')) {
            meaning = current + rt::trimBlanks(line.mid(1));
        } else if (first == QLatin1Char('&')) {
            const QString phonetic = rt::trimBlanks(line.mid(1));
            if (!line.contains(QLatin1Char('?')) && !phonetic.isEmpty())
                meaning = QStringLiteral("/ ") + phonetic + QLatin1Char('/') + current;
        }
        rows[m_record].text = rt::trimBlanks(cutMeaning(meaning, m_options.cut50));
    }

    // "cat", "small", "pet#" give cat / "smallpet", since lines join without separators. A "#"
    // line arriving while no record is open is dropped, and a record whose "#" never comes before
    // the file ends keeps a null text.
    void explanation1(const QString& line) {
        const int hash = line.indexOf(QLatin1Char('#'));
        if (m_record < 0) {
            if (hash >= 0)
                return;
            const int tab = line.indexOf(kTab);
            rows << WordRow{tab < 0 ? line : line.left(tab), QVariant()};
            m_record = int(rows.size()) - 1;
            return;
        }
        if (hash < 0) {
            m_explanation += line;
            return;
        }
        rows[m_record].text = m_explanation + line.left(hash);
        m_explanation.clear();
        m_record = -1;
    }

    // 12"cat"<TAB>""pet gives cat / "pet": after the closing quote, one TAB and one leading pair
    // of quotes are removed. A line with no quote is all word, and lines before any record are
    // dropped.
    void explanation2(const QString& line) {
        const ushort first = line[0].unicode();
        if (first >= '0' && first <= '9') {
            const QChar quote = QLatin1Char('"');
            const int q = line.indexOf(quote);
            if (q < 0) {
                rows << WordRow{line, QString()};
            } else {
                const int close = line.indexOf(quote, q + 1);
                const QString word = close < 0 ? line.mid(q + 1) : line.mid(q + 1, close - q - 1);
                QString explanation = close < 0 ? QString() : line.mid(close + 1);
                if (explanation.startsWith(kTab))
                    explanation.remove(0, 1);
                if (explanation.startsWith(QStringLiteral("\"\"")))
                    explanation.remove(0, 2);
                rows << WordRow{word, explanation};
            }
            m_record = int(rows.size()) - 1;
            return;
        }
        if (m_record >= 0)
            rows[m_record].text = meaningOf(m_record) + line;
    }

    WordStyle m_style;
    const ImportOptions& m_options;
    QString m_word, m_prefix, m_explanation;
    // The row that continuation lines extend; -1 before any record, and for Explanation1 also
    // between records.
    int m_record = -1;
};

} // namespace

bool isMeaningStyle(WordStyle style) {
    return style != WordStyle::Explanation1 && style != WordStyle::Explanation2 &&
           style != WordStyle::Explanation3;
}

bool isTabStyle(WordStyle style) {
    return style == WordStyle::TabMeaning || style == WordStyle::Explanation3;
}

QString cutMeaning(const QString& meaning, bool cut50) {
    const QString trimmed = rt::trimBlanks(meaning);
    return cut50 ? rt::gbkLeft(trimmed, kMeaningBytes) : trimmed;
}

// Any "?" gives no phonetic, and so does a first "]" that is not after the first "["; "1,apple
// [ˈæpl]" gives "/ ˈæpl/".
QString youdaoPhonetic(const QString& line) {
    if (line.contains(QLatin1Char('?')))
        return {};
    const int a = line.indexOf(QLatin1Char('['));
    const int b = line.indexOf(QLatin1Char(']'));
    if (a < 0 || b <= a)
        return {};
    return QStringLiteral("/ ") + line.mid(a + 1, b - a - 1) + QLatin1Char('/');
}

QList<WordRow> readWordLines(WordStyle style, const QStringList& lines,
                             const ImportOptions& options) {
    Reader reader(style, options);
    for (const QString& raw : lines) {
        // Trimming and dropping empty lines here is what lets each parser read line[0] unchecked.
        const QString line = rt::trimBlanks(raw);
        if (!line.isEmpty())
            reader.line(line);
    }
    return reader.rows;
}

} // namespace kvt3::import
