#pragma once
// The rules of the letter-choice spelling test: one gap per word, four
// characters to choose from, a clock against a time limit. Positions count
// characters, not GBK bytes, so a gap never splits a Chinese character.
#include <QString>
#include <QStringList>

namespace kvt3 {

class RandomSource;

// One word set up for picking.
struct SpellingPuzzle {
    QString line;        // the word with one character replaced by "_"
    QString answer;      // dazm: the character that belongs in the gap
    QStringList choices; // stx_1 to stx_4: four different characters, the answer once
};

// The characters of a text; a character outside the BMP stays whole.
QStringList characters(const QString& text);

// jqzmb: text with its character at pos (from 1) replaced by with; "_"
// makes the gap, the empty text deletes the character.
QString jqzmb(int pos, const QString& text, const QString& with);

// xsini's draws: the gap (1 to n, moved one back once when it lands on
// anything but a to z), the answer's slot (1 to 4), then a character of the
// letter table for each other slot (1 to 26 - s).
SpellingPuzzle makePuzzle(const QString& word, RandomSource& random);

// The limit box's text as a number; anything else reads as 0.
int readLimit(const QString& text);

class SpellingTest {
public:
    enum class Pick { Ignored, Wrong, Right };
    enum class Next { Nothing, Word, Finished };
    struct Tick {
        bool counted = false;  // false while the clock is stopped
        int phase = 0;         // j before this tick: 0 the start colours, 1 swapped
        bool timedOut = false; // the limit was passed at this tick
    };

    // Words in lower case, meanings as received (null where fewer were passed).
    void setList(const QStringList& dz, const QStringList& zw);
    int dzzs() const { return int(da.size()); }
    QString word(int i) const;    // from 1
    QString meaning(int i) const; // lx2, from 1; null outside the list

    // Sets up the word's gap and choices, drawing from randomSource().
    void xsini(const QString& dzda);
    // A new run at word 1; the puzzle, j and the limit stay.
    void reini();
    // A pick of the character text1. A right one shows the whole word and
    // starts the pause, during which every pick is ignored; so is any pick
    // after the last word.
    Pick djsj(const QString& text1);
    // The end of the pause: the next word (already set up) or the verdict.
    Next afterPause();
    // One second of the clock against the limit in seconds.
    Tick tick(int limit);

    bool finished() const { return dzjs > dzzs(); }
    bool passed() const { return finished() && errjs == 0 && !caos; }
    // st_5's number: the current word, the last one once the run is over.
    int shownNumber() const { return finished() ? dzjs - 1 : dzjs; }
    QString verdict() const; // st_3 after the last word

    QStringList da;       // the words, lower case
    QStringList lx2;      // the meanings
    int dzjs = 0;         // the current word, from 1; dzzs + 1 once the run is over
    int errjs = 0;        // wrong picks in this run
    int ygm = 0;          // seconds counted in this run
    int j = 0;            // blink phase
    bool yts = false;     // the clock is stopped
    bool caos = false;    // the limit was passed in this run
    bool pausing = false; // between a right pick and the next word
    SpellingPuzzle puzzle;
};

} // namespace kvt3
