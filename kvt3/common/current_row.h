#pragma once
// The light blue in which the word grids show their current row (or the
// current cell of their marked column); the other rows stay white.
#include <QColor>

namespace kvt3 {

inline QColor currentRowBackground(bool current) {
    return current ? QColor(174, 195, 255) : QColor(Qt::white);
}

} // namespace kvt3
