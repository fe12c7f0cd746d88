/*
 * Tests GridData as a Qt item model that holds typed cells. It covers typed writes, row insertion
 * and deletion, filters built from three-valued predicates, stable typed sorting, find, selection,
 * row keys, row origins and batched updates. GridData's own calls number rows and columns from 1,
 * while QModelIndex rows stay 0-based. Most tests fill rows through fillColumn, apply a change,
 * and then read the row order back through the tag column. Shown, filtered and deleted rows are
 * counted apart, and a filter hides rows only when applyFilter runs.
 */
#include "grid/grid_data.h"
#include "grid_tests.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace rt;

// Lets RowPredicate be stored in a QTest data column.
Q_DECLARE_METATYPE(rt::RowPredicate)

namespace {

// tag numbers each row by its fill position, so tests can read row order.
QList<GridColumn> columns() {
    // tag comes first, so cells[0] of a filled row is always its tag. Columns are numbered from 1,
    // which makes 编号 column 6.
    return {
        {.name = "tag", .type = ColumnType::Long}, {.name = "da"},
        {.name = "xh", .type = ColumnType::Long},  {.name = "cs", .type = ColumnType::Number},
        {.name = "sj", .type = ColumnType::Date},  {.name = "编号", .type = ColumnType::Long},
    };
}

// Fills rows 1..n with the given values in one column, tagged 1..n.
void fillColumn(GridData& grid, const QString& column, const QVariantList& values) {
    // Builds one row per value, with tag i+1 and the value at index c-1 because column() counts
    // from 1. Every other cell is null, and all rows go to fill in a single call.
    QList<QVariantList> rows;
    const int c = grid.column(column);
    for (int i = 0; i < values.size(); ++i) {
        QVariantList cells(grid.columnCount());
        cells[0] = i + 1;
        cells[c - 1] = values[i];
        rows << cells;
    }
    grid.fill(rows);
}

QList<int> tags(const GridData& grid) {
    // A result such as {3, 1, 4} names which filled rows are shown and in what order.
    QList<int> out;
    for (int row = 1; row <= grid.rowCount(); ++row)
        out << grid.item(row, "tag").toInt();
    return out;
}

} // namespace

class GridDataTest : public QObject {
    Q_OBJECT
private slots:
    void nonNullCountKeptUpToDate();
    void copyColumnIntoAStore();
    void setItemIsTyped_data();
    void setItemIsTyped();
    void outOfRangeIsNull();
    void shownText();
    void insertRowPositions_data();
    void insertRowPositions();
    void removedRowsNeverReturn();
    void manyRowsRemovedAtOnce();
    void filterWalksShownThenFiltered();
    void filterNeverReappliesByItself();
    void likeMatch_data();
    void likeMatch();
    void predicatesAreThreeValued_data();
    void predicatesAreThreeValued();
    void filterOnUnknownColumnRefused();
    void sortThenDiffersFromPrevious();
    void differsFromPreviousHidesNullAndNext();
    void typedStableSort_data();
    void typedStableSort();
    void sortByEmptyOrUnknownName();
    void find_data();
    void find();
    void selectionMovesWithRows();
    void rowKeysMoveWithRows();
    void selectionOperations();
    void rowStateAndOrigin();
    void assignColumn();
    void batchIsOneReset();
    void modelSignalsStayConsistent();
};

