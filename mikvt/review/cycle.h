#pragma once
// The word window's display cycle: every row takes two timer steps, its word
// then its meaning, and the list starts again after its last row.
#include "fitting.h"

#include <QString>
#include <functional>

namespace rt {
class GridData;
}

namespace mikvt {

// Who pronounces a word, by which media folders are set.
enum class Player { Tts, Wav, Mp3, WavMp3 }; // pltts, plawav, plmp3, pwavmp3
Player choosePlayer(const QString& fwav, const QString& fmp3);

class DisplayCycle {
public:
    explicit DisplayCycle(const rt::GridData& list) : m_list(list) {}

    void tick();
    // The next step of the current row; wraps to row 1 past the last row.
    void nplay();
    // Shows row reci whole, unspoken; the next step is the word of the row
    // after it. reci must name a row.
    void nplay1();

    void stepA(); // texts of row reci
    void stepB(); // pronounce the shown word
    void stepC(); // fixed heights of fit mode

    int dwrs() const;
    const rt::GridData& list() const { return m_list; }

    WordView view;
    int reci = 0;
    int xxs = 1; // 1: word step next, 2: meaning step next
    int fzxh = 0;
    bool gopen = true;
    bool ypause = false;
    bool pfsy = true;
    bool autow = true;

    // Filled by the window before each call: the global mute, and the
    // screen width and window x in layout units for the fitting.
    bool muted = false;
    int screenWidth = 0;
    int windowX = 0;
    // Gets the word as shown; the window picks the player (choosePlayer).
    std::function<void(const QString&)> pronounce;

private:
    QString cell(int column) const;
    void fit();

    const rt::GridData& m_list;
};

} // namespace mikvt
