#include "grid_view.h"

#include "grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// The cause of row-focus changes while an input event is handled; the
// program's own changes otherwise.
struct CauseScope {
    GridView::FocusCause& slot;
    GridView::FocusCause before;
    CauseScope(GridView::FocusCause& s, GridView::FocusCause now) : slot(s), before(s) { s = now; }
    ~CauseScope() { slot = before; }
};
} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // Selection lives in GridData's row flags. SelectRows also stops a
    // header press from moving the current index to the top row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);

    m_footer = new QLabel(this);
    m_footer->setIndent(4);
    m_footer->hide();

    m_baseFont = font();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_grid)
            emit headerClicked(m_grid->columnAt(logical + 1).name);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // A width the user drags is kept as its 100 % size.
                if (!m_layingOut && size > 0 && logical < m_baseWidths.size())
                    m_baseWidths[logical] = int(std::lround(size * 100.0 / m_zoom));
            });
}

GridView::~GridView() {
    // An open editor losing the focus as the widgets go must not commit
    // into this half-destroyed view; a pending edit is dropped.
    if (m_editor)
        QObject::disconnect(m_editor, nullptr, itemDelegate(), nullptr);
    if (m_editor)
        m_editor->removeEventFilter(itemDelegate());
}

void GridView::setModel(QAbstractItemModel* model) {
    if (m_grid)
        disconnect(m_grid, nullptr, this, nullptr);
    m_grid = qobject_cast<GridData*>(model);
    // Connected before Qt's own handlers so that a current index Qt moves
    // during a change is ignored until the change is complete.
    if (m_grid) {
        for (auto aboutTo : {&QAbstractItemModel::rowsAboutToBeInserted,
                             &QAbstractItemModel::rowsAboutToBeRemoved})
            connect(m_grid, aboutTo, this, [this] { m_settling = true; });
        connect(m_grid, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { m_settling = true; });
        connect(m_grid, &QAbstractItemModel::layoutAboutToBeChanged, this,
                [this] { m_settling = true; });
    }
    QItemSelectionModel* oldSelection = selectionModel();
    QTableView::setModel(m_grid);
    if (oldSelection && oldSelection != selectionModel())
        delete oldSelection;
    if (m_grid) {
        for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m_grid, done, this, &GridView::settle);
        connect(m_grid, &QAbstractItemModel::modelReset, this, &GridView::settle);
        connect(m_grid, &QAbstractItemModel::layoutChanged, this, &GridView::settle);
        connect(m_grid, &QAbstractItemModel::dataChanged, this, &GridView::refreshFooter);
        connect(m_grid, &GridData::columnsDefined, this, &GridView::readColumns);
        connect(m_grid, &GridData::batchStarting, this, [this] { m_keepRow = m_current; });
        // No signals from a grid on its way out: its window is being torn down.
        connect(m_grid, &QObject::destroyed, this, [this] { m_current = 0; });
        readColumns();
    }
    settle();
}

void GridView::readColumns() {
    m_baseWidths.clear();
    if (!m_grid)
        return;
    for (const GridColumn& c : m_grid->columns())
        m_baseWidths << c.width;
    m_layingOut = true;
    for (int c = 0; c < m_baseWidths.size(); ++c)
        setColumnHidden(c, m_grid->columns()[c].hidden);
    m_layingOut = false;
    applyZoom();
}

void GridView::settle() {
    m_settling = false;
    // After a batch the current row stays where it was (or the last row).
    if (const int keep = std::exchange(m_keepRow, 0);
        keep > 0 && m_grid && m_grid->rowCount() > 0) {
        const int column = firstVisibleColumn();
        selectionModel()->setCurrentIndex(
            m_grid->index(std::min(keep, m_grid->rowCount()) - 1, column),
            QItemSelectionModel::NoUpdate);
    }
    syncCurrentRow();
    refreshFooter();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!m_settling)
        syncCurrentRow();
}

void GridView::syncCurrentRow() {
    const QModelIndex at = currentIndex();
    const int row = (m_grid && at.isValid()) ? at.row() + 1 : 0;
    if (row == 0 && m_grid && m_grid->rowCount() > 0) {
        // Qt leaves no current index after a reset; the nested
        // currentChanged announces row 1.
        selectionModel()->setCurrentIndex(m_grid->index(0, firstVisibleColumn()),
                                          QItemSelectionModel::NoUpdate);
        return;
    }
    if (row == m_current)
        return;
    const int old = m_current;
    emit rowFocusChanging(old, row, m_cause);
    m_current = row;
    emit rowFocusChanged(row);
    // A CellStyle may colour whole rows, not only the cells Qt repaints.
    viewport()->update();
}

int GridView::firstVisibleColumn() const {
    const int columns = m_grid ? m_grid->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        if (!isColumnHidden(c))
            return c;
    return 0;
}