// The kept count of a column's cells always equals a fresh count, through
// every kind of change to the shown rows.
void GridDataTest::nonNullCountKeptUpToDate() {
    GridData grid(columns());
    const int da = grid.column("da");
    // Counts the non-null cells from scratch, to compare with the count the grid keeps up to date.
    auto recount = [&] {
        int n = 0;
        for (const QVariant& v : grid.columnValues(da))
            n += v.isNull() ? 0 : 1;
        return n;
    };
    // Each step changes the grid and is then checked against a fresh recount; its name is the
    // failure message. The "count" step does nothing, so the count right after fill is checked on
    // its own.
    const QList<std::pair<const char*, std::function<void()>>> steps{
        {"fill",
         [&] {
             fillColumn(grid, "da", {"apple", QVariant(), "pear", "plum"});
         }},
        {"count", [] {}},
        {"null to text", [&] { grid.setItem(2, da, "fig"); }},
        {"text to null", [&] { grid.setItem(1, da, QVariant()); }},
        {"text to text", [&] { grid.setItem(3, da, "pea"); }},
        {"insert", [&] { grid.insertRow(1); }},
        {"append",
         [&] {
             grid.appendRow({9, "kiwi"});
         }},
        {"delete", [&] { grid.deleteRow(3); }},
        {"assign",
         [&] {
             grid.assignColumn(da, QStringList{"a", "b"});
         }},
        {"filter",
         [&] {
             grid.setFilter(RowPredicate::like("da", "p%"));
             grid.applyFilter();
         }},
        {"write while filtered", [&] { grid.setItem(1, da, QVariant()); }},
        {"unfilter",
         [&] {
             grid.setFilter();
             grid.applyFilter();
         }},
        {"sort", [&] { grid.sort("da", false); }},
        {"reset", [&] { grid.reset(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        QVERIFY2(grid.nonNullCount(da) == recount(), name);
    }
}

// A column goes to another store's column, typed by the target, other
// cells kept; a value the target cannot hold changes nothing.
void GridDataTest::copyColumnIntoAStore() {
    // The store starts with one row whose t is "kept". Copying the three xh values grows it to 3
    // rows, turns 3 and 7 into the doubles 3.0 and 7.0 for its Number column, and keeps the null.
    GridData from(columns());
    fillColumn(from, "xh", {3, QVariant(), 7});
    GridData store({{.name = "n", .type = ColumnType::Number}, {.name = "t"}});
    store.appendRow({QVariant(), "kept"});
    QVERIFY(from.copyColumn(from.column("xh"), store, 1));
    QCOMPARE(store.rowCount(), 3);
    QCOMPARE(store.columnValues(1), (QVariantList{3.0, QVariant(), 7.0}));
    QCOMPARE(store.item(1, "t"), QVariant("kept"));
    fillColumn(from, "da", {"not a number"});
    // "not a number" cannot go into a Number column, so the copy fails as a whole and the store
    // keeps its earlier values.
    QVERIFY(!from.copyColumn(from.column("da"), store, 1));
    QCOMPARE(store.columnValues(1), (QVariantList{3.0, QVariant(), 7.0}));
    // Column 99 does not exist, so the copy is refused.
    QVERIFY(!from.copyColumn(99, store, 1));
}

void GridDataTest::setItemIsTyped_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");

    // The stored QVariant takes the column's type. Long takes an int and rounds a double (2.6
    // becomes 3) but refuses text. A text column turns 12 into "12". Null is accepted by every
    // column here.
    QTest::newRow("long from int") << "xh" << QVariant(7) << true << QVariant(qlonglong(7));
    QTest::newRow("long refuses text") << "xh" << QVariant("7") << false << QVariant();
    QTest::newRow("long rounds a double")
        << "xh" << QVariant(2.6) << true << QVariant(qlonglong(3));
    QTest::newRow("number from double") << "cs" << QVariant(2.5) << true << QVariant(2.5);
    QTest::newRow("number refuses text") << "cs" << QVariant("2.5") << false << QVariant();
    QTest::newRow("date from QDate")
        << "sj" << QVariant(QDate(2024, 1, 5)) << true << QVariant(QDate(2024, 1, 5));
    QTest::newRow("date refuses text") << "sj" << QVariant("2024-01-05") << false << QVariant();
    QTest::newRow("text keeps empty")
        << "da" << QVariant(QString("")) << true << QVariant(QString(""));
    QTest::newRow("text takes a number") << "da" << QVariant(12) << true << QVariant("12");
    QTest::newRow("null into text") << "da" << QVariant() << true << QVariant();
    QTest::newRow("null into long") << "xh" << QVariant() << true << QVariant();
    QTest::newRow("non-ASCII name") << "编号" << QVariant(3) << true << QVariant(qlonglong(3));
}

void GridDataTest::setItemIsTyped() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);

    GridData grid(columns());
    // insertRow(0) appends the one row. For Long, Number and Date columns the "before" write is
    // itself refused, so their before value is null.
    grid.insertRow(0);
    grid.setItem(1, column, QVariant(QString("before")));
    const QVariant before = grid.item(1, column);

    QCOMPARE(grid.setItem(1, column, value), accepted);
    const QVariant after = grid.item(1, column);
    if (!accepted) {
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(after.isNull(), stored.isNull());
    if (!stored.isNull()) {
        // The type is compared as well as the value, so an int stored where a qlonglong belongs
        // fails the test.
        QCOMPARE(after.metaType(), stored.metaType());
        QCOMPARE(after, stored);
    }
}

void GridDataTest::outOfRangeIsNull() {
    GridData grid(columns());
    fillColumn(grid, "da", {"a"});
    // Row 0, row 2 of one row, column 0 and column 7 of six all read as null rather than failing.
    QVERIFY(grid.item(0, 2).isNull());
    QVERIFY(grid.item(2, 2).isNull());
    QVERIFY(grid.item(1, 0).isNull());
    QVERIFY(grid.item(1, 7).isNull());
    QVERIFY(grid.item(1, "nope").isNull());
    QCOMPARE(grid.item(1, "DA"), QVariant("a")); // names ignore ASCII case
    // Writes to a missing row or an unknown column return false.
    QVERIFY(!grid.setItem(2, "da", "x"));
    QVERIFY(!grid.setItem(1, "nope", "x"));
    QCOMPARE(grid.column("编号"), 6);
}

void GridDataTest::shownText() {
    // The code table maps the shown text to the stored value, so a stored "1" is shown as 对;
    // display replaces the shown text of the date column.
    GridColumn judged{.name = "dc", .codeTable = {{"对", "1"}, {"错", "0"}}};
    GridColumn when{.name = "sj", .type = ColumnType::Date};
    when.display = [](const QVariant& v) { return v.toDate().toString("MM-dd"); };
    GridData grid({judged, when, {.name = "cs", .type = ColumnType::Number}});
    grid.fill({{"1", QDate(2024, 3, 9), 2.5}, {"x", QVariant(), QVariant()}});

    QCOMPARE(grid.itemText(1, "dc"), QString("对"));
    QCOMPARE(grid.itemText(2, "dc"), QString("x")); // no entry: the value itself
    QCOMPARE(grid.itemText(1, "sj"), QString("03-09"));
    QCOMPARE(grid.itemText(2, "sj"), QString()); // null shows as nothing
    QCOMPARE(grid.itemText(1, "cs"), QString("2.5"));
    // The code table also reads shown text back to the stored value.
    QCOMPARE(judged.fromText("错"), std::optional<QVariant>(QVariant("0")));
}

void GridDataTest::insertRowPositions_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("returned");
    QTest::addColumn<QList<int>>("order"); // tags; 0 = the new row

    // insertRow(before) puts the new row ahead of row before. Both 0 and count+1 append and return
    // 4. Anything past count+1, or negative, returns -1 and changes nothing.
    QTest::newRow("0 appends") << 0 << 4 << QList<int>{1, 2, 3, 0};
    QTest::newRow("count+1 appends") << 4 << 4 << QList<int>{1, 2, 3, 0};
    QTest::newRow("before the first") << 1 << 1 << QList<int>{0, 1, 2, 3};
    QTest::newRow("before the last") << 3 << 3 << QList<int>{1, 2, 0, 3};
    QTest::newRow("past the end") << 5 << -1 << QList<int>{1, 2, 3};
    QTest::newRow("negative") << -1 << -1 << QList<int>{1, 2, 3};
}

