// Cell editing through real key events: typing limit, item check and its
// message, Enter and Tab, focus-loss accept, code tables, per-key accept.
#include "grid/grid_view.h"
#include "grid_tests.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace rt;

namespace {

// A window with an editable grid and a line edit to take the focus.
struct Form {
    GridData grid{{
        {.name = "bh", .type = ColumnType::Long, .width = 40},
        {.name = "xh1", .type = ColumnType::Long, .width = 40, .editable = true},
        {.name = "da", .width = 100, .limit = 6, .editable = true},
        {.name = "dc", .width = 60, .editable = true, .codeTable = {{"对", "1"}, {"错", "0"}}},
        {.name = "a1", .width = 100, .editable = true, .enterAsTab = true, .acceptEachKey = true},
    }};
    QWidget window; // goes before the grid, as a window's grid outlives its view
    GridView* view = new GridView;
    QLineEdit* other = new QLineEdit;
    struct Error {
        int row;
        QString column, text;
        QWidget* focus; // where the focus was when the message came
        bool operator==(const Error&) const = default;
    };
    QList<Error> errors;
    QStringList checked;

    explicit Form(int rows = 3) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        QList<QVariantList> data;
        for (int i = 1; i <= rows; ++i)
            data << QVariantList{i, i, QString("w%1").arg(i), "1", QVariant()};
        grid.fill(data);
        view->setGrid(&grid);
        // The rules of the word editors: da not empty, xh1 at least 1.
        view->setItemCheck([this](int, const QString& column, const QString& text) {
            checked << column + "=" + text;
            if (column == "da")
                return !text.isEmpty();
            if (column == "xh1")
                return text.toLongLong() >= 1;
            return true;
        });
        view->setItemError([this](int row, const QString& column, const QString& text) {
            errors << Error{row, column, text, QApplication::focusWidget()};
        });
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view->setFocus();
    }
    void go(int row, const QString& column) {
        view->setCurrentRow(row);
        view->setCurrentColumn(column);
    }
    // Opens the editor on the current cell as F2 does.
    QLineEdit* open() {
        QTest::keyClick(view, Qt::Key_F2);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    QString cell(int row, const QString& column) const { return grid.itemText(row, column); }
};

// Types text as key presses; QTest::keyClicks takes ASCII only.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class GridEditTest : public QObject {
    Q_OBJECT
private slots:
    void typingLimitCountsGbkBytes();
    void rejectedTextKeepsOldValueAndComesBack_data();
    void rejectedTextKeepsOldValueAndComesBack();
    void unchangedTextIsNotChecked();
    void enterAndTabRules();
    void focusLossAcceptsAndIsReportedOnce();
    void codeTableStoresItsValue();
    void oneClickOpensACodeList_data();
    void oneClickOpensACodeList();
    void eachKeystrokeTakenAndReported();
    void acceptTextOnDemand();
    void closingWithAPendingEditAsksNothing();
};

void GridEditTest::typingLimitCountsGbkBytes() {
    Form f;
    f.go(1, "da");
    QLineEdit* edit = f.open();
    QVERIFY(edit);
    edit->clear();
    typeText(edit, QString::fromUtf8("ab中文字"));
    QCOMPARE(edit->text(), QString::fromUtf8("ab中文")); // 6 bytes
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.cell(1, "da"), QString::fromUtf8("ab中文"));
}

// However the cell is left, a rejected text leaves the old value, the
// message comes after the focus has moved, and the cell gets the focus
// back with the typed text.
void GridEditTest::rejectedTextKeepsOldValueAndComesBack_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave"); // Enter, Tab, Down, click, other
    QTest::addColumn<QString>("old");
    QTest::newRow("da emptied, Enter") << "da"
                                       << ""
                                       << "Enter"
                                       << "w2";
    QTest::newRow("da emptied, Tab") << "da"
                                     << ""
                                     << "Tab"
                                     << "w2";
    QTest::newRow("da emptied, arrow") << "da"
                                       << ""
                                       << "Down"
                                       << "w2";
    QTest::newRow("da emptied, other row clicked") << "da"
                                                   << ""
                                                   << "click"
                                                   << "w2";
    QTest::newRow("da emptied, focus elsewhere") << "da"
                                                 << ""
                                                 << "other"
                                                 << "w2";
    QTest::newRow("xh1 zero") << "xh1"
                              << "0"
                              << "Enter"
                              << "2";
    QTest::newRow("xh1 not a number") << "xh1"
                                      << "x"
                                      << "other"
                                      << "2";
}

