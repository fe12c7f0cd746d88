/*
 * Drives the grid's click rules through Qt's data-driven tests. HeaderSortToggle is checked for
 * its alternating flag and its reset. ClickSelection is fed a script of clicks against a fresh
 * ten-row GridData, and then the selected rows and the anchor are compared. Each data row sets
 * whether a plain click selects, and sets the anchor the rule starts from.
 */
#include "grid/click_rules.h"
#include "grid/grid_data.h"
#include "grid_tests.h"

#include <QTest>

using namespace rt;

class ClickRulesTest : public QObject {
    Q_OBJECT
private slots:
    void headerSortToggle();
    void clickSelection_data();
    void clickSelection();
};

void ClickRulesTest::headerSortToggle() {
    // The flag starts false and alternates on each next(); reset() brings it back so the following
    // next() is false again.
    HeaderSortToggle toggle;
    // One flag for every column: the column clicked does not matter.
    QCOMPARE(toggle.next(), false);
    QCOMPARE(toggle.next(), true);
    QCOMPARE(toggle.next(), false);
    toggle.reset();
    QCOMPARE(toggle.next(), false);
}

void ClickRulesTest::clickSelection_data() {
    QTest::addColumn<bool>("plainSelects");
    QTest::addColumn<int>("anchorBefore");
    // Clicks as "c3" (Ctrl), "s5" (Shift), "x5" (Shift+Ctrl), "p4" (plain).
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("anchor");

    // Rows count from 1, so every kind of click on row 0 selects nothing and leaves the anchor at
    // 0.
    QTest::newRow("row 0 does nothing") << true << 0 << "c0 s0 p0" << QList<int>{} << 0;
    QTest::newRow("ctrl anchors and toggles") << false << 0 << "c3 c5 c3" << QList<int>{5} << 3;
    QTest::newRow("shift without anchor adds") << false << 0 << "s4" << QList<int>{4} << 4;
    // Trace: c4 selects 4 and anchors there. c9 adds 9 and moves the anchor to 9. s7 selects 7..9.
    // s2 replaces that with 2..9, because Shift always spans from the anchor, which stays at 9.
    QTest::newRow("shift selects anchor..row, anchor kept")
        << false << 0 << "c4 c9 s7 s2" << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 9;
    // The anchor ends at 6, so s8 drops row 1 and selects 6..8.
    QTest::newRow("shift clears the rest") << false << 0 << "c1 c6 s8" << QList<int>{6, 7, 8} << 6;
    QTest::newRow("shift with ctrl as shift") << false << 0 << "c2 x4" << QList<int>{2, 3, 4} << 2;
    QTest::newRow("plain ignored") << false << 0 << "c3 p6" << QList<int>{3} << 3;
    QTest::newRow("plain selects alone") << true << 0 << "c3 c4 p6" << QList<int>{6} << 6;
    // The anchor of 15 lies past the ten rows, so s8 selects 8..10, clamped at the last row, and
    // leaves the anchor untouched.
    QTest::newRow("anchor past the end") << false << 15 << "s8" << QList<int>{8, 9, 10} << 15;
}

void ClickRulesTest::clickSelection() {
    QFETCH(bool, plainSelects);
    QFETCH(int, anchorBefore);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, selected);
    QFETCH(int, anchor);

    GridData grid({{.name = "da"}});
    // Ten strings in column 1 give the grid ten rows, so clicks up to row 10 land on real rows.
    grid.assignColumn(1, QStringList(10, "w"));
    ClickSelection rule(plainSelects ? ClickSelection::Plain::SelectAlone
                                     : ClickSelection::Plain::Ignore);
    rule.setAnchor(anchorBefore);
    // A token's first letter picks the modifiers and the rest is the row number; x sets both Ctrl
    // and Shift.
    for (const QString& click : clicks.split(' ')) {
        const QChar kind = click.at(0);
        Qt::KeyboardModifiers mods;
        if (kind == 'c' || kind == 'x')
            mods |= Qt::ControlModifier;
        if (kind == 's' || kind == 'x')
            mods |= Qt::ShiftModifier;
        rule.click(grid, click.mid(1).toInt(), mods);
    }
    QCOMPARE(grid.selectedRows(), selected);
    QCOMPARE(rule.anchor(), anchor);
}

// Runs every private slot with the given arguments and returns QTest's result, which is 0 when all
// pass.
int runClickRulesTests(int argc, char** argv) {
    ClickRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "click_rules_test.moc"
