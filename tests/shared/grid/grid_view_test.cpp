/*
 * Tests GridView, the table widget over a GridData. The current row is followed as the grid fills,
 * resets, batches and is destroyed, and the row-focus signals are checked with their FocusCause.
 * Mouse clicks, right clicks, double clicks and header clicks must be reported as a row number
 * plus a GridHit. Other tests cover painting through a cell-style callback, absolute zoom of
 * widths, font and row heights, and a footer label recomputed from the grid and read by screen
 * readers. Shown builds a shown 400×300 view over a filled grid and turns row and column numbers
 * counted from 1 into viewport points, with 0 meaning no current row.
 */
#define QTEST_QPA_MOUSE_HANDLING // real press/release/double-click sequences
#include "grid/grid_view.h"
#include "grid_tests.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace rt;

namespace {

// The widths 60 and 120 are the widths at 100 % zoom that zoomIsAbsolute scales.
QList<GridColumn> columns() {
    return {
        {.name = "编号", .type = ColumnType::Long, .width = 60},
        {.name = "da", .width = 120},
    };
}

// Row i holds the number i and the text w.
void fillRows(GridData& grid, int count) {
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{i, "w"};
    grid.fill(rows);
}

// A shown view over a grid of `rows` rows.
struct Shown {
    // grid is declared before view, so it is built first and destroyed after the view.
    GridData grid{columns()};
    GridView view;

    explicit Shown(int rows) {
        fillRows(grid, rows);
        view.setGrid(&grid);
        view.resize(400, 300);
        view.show();
    }
    // Converts a row and column counted from 1 into a model index counted from 0, and returns the
    // centre of that cell in viewport coordinates.
    QPoint cell(int row, int column) const {
        return view.visualRect(grid.index(row - 1, column - 1)).center();
    }
    // Three row heights below the top of the last row, which for the few rows used here is empty
    // space in the 300-pixel view.
    QPoint belowRows() const {
        return {20, view.rowViewportPosition(grid.rowCount() - 1) + 3 * view.rowHeight(0)};
    }
    // The middle of a heading, in the header's own viewport coordinates.
    QPoint heading(int column) const {
        const QHeaderView* h = view.horizontalHeader();
        return {h->sectionViewportPosition(column - 1) + h->sectionSize(column - 1) / 2,
                h->height() / 2};
    }
};

// Argument 0 of the spied signal is the row and argument 1 is the GridHit.
GridHit hitOf(const QSignalSpy& spy, int call = 0) {
    return spy.at(call).at(1).value<GridHit>();
}

} // namespace

class GridViewTest : public QObject {
    Q_OBJECT
private slots:
    void currentRowAfterFillAndReset();
    void viewOutlivesItsGrid();
    void focusSignalsOnEveryChange();
    void rightClickMakesRowCurrentFirst();
    void clickReportsRowAndColumn();
    void headerAndEmptySpaceKeepCurrentRow();
    void doubleClickSendsOneClick();
    void cellStyleAndSelectionPainted();
    void zoomIsAbsolute();
    void footerFollowsChanges();
    void batchKeepsCurrentRowAndRefreshesOnce();
    void clickModifiersAndFocusCauses();
};

// A view over an empty grid has no current row, 0.
void GridViewTest::currentRowAfterFillAndReset() {
    GridData grid(columns());
    GridView view;
    view.setGrid(&grid);
    QCOMPARE(view.currentRow(), 0);

    fillRows(grid, 3);
    // A fill puts the cursor on row 1, and a refill puts it back there even after row 3 was
    // chosen.
    QCOMPARE(view.currentRow(), 1);
    QVERIFY(view.setCurrentRow(3));
    fillRows(grid, 2);
    QCOMPARE(view.currentRow(), 1);

    grid.reset();
    QCOMPARE(view.currentRow(), 0);

    // Inserting 100 rows into the empty grid in one batch leaves the cursor on row 1.
    grid.beginBatch();
    for (int i = 0; i < 100; ++i)
        grid.insertRow(0);
    grid.endBatch();
    QCOMPARE(view.currentRow(), 1);

    GridView late; // a grid that already has rows
    late.setGrid(&grid);
    QCOMPARE(late.currentRow(), 1);
}