bool GridView::setCurrentRow(int row) {
    if (!m_grid || row < 1 || row > m_grid->rowCount())
        return false;
    const QModelIndex at = currentIndex();
    const int column = at.isValid() ? at.column() : firstVisibleColumn();
    selectionModel()->setCurrentIndex(m_grid->index(row - 1, column),
                                      QItemSelectionModel::NoUpdate);
    return true;
}

QString GridView::currentColumn() const {
    const QModelIndex at = currentIndex();
    return (m_grid && at.isValid()) ? m_grid->columnAt(at.column() + 1).name : QString();
}

bool GridView::setCurrentColumn(const QString& column) {
    const int c = m_grid ? m_grid->column(column) : 0;
    if (c == 0 || m_current == 0)
        return false;
    selectionModel()->setCurrentIndex(m_grid->index(m_current - 1, c - 1),
                                      QItemSelectionModel::NoUpdate);
    return true;
}

void GridView::scrollToRow(int row) {
    if (setCurrentRow(row))
        scrollTo(currentIndex());
}

int GridView::rowAtPoint(const QPoint& viewportPos) const {
    return rowAt(viewportPos.y()) + 1;
}

GridHit GridView::hitAt(const QPoint& viewportPos) const {
    const int row = rowAt(viewportPos.y());
    const int column = columnAt(viewportPos.x());
    if (!m_grid || row < 0 || column < 0)
        return {};
    return {GridHit::Cell, m_grid->columnAt(column + 1).name};
}

GridHit GridView::headingAt(int x) const {
    const int column = horizontalHeader()->logicalIndexAt(x);
    if (!m_grid || column < 0)
        return {};
    return {GridHit::Heading, m_grid->columnAt(column + 1).name};
}

void GridView::setCellStyle(CellStyle style) {
    m_cellStyle = std::move(style);
    viewport()->update();
}

CellLook GridView::lookFor(int row, int column) const {
    if (!m_cellStyle || !m_grid)
        return {};
    return m_cellStyle(row, m_grid->columnAt(column).name, row == m_current);
}

void GridView::setColumnWidth(const QString& column, int pixels) {
    const int c = m_grid ? m_grid->column(column) : 0;
    if (c == 0)
        return;
    m_baseWidths[c - 1] = pixels;
    m_layingOut = true;
    QTableView::setColumnWidth(c - 1, scaled(pixels));
    m_layingOut = false;
}

void GridView::setHeading(const QString& column, const QString& text) {
    if (m_grid)
        m_grid->setHeading(m_grid->column(column), text);
}

void GridView::setColumnFont(const QString& column, const std::optional<QFont>& font) {
    if (m_grid && m_grid->setColumnFont(m_grid->column(column), font))
        applyZoom(); // row heights follow the tallest font
}

void GridView::setGridFont(const QFont& font) {
    m_baseFont = font;
    applyZoom();
}

void GridView::setZoom(int percent) {
    m_zoom = std::clamp(percent, 10, 1000);
    applyZoom();
}

int GridView::scaled(int pixels) const {
    return int(std::lround(pixels * m_zoom / 100.0));
}

QFont GridView::zoomed(QFont font) const {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * m_zoom / 100.0);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize())));
    return font;
}

void GridView::applyZoom() {
    m_layingOut = true;
    setFont(zoomed(m_baseFont));
    // Rows fit the tallest of the grid font and the column fonts at 100 %,
    // then scale with everything else.
    int rowHeight = QFontMetrics(m_baseFont).height();
    if (m_grid)
        for (const GridColumn& c : m_grid->columns())
            if (c.font)
                rowHeight = std::max(rowHeight, QFontMetrics(*c.font).height());
    verticalHeader()->setDefaultSectionSize(std::max(1, scaled(rowHeight + 6)));
    for (int c = 0; c < m_baseWidths.size(); ++c)
        QTableView::setColumnWidth(c, scaled(m_baseWidths[c]));
    m_layingOut = false;
    placeFooter();
}

void GridView::setFooter(std::function<QString(const GridData&)> text) {
    m_footerText = std::move(text);
    m_footer->setVisible(bool(m_footerText));
    refreshFooter();
    updateGeometries();
}

QString GridView::footerText() const {
    return m_footerText ? m_footer->text() : QString();
}

void GridView::refreshFooter() {
    if (m_footerText && m_grid) {
        const QString text = m_footerText(*m_grid);
        m_footer->setText(text);
        m_footer->setAccessibleName(text);
        m_footer->setAccessibleDescription(text);
    }
    // Screen readers learn of the table's cells and headers only, not of a
    // label inside it: the table carries the footer's text as well.
    setAccessibleDescription(footerText());
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    placeFooter();
}