void GridEditTest::rejectedTextKeepsOldValueAndComesBack() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, old);
    Form f;
    f.go(2, column);
    QLineEdit* edit = f.open();
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QSignalSpy moved(f.view, &GridView::rowFocusChanged);
    if (leave == "Enter")
        QTest::keyClick(edit, Qt::Key_Return);
    else if (leave == "Tab")
        QTest::keyClick(edit, Qt::Key_Tab);
    else if (leave == "Down")
        QTest::keyClick(edit, Qt::Key_Down);
    else if (leave == "click")
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {},
                          f.view->visualRect(f.grid.index(0, 2)).center());
    else
        f.other->setFocus();
    QCOMPARE(f.cell(2, column), old);
    QTRY_COMPARE(f.errors.size(), 1);
    QCOMPARE(f.errors[0].row, 2);
    QCOMPARE(f.errors[0].column, column);
    QCOMPARE(f.errors[0].text, typed);
    if (leave == "other")
        QCOMPARE(f.errors[0].focus, f.other);
    QTRY_VERIFY(f.editor());
    QCOMPARE(f.editor()->text(), typed);
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->currentColumn(), column);
    QCOMPARE(moved.count(), 0);
    // A mended text is then taken.
    f.editor()->setText(column == "da" ? "good" : "5");
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QCOMPARE(f.cell(2, column), column == "da" ? "good" : "5");
    QCOMPARE(f.errors.size(), 1);
}

void GridEditTest::unchangedTextIsNotChecked() {
    Form f;
    f.grid.setItem(1, "da", "");
    f.go(1, "da");
    QVERIFY(f.open());
    QTest::keyClick(f.editor(), Qt::Key_Return); // left as it was: no check
    QCOMPARE(f.view->currentRow(), 2);
    QVERIFY(f.checked.isEmpty());
    QVERIFY(f.errors.isEmpty());
    // Spaces are not trimmed: they are a text.
    QTest::keyClick(f.view, Qt::Key_F2);
    f.editor()->clear();
    QTest::keyClicks(f.editor(), "  ");
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QCOMPARE(f.cell(2, "da"), "  ");
    QVERIFY(f.errors.isEmpty());
}

// Enter moves down with the editor open there; a column may ask Enter to
// act as Tab; Tab walks the editable columns, skipping bh, row by row.
void GridEditTest::enterAndTabRules() {
    Form f;
    f.go(1, "da");
    QTest::keyClicks(f.view, "x"); // a typed key opens the editor with it
    QVERIFY(f.editor());
    QCOMPARE(f.editor()->text(), "x");
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QCOMPARE(f.cell(1, "da"), "x");
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->currentColumn(), "da");
    QVERIFY(f.view->isEditing());
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    QTest::keyClick(f.view, Qt::Key_Return); // without an editor too
    QCOMPARE(f.view->currentRow(), 3);
    QTest::keyClick(f.view, Qt::Key_Return); // the last row stays
    QCOMPARE(f.view->currentRow(), 3);

    f.go(1, "a1");
    QTest::keyClicks(f.view, "y");
    QTest::keyClick(f.editor(), Qt::Key_Return); // as Tab: next row's first stop
    QCOMPARE(f.cell(1, "a1"), "y");
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->currentColumn(), "xh1");
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    f.go(1, "a1");
    QTest::keyClick(f.view, Qt::Key_Return); // without an editor too
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->currentColumn(), "xh1");
    QTest::keyClick(f.view, Qt::Key_Tab);
    QCOMPARE(f.view->currentColumn(), "da");
    QTest::keyClick(f.view, Qt::Key_Backtab);
    QTest::keyClick(f.view, Qt::Key_Backtab);
    QCOMPARE(f.view->currentRow(), 1);
    QCOMPARE(f.view->currentColumn(), "a1");
}

void GridEditTest::focusLossAcceptsAndIsReportedOnce() {
    Form f;
    QSignalSpy lost(f.view, &GridView::focusLost);
    QSignalSpy taken(f.view, &GridView::itemChanged);
    f.go(3, "da");
    QVERIFY(f.open()); // the focus going into the editor is not a loss
    QCOMPARE(lost.count(), 0);
    f.editor()->setText("new");
    f.other->setFocus();
    QCOMPARE(f.cell(3, "da"), "new");
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).toInt(), 3);
    QCOMPARE(lost.count(), 1);
    f.view->setFocus();
    f.other->setFocus();
    QCOMPARE(lost.count(), 2);
}

