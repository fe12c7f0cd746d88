#pragma once
// Fit mode: the word window's widths and type sizes estimated from the byte
// lengths of the row about to be shown. Heights belong to the cycle.
#include <QString>

namespace rt {
class GridData;
}

namespace mikvt {

// What the word window shows, in layout units (the window's own units, not
// pixels). The defaults are the window as designed.
struct WordView {
    static constexpr int st2X = 69, st2Y = 32, st2Height = 96;
    static constexpr int st3Y = 32, st3Height = 96;
    static constexpr int st4X = 69, st4Y = 140;
    static constexpr int designHeight = 284;

    QString st2; // the word, or "第" + number + "组"
    QString st3; // the phonetic transcription
    QString st4; // the meaning
    bool st2Visible = true;
    bool st3Visible = true;
    bool st4Visible = false;

    int st2Width = 901;
    int st3X = 1024;
    int st3Width = 475;
    int st4Width = 1426;
    int st4Height = 96;
    int width = 1637;
    int height = designHeight;
    int wordPoints = 12;    // st2 and st3
    int meaningPoints = 12; // st4

    bool operator==(const WordView&) const = default;
};

// Wide letters of a word, counted over its GBK bytes one by one: "m", "w"
// and the capitals. The second byte of a Chinese character counts too, as
// the estimate has always done.
int mwgs(const QString& text);

// Sizes view for one row: word (as stored), phonetic and meaning. screenWidth
// and windowX are in layout units; the window is never moved or narrowed to
// the screen, only its type drops to 9 points.
void autowidth(WordView& view, const QString& word, const QString& phonetic, const QString& meaning,
               int screenWidth, int windowX);
// The same for row reci of the word list; a missing cell reads as empty.
void autowidth(WordView& view, const rt::GridData& list, int reci, int screenWidth, int windowX);

} // namespace mikvt