// The grid lives only inside the braces, so the view must drop it when it is destroyed and keep
// working with no grid.
void GridViewTest::viewOutlivesItsGrid() {
    GridView view;
    view.resize(300, 200);
    view.setFooter([](const GridData& g) { return QString::number(g.rowCount()); });
    {
        GridData grid(columns());
        fillRows(grid, 3);
        view.setGrid(&grid);
        QCOMPARE(view.currentRow(), 1);
    }
    // After the grid is gone, grid() is null, there is no current row, no row can be set, a hit
    // test finds nothing, and zooming and painting with a footer still run.
    QVERIFY(!view.grid());
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(!view.setCurrentRow(1));
    QCOMPARE(view.hitAt({10, 10}), GridHit{});
    view.setZoom(120);
    QVERIFY(!view.grab().isNull());
}

void GridViewTest::focusSignalsOnEveryChange() {
    Shown s(4);
    QStringList events;
    // rowFocusChanging is sent before the move, which the at value shows: it is still the old row.
    connect(&s.view, &GridView::rowFocusChanging, &s.view, [&](int from, int to) {
        events << QString("changing %1 %2 at %3").arg(from).arg(to).arg(s.view.currentRow());
    });
    connect(&s.view, &GridView::rowFocusChanged, &s.view,
            [&](int row) { events << QString("changed %1").arg(row); });

    QVERIFY(s.view.setCurrentRow(3));
    QCOMPARE(events, (QStringList{"changing 1 3 at 1", "changed 3"}));

    events.clear();
    // Setting the row that is already current returns true and sends nothing. Row 5 of four rows
    // and row 0 are refused without signals.
    QVERIFY(s.view.setCurrentRow(3));
    QVERIFY(!s.view.setCurrentRow(5));
    QVERIFY(!s.view.setCurrentRow(0));
    QCOMPARE(events, QStringList());

    // Deleting the current row lands on one row, announced once.
    s.grid.deleteRow(3);
    // Deleting the current row gives one changing and one changed event, and the view lands on
    // some row from 1 up.
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.last(), QString("changed %1").arg(s.view.currentRow()));
    QVERIFY(s.view.currentRow() >= 1);

    events.clear();
    const int before = s.view.currentRow();
    s.grid.insertRow(1); // the current row's number moves down
    // The same data row now has a higher number, and the view announces it as a move from before
    // to before + 1.
    QCOMPARE(events, (QStringList{QString("changing %1 %2 at %1").arg(before).arg(before + 1),
                                  QString("changed %1").arg(before + 1)}));

    events.clear();
    // A reset moves the cursor to 0 and announces it.
    s.grid.reset();
    QCOMPARE(events, (QStringList{QString("changing %1 0 at %1").arg(before + 1), "changed 0"}));
}

void GridViewTest::rightClickMakesRowCurrentFirst() {
    Shown s(5);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    // The lambda records the current row when the signal arrives, which shows the row moved before
    // rightButtonDown was sent.
    int currentAtSignal = -1;
    QSignalSpy right(&s.view, &GridView::rightButtonDown);
    connect(&s.view, &GridView::rightButtonDown, &s.view,
            [&] { currentAtSignal = s.view.currentRow(); });

    QTest::mouseClick(s.view.viewport(), Qt::RightButton, {}, s.cell(3, 2));
    QCOMPARE(right.count(), 1);
    // The first argument is the clicked row, counted from 1.
    QCOMPARE(right.at(0).at(0).toInt(), 3);
    QCOMPARE(hitOf(right), (GridHit{GridHit::Cell, "da"}));
    QCOMPARE(currentAtSignal, 3);

    // A view told otherwise reports the row and keeps its current one.
    s.view.setRightClickMovesRow(false);
    // After setRightClickMovesRow(false) the click still reports row 5, but the current row stays
    // 3.
    QTest::mouseClick(s.view.viewport(), Qt::RightButton, {}, s.cell(5, 2));
    QCOMPARE(right.count(), 2);
    QCOMPARE(right.at(1).at(0).toInt(), 5);
    QCOMPARE(s.view.currentRow(), 3);
}

