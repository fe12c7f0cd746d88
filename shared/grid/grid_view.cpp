#include "grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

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

// Paints GridData's selection flags and the CellStyle colours; Qt's own
// selection and focus frame are not used.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        const bool selected = index.data(GridData::SelectedRole).toBool();
        if (selected)
            opt.state |= QStyle::State_Selected;
        const QVariant font = index.data(Qt::FontRole);
        if (font.isValid()) {
            opt.font = m_view->zoomed(font.value<QFont>());
            opt.fontMetrics = QFontMetrics(opt.font);
        }
        const CellLook look = m_view->lookFor(index.row() + 1, index.column() + 1);
        if (!selected && look.background.isValid())
            opt.backgroundBrush = look.background;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (look.border)
            qDrawShadeRect(painter, opt.rect.adjusted(0, 0, -1, -1), opt.palette, true, 1);
    }

private:
    GridView* m_view;
};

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
    if (const int keep = std::exchange(m_keepRow, 0); keep > 0 && m_grid && m_grid->rowCount() > 0) {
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
    if (m_footerText && m_grid)
        m_footer->setText(m_footerText(*m_grid));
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
    const QPoint pos = event->position().toPoint();
    const int row = rowAtPoint(pos);
    const GridHit hit = hitAt(pos);
    if (event->button() == Qt::RightButton) {
        if (row > 0) {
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
    QTableView::mousePressEvent(event);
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
    emit keyPressed(event->key(), event->modifiers());
    const CauseScope cause(m_cause, FocusCause::Key);
    QTableView::keyPressEvent(event);
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    emit focusLost();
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
