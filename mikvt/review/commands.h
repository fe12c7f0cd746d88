#pragma once
// The word window's navigation and drop commands, over the display cycle.
// Pause, hide and mute are the window's own (they act on its timer and
// visibility); these change the position and hand the display to the cycle.
#include <QList>

namespace rt {
class GridData;
}

namespace mikvt {

class DisplayCycle;

// The row after (before) the one on screen, in the step xxs names; no wrap
// at either end.
void nextWord(DisplayCycle& cycle);
void previousWord(DisplayCycle& cycle);

// The header row of the next (previous) group, shown whole. In sources 1 and
// 2 the groups are zxh, in a text file the numbered groups of the file. A
// group without a header row shows row 1; an empty zxh or list does nothing.
void nextGroup(DisplayCycle& cycle, const QList<int>& zxh, int sjms);
void previousGroup(DisplayCycle& cycle, const QList<int>& zxh, int sjms);

// Drops row reci from the list unless it is a header row or there is no such
// row; the display stays until the next step. True when a row went.
bool dropRow(DisplayCycle& cycle, rt::GridData& list);

} // namespace mikvt