void GridViewTest::clickReportsRowAndColumn() {
    Shown s(5);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    QSignalSpy clicked(&s.view, &GridView::clicked);
    QSignalSpy moved(&s.view, &GridView::mouseMoved);

    // A left click on a cell moves the current row there and reports the row and the cell's column
    // name.
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, s.cell(4, 1));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 4);
    QCOMPARE(hitOf(clicked), (GridHit{GridHit::Cell, "编号"}));
    QCOMPARE(s.view.currentRow(), 4);

    // Moving the mouse reports the row and the cell under the pointer through mouseMoved.
    QTest::mouseMove(s.view.viewport(), s.cell(2, 2));
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last().at(0).toInt(), 2);
    QCOMPARE(moved.last().at(1).value<GridHit>(), (GridHit{GridHit::Cell, "da"}));
}

void GridViewTest::headerAndEmptySpaceKeepCurrentRow() {
    Shown s(3);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    QVERIFY(s.view.setCurrentRow(2));
    QSignalSpy clicked(&s.view, &GridView::clicked);
    QSignalSpy header(&s.view, &GridView::headerClicked);
    QSignalSpy right(&s.view, &GridView::rightButtonDown);

    // A click below the rows reports row 0 with an empty GridHit and leaves the current row as it
    // was. A right click there does the same.
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, s.belowRows());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 0);
    QCOMPARE(hitOf(clicked), GridHit{});
    QTest::mouseClick(s.view.viewport(), Qt::RightButton, {}, s.belowRows());
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toInt(), 0);
    QCOMPARE(s.view.currentRow(), 2);

    // A header click sends headerClicked with the column name and also clicked, with row 0 and a
    // Heading hit.
    QTest::mouseClick(s.view.horizontalHeader()->viewport(), Qt::LeftButton, {}, s.heading(1));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).toString(), QString("编号"));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(1).at(0).toInt(), 0);
    QCOMPARE(hitOf(clicked, 1), (GridHit{GridHit::Heading, "编号"}));
    QCOMPARE(s.view.currentRow(), 2);
}

void GridViewTest::doubleClickSendsOneClick() {
    Shown s(3);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    QStringList events;
    connect(&s.view, &GridView::clicked, &s.view,
            [&](int row, const GridHit&) { events << QString("clicked %1").arg(row); });
    connect(&s.view, &GridView::doubleClicked, &s.view,
            [&](int row, const GridHit&) { events << QString("double %1").arg(row); });

    // A double click must give exactly one clicked and then doubledClicked's counterpart, not two
    // clicks.
    QTest::mouseDClick(s.view.viewport(), Qt::LeftButton, {}, s.cell(2, 2));
    QCOMPARE(events, (QStringList{"clicked 2", "double 2"}));
}

void GridViewTest::cellStyleAndSelectionPainted() {
    Shown s(4);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    // The background the style callback returns for the current row, which the grab must show.
    const QColor current(174, 195, 255);
    QList<std::tuple<int, QString, bool>> asked;
    s.view.setCellStyle([&](int row, const QString& column, bool isCurrent) {
        asked.append({row, column, isCurrent});
        // Only the current row gets this background, and the second field is true only on its 编号
        // cell.
        return CellLook{isCurrent ? current : QColor(), isCurrent && column == "编号"};
    });
    QVERIFY(s.view.setCurrentRow(2));
    // Row 3 is selected, not current, so it should be painted with the palette's highlight.
    s.grid.setSelected(3);
    // The calls made so far are cleared, so asked holds only the calls from the grab's paint.
    asked.clear();

    const QImage image = s.view.grab().toImage();
    auto pixel = [&](int row) {
        // The right end of the left-aligned "da" cell: background, not text.
        const QRect r = s.view.visualRect(s.grid.index(row - 1, 1));
        // visualRect is in viewport coordinates but the grab covers the whole view, so the point
        // is mapped to the view. The offset of (-3, 4) stays inside the cell's top-right corner,
        // clear of the text.
        return image.pixelColor(s.view.viewport()->mapTo(&s.view, r.topRight() + QPoint(-3, 4)));
    };
    QCOMPARE(pixel(2), current);
    QVERIFY(pixel(1) != current);
    const QColor selected = pixel(3);
    // The highlight may be the active or the inactive one, depending on whether the window has
    // focus.
    QVERIFY(selected == s.view.palette().color(QPalette::Active, QPalette::Highlight) ||
            selected == s.view.palette().color(QPalette::Inactive, QPalette::Highlight));

    QVERIFY(asked.contains(std::tuple<int, QString, bool>{2, "da", true}));
    QVERIFY(asked.contains(std::tuple<int, QString, bool>{1, "da", false}));
    // Every style call must mark only row 2 as current.
    for (const auto& [row, column, isCurrent] : asked)
        QCOMPARE(isCurrent, row == 2);
}

