#pragma once
// A grid's column as text, top to bottom, to compare in one line.
#include <grid/grid_data.h>

#include <QStringList>

namespace kvt::test {

// null: the text a null cell reads as.
inline QStringList column(const rt::GridData& grid, int col, const QString& null = {}) {
    QStringList out;
    for (const QVariant& v : grid.columnValues(col))
        out << (v.isNull() && !null.isNull() ? null : v.toString());
    return out;
}

inline QStringList column(const rt::GridData& grid, const QString& name, const QString& null = {}) {
    return column(grid, grid.column(name), null);
}

} // namespace kvt::test