void GridDataTest::insertRowPositions() {
    QFETCH(int, before);
    QFETCH(int, returned);
    QFETCH(QList<int>, order);

    GridData grid(columns());
    fillColumn(grid, "da", {"a", "b", "c"});
    QCOMPARE(grid.insertRow(before), returned);
    QCOMPARE(tags(grid), order);
    // Only an insertion that happened has a row whose origin can be checked.
    if (returned > 0)
        QCOMPARE(grid.origin(returned), RowOrigin::Inserted);
}

void GridDataTest::removedRowsNeverReturn() {
    GridData grid(columns());
    fillColumn(grid, "da", {"apple", "pear", "plum", "fig"});
    // Trace: deleting pear (tag 2) leaves apple, plum and fig. The p% filter shows only plum (tag
    // 3) and hides 2 rows. Dropping the filter keeps plum first and puts apple and fig back after
    // it, giving 3, 1, 4.
    QVERIFY(grid.deleteRow(2));
    QVERIFY(!grid.deleteRow(9));
    QCOMPARE(grid.deletedCount(), 1);

    QVERIFY(grid.setFilter(RowPredicate::like("da", "p%")));
    grid.applyFilter();
    QCOMPARE(tags(grid), (QList<int>{3}));
    QCOMPARE(grid.filteredCount(), 2);

    // Dropping the filter brings back filtered rows, never removed ones.
    QVERIFY(grid.setFilter());
    grid.applyFilter();
    QCOMPARE(tags(grid), (QList<int>{3, 1, 4}));
    QCOMPARE(grid.filteredCount(), 0);
    QCOMPARE(grid.deletedCount(), 1);

    // reset empties all three groups: shown, filtered and deleted rows.
    grid.reset();
    QCOMPARE(grid.rowCount() + grid.filteredCount() + grid.deletedCount(), 0);
}

