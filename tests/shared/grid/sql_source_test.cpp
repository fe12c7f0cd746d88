/*
 * Checks that an SqlSource runs a statement with positional bound values against an in-memory
 * SQLite table and loads the result into a GridData, matching columns by name. initTestCase
 * creates the shared connection and five rows. Each test builds its own grid from the same four
 * columns and reads through db(), and cleanupTestCase closes and removes the connection. The cases
 * cover how null and date values bind and read back, and what a retrieve reports when a stored
 * value does not fit its column or the statement fails. They also cover how a retrieve replaces
 * earlier rows while keeping the grid's sort and filter.
 */
#include "grid/grid_data.h"
#include "grid/sql_source.h"
#include "grid_tests.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace rt;

namespace {

// Name of the connection shared by every test; db() looks it up and cleanupTestCase removes it.
const QString kConnection = QStringLiteral("grid-sql-test");

// Result columns are matched to these by name. xh reads as Long and sj as Date. xs is never
// selected by any statement below.
QList<GridColumn> columns() {
    return {
        {.name = "xh", .type = ColumnType::Long},
        {.name = "da"},
        {.name = "sj", .type = ColumnType::Date},
        {.name = "xs"}, // not in any result: stays null
    };
}

} // namespace

class SqlSourceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void invalidDateBindsNull();
    void dateBoundAndComparedByEquality();
    void dateWithTimeReadsAsDate();
    void apostropheIsBoundNotJoined();
    void placeholdersBindInOrder();
    void unfitValueKeepsItsRow();
    void badStatementGivesDatabaseTextAndCode();
    void retrieveReplacesSetsAndReappliesFilter();
    void retrieveSortsBeforeFiltering();

private:
    // Looks up the connection opened in initTestCase instead of holding one, so every test sees
    // the same in-memory database.
    QSqlDatabase db() const { return QSqlDatabase::database(kConnection); }
};

void SqlSourceTest::initTestCase() {
    // With ':memory:' the database exists only while this connection is open, so nothing is left
    // behind between runs.
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", kConnection);
    d.setDatabaseName(":memory:");
    QVERIFY(d.open());
    QSqlQuery q(d);
    // da uses NOCASE collation, so its comparisons ignore case. sj is plain text, so dates are
    // stored as strings: one of them carries a time and one is null.
    QVERIFY(q.exec("create table zb (xh integer, da text collate nocase, sj text)"));
    const QList<QVariantList> rows{
        {1, "apple", "2024-01-05"},          {2, "don't", "2024-01-05"}, {3, "pear", "2024-01-06"},
        {4, "Apple", "2024-01-07 08:30:00"}, {5, "plum", QVariant()},
    };
    // Each row goes in through placeholders, so the apostrophe in "don't" and the null date are
    // passed as values.
    for (const QVariantList& r : rows) {
        QVERIFY(q.prepare("insert into zb values (?, ?, ?)"));
        for (const QVariant& v : r)
            q.addBindValue(v);
        QVERIFY(q.exec());
    }
}

void SqlSourceTest::cleanupTestCase() {
    QSqlDatabase::database(kConnection).close();
    QSqlDatabase::removeDatabase(kConnection);
}

// The grid binds as every statement does: an unset date is null, not ''.
void SqlSourceTest::invalidDateBindsNull() {
    GridData grid(columns());
    // 'is ?' with a null binding matches only SQL nulls, so the one hit is xh 5, inserted with a
    // null date. A '' binding would match no row here.
    const RetrieveResult r =
        SqlSource("select xh from zb where sj is ? order by xh", {QDate()}).retrieve(grid, db());
    QCOMPARE(r.count, 1);
    // Grid rows are numbered from 1, and xh comes back as a qlonglong.
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(5)));
}

void SqlSourceTest::dateBoundAndComparedByEquality() {
    GridData grid(columns());
    // Only rows 1 and 2 store exactly '2024-01-05'. Row 4 starts with 2024-01-07, so it is not
    // among the two hits.
    const SqlSource source("select xh, da, sj from zb where sj = ? order by xh",
                           {QDate(2024, 1, 5)});
    const RetrieveResult r = source.retrieve(grid, db());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.count, 2);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(1, "sj"), QVariant(QDate(2024, 1, 5)));
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(1)));
    // Rows loaded by a retrieve carry the Retrieved origin.
    QCOMPARE(grid.origin(1), RowOrigin::Retrieved);
    QVERIFY(grid.item(1, "xs").isNull());
}

void SqlSourceTest::dateWithTimeReadsAsDate() {
    GridData grid(columns());
    // Row 4 stores '2024-01-07 08:30:00', and the Date column keeps only its day.
    const RetrieveResult r =
        SqlSource("select xh, sj from zb where xh in (?, ?) order by xh", {4, 5})
            .retrieve(grid, db());
    QCOMPARE(r.count, 2);
    QCOMPARE(grid.item(1, "sj"), QVariant(QDate(2024, 1, 7)));
    QVERIFY(grid.item(2, "sj").isNull()); // SQL null stays null
}

