/*
 * Builds a spelling puzzle by character positions and runs the test's state: picks, the pause
 * between words and a one-second clock. makePuzzle draws the gap, then the answer's slot, then the
 * wrong letters in that order, so a scripted RandomSource fixes the whole puzzle. SpellingTest
 * moves dzjs from word to word through djsj and afterPause, while tick counts seconds until the
 * limit stops the clock.
 */
#include "spelling.h"

#include "random.h"

namespace kvt3 {

namespace {
const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

bool isLowerAscii(const QString& c) {
    return c.size() == 1 && c.at(0) >= u'a' && c.at(0) <= u'z';
}

// A character missing from the table leaves it as it is.
void deleteFromTable(QString& table, const QString& c) {
    const int at = c.isEmpty() ? -1 : int(table.indexOf(c));
    if (at >= 0)
        table = jqzmb(at + 1, table, QString());
}
} // namespace

QStringList characters(const QString& text) {
    QStringList out;
    // A high surrogate followed by a low one forms one entry, and a lone surrogate is an entry of
    // its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        out << text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return out;
}

QString jqzmb(int pos, const QString& text, const QString& with) {
    QStringList chars = characters(text);
    // A position outside 1..n returns the text unchanged.
    if (pos < 1 || pos > chars.size())
        return text;
    chars[pos - 1] = with;
    return chars.join(QString());
}

SpellingPuzzle makePuzzle(const QString& word, RandomSource& random) {
    SpellingPuzzle out;
    const QStringList chars = characters(word);
    // An empty word (the learning window never passes one) gets no gap and
    // an empty answer.
    if (!chars.isEmpty()) {
        // qBound keeps p within 1..n whatever the source returns.
        int p = qBound(1, random.draw(1, int(chars.size())), int(chars.size()));
        // Moved once only: the character before is taken whatever it is.
        if (!isLowerAscii(chars.at(p - 1)) && p > 1)
            --p;
        out.answer = chars.at(p - 1);
        out.line = jqzmb(p, word, QStringLiteral("_"));
    } else {
        out.line = word;
    }
    const int k = random.draw(1, 4);
    QString table = kLetters;
    // Taking the answer out of the table keeps the drawn wrong letters different from it.
    deleteFromTable(table, out.answer);
    for (int s = 1; s <= 4; ++s) {
        // The table always holds at least 26 - s characters here.
        const QString c = s == k ? out.answer : table.mid(random.draw(1, 26 - s) - 1, 1);
        out.choices << c;
        if (s < 4)
            deleteFromTable(table, c);
    }
    return out;
}

int readLimit(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // "12" gives 12, while "" or "abc" gives 0.
    return ok ? n : 0;
}

void SpellingTest::setList(const QStringList& dz, const QStringList& zw) {
    da.clear();
    for (const QString& w : dz)
        da << w.toLower();
    lx2 = zw;
}

QString SpellingTest::word(int i) const {
    // Outside 1..dzzs the word is a null string.
    return i >= 1 && i <= da.size() ? da.at(i - 1) : QString();
}

QString SpellingTest::meaning(int i) const {
    return i >= 1 && i <= lx2.size() ? lx2.at(i - 1) : QString();
}

void SpellingTest::xsini(const QString& dzda) {
    puzzle = makePuzzle(dzda, randomSource());
}

void SpellingTest::reini() {
    dzjs = 1;
    errjs = 0;
    yts = false;
    caos = false;
    ygm = 0;
    pausing = false;
}

SpellingTest::Pick SpellingTest::djsj(const QString& text1) {
    if (pausing || finished())
        return Pick::Ignored;
    // The comparison is exact, and the words were lowered in setList.
    if (text1 != puzzle.answer) {
        ++errjs;
        return Pick::Wrong;
    }
    // While pausing is set, every pick is ignored until afterPause runs.
    pausing = true;
    return Pick::Right;
}

SpellingTest::Next SpellingTest::afterPause() {
    if (!pausing)
        return Next::Nothing;
    pausing = false;
    if (pausing || finished())
        return Next::Nothing;
    ++dzjs;
    // Once dzjs passes dzzs the run is over, finished() turns true and the clock stops.
    if (dzjs <= dzzs()) {
        xsini(word(dzjs));
        return Next::Word;
    }
    yts = true;
    return Next::Finished;
}

SpellingTest::Tick SpellingTest::tick(int limit) {
    Tick t;
    if (yts)
        return t;
    t.counted = true;
    t.phase = j;
    // The phase runs 0, 1, 0, 1… across counted ticks.
    if (++j > 1)
        j = 0;
    ++ygm;
    // With a limit of 5, ticks one to five pass and the sixth times out; a limit of 0 times out at
    // the first tick.
    if (limit < ygm) {
        yts = true;
        caos = true;
        t.timedOut = true;
    }
    return t;
}

QString SpellingTest::verdict() const {
    // Wrong picks decide the verdict before a timeout does.
    if (errjs != 0)
        return QStringLiteral("共选错了%1次").arg(errjs);
    return caos ? QStringLiteral("全对，但超时了！") : QStringLiteral("恭喜您，过关了！");
}

} // namespace kvt3