void GridDataTest::manyRowsRemovedAtOnce() {
    GridData grid(columns());
    fillColumn(grid, "da", {"apple", "pear", "plum", "fig", "kiwi"});
    grid.setSelected(5);
    // Row 6 does not exist among the five, so the whole list is refused and no row goes.
    QVERIFY(!grid.deleteRows({2, 6}));
    QCOMPARE(grid.rowCount(), 5);
    // Numbers as they stand before any row goes, in any order, repeats once.
    QVERIFY(grid.deleteRows({4, 2, 4}));
    QCOMPARE(tags(grid), (QList<int>{1, 3, 5}));
    QCOMPARE(grid.deletedCount(), 2);
    // Tags 2 and 4 go and the selected tag-5 row moves up from row 5 to row 3.
    QCOMPARE(grid.selectedRows(), (QList<int>{3}));
    // An empty list succeeds. Clearing the filter afterwards shows that the deleted rows stay
    // gone.
    QVERIFY(grid.deleteRows({}));
    QVERIFY(grid.setFilter());
    grid.applyFilter();
    QCOMPARE(grid.rowCount(), 3);
}

void GridDataTest::filterWalksShownThenFiltered() {
    GridData grid(columns());
    fillColumn(grid, "da", {"ant", "bee", "ape", "bat"});
    grid.setFilter(RowPredicate::like("da", "a%"));
    grid.applyFilter();
    // With ant, bee, ape and bat, a% shows tags 1 and 3.
    QCOMPARE(tags(grid), (QList<int>{1, 3}));

    // Each filter replaces the last and sees the rows the last one hid.
    grid.setFilter(RowPredicate::like("da", "b%"));
    grid.applyFilter();
    QCOMPARE(tags(grid), (QList<int>{2, 4}));
    QCOMPARE(grid.filteredCount(), 2);
}

// Trace: a% hides bee. The edit to "cat" and the added "dog" stay shown until applyFilter runs
// again, which then hides all three rows.
void GridDataTest::filterNeverReappliesByItself() {
    GridData grid(columns());
    fillColumn(grid, "da", {"ant", "bee"});
    grid.setFilter(RowPredicate::like("da", "a%"));
    grid.applyFilter();
    QCOMPARE(grid.rowCount(), 1);

    // Edits and new rows stay shown though they fail the filter.
    QVERIFY(grid.setItem(1, "da", "cat"));
    const int added = grid.insertRow(0);
    grid.setItem(added, "da", "dog");
    QCOMPARE(grid.rowCount(), 2);

    grid.applyFilter();
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.filteredCount(), 3);
}

void GridDataTest::likeMatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");

    // % matches any run of characters and _ exactly one. Matching covers the whole text and
    // ignores letter case. An apostrophe is literal, and a pattern with no wildcard must equal the
    // text.
    QTest::newRow("contains") << "Swimming"
                              << "%w%" << true;
    QTest::newRow("case ignored") << "SWIM"
                                  << "swim" << true;
    QTest::newRow("head") << "water"
                          << "wa%" << true;
    QTest::newRow("head fails") << "awake"
                                << "wa%" << false;
    QTest::newRow("tail") << "awake"
                          << "%ke" << true;
    QTest::newRow("underscore is one character") << "wo"
                                                 << "w_" << true;
    QTest::newRow("underscore needs one") << "w"
                                          << "w_" << false;
    QTest::newRow("underscore on Chinese") << "中文"
                                           << "中_" << true;
    QTest::newRow("quote is literal") << "don't go"
                                      << "don't%" << true;
    QTest::newRow("typed percent stays a wildcard") << "50 off"
                                                    << "50%" << true;
    // After a, the % cannot stop at the first bc, since bcbcd is not bcd; it has to give up and
    // take bc so the last bcd matches.
    QTest::newRow("backtracking") << "abcbcd"
                                  << "a%bcd" << true;
    QTest::newRow("whole text") << "abc"
                                << "ab" << false;
    QTest::newRow("empty pattern") << ""
                                   << "" << true;
    QTest::newRow("letter case folded") << "Apple"
                                        << "aP%" << true;
    // The emoji is two UTF-16 units but counts as the one character _ needs.
    QTest::newRow("one character outside the BMP") << "a😀b"
                                                   << "a_b" << true;
    QTest::newRow("ASCII pattern, Chinese text") << "猫cat"
                                                 << "%CAT" << true;
}

