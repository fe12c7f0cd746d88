#pragma once
// The click rule of lists that select only with keys held: a plain click on
// a heading sorts by its column (one direction flag for all columns,
// descending first), Ctrl or Shift select rows, and a plain click on a row
// does nothing.
#include "cells.h"
#include "click_rules.h"
#include "grid_data.h"

namespace rt {

class KeySelectClicks {
public:
    void click(GridData& grid, int row, const GridHit& hit, Qt::KeyboardModifiers modifiers);
    int anchor() const { return m_selection.anchor(); }

private:
    HeaderSortToggle m_sort;
    ClickSelection m_selection{ClickSelection::Plain::Ignore};
};

} // namespace rt
