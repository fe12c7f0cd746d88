#pragma once
// The three menus of the main window: the menu bar, the background popup and
// the review list's popup. Items whose window does not exist are disabled.
class QMenu;
class QMenuBar;
class QToolBar;

namespace kvt3 {

class WMain;

void buildMainMenu(WMain* main, QMenuBar* bar, QToolBar* toolbar);
QMenu* makeBackgroundMenu(WMain* main); // m_pop2
QMenu* makeListMenu(WMain* main);       // m_pop1

} // namespace kvt3