void GridViewTest::zoomIsAbsolute() {
    Shown s(2);
    // The zoom scales from this 10-point grid font.
    QFont base = s.view.font();
    base.setPointSizeF(10);
    s.view.setGridFont(base);
    const int rowHeight = s.view.rowHeight(0);

    // Setting 80 twice gives the same result as setting it once: 60 and 120 become 48 and 96, 10
    // points become 8, and the row height becomes round(h × 0.8).
    s.view.setZoom(80);
    s.view.setZoom(80);
    QCOMPARE(s.view.zoom(), 80);
    QCOMPARE(s.view.columnWidth(0), 48);
    QCOMPARE(s.view.columnWidth(1), 96);
    QCOMPARE(s.view.font().pointSizeF(), 8.0);
    QCOMPARE(s.view.rowHeight(1), qRound(rowHeight * 0.8));

    // 150 % of 60 is 90.
    s.view.setZoom(150);
    QCOMPARE(s.view.columnWidth(0), 90);
    // At 100 % the widths and font return to their base values.
    s.view.setColumnWidth(1, 150); // a width set at 150 % is 100 px at 100 %
    s.view.setZoom(100);
    QCOMPARE(s.view.columnWidth(0), 60);
    QCOMPARE(s.view.columnWidth(1), 100);
    QCOMPARE(s.view.font().pointSizeF(), 10.0);
    QCOMPARE(s.view.rowHeight(0), rowHeight);

    // A width set by name at 100 % becomes the base width: 200 at 50 % is 100.
    s.view.setColumnWidth("da", 200);
    s.view.setZoom(50);
    QCOMPARE(s.view.columnWidth(1), 100);
}

void GridViewTest::footerFollowsChanges() {
    Shown s(3);
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    // The footer callback receives the grid and is run again after each change.
    s.view.setFooter([](const GridData& g) { return QString("总数：%1").arg(g.rowCount()); });
    QCOMPARE(s.view.footerText(), QString("总数：3"));

    // Inserting one row gives 4; deleting row 1 twice then gives 2.
    s.grid.insertRow(0);
    QCOMPARE(s.view.footerText(), QString("总数：4"));
    s.grid.deleteRow(1);
    s.grid.deleteRow(1);
    QCOMPARE(s.view.footerText(), QString("总数：2"));
    // The new footer counts the non-null values in the 编号 column.
    s.view.setFooter(
        [](const GridData& g) { return QString("总计:%1").arg(g.nonNullCount(g.column("编号"))); });
    // Setting row 2's 编号 raises the count to 2.
    QCOMPARE(s.view.footerText(), QString("总计:1")); // the inserted row has no 编号
    s.grid.setItem(2, "编号", 9);
    QCOMPARE(s.view.footerText(), QString("总计:2"));

    // Screen readers read the footer on the label and on the table, which
    // lists only its cells and headers.
    const QLabel* label = s.view.findChild<QLabel*>();
    // The footer is shown in a QLabel child of the view.
    QVERIFY(label);
    // Returns (none) when the widget has no accessible interface.
    auto spoken = [](const QWidget* w, QAccessible::Text t) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
        return a ? a->text(t) : QString("(none)");
    };
    QCOMPARE(spoken(label, QAccessible::Name), QString("总计:2"));
    QCOMPARE(spoken(label, QAccessible::Description), QString("总计:2"));
    // The view's description carries the footer text as well as the label does.
    QCOMPARE(spoken(&s.view, QAccessible::Description), QString("总计:2"));
    s.grid.insertRow(0);
    s.grid.setItem(3, "编号", 10);
    QCOMPARE(spoken(label, QAccessible::Name), QString("总计:3"));
    QCOMPARE(spoken(&s.view, QAccessible::Description), QString("总计:3"));

    // The label sits under the rows' area, inside the view.
    QVERIFY(label->isVisible());
    // The label must lie below the viewport and within the view's height.
    QVERIFY(label->geometry().top() > s.view.viewport()->geometry().bottom());
    QVERIFY(label->geometry().bottom() < s.view.height());

    // Removing the footer hides the label and gives its height back to the viewport.
    const int withFooter = s.view.viewport()->height();
    s.view.setFooter({});
    QVERIFY(!label->isVisible());
    QCOMPARE(s.view.viewport()->height(), withFooter + label->sizeHint().height());
    QCOMPARE(spoken(&s.view, QAccessible::Description), QString());
}

