#pragma once
// Colours as the settings files and windows store them: 32-bit values with
// red in the lowest byte, green in the next and blue in the third, or a
// system-colour code 0x08000000 + n, which is never read as a colour value.
#include <QColor>

namespace rt {

constexpr qint64 kSystemColourBase = 0x08000000;

QColor fromBgr(qint64 value);
qint64 toBgr(const QColor& colour);

bool isSystemColourCode(qint64 value);
// The desktop's colour number n (the numbering the stored codes use): button
// face 15, window 5, tooltip background 24 and so on, from the palette.
QColor systemColour(int n);
// A stored value: its system colour, or the value itself.
QColor colourOf(qint64 value);

} // namespace rt