void GridView::placeFooter() {
    // QTableView resets the viewport margins to its headers' sizes; the
    // bottom margin is put back here every time.
    const int height = m_footerText ? m_footer->sizeHint().height() : 0;
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    if (height > 0) {
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(vp.left() - margins.left(), vp.bottom() + 1,
                              vp.width() + margins.left(), height);
    }
}

void GridView::setRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    m_listPress = QPersistentModelIndex();
    // The press that took the focus from a rejected edit goes no further:
    // the focus returns to that cell.
    if (m_rejection) {
        event->accept();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int row = rowAtPoint(pos);
    const GridHit hit = hitAt(pos);
    if (event->button() == Qt::RightButton) {
        if (row > 0 && m_rightClickMovesRow) {
            const CauseScope cause(m_cause, FocusCause::Click);
            setFocus(Qt::MouseFocusReason);
            const int column = columnAt(pos.x());
            if (column >= 0)
                selectionModel()->setCurrentIndex(m_grid->index(row - 1, column),
                                                  QItemSelectionModel::NoUpdate);
            else
                setCurrentRow(row);
        }
        emit rightButtonDown(row, hit);
        event->accept();
        return;
    }
    // Like the old grids, clicked comes before the row focus moves.
    if (event->button() == Qt::LeftButton && !m_inDoubleClick)
        emit clicked(row, hit, event->modifiers());
    const CauseScope cause(m_cause, FocusCause::Click);
    if (row == 0) {
        // Below the rows: the current row stays.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (hit.kind == GridHit::Nothing) {
        setFocus(Qt::MouseFocusReason);
        setCurrentRow(row);
        event->accept();
        return;
    }
    const QModelIndex at = indexAt(pos);
    if (event->button() == Qt::LeftButton && !m_inDoubleClick && opensListOnClick(at))
        m_listPress = at;
    QTableView::mousePressEvent(event);
}

bool GridView::opensListOnClick(const QModelIndex& at) const {
    return m_grid && at.isValid() && (at.flags() & Qt::ItemIsEditable) &&
           !m_grid->columnAt(at.column() + 1).codeTable.isEmpty();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QPersistentModelIndex pressed = std::exchange(m_listPress, QPersistentModelIndex());
    QTableView::mouseReleaseEvent(event);
    // A code table is a choice of a few values (a grade): one click opens
    // the list instead of a double-click, then a pick.
    if (!pressed.isValid() || m_editor || m_rejection || event->button() != Qt::LeftButton ||
        indexAt(event->position().toPoint()) != pressed || currentIndex() != pressed)
        return;
    edit(pressed);
    if (auto* list = qobject_cast<QComboBox*>(m_editor.data())) {
        m_listEditor = list;
        list->showPopup();
    }
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Qt may replay the double-click as a press; that press is not a click.
    m_inDoubleClick = true;
    QTableView::mouseDoubleClickEvent(event);
    m_inDoubleClick = false;
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(rowAtPoint(pos), hitAt(pos));
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMoved(rowAtPoint(pos), hitAt(pos));
    QTableView::mouseMoveEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (m_editor) {
        // A key the editor left to the view (arrows, page keys), already
        // reported: the edit must be taken before the cursor moves.
        if (!commitEditor(m_editor)) {
            event->accept();
            return;
        }
    } else {
        emit keyPressed(event->key(), event->modifiers());
    }
    const CauseScope cause(m_cause, FocusCause::Key);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid && currentIndex().isValid()) {
        if (m_grid->columnAt(currentIndex().column() + 1).enterAsTab) {
            const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
            if (next.isValid())
                selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
        } else {
            moveDown();
        }
        event->accept();
        return;
    }
    const QKeyEvent* outer = std::exchange(m_viewKey, event);
    QTableView::keyPressEvent(event);
    m_viewKey = outer;
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    focusLeft();
}

void GridView::focusLeft() {
    // Focus moving between the view and its editor stays inside the grid.
    const QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now)))
        return;
    emit focusLost();
}

// --- editing

bool GridView::takeTyped(QWidget* editor, const QModelIndex& at, const QString& text) {
    if (!m_grid || !at.isValid())
        return false;
    const int row = at.row() + 1;
    const GridColumn& column = m_grid->columnAt(at.column() + 1);
    const std::optional<QVariant> value = column.fromText(text);
    bool taken = value.has_value();
    if (taken && m_itemCheck) {
        const QString asked = column.codeTable.isEmpty() ? text : value->toString();
        taken = m_itemCheck(row, column.name, asked);
    }
    if (!taken) {
        m_rejection = Rejection{at, text, editor};
        if (!std::exchange(m_reportQueued, true))
            QMetaObject::invokeMethod(this, &GridView::reportRejection, Qt::QueuedConnection);
        return false;
    }
    m_taking = editor;
    m_grid->setData(at, *value, Qt::EditRole);
    m_taking = nullptr;
    emit itemChanged(row, column.name);
    return true;
}

