#pragma once
// The two small rules behind header clicks and Ctrl/Shift row clicks.
#include <Qt>

namespace rt {

class GridData;

// One flag per grid for all its columns: the first header click sorts
// descending, the next ascending, and so on, whichever column is clicked.
class HeaderSortToggle {
public:
    // The order for this click: true = ascending.
    bool next() { return m_ascending = !m_ascending; }
    void reset() { m_ascending = true; }

private:
    bool m_ascending = true;
};

// Row selection by clicks, kept apart from the current row.
class ClickSelection {
public:
    // What a click with neither Shift nor Ctrl does.
    enum class Plain { Ignore, SelectAlone };

    explicit ClickSelection(Plain plain = Plain::Ignore) : m_plain(plain) {}

    // Row 0 (header, footer, empty space) does nothing. Shift (with or
    // without Ctrl): with no anchor the row is added and anchored, else the
    // selection becomes anchor..row and the anchor stays. Ctrl anchors the
    // row and toggles it. A plain click under SelectAlone selects the row
    // alone and anchors it.
    void click(GridData& grid, int row, Qt::KeyboardModifiers modifiers);

    int anchor() const { return m_anchor; }
    void setAnchor(int row) { m_anchor = row; }
    void clearAnchor() { m_anchor = 0; }
    void setPlain(Plain plain) { m_plain = plain; }

private:
    Plain m_plain;
    int m_anchor = 0;
};

} // namespace rt
