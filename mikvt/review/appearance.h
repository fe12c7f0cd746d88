#pragma once
// How the word window looks and what the mouse does on it, without widgets:
// the palette of the colour settings, the enlarged view over layout units
// and the click rules of its texts. The window applies what these give.
#include "fitting.h"

#include <QColor>
#include <QSize>
#include <QtGlobal>

#include <optional>

namespace mikvt {

// The colour value of palette index 1..21 (red in the lowest byte, or a
// system-colour code); -1 for any other index.
qint64 colov(int index);

// What a setting outside the palette falls back to: the window's own colours.
constexpr qint64 kTextColour = 0x8000081;
constexpr qint64 kTextBackground = 0x8000018;
constexpr qint64 kWindowBackground = 0xFFFFFF;

// A palette index as a colour, system codes through the desktop palette;
// fallback (a colour value) when the index is outside the palette.
QColor paletteColour(int index, qint64 fallback);

// The three colours of the word window from c1, c2 and c3.
struct WordColours {
    QColor text;           // st_2, st_3, st_4
    QColor textBackground; // st_2, st_3, st_4
    QColor window;
    bool operator==(const WordColours&) const = default;
};
WordColours wordColours(int c1, int c2, int c3);

// Where the texts and the window stand, beyond what the fitting sets: fixed
// in the normal view, scaled in the enlarged one. Layout units.
struct ViewPlaces {
    std::optional<int> windowX; // empty: the window stays where it is
    int st2X = WordView::st2X;
    int st2Y = WordView::st2Y;
    int st2Height = WordView::st2Height;
    int st3Y = WordView::st3Y;
    int st3Height = WordView::st3Height;
    int st4X = WordView::st4X;
    int st4Y = WordView::st4Y;
    bool operator==(const ViewPlaces&) const = default;
};

// The window's size as designed, which both views scale from.
constexpr QSize kDesignSize(1637, 284);

// The enlarged view on a screen of screen layout units: the window at the
// left edge, as wide as the screen and half as high, texts and type scaled
// from designSize (the window's size as it opened). Type scales from its
// current size.
ViewPlaces winbig(WordView& view, const QSize& screen, const QSize& designSize = kDesignSize);
// The normal view again: the window at designSize, texts in their design
// places, 12-point type. The widths wait for the next fitting.
ViewPlaces normalView(WordView& view, const QSize& designSize = kDesignSize);
// The double-click: toggles autow (true: the normal view) and sets up the
// view it now names.
ViewPlaces switchView(bool& autow, WordView& view, const QSize& screen,
                      const QSize& designSize = kDesignSize);

// The mouse on the word window.
enum class MouseTarget { Window, Word, Phonetic, Meaning }; // background, st_2, st_3, st_4
enum class MouseEvent { Press, Click, DoubleClick, RightPress };
enum class MouseAction {
    None,
    Drag,       // move the window with the mouse
    NextStep,   // nplay: the next step of the display cycle
    SwitchView, // the double-click: normal and enlarged view
    Popup,      // mpop: the popup menu
};
// What an event on a target does while the cycle is paused or running.
MouseAction mouseAction(MouseTarget target, MouseEvent event, bool ypause);

} // namespace mikvt