bool GridView::commitEditor(QWidget* editor) {
    commitData(editor);
    return !(m_rejection && m_rejection->editor == editor);
}

bool GridView::acceptText() {
    if (!m_editor || commitEditor(m_editor))
        return true;
    reportRejection(); // asked by the program: no focus change is under way
    return false;
}

void GridView::reportRejection() {
    m_reportQueued = false;
    const std::optional<Rejection> r = std::exchange(m_rejection, std::nullopt);
    if (!r || !m_grid || !r->at.isValid())
        return;
    if (m_itemError)
        m_itemError(r->at.row() + 1, m_grid->columnAt(r->at.column() + 1).name, r->text);
    if (!m_grid || !r->at.isValid())
        return;
    const QModelIndex at = r->at;
    QWidget* editor = r->editor;
    if (!editor || editor != m_editor) {
        if (currentIndex() != at)
            selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        edit(at);
        editor = m_editor;
        if (!editor)
            return;
        GridDelegate::setEditorText(editor, r->text);
    }
    editor->setFocus(Qt::OtherFocusReason);
}

void GridView::editorTextChanged(QWidget* editor, const QString& text) {
    if (!m_grid || editor != m_editor || !m_editorAt.isValid())
        return;
    const GridColumn& column = m_grid->columnAt(m_editorAt.column() + 1);
    emit editChanged(m_editorAt.row() + 1, column.name, text);
    if (column.acceptEachKey && editor == m_editor)
        commitEditor(editor);
}

void GridView::listPicked(QWidget* editor) {
    // A list opened by a click is done with its pick; the keys go back to
    // the rows, not to the list.
    if (editor != m_listEditor || editor != m_editor || !commitEditor(editor))
        return;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GridView::editorKey(QWidget* editor, QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if ((!enter && !tab) || !m_grid || !m_editorAt.isValid())
        return false;
    if (!commitEditor(editor))
        return true; // the editor stays, with what was typed
    const CauseScope cause(m_cause, FocusCause::Key);
    if (enter && !m_grid->columnAt(m_editorAt.column() + 1).enterAsTab) {
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveDown();
        if (currentIndex().flags() & Qt::ItemIsEditable)
            edit(currentIndex());
    } else {
        const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        closeEditor(editor, back ? QAbstractItemDelegate::EditPreviousItem
                                 : QAbstractItemDelegate::EditNextItem);
    }
    return true;
}

void GridView::moveDown() {
    const QModelIndex at = currentIndex();
    if (m_grid && at.isValid() && at.row() + 1 < m_grid->rowCount())
        selectionModel()->setCurrentIndex(m_grid->index(at.row() + 1, at.column()),
                                          QItemSelectionModel::NoUpdate);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A rejected editor that closes anyway (the focus left it) leaves the
    // cursor where it is; the report reopens it.
    if (m_rejection && m_rejection->editor == editor) {
        m_rejection->editor = nullptr;
        hint = QAbstractItemDelegate::NoHint;
    }
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorAt = QPersistentModelIndex();
    }
    QTableView::closeEditor(editor, hint);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if ((action != MoveNext && action != MovePrevious) || !m_grid)
        return QTableView::moveCursor(action, modifiers);
    // Tab walks the editable shown columns row by row (all shown columns
    // when none is editable), and stops at either end of the grid.
    QList<int> stops;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (!isColumnHidden(c) && m_grid->columnAt(c + 1).editable)
            stops << c;
    if (stops.isEmpty())
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (!isColumnHidden(c))
                stops << c;
    const QModelIndex at = currentIndex();
    if (stops.isEmpty() || !at.isValid())
        return {};
    const int step = action == MoveNext ? 1 : -1;
    int row = at.row();
    int column = at.column();
    // The stop at or after (before) the current column, then one step.
    qsizetype i = step > 0
                      ? std::upper_bound(stops.begin(), stops.end(), column) - stops.begin()
                      : std::lower_bound(stops.begin(), stops.end(), column) - stops.begin() - 1;
    if (i >= stops.size()) {
        i = 0;
        ++row;
    } else if (i < 0) {
        i = stops.size() - 1;
        --row;
    }
    if (row < 0 || row >= m_grid->rowCount())
        return {};
    return m_grid->index(row, stops[i]);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const GridHit hit = headingAt(e->position().toPoint().x());
            if (e->button() == Qt::LeftButton)
                emit clicked(0, hit, e->modifiers());
            else if (e->button() == Qt::RightButton)
                emit rightButtonDown(0, hit);
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                emit doubleClicked(0, headingAt(e->position().toPoint().x()));
            break;
        }
        case QEvent::MouseMove:
            emit mouseMoved(0,
                            headingAt(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace rt
