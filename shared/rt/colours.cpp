#include "colours.h"

#include <QGuiApplication>
#include <QPalette>

namespace rt {

QColor fromBgr(qint64 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 toBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (qint64(c.blue()) << 16);
}

bool isSystemColourCode(qint64 value) {
    return value >= kSystemColourBase;
}

QColor systemColour(int n) {
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    const auto role = [n]() -> Role {
        constexpr auto A = QPalette::Active;
        constexpr auto I = QPalette::Inactive;
        constexpr auto D = QPalette::Disabled;
        switch (n) {
        case 0:
            return {A, QPalette::Mid}; // scroll bar
        case 1:
            return {A, QPalette::Dark}; // desktop
        case 2:
            return {A, QPalette::Highlight}; // active caption
        case 3:
            return {I, QPalette::Mid}; // inactive caption
        case 4:
            return {A, QPalette::Window}; // menu
        case 5:
            return {A, QPalette::Base}; // window
        case 6:
            return {A, QPalette::Shadow}; // window frame
        case 7:
            return {A, QPalette::WindowText}; // menu text
        case 8:
            return {A, QPalette::Text}; // window text
        case 9:
            return {A, QPalette::HighlightedText}; // caption text
        case 10:
        case 11:
            return {A, QPalette::Window}; // borders
        case 12:
            return {A, QPalette::Dark}; // application workspace
        case 13:
            return {A, QPalette::Highlight};
        case 14:
            return {A, QPalette::HighlightedText};
        case 15:
            return {A, QPalette::Button}; // button face
        case 16:
            return {A, QPalette::Mid}; // button shadow
        case 17:
            return {D, QPalette::Text}; // grey text
        case 18:
            return {A, QPalette::ButtonText};
        case 19:
            return {D, QPalette::WindowText}; // inactive caption text
        case 20:
            return {A, QPalette::Light}; // button highlight
        case 21:
            return {A, QPalette::Shadow}; // dark shadow
        case 22:
            return {A, QPalette::Midlight}; // 3-D light
        case 23:
            return {A, QPalette::ToolTipText};
        case 24:
            return {A, QPalette::ToolTipBase};
        case 26:
            return {A, QPalette::Link}; // hot-tracked item
        case 29:
            return {A, QPalette::Highlight}; // menu highlight
        case 30:
            return {A, QPalette::Window}; // menu bar
        // Beyond the desktop's numbers: the text that stands on the tooltip
        // background, which is how the companion pairs 129 with 24.
        default:
            return {A, QPalette::ToolTipText};
        }
    }();
    return QGuiApplication::palette().color(role.group, role.role);
}

QColor colourOf(qint64 value) {
    return isSystemColourCode(value) ? systemColour(int(value - kSystemColourBase))
                                     : fromBgr(value);
}

} // namespace rt
