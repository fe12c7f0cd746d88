/*
 * Applies the Ctrl and Shift click rules to a GridData's selection and keeps the anchor row that a
 * later Shift click extends from.
 */
#include "click_rules.h"

#include "grid_data.h"

namespace rt {

void ClickSelection::click(GridData& grid, int row, Qt::KeyboardModifiers modifiers) {
    if (row <= 0 || row > grid.rowCount())
        return;
    // Shift is tested first, so Shift with Ctrl takes the range rule.
    if (modifiers & Qt::ShiftModifier) {
        // Anchor 0 means none, since rows count from 1.
        if (m_anchor == 0) {
            grid.setSelected(row);
            m_anchor = row;
        } else {
            // An anchor past the end (rows deleted since) selects what exists.
            grid.clearSelection();
            grid.selectRange(m_anchor, row);
        }
    } else if (modifiers & Qt::ControlModifier) {
        m_anchor = row;
        grid.toggleSelected(row);
    } else if (m_plain == Plain::SelectAlone) {
        grid.clearSelection();
        grid.setSelected(row);
        m_anchor = row;
    }
}

} // namespace rt