void SqlSourceTest::apostropheIsBoundNotJoined() {
    GridData grid(columns());
    const RetrieveResult r =
        SqlSource("select xh, da from zb where da = ?", {"DON'T"}).retrieve(grid, db());
    QCOMPARE(r.count, 1); // the column is NOCASE
    QCOMPARE(grid.item(1, "da"), QVariant("don't"));
}

// Dates, numbers and texts each go to their own placeholder, in order: a
// swapped or dropped value selects other rows.
void SqlSourceTest::placeholdersBindInOrder() {
    GridData grid(columns());
    // Worked through: the two dates pick xh 1, 2 and 3; xh > 1 leaves 2 and 3; da <> 'pear' drops
    // 3, so only xh 2 remains.
    const SqlSource source("select xh from zb where (sj = ? or sj = ?) and xh > ? and da <> ? "
                           "order by xh",
                           {QDate(2024, 1, 5), QDate(2024, 1, 6), 1, "pear"});
    QCOMPARE(source.retrieve(grid, db()).count, 1);
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(2)));
}

// One odd stored date must not empty a list, nor vanish without a trace.
void SqlSourceTest::unfitValueKeepsItsRow() {
    // Row 6 exists only for this test. It is deleted right after the retrieve, before any
    // comparison can end the test early, so later tests still see five rows.
    QSqlQuery q(db());
    QVERIFY(q.exec("insert into zb values (6, 'odd', '2024-13-45')"));
    GridData grid(columns());
    const RetrieveResult r =
        SqlSource("select xh, da, sj from zb where xh in (1, 6) order by xh").retrieve(grid, db());
    QVERIFY(q.exec("delete from zb where xh = 6"));
    QCOMPARE(r.count, 2);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(2, "da"), QVariant("odd"));
    QVERIFY(grid.item(2, "sj").isNull());
    QCOMPARE(grid.item(1, "sj"), QVariant(QDate(2024, 1, 5)));
    QCOMPARE(r.unfit, 1);
    QCOMPARE(r.unfitRow, 2);
    QCOMPARE(r.unfitColumn, grid.column("sj"));
    QCOMPARE(r.unfitValue, QString("2024-13-45"));
}

void SqlSourceTest::badStatementGivesDatabaseTextAndCode() {
    GridData grid(columns());
    // One row is put in place first, giving the failing retrieve something it could wipe.
    grid.fill({{9, "kept"}});
    const RetrieveResult r = SqlSource("select da from missing_table").retrieve(grid, db());
    // A failed retrieve reports count -1, and its error carries the database's message, which
    // names the missing table.
    QCOMPARE(r.count, -1);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains("missing_table"), qPrintable(r.error));
    QCOMPARE(r.nativeCode, QString("1"));           // the database's code, as a statement keeps it
    QCOMPARE(grid.item(1, "da"), QVariant("kept")); // untouched on failure
}

void SqlSourceTest::retrieveReplacesSetsAndReappliesFilter() {
    GridData grid(columns());
    const SqlSource all("select xh, da, sj from zb order by xh");
    // First load: all five rows in xh order.
    QCOMPARE(all.retrieve(grid, db()).count, 5);

    // Select row 1, delete row 5 (plum), then filter to da containing p. That leaves apple, pear
    // and Apple visible, with don't filtered out.
    grid.setSelected(1);
    grid.deleteRow(5);
    QVERIFY(grid.setFilter(RowPredicate::like("da", "%p%")));
    grid.applyFilter();
    QCOMPARE(grid.rowCount(), 3); // apple, pear, Apple

    // The second retrieve replaces every row, so the delete and the selection are dropped. The
    // filter set earlier is applied again, so apple, pear, Apple and plum pass and only don't is
    // filtered.
    QCOMPARE(all.retrieve(grid, db()).count, 5);
    QCOMPARE(grid.rowCount(), 4); // plum is back and passes
    QCOMPARE(grid.filteredCount(), 1);
    QCOMPARE(grid.deletedCount(), 0);
    QCOMPARE(grid.selectedCount(), 0);
    QCOMPARE(grid.item(3, "da"), QVariant("Apple"));
}

void SqlSourceTest::retrieveSortsBeforeFiltering() {
    GridData grid(columns());
    // Sort and filter are set on the empty grid, before any retrieve.
    QVERIFY(grid.sort("da", true));
    QVERIFY(grid.setFilter(RowPredicate::differsFromPrevious("da")));
    // In xh order "apple" and "Apple" are not neighbours; sorted they are.
    const RetrieveResult r = SqlSource("select xh, da from zb order by xh").retrieve(grid, db());
    QCOMPARE(r.count, 5);
    QCOMPARE(grid.columnValues(grid.column("da")),
             (QVariantList{"apple", "don't", "pear", "plum"}));
}

// Entry point called from the grid tests' main; returns QTest::qExec's result for this suite.
int runSqlSourceTests(int argc, char** argv) {
    SqlSourceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sql_source_test.moc"