void GridDataTest::likeMatch() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    // The one-off call and the prepared LikePattern must agree on every row.
    QCOMPARE(rt::likeMatch(text, pattern), match);
    // Prepared once for many rows, with the same answers.
    QCOMPARE(rt::LikePattern(pattern).matches(text), match);
}

void GridDataTest::predicatesAreThreeValued_data() {
    QTest::addColumn<RowPredicate>("predicate");
    // A predicate is true, false or unknown, and only rows for which it is true stay shown. Any
    // comparison with null is unknown, and negating an unknown leaves it unknown.
    QTest::addColumn<QList<int>>("kept"); // tags of da = "x", null, "", "X"

    const auto x = RowPredicate::equals("da", "x");
    QTest::newRow("equals, case counts") << x << QList<int>{1};
    QTest::newRow("equals, case ignored")
        << RowPredicate::equals("da", "x", Qt::CaseInsensitive) << QList<int>{1, 4};
    QTest::newRow("equals empty is not null") << RowPredicate::equals("da", "") << QList<int>{3};
    QTest::newRow("like fails on null") << RowPredicate::like("da", "%") << QList<int>{1, 3, 4};
    QTest::newRow("empty or null") << RowPredicate::emptyOrNull("da") << QList<int>{2, 3};
    // not x is false for "x", unknown for null, and true for "" and "X".
    QTest::newRow("not unknown stays unknown") << x.negated() << QList<int>{3, 4};
    QTest::newRow("or with a true part")
        << RowPredicate::anyOf({x, RowPredicate::emptyOrNull("da")}) << QList<int>{1, 2, 3};
    // Trace: tag 1 is true and false, giving false. Tag 2 is unknown on both sides. Tags 3 and 4
    // are true on both sides, so they are kept.
    QTest::newRow("and with an unknown part")
        << RowPredicate::allOf({RowPredicate::like("da", "%"), x.negated()}) << QList<int>{3, 4};
    QTest::newRow("typed long") << RowPredicate::equals("tag", 2) << QList<int>{2};
    // The text "4" is compared with the Long tag by value.
    QTest::newRow("text against long") << RowPredicate::equals("tag", "4") << QList<int>{4};
}

void GridDataTest::predicatesAreThreeValued() {
    QFETCH(RowPredicate, predicate);
    QFETCH(QList<int>, kept);

    GridData grid(columns());
    fillColumn(grid, "da", {"x", QVariant(), QString(""), "X"});
    QVERIFY(grid.setFilter(predicate));
    grid.applyFilter();
    QCOMPARE(tags(grid), kept);
}

void GridDataTest::filterOnUnknownColumnRefused() {
    GridData grid(columns());
    fillColumn(grid, "da", {"a", "b"});
    QVERIFY(grid.setFilter(RowPredicate::equals("da", "a")));
    // setFilter checks every column named in the predicate; one unknown name refuses the whole
    // filter, and the earlier filter stays set.
    QVERIFY(!grid.setFilter(
        RowPredicate::anyOf({RowPredicate::equals("da", "b"), RowPredicate::like("nope", "%")})));
    grid.applyFilter();
    QCOMPARE(tags(grid), (QList<int>{1})); // the earlier filter stays
}

void GridDataTest::sortThenDiffersFromPrevious() {
    GridData grid(columns());
    // Trace: b, A, a, c, B, d, a sorts to A(2), a(3), a(7), b(1), B(5), c(4), d(6).
    // differsFromPrevious also ignores case here, so it hides a, a and B (3 rows) and keeps 2, 1,
    // 4 and 6.
    fillColumn(grid, "da", {"b", "A", "a", "c", "B", "d", "a"});
    QVERIFY(grid.sort("da", true));
    // Stable and without case: A, a, a keep their fill order.
    QCOMPARE(tags(grid), (QList<int>{2, 3, 7, 1, 5, 4, 6}));

    grid.setFilter(RowPredicate::differsFromPrevious("da"));
    grid.applyFilter();
    QCOMPARE(tags(grid), (QList<int>{2, 1, 4, 6}));
    QCOMPARE(grid.filteredCount(), 3);
}

