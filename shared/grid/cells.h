#pragma once
// What a grid reports of a click and asks of a cell's look, without the view:
// the logic that answers them needs no widget.
#include <QColor>
#include <QString>

#include <functional>

namespace rt {

// What the pointer is over.
struct GridHit {
    enum Kind { Nothing, Heading, Cell };
    Kind kind = Nothing;
    QString column; // the column's name for Heading and Cell
    bool operator==(const GridHit&) const = default;
};

struct CellLook {
    QColor background;   // invalid: the plain background
    bool border = false; // a lowered frame round the cell
};

// Asked for every painted cell; a selected row's highlight wins over it.
using CellStyle = std::function<CellLook(int row, const QString& column, bool isCurrent)>;

} // namespace rt
