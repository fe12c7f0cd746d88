/*
 * Moves the display cycle's row position by word or by group, and deletes word rows from the list.
 * The word moves correct reci for a meaning band already on screen, because nplay has then moved
 * past that row, and hand over to nplay. The group moves find a header row and show it through
 * nplay1.
 */
#include "commands.h"

#include "cycle.h"
#include "word_list.h"

#include <grid/grid_data.h>

namespace mikvt {

namespace {

int headerRow(const rt::GridData& list, int group) {
    return list.find(Da, QString::number(group), 1, list.rowCount());
}

void toGroup(DisplayCycle& c, const rt::GridData& list, const QList<int>& zxh, int sjms,
             bool next) {
    if (c.dwrs() < 1)
        return;
    int row = 0;
    if (sjms == 1 || sjms == 2) {
        const int n = int(zxh.size());
        if (n == 0)
            return;
        // With zxh {5, 8, 9} and fzxh 8, i is 2, so next shows group 9 and previous shows group 5.
        // At either end i stays put, and a group not in zxh lands on the last one.
        int i = int(zxh.indexOf(c.fzxh)) + 1; // 1-based; n + 1 when absent
        if (i == 0)
            i = n + 1;
        if (next) {
            if (i > n)
                i = n;
            if (i < n)
                ++i;
        } else if (i > 1) {
            --i;
        }
        row = headerRow(list, zxh.at(i - 1));
    } else {
        const int was = c.fzxh;
        c.fzxh += next ? 1 : -1;
        // A text-file group number with no header row undoes the step, so the current group is
        // shown again.
        if (headerRow(list, c.fzxh) == 0)
            c.fzxh = was;
        row = headerRow(list, c.fzxh);
    }
    // A header that cannot be found reads as 0, and row 1 is shown instead.
    c.reci = row > 0 ? row : 1;
    c.nplay1();
}

} // namespace

void nextWord(DisplayCycle& c) {
    if (!c.view.st4Visible)
        ++c.reci;
    if (c.reci > c.dwrs())
        c.reci = c.dwrs();
    c.nplay();
}

void previousWord(DisplayCycle& c) {
    c.reci -= c.view.st4Visible ? 2 : 1;
    if (c.reci < 1)
        c.reci = 1;
    c.nplay();
}

void nextGroup(DisplayCycle& c, const QList<int>& zxh, int sjms) {
    toGroup(c, c.list(), zxh, sjms, true);
}

void previousGroup(DisplayCycle& c, const QList<int>& zxh, int sjms) {
    toGroup(c, c.list(), zxh, sjms, false);
}

bool dropRow(DisplayCycle& c, rt::GridData& list) {
    if (c.reci < 1 || c.reci > list.rowCount())
        return false;
    const QVariant da = list.item(c.reci, Da);
    if (da.isNull() || readsAsNumber(da.toString()))
        return false;
    return list.deleteRow(c.reci);
}

} // namespace mikvt