void GridDataTest::differsFromPreviousHidesNullAndNext() {
    GridData grid(columns());
    // Trace: tag 1 passes as the first row. x compared with null is unknown and hidden. y differs
    // from x and is kept. The null row and z after it are hidden. w differs from z and is kept.
    fillColumn(grid, "da", {QVariant(), "x", "y", QVariant(), "z", "w"});
    grid.setFilter(RowPredicate::differsFromPrevious("da"));
    grid.applyFilter();
    // The first row passes even when null; a null row and the row after it
    // compare with a null and are hidden.
    QCOMPARE(tags(grid), (QList<int>{1, 3, 6}));
}

void GridDataTest::typedStableSort_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QList<int>>("order");

    // Ascending puts null first, while descending puts it last. The two 9s keep fill order (tag 2,
    // then tag 5) in both directions.
    const QVariantList longs{10, 9, 100, QVariant(), 9};
    QTest::newRow("long by value, nulls first")
        << "xh" << longs << true << QList<int>{4, 2, 5, 1, 3};
    QTest::newRow("long descending keeps ties")
        << "xh" << longs << false << QList<int>{3, 1, 2, 5, 4};
    // Numbers compare by value, so 10.0 comes after 2.5.
    QTest::newRow("number by value")
        << "cs" << QVariantList{2.5, -1.0, 10.0, 2.5} << true << QList<int>{2, 1, 4, 3};
    QTest::newRow("date by value") << "sj"
                                   << QVariantList{QDate(2024, 1, 10), QDate(2023, 12, 31),
                                                   QDate(2024, 1, 2), QDate(2023, 12, 31)}
                                   << true << QList<int>{2, 4, 3, 1};
    // a and A tie and keep fill order (3, then 5), b and B likewise, and 中 sorts after the Latin
    // letters.
    QTest::newRow("text without case")
        << "da" << QVariantList{"b", "B", "a", "中", "A"} << true << QList<int>{3, 5, 1, 2, 4};
}

void GridDataTest::typedStableSort() {
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    QFETCH(bool, ascending);
    QFETCH(QList<int>, order);

    GridData grid(columns());
    fillColumn(grid, column, values);
    QVERIFY(grid.sort(column, ascending));
    QCOMPARE(tags(grid), order);
}

void GridDataTest::sortByEmptyOrUnknownName() {
    GridData grid(columns());
    fillColumn(grid, "da", {"b", "a"});
    // An empty name succeeds and leaves the order alone; an unknown name returns false.
    QVERIFY(grid.sort(QString(), true));
    QVERIFY(!grid.sort("nope", true));
    QCOMPARE(tags(grid), (QList<int>{1, 2}));
}

void GridDataTest::find_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("found");

    // da: "Don't", "dont", "don't", null, "don't"; xh: 5, 7, 5, null, 9
    QTest::newRow("apostrophe, case counts") << "da" << QVariant("don't") << 1 << 5 << 3;
    QTest::newRow("later start") << "da" << QVariant("don't") << 4 << 5 << 5;
    // Searching backwards from row 5 meets the "don't" on row 5 before the one on row 3.
    QTest::newRow("backwards") << "da" << QVariant("don't") << 5 << 1 << 5;
    QTest::newRow("outside the range") << "da" << QVariant("don't") << 1 << 2 << 0;
    QTest::newRow("end clamped") << "da" << QVariant("Don't") << 1 << 99 << 1;
    QTest::newRow("number by value") << "xh" << QVariant(7) << 1 << 5 << 2;
    QTest::newRow("null never matches") << "da" << QVariant() << 1 << 5 << 0;
    QTest::newRow("unknown column") << "nope" << QVariant("x") << 1 << 5 << 0;
}

void GridDataTest::find() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, found);

    GridData grid(columns());
    // The cells are tag, da, xh in column order.
    grid.fill({{1, "Don't", 5},
               {2, "dont", 7},
               {3, "don't", 5},
               {4, QVariant(), QVariant()},
               {5, "don't", 9}});
    QCOMPARE(grid.find(column, value, from, to), found);
}