void GridEditTest::codeTableStoresItsValue() {
    Form f;
    f.go(2, "dc");
    QTest::keyClick(f.view, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), "对");
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(f.grid.item(2, "dc"), QVariant("0"));
    QCOMPARE(f.cell(2, "dc"), "错");
    QCOMPARE(f.checked, QStringList{"dc=0"});
}

// One click on a code-table cell is still a row click, and opens the list,
// whose pick is taken at once; other cells open nothing at one click.
void GridEditTest::oneClickOpensACodeList_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("opens");
    QTest::newRow("code table") << "dc" << true;
    QTest::newRow("text") << "da" << false;
    QTest::newRow("read-only") << "bh" << false;
}

void GridEditTest::oneClickOpensACodeList() {
    QFETCH(QString, column);
    QFETCH(bool, opens);
    Form f;
    QList<std::pair<int, QString>> clicks;
    connect(f.view, &GridView::clicked, f.view,
            [&clicks](int row, const GridHit& hit, Qt::KeyboardModifiers) {
                clicks << std::pair{row, hit.column};
            });
    const QRect cell = f.view->visualRect(f.grid.index(1, f.grid.column(column) - 1));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicks, (QList<std::pair<int, QString>>{{2, column}}));
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->isEditing(), opens);
    if (!opens)
        return;
    auto* list = f.view->viewport()->findChild<QComboBox*>();
    QVERIFY(list);
    QAbstractItemView* items = list->view();
    QTRY_VERIFY(items->isVisible());
    const QPoint pick(4, items->visualRect(items->model()->index(1, 0)).center().y()); // 错
    QTest::mouseMove(items->viewport(), pick);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, pick);
    QVERIFY(!items->isVisible());
    QCOMPARE(f.grid.item(2, "dc"), QVariant("0"));
    QCOMPARE(f.checked, QStringList{"dc=0"});
    QVERIFY(!f.view->isEditing());
    QCOMPARE(QApplication::focusWidget(), f.view);
    QCOMPARE(clicks.size(), 1); // the pick is no click on the grid
}

// A column that takes every keystroke holds the text typed so far, the
// caret staying put; each key is reported once, in the editor too.
void GridEditTest::eachKeystrokeTakenAndReported() {
    Form f;
    QList<int> keys;
    connect(f.view, &GridView::keyPressed, f.view,
            [&keys](int key, Qt::KeyboardModifiers) { keys << key; });
    QStringList edits;
    connect(f.view, &GridView::editChanged, f.view,
            [&edits](int, const QString&, const QString& text) { edits << text; });
    f.go(1, "a1");
    QTest::keyClick(f.view, Qt::Key_A);
    QTest::keyClick(f.editor(), Qt::Key_B);
    QCOMPARE(f.cell(1, "a1"), "ab");
    QTest::keyClick(f.editor(), Qt::Key_Left);
    QTest::keyClick(f.editor(), Qt::Key_X);
    QTest::keyClick(f.editor(), Qt::Key_Y);
    QCOMPARE(f.cell(1, "a1"), "axyb");
    QCOMPARE(edits, (QStringList{"a", "ab", "axb", "axyb"}));
    QCOMPARE(keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Left, Qt::Key_X, Qt::Key_Y}));
    QVERIFY(f.grid.isModified(1));
}

void GridEditTest::acceptTextOnDemand() {
    Form f;
    f.go(1, "da");
    QVERIFY(f.open());
    f.editor()->setText("kept");
    QVERIFY(f.view->acceptText());
    QCOMPARE(f.cell(1, "da"), "kept");
    f.editor()->setText("");
    QVERIFY(!f.view->acceptText());
    QCOMPARE(f.errors.size(), 1); // told at once
    QCOMPARE(f.cell(1, "da"), "kept");
    QCOMPARE(f.editor()->text(), "");
    QVERIFY(f.view->acceptText() || true); // a second call with nothing new
    QTest::qWait(1);
    QCOMPARE(f.errors.size(), 2);
}

// The window goes with a changed text in the editor: nothing is taken and
// the going window's check is not asked.
void GridEditTest::closingWithAPendingEditAsksNothing() {
    QStringList asked;
    {
        Form f;
        f.view->setItemCheck([&asked](int, const QString&, const QString& text) {
            asked << text;
            return true;
        });
        f.go(1, "da");
        QVERIFY(f.open());
        f.editor()->setText("pending");
    }
    QVERIFY(asked.isEmpty());
}

int runGridEditTests(int argc, char** argv) {
    GridEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "grid_edit_test.moc"
