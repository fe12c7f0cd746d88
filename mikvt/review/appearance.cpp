/*
 * Maps palette settings to colours, sizes the word window for its normal and enlarged views, and
 * decides what each mouse event does. colov and paletteColour turn a colour setting into a QColor,
 * and wordColours applies the window's fallbacks. switchView flips autow and calls normalView or
 * winbig, which write into the shared WordView and return the text places for the window to apply.
 * mouseAction is a pure table over target, event and pause.
 */
#include "appearance.h"

#include <rt/colours.h>

#include <array>

namespace mikvt {

qint64 colov(int index) {
    static constexpr std::array<qint64, 21> palette{
        0x000000, 0xFFFFFF, 0x8000081, 0xFF00FF,  0x00FF00,  0x00FFFF,  0xFF0000,
        0xFFFF00, 0x000080, 0x800080,  0x008000,  0x008080,  0x800000,  0x808000,
        0x808080, 0xC0DCC0, 0xF0CAA6,  0x8000001, 0x8000002, 0x8000003, 0x8000018};
    // Indexes are 1-based: colov(1) is the first entry and colov(21) the last, while 0, 22 or any
    // negative index gives -1.
    if (index < 1 || index > int(palette.size()))
        return -1;
    return palette[index - 1];
}

QColor paletteColour(int index, qint64 fallback) {
    const qint64 value = colov(index);
    return rt::colourOf(value == -1 ? fallback : value);
}

WordColours wordColours(int c1, int c2, int c3) {
    return {paletteColour(c1, kTextColour), paletteColour(c2, kTextBackground),
            paletteColour(c3, kWindowBackground)};
}

ViewPlaces winbig(WordView& view, const QSize& screen, const QSize& designSize) {
    view.width = screen.width();
    view.height = int(screen.height() * 0.5);
    // Worked on a 1920×1080 screen with the design size: width 1920, height 540, rw ≈ 1.173, rh ≈
    // 1.901 and rm ≈ 1.537, so st3X is 1201, st2Width 1056, st3Width 1920 − 69 − 1056 = 795 and
    // st4Width 1851.
    const double rw = double(view.width) / designSize.width();
    const double rh = double(view.height) / designSize.height();
    const double rm = (rw + rh) * 0.5;

    ViewPlaces places;
    // Only the window's x is given; st2X and st4X keep their design values, so the texts widen and
    // move down but keep their left edges.
    places.windowX = 0;
    view.st3X = int(rw * 1024);
    view.st2Width = int(rw * 901);
    view.st3Width = view.width - WordView::st2X - view.st2Width;
    view.st4Width = view.width - WordView::st4X;
    places.st2Y = int(rh * 32);
    places.st3Y = int(rh * 32);
    places.st4Y = int(rh * 140);
    places.st2Height = int(rh * 96);
    places.st3Height = int(rh * 96);
    view.st4Height = int(rh * 96);
    // Below rm 1.5 the type gets smaller, as it always has.
    view.wordPoints = int(view.wordPoints * rm * 2 / 3);
    // Both sizes scale from their current values, so 12-point type on the screen above becomes
    // int(12 × 1.537 × 2/3) = 12.
    view.meaningPoints = int(view.meaningPoints * rm * 2 / 3);
    return places;
}

ViewPlaces normalView(WordView& view, const QSize& designSize) {
    view.width = designSize.width();
    view.height = designSize.height();
    view.st4Height = 96;
    view.st3X = 1024;
    view.wordPoints = 12;
    view.meaningPoints = 12;
    return {};
}

ViewPlaces switchView(bool& autow, WordView& view, const QSize& screen, const QSize& designSize) {
    autow = !autow;
    return autow ? normalView(view, designSize) : winbig(view, screen, designSize);
}

MouseAction mouseAction(MouseTarget target, MouseEvent event, bool ypause) {
    switch (event) {
    case MouseEvent::Press:
        // The texts have no press of their own; only the background drags.
        return target == MouseTarget::Window ? MouseAction::Drag : MouseAction::None;
    case MouseEvent::Click:
        return target == MouseTarget::Word && ypause ? MouseAction::NextStep : MouseAction::None;
    case MouseEvent::DoubleClick:
        // A paused word takes its clicks as steps, so its double-click is lost.
        return target == MouseTarget::Word && ypause ? MouseAction::None : MouseAction::SwitchView;
    case MouseEvent::RightPress:
        return target == MouseTarget::Phonetic ? MouseAction::None : MouseAction::Popup;
    }
    // Reached only with an event value outside the four named ones.
    return MouseAction::None;
}

} // namespace mikvt