void GridDataTest::selectionMovesWithRows() {
    GridData grid(columns());
    fillColumn(grid, "da", {"c", "a", "b", "d"});
    grid.setSelected(1); // "c"
    grid.setSelected(4); // "d"

    grid.sort("da", true); // a b c d
    // The selection follows the rows: after the sort, c and d sit at rows 3 and 4.
    QCOMPARE(grid.selectedRows(), (QList<int>{3, 4}));

    // A pattern with no wildcard must equal the text, so only d stays shown.
    grid.setFilter(RowPredicate::like("da", "d"));
    grid.applyFilter();
    QCOMPARE(grid.selectedRows(), (QList<int>{1}));
    grid.setFilter();
    grid.applyFilter(); // d, then a b c come back behind it
    QCOMPARE(grid.selectedRows(), (QList<int>{1, 4}));

    grid.deleteRow(2);
    // Deleting a (row 2) moves c up from row 4 to row 3.
    QCOMPARE(grid.selectedRows(), (QList<int>{1, 3}));
    QCOMPARE(grid.item(3, "da"), QVariant("c"));
}

void GridDataTest::rowKeysMoveWithRows() {
    GridData grid(columns());
    fillColumn(grid, "da", {"c", "a", "b"});
    for (int row = 1; row <= 3; ++row)
        QVERIFY(grid.setRowKey(row, grid.item(row, "da").toString().toUpper()));
    // Row 4 does not exist, so no key is set.
    QVERIFY(!grid.setRowKey(4, "X"));
    const auto keys = [&] {
        QStringList out;
        for (int row = 1; row <= grid.rowCount(); ++row) {
            const QVariant k = grid.rowKey(row);
            out << (k.isValid() ? k.toString() : "-");
        }
        return out;
    };
    grid.insertRow(2);
    grid.appendRow({QVariant(), "e"}, RowOrigin::Imported);
    // The inserted row and the appended row have no key, shown as "-".
    QCOMPARE(keys(), (QStringList{"C", "-", "A", "B", "-"}));
    // The inserted row's da is null, so it sorts first.
    grid.sort("da", true); // null, a, b, c, e
    QCOMPARE(keys(), (QStringList{"-", "A", "B", "C", "-"}));
    // This deletes the keyless inserted row, so only the appended e row shows "-" later.
    grid.deleteRow(1);
    grid.setFilter(RowPredicate::like("da", "b"));
    grid.applyFilter();
    QCOMPARE(keys(), (QStringList{"B"}));
    grid.setFilter();
    grid.applyFilter();
    QCOMPARE(keys(), (QStringList{"B", "A", "C", "-"}));
    grid.reset();
    grid.insertRow(0);
    // Keys are gone after reset; a new row starts without one.
    QVERIFY(!grid.rowKey(1).isValid());
}

void GridDataTest::selectionOperations() {
    GridData grid(columns());
    fillColumn(grid, "da", {"a", "b", "c", "d", "e"});
    grid.selectRange(4, 9); // clamped to what exists
    QCOMPARE(grid.selectedRows(), (QList<int>{4, 5}));
    grid.invertSelection();
    QCOMPARE(grid.selectedRows(), (QList<int>{1, 2, 3}));
    // toggleSelected flips an existing row and returns true; for a missing row it returns false.
    QVERIFY(grid.toggleSelected(2));
    QVERIFY(!grid.isSelected(2));
    QVERIFY(!grid.toggleSelected(6));
    grid.selectAll();
    QCOMPARE(grid.selectedCount(), 5);
    grid.clearSelection();
    QCOMPARE(grid.selectedCount(), 0);
}

