#pragma once
// A table over GridData with the behaviour the windows rely on: a 1-based
// current row that a non-empty grid always has, row-focus signals on every
// change, clicks reported by row and column name, selection as GridData's
// row flags, per-cell colours from a callback, absolute zoom and a footer.
#include "cells.h"
#include "grid_data.h"

#include <QColor>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

class QLabel;

namespace rt {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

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
    // Whether a right-click on a row makes it current (the default).
    void setRightClickMovesRow(bool moves) { m_rightClickMovesRow = moves; }

    // What moved the current row.
    enum class FocusCause { Program, Key, Click };
    Q_ENUM(FocusCause)

    // --- editing: editable columns open an editor on a double-click, F2 or
    // a typed key; a column with a code table also opens its list at one
    // click, and a pick from that list is taken at once. Enter takes the
    // text and moves down, or on to the next editable column where the
    // column asks; Tab always does the latter.
    //
    // Asked before a changed text is taken into its cell: true takes it. A
    // text that does not parse into the column's type is rejected unasked.
    // A code-table column is asked with the stored value as text.
    using ItemCheck = std::function<bool(int row, const QString& column, const QString& text)>;
    // Told of each rejected text once the focus has settled, so a message
    // box here cannot loop the focus. The cell keeps its old value; the
    // editor stays on (or reopens on) the cell with the typed text.
    using ItemError = std::function<void(int row, const QString& column, const QString& text)>;
    void setItemCheck(ItemCheck check) { m_itemCheck = std::move(check); }
    void setItemError(ItemError error) { m_itemError = std::move(error); }
    bool isEditing() const { return m_editor != nullptr; }
    // Takes the open editor's text into its cell now. False when it was
    // rejected: the item error has then already been told.
    bool acceptText();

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
    // The row is already current when this arrives, unless the view was
    // told that a right-click leaves the current row where it is.
    void rightButtonDown(int row, const rt::GridHit& hit);
    void headerClicked(const QString& column);
    void mouseMoved(int row, const rt::GridHit& hit);
    // Also for keys typed into an open editor.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The focus left the grid and its editor.
    void focusLost();
    // The text in an open editor changed (each keystroke).
    void editChanged(int row, const QString& column, const QString& text);
    // A typed value was taken into its cell.
    void itemChanged(int row, const QString& column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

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

    // Editing, called by the delegate.
    bool takeTyped(QWidget* editor, const QModelIndex& at, const QString& text);
    void editorTextChanged(QWidget* editor, const QString& text);
    void listPicked(QWidget* editor);
    bool opensListOnClick(const QModelIndex& at) const;
    bool editorKey(QWidget* editor, QKeyEvent* event);
    bool commitEditor(QWidget* editor);
    void reportRejection();
    void moveDown();
    void focusLeft();

    QPointer<GridData> m_grid; // a grid deleted before the view leaves it empty
    int m_current = 0;
    // True while the model is between an about-to and a done signal: the
    // current index Qt reports then is not yet the final one.
    bool m_settling = false;
    int m_keepRow = 0;                        // the current row to restore when a batch ends
    FocusCause m_cause = FocusCause::Program; // of the change under way
    bool m_inDoubleClick = false;
    bool m_rightClickMovesRow = true;
    bool m_layingOut = false; // widths set by the view, not by the user
    int m_zoom = 100;
    QFont m_baseFont;
    QList<int> m_baseWidths;
    CellStyle m_cellStyle;
    std::function<QString(const GridData&)> m_footerText;
    QLabel* m_footer = nullptr;

    ItemCheck m_itemCheck;
    ItemError m_itemError;
    QPointer<QWidget> m_editor; // the open editor
    QPersistentModelIndex m_editorAt;
    QPersistentModelIndex m_listPress;    // a code-table cell pressed, until the release
    QPointer<QWidget> m_listEditor;       // the list opened by a click
    QWidget* m_taking = nullptr;          // the editor whose text is being stored
    const QKeyEvent* m_viewKey = nullptr; // reported by the view already
    struct Rejection {
        QPersistentModelIndex at;
        QString text;
        QPointer<QWidget> editor; // null once that editor has closed
    };
    std::optional<Rejection> m_rejection;
    bool m_reportQueued = false;
};

} // namespace rt

Q_DECLARE_METATYPE(rt::GridHit)
