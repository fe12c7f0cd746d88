#pragma once
// A table over GridData with the behaviour the windows rely on: a 1-based
// current row that a non-empty grid always has, row-focus signals on every
// change, clicks reported by row and column name, selection as GridData's
// row flags, per-cell colours from a callback, absolute zoom and a footer.
#include "grid_data.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

class QLabel;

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

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The view does not own the grid.
    void setGrid(GridData* grid) { setModel(grid); }
    GridData* grid() const { return m_grid; }
    // Only a GridData is shown; any other model leaves the view empty.
    void setModel(QAbstractItemModel* model) override;

    // --- current row: 0 only when the grid is empty
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row); // false when out of range
    QString currentColumn() const;
    bool setCurrentColumn(const QString& column);
    void scrollToRow(int row);

    // What lies under a point of the viewport; row 0 = below the rows.
    int rowAtPoint(const QPoint& viewportPos) const;
    GridHit hitAt(const QPoint& viewportPos) const;

    // --- looks
    void setCellStyle(CellStyle style);
    using QTableView::setColumnWidth;
    void setColumnWidth(const QString& column, int pixels); // pixels at 100 %
    void setHeading(const QString& column, const QString& text);
    void setColumnFont(const QString& column, const std::optional<QFont>& font);
    void setGridFont(const QFont& font); // the grid's font at 100 %
    // Absolute: fonts, row heights and column widths all become percent of
    // their 100 % size, however often it is called.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // A label under the rows; its text is asked again after every change.
    // An empty function removes the footer.
    void setFooter(std::function<QString(const GridData&)> text);
    QString footerText() const;
    void setRedraw(bool on);

    // What moved the current row.
    enum class FocusCause { Program, Key, Click };
    Q_ENUM(FocusCause)

signals:
    // Both on every change of the current row, the program's own included;
    // during rowFocusChanging currentRow() still answers the old row.
    void rowFocusChanging(int oldRow, int newRow, rt::GridView::FocusCause cause);
    void rowFocusChanged(int newRow);
    // Pressed rows; row 0 = header, footer or empty space. A double-click
    // sends clicked once (for its first press) and then doubleClicked. The
    // modifiers are those of the click itself (Ctrl, Shift).
    void clicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers modifiers);
    void doubleClicked(int row, const rt::GridHit& hit);
    // The row is already current when this arrives.
    void rightButtonDown(int row, const rt::GridHit& hit);
    void headerClicked(const QString& column);
    void mouseMoved(int row, const rt::GridHit& hit);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void focusLost();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    friend class GridDelegate;

    void readColumns();
    void applyZoom();
    QFont zoomed(QFont font) const;
    int scaled(int pixels) const;
    void settle();
    void syncCurrentRow();
    void refreshFooter();
    void placeFooter();
    int firstVisibleColumn() const;
    GridHit headingAt(int x) const;
    CellLook lookFor(int row, int column) const;

    QPointer<GridData> m_grid; // a grid deleted before the view leaves it empty
    int m_current = 0;
    // True while the model is between an about-to and a done signal: the
    // current index Qt reports then is not yet the final one.
    bool m_settling = false;
    int m_keepRow = 0; // the current row to restore when a batch ends
    FocusCause m_cause = FocusCause::Program; // of the change under way
    bool m_inDoubleClick = false;
    bool m_layingOut = false; // widths set by the view, not by the user
    int m_zoom = 100;
    QFont m_baseFont;
    QList<int> m_baseWidths;
    CellStyle m_cellStyle;
    std::function<QString(const GridData&)> m_footerText;
    QLabel* m_footer = nullptr;
};

} // namespace rt

Q_DECLARE_METATYPE(rt::GridHit)