void GridDataTest::rowStateAndOrigin() {
    GridData grid(columns());
    fillColumn(grid, "da", {"a", "b"});
    // Rows from fill are Retrieved, those from insertRow are Inserted, and appendRow can mark rows
    // Imported.
    QCOMPARE(grid.origin(1), RowOrigin::Retrieved);
    QCOMPARE(grid.modifiedCount(), 0);

    const int added = grid.insertRow(0);
    QCOMPARE(grid.origin(added), RowOrigin::Inserted);
    // A freshly inserted row counts as modified only after a write to it.
    QVERIFY(!grid.isModified(added));
    grid.setItem(added, "da", "c");
    grid.setItem(1, "da", "z");
    QVERIFY(grid.isModified(added));
    QCOMPARE(grid.modifiedCount(), 2);

    // A filtered-out row still counts as modified.
    grid.setFilter(RowPredicate::equals("da", "c"));
    grid.applyFilter();
    QCOMPARE(grid.modifiedCount(), 2);

    // The third cell is xh, so appendRow parses "12" into the Long 12. Text it cannot parse, such
    // as "twelve", makes it return -1.
    const int imported = grid.appendRow({QVariant(), "d", "12"}, RowOrigin::Imported);
    QCOMPARE(grid.origin(imported), RowOrigin::Imported);
    QCOMPARE(grid.item(imported, "xh"), QVariant(qlonglong(12))); // text parsed on append
    QCOMPARE(grid.appendRow({QVariant(), "e", "twelve"}), -1);

    // Many at once: typed like appendRow, and all or none.
    const int before = grid.rowCount();
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    // One bad row refuses the whole batch. A good batch adds its rows with one rowsInserted
    // signal.
    QVERIFY(!grid.appendRows({{QVariant(), "f", "13"}, {QVariant(), "g", "thirteen"}}));
    QCOMPARE(grid.rowCount(), before);
    QVERIFY(grid.appendRows({{QVariant(), "f", "13"}, {QVariant(), "g"}}, RowOrigin::Imported));
    QCOMPARE(grid.rowCount(), before + 2);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(grid.item(before + 1, "xh"), QVariant(qlonglong(13)));
    QVERIFY(grid.item(before + 2, "xh").isNull());
    QCOMPARE(grid.origin(before + 2), RowOrigin::Imported);

    // Filling with no rows leaves nothing counted as modified.
    grid.fill({});
    QCOMPARE(grid.modifiedCount(), 0);
}

void GridDataTest::assignColumn() {
    GridData grid(columns());
    fillColumn(grid, "da", {"a", "b"});
    // The strings are parsed into the column's type, "" becomes null, and the grid grows to the
    // length of the list.
    QVERIFY(grid.assignColumn(grid.column("xh"), QStringList{"3", "", "5"}));
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(3)));
    QVERIFY(grid.item(2, "xh").isNull());
    QCOMPARE(grid.item(2, "da"), QVariant("b")); // other cells kept
    QCOMPARE(grid.item(3, "xh"), QVariant(qlonglong(5)));

    // "x" cannot be parsed, so the whole list is refused and the rows and values stay as they
    // were.
    QVERIFY(!grid.assignColumn(grid.column("xh"), QStringList{"7", "x", "8", "9"}));
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(3)));

    // Copying a column into a store.
    GridData store(grid.columns());
    QVERIFY(store.assignColumn(store.column("da"), grid.columnValues(grid.column("da"))));
    // Row 3 came only from the xh list, so its da is null and copies across as null.
    QCOMPARE(store.columnValues(store.column("da")), (QVariantList{"a", "b", QVariant()}));
}

void GridDataTest::batchIsOneReset() {
    GridData grid(columns());
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&grid, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);

    // Batches nest, and the signals are held back until the outermost endBatch, which emits a
    // single modelReset and no row or data signals.
    grid.beginBatch();
    grid.beginBatch(); // nested
    for (int i = 0; i < 5000; ++i)
        grid.setItem(grid.insertRow(0), "xh", i);
    grid.sort("xh", false);
    grid.endBatch();
    QCOMPARE(resets.count(), 0);
    grid.endBatch();

    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(grid.rowCount(), 5000);
    // The values 0..4999 sorted descending put 4999 on row 1.
    QCOMPARE(grid.item(1, "xh"), QVariant(qlonglong(4999)));
}

void GridDataTest::modelSignalsStayConsistent() {
    GridData grid(columns());
    // The tester checks that every model signal matches the row and column counts, and reports
    // mismatches as QTest failures.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillColumn(grid, "da", {"c", "a", "b", "d"});
    // Model indexes count from 0, so index(2, 1) is the third row's da cell, "b".
    QPersistentModelIndex b = grid.index(2, 1);
    grid.insertRow(2);
    grid.deleteRow(1);
    grid.sort("da", true);
    QCOMPARE(b.data().toString(), QString("b")); // persistent indexes follow the sort
    grid.setSelected(2);
    grid.assignColumn(grid.column("xh"), QVariantList{1, 2, 3, 4, 5, 6});
    grid.setFilter(RowPredicate::like("da", "%"));
    grid.applyFilter();
    grid.setHeading(2, "单词");
    // headerData counts columns from 0, so section 1 is the heading that setHeading gave column 2.
    QCOMPARE(grid.headerData(1, Qt::Horizontal).toString(), QString("单词"));
    grid.reset();
}

int runGridDataTests(int argc, char** argv) {
    GridDataTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "grid_data_test.moc"
