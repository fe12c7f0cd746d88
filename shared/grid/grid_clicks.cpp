/*
 * A plain click on a named heading goes to sorting, and any Ctrl or Shift click goes to
 * ClickSelection; a plain click anywhere else does nothing.
 */
#include "grid_clicks.h"

#include "grid_data.h"

namespace rt {

void KeySelectClicks::click(GridData& grid, int row, const GridHit& hit,
                            Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (hit.kind == GridHit::Heading && !hit.column.isEmpty())
            grid.sort(hit.column, m_sort.next());
        return;
    }
    m_selection.click(grid, row, modifiers);
}

} // namespace rt