// A batch of writes and appends leaves the cursor where it was and costs one
// footer refresh; a fill still starts at row 1.
void GridViewTest::batchKeepsCurrentRowAndRefreshesOnce() {
    // footers counts the calls to the footer callback. Column 2 is da, counted by number.
    Shown s(10);
    int footers = 0;
    s.view.setFooter([&footers](const GridData& g) {
        ++footers;
        return QStringLiteral("总计:%1").arg(g.nonNullCount(2));
    });
    QVERIFY(s.view.setCurrentRow(4));
    QSignalSpy changed(&s.view, &GridView::rowFocusChanged);
    // The counter is reset after the calls made while setting up the footer.
    footers = 0;
    s.grid.beginBatch();
    for (int r = 1; r <= 10; ++r)
        s.grid.setItem(r, "da", r % 2 ? QVariant() : QVariant("x"));
    s.grid.appendRow({11, "y"});
    s.grid.endBatch();
    QCOMPARE(s.view.currentRow(), 4);
    QCOMPARE(changed.count(), 0);
    // One recompute for the whole batch. Odd rows are set to null and even rows to x, giving 5,
    // plus the appended y makes 6.
    QCOMPARE(footers, 1);
    QCOMPARE(s.view.footerText(), QString("总计:6"));
    // A batch that leaves fewer rows keeps the cursor on the last one.
    s.grid.beginBatch();
    // Deleting rows 11 down to 3 leaves rows 1 and 2, so the cursor on row 4 moves to row 2, the
    // last one left.
    for (int r = 11; r >= 3; --r)
        s.grid.deleteRow(r);
    s.grid.endBatch();
    QCOMPARE(s.view.currentRow(), 2);
    // A fill outside a batch puts the cursor back on row 1.
    fillRows(s.grid, 5);
    QCOMPARE(s.view.currentRow(), 1);
}

// Clicks carry their Ctrl and Shift; each row-focus change says whether a
// key, a click or the program moved it.
void GridViewTest::clickModifiersAndFocusCauses() {
    Shown s(10);
    QList<Qt::KeyboardModifiers> mods;
    // clicked also carries the keyboard modifiers as a third argument.
    connect(&s.view, &GridView::clicked, &s.view,
            [&mods](int, const GridHit&, Qt::KeyboardModifiers m) { mods << m; });
    QList<std::pair<int, GridView::FocusCause>> moves;
    // Records each move's target row and its cause.
    connect(&s.view, &GridView::rowFocusChanging, &s.view,
            [&moves](int, int to, GridView::FocusCause c) {
                moves << std::pair{to, c};
            });
    s.view.setFocus();
    // A Ctrl click on row 3, a Shift click on row 5, a Down key to 6, the program moving it to 9,
    // then a right click on row 2.
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, Qt::ControlModifier, s.cell(3, 2));
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, s.cell(5, 2));
    QTest::keyClick(&s.view, Qt::Key_Down);
    s.view.setCurrentRow(9);
    QTest::mouseClick(s.view.viewport(), Qt::RightButton, {}, s.cell(2, 2));
    // The right click sends rightButtonDown, not clicked, so only two modifier sets are recorded.
    QCOMPARE(mods, (QList<Qt::KeyboardModifiers>{Qt::ControlModifier, Qt::ShiftModifier}));
    using C = GridView::FocusCause;
    // The right click moved the row with cause Click, because right clicks move the row by
    // default.
    QCOMPARE(moves,
             (QList<std::pair<int, C>>{
                 {3, C::Click}, {5, C::Click}, {6, C::Key}, {9, C::Program}, {2, C::Click}}));
}

// Runs every slot of GridViewTest and returns QTest::qExec's result, which is 0 when all pass.
int runGridViewTests(int argc, char** argv) {
    GridViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "grid_view_test.moc"
