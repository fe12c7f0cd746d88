#pragma once
// Menus of every window: item hints go to the status line while an item is
// highlighted, and leave it when the menu closes.
class QMenu;

namespace rt {

// Routes the status tips of a menu's items (and of its cascades added later)
// to the status line; empty tips leave the line alone.
void routeHints(QMenu* menu);

} // namespace rt
