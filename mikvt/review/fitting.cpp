/*
 * Estimates the word window's text widths, window width and type sizes from the GBK byte lengths
 * of one row's word, phonetic and meaning, without measuring any font. The list overload reads the
 * three cells of row reci and passes them to the text overload.
 */
#include "fitting.h"

#include "word_list.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>

#include <cmath>

namespace mikvt {

int mwgs(const QString& text) {
    int n = 0;
    for (const char c : rt::toGbk(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 'm' || b == 'w' || (b > 64 && b < 91))
            ++n;
    }
    return n;
}

namespace {

// Single precision step by step, as the widths were first worked out; no
// word a list cell can hold comes out differently in double.
int wordWidth(const QString& word) {
    // For "Word": 4 bytes plus 0.5 for the capital W gives 4.5, and 4.5 × 900 / 19 ≈ 213.2, so the
    // width is 213.
    float e = float(rt::gbkLength(word)) + 0.5f * float(mwgs(word));
    if (readsAsNumber(word))
        e = e + 4.0f; // room for "第" and "组"
    float w = e * 900.0f;
    w = w / 19.0f;
    return int(std::trunc(w));
}

int textWidth(const QString& text, int perByteDivisor) {
    const int bytes = rt::gbkLength(rt::trimBlanks(text));
    return int(std::trunc(double(bytes * 900) / double(perByteDivisor)));
}

} // namespace

void autowidth(WordView& view, const QString& word, const QString& phonetic, const QString& meaning,
               int screenWidth, int windowX) {
    view.st2Width = wordWidth(word);
    if (!phonetic.isEmpty()) {
        view.st3Width = textWidth(phonetic, 20);
        view.st3X = view.st2Width + 170;
    } else {
        // st3X keeps its previous value when there is no phonetic.
        view.st3Width = 0;
    }
    view.st4Width = textWidth(meaning, 21);

    const int line = view.st2Width + view.st3Width;
    view.meaningPoints = screenWidth < windowX + view.st4Width + 140 ? 9 : 12;
    view.wordPoints = screenWidth < windowX + line + 240 ? 9 : 12;
    // With a word of 213 and a phonetic of 450 the line is 663. A meaning of 900 is at least 673,
    // so the window follows it: 900 + 140 = 1040.
    view.width = view.st4Width < line + 10 ? line + 240 : view.st4Width + 140;
}

void autowidth(WordView& view, const rt::GridData& list, int reci, int screenWidth, int windowX) {
    autowidth(view, list.item(reci, Da).toString(), list.item(reci, Yb).toString(),
              list.item(reci, Lx2).toString(), screenWidth, windowX);
}

} // namespace mikvt
