// The word grid of the editing windows, through real clicks and keys.
#define QTEST_QPA_MOUSE_HANDLING // real press/release/double-click sequences
#include "scripted.h"

#include "kvt3_session.h"
#include "program_folder.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>
#include <kvt3/editing/w_bkj.h>
#include <kvt3/editing/w_lr.h>
#include <kvt3/editing/w_zbxs.h>
#include <kvt3/editing/word_grid.h>

#include <db/database.h>
#include <rt/clock.h>
#include <rt/gbk.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <ui/buttons.h>
#include <ui/tooltips.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVBoxLayout>

using kvt3::WordGrid;
using kvt3::WordGridKind;

namespace {

// A window with one word grid of three rows and a line edit to take the focus.
struct Editor {
    kvt::test::ScriptedUi ui;
    rt::GridData rows;
    QWidget window;
    rt::GridView* view = new rt::GridView;
    QLineEdit* other = new QLineEdit;
    kvt::Tooltips tips;
    WordGrid grid;
    QStringList played;

    explicit Editor(WordGridKind kind) : grid(kind, view, &rows, &tips) {
        // Runs before `registerWindows` and before any grid is built, so window names and globals
        // left by an earlier test cannot leak into this one.
        kvt3::resetGlobals();
        kvt3::registerWindows();
        // The layout takes `window` as its parent and puts `view` and `other` in it, so `window`
        // owns the two widgets that were allocated with `new` above.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        // `insertRow(0)` adds at the end here, so row i ends up holding bh = xh1 = i and the word
        // "wi". The tests below rely on that order, for example row 2 holds "w2".
        for (int i = 1; i <= 3; ++i) {
            const int row = rows.insertRow(0);
            for (const QString& c : {"bh", "xh1"})
                rows.setItem(row, c, i);
            rows.setItem(row, "da", QString("w%1").arg(i));
            // Only row 2's meaning begins with a "/ab/" transcription, which the paste and dialog
            // tests need to find in front of new text.
            rows.setItem(row, "lx2", i == 2 ? QString("/ab/意思") : QString("意思"));
            // A non-empty front part lets the empty-clipboard paste case show whether the cell was
            // kept or emptied.
            rows.setItem(row, "qbf", "q");
        }
        // The player records each word in `played` instead of sounding it, so the read-aloud
        // checks can compare a list.
        grid.setPlayer([this](const QString& w) { played << w; });
        window.resize(900, 300);
        window.show();
        // Clicks and key presses only reach an active window, so the constructor waits for
        // activation and fails the test when it does not come.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            QTest::qFail("window not active", __FILE__, __LINE__);
    }
    // Takes a 1-based row and a column name, and returns the centre of that cell in viewport
    // coordinates. `column()` is 1-based as well, so both are shifted by one. For example,
    // `cell(2, "da")` is view row 1 at the view index of "da".
    QPoint cell(int row, const QString& column) const {
        return view->visualRect(rows.index(row - 1, rows.column(column) - 1)).center();
    }
    // Returns the midpoint of a heading section in header-viewport coordinates: the section's left
    // edge plus half its width, at half the header's height.
    QPoint heading(const QString& column) const {
        const QHeaderView* h = view->horizontalHeader();
        const int c = rows.column(column) - 1;
        return {h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2};
    }
    // Opens the cell's editor, empties it, types and leaves by Enter.
    void type(int row, const QString& column, const QString& text) {
        // F2 opens the editor of the current cell only, so the view needs focus and the current
        // row and column must be set before the key goes in.
        view->setFocus();
        view->setCurrentRow(row);
        view->setCurrentColumn(column);
        QTest::keyClick(view, Qt::Key_F2);
        // After F2 the opened editor has the focus. If there is none, `QVERIFY` returns from
        // `type` only, and the test records the failure.
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The wait of 1 ms lets the value check run and show its message before the caller reads
        // the messages.
        QTest::qWait(1); // the item error is told once the focus has settled
    }
};

// A word bank with group 5 ("fruit", two words, positions 2 and 1), group 6,
// and one word of group 8 that has no group record.
struct Bank : kvt3::test::Session {
    // Everything here depends on the database the session prepared. Without it the test fails at
    // once instead of running against missing tables.
    Bank() {
        if (!ready)
            QTest::qFail("no database", __FILE__, __LINE__);
        // Group 5 has full fields and count 3. Group 6 has empty texts and a NULL day, and the
        // `groups()` dumps print that as "6|||six|0|<null>".
        kvt::test::execSql(
            "INSERT INTO zb (xh, szbm, bmlx, bt, cs, sj) VALUES "
            "(5, '12', 'lx', 'fruit', 3, '2026-12-01'), (6, '', '', 'six', 0, NULL)");
        // Word 11 is at position 1 and word 10 at position 2, so position order is the reverse of
        // id order. 'null' in qbf and hbf is stored text and prints as "null", unlike SQL NULL,
        // which prints as "<null>".
        kvt::test::execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                           "(10, 5, 2, 'pear', '梨', NULL, 'null', 'null'), "
                           "(11, 5, 1, 'apple', '苹果', 'r', 'an', 'null'), "
                           "(12, 8, 1, 'lone', '单', NULL, 'null', 'null')");
        kvt3::Globals& G = kvt3::g();
        // `cb_13` counts back from `dqsj` by the entry of `fxd` at the typed count. With `dqsj` at
        // 2026-12-14, count 1 gives 1 day back, 2026-12-13, and count 7 gives 60 days back,
        // 2026-10-15. Count 9 lies past the eight entries, and the day stays.
        G.dqsj = QDate(2026, 12, 14);
        G.fxd = {0, 1, 2, 4, 7, 15, 30, 60};
    }
    // Turns each row of a query into one string of its fields joined by '|', with SQL NULL printed
    // as "<null>". A query that fails gives the single line "error", so a comparison with expected
    // rows fails visibly.
    static QStringList table(const QString& sql) {
        QSqlQuery q(kvt::sqlca());
        QStringList out;
        if (!q.exec(sql))
            return {"error"};
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.value(i).isNull() ? "<null>" : q.value(i).toString());
            out << fields.join('|');
        }
        return out;
    }
    static QStringList words() {
        // Both dumps are ordered by id, so an index such as `words()[0]` or `groups()[1]` always
        // names the same record across a test.
        return table("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb ORDER BY 编号");
    }
    static QStringList groups() {
        return table("SELECT xh, szbm, bmlx, bt, cs, sj FROM zb ORDER BY xh");
    }
};

} // namespace

class TestEditing : public QObject {
    Q_OBJECT
private slots:
    void cellChecksAndMessages_data();
    void cellChecksAndMessages();
    void doubleClickPastes_data();
    void doubleClickPastes();
    void rightClickOpensTheCellDialog();
    void clickReadsAloudAndHeadingsSort();
    void helpText();

    void groupEditorOpens();
    void layoutAt1280x800();
    void adjustDateAndRestart();
    void saveChecksBeforeWriting_data();
    void saveChecksBeforeWriting();
    void saveWritesRowsAndGroup();
    void saveAndACountRaisedMeanwhile_data();
    void saveAndACountRaisedMeanwhile();
    void saveOverAnOddStoredDay();
    void saveWithIncompleteRows_data();
    void saveWithIncompleteRows();
    void renumberRepairedBySettingTheNumberBack();
    void failedCommitWritesNothing();
    void failedStatementWritesNothing_data();
    void failedStatementWritesNothing();
    void rowTools();
    void lookUp_data();
    void lookUp();
    void releaseWord();
    void deleteGroup_data();
    void deleteGroup();

    void entryOpensWithTheNextNumber_data();
    void entryOpensWithTheNextNumber();
    void entrySave_data();
    void entrySave();
    void entryRhymeParts();
    void entryLookUp_data();
    void entryLookUp();

    void rhymeOpensWithThePickedWords();
    void numberFieldRefusesTakenNumbers_data();
    void numberFieldRefusesTakenNumbers();
    void rhymeSave_data();
    void rhymeSave();
    void rhymeParts();
    void rhymeLookUpAndAddedRows();
};

void TestEditing::cellChecksAndMessages_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // "" = taken
    // The kinds go into the table as ints and come back out through `WordGridKind(kind)`.
    const int group = int(WordGridKind::GroupEditor), rhyme = int(WordGridKind::RhymeComposer),
              entry = int(WordGridKind::WordEntry);
    // The first three rows empty a required column in each kind of grid and expect the same
    // refusal text.
    QTest::newRow("word emptied") << group << "da"
                                  << ""
                                  << "该列内容不能为空!";
    QTest::newRow("meaning emptied") << rhyme << "lx2"
                                     << ""
                                     << "该列内容不能为空!";
    QTest::newRow("entry: word emptied") << entry << "da"
                                         << ""
                                         << "该列内容不能为空!";
    // Blanks count as a word here, and emptying the front part is accepted too. Only a position
    // below 1 or one that is not a number is refused, and the composer uses its own text for that.
    QTest::newRow("blanks are a word") << group << "da"
                                       << "  "
                                       << "";
    QTest::newRow("front part emptied") << group << "qbf"
                                        << ""
                                        << "";
    QTest::newRow("position 0") << group << "xh1"
                                << "0"
                                << "该列内容不能小于1!";
    QTest::newRow("composer: position 0") << rhyme << "xh1"
                                          << "0"
                                          << "序号不能小于1!";
    QTest::newRow("position not a number") << group << "xh1"
                                           << "x"
                                           << "该列内容不能小于1!";
    QTest::newRow("position 1") << group << "xh1"
                                << "1"
                                << "";
}

// Each row either expects no message and the typed text in the cell, or exactly one message with
// the fixed title and the cell still holding its value from before the edit.
void TestEditing::cellChecksAndMessages() {
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Editor e{WordGridKind(kind)};
    // Read before typing, so a refused edit can be shown to have left the stored value untouched.
    const QVariant old = e.rows.item(3, column);
    e.type(3, column, typed);
    if (message.isEmpty()) {
        QVERIFY(e.ui.messages.shown.isEmpty());
        QCOMPARE(e.rows.itemText(3, column), typed);
    } else {
        QCOMPARE(e.ui.messages.titles(), QStringList{"提示信息"});
        QCOMPARE(e.ui.messages.texts(), QStringList{message});
        QCOMPARE(e.rows.item(3, column), old);
    }
}

void TestEditing::doubleClickPastes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("cell");
    const int group = int(WordGridKind::GroupEditor), rhyme = int(WordGridKind::RhymeComposer),
              entry = int(WordGridKind::WordEntry);
    // Clip "abc\n" drops its one line feed and gives "abc". Clip "abc\r\n" only loses the "\n" and
    // gives "abc\r".
    QTest::newRow("one line feed dropped") << rhyme << 1 << "qbf"
                                           << "abc\n"
                                           << "abc";
    QTest::newRow("CR LF keeps its CR") << rhyme << 1 << "qbf"
                                        << "abc\r\n"
                                        << "abc\r";
    // Row 2's meaning starts with "/ab/". The expected cells show that transcription kept in front
    // of text pasted into the meaning, and put in front of text pasted into that row's word as
    // well.
    QTest::newRow("transcription kept in front") << group << 2 << "lx2"
                                                 << "new"
                                                 << "/ab/new";
    QTest::newRow("in front of a word too") << group << 2 << "da"
                                            << "cat"
                                            << "/ab/cat";
    QTest::newRow("no transcription") << group << 1 << "da"
                                      << "cat"
                                      << "cat";
    // Row 1's front part holds "q". The group editor keeps it when the clipboard is empty, while
    // the word entry grid empties the cell.
    QTest::newRow("empty clipboard: nothing") << group << 1 << "qbf"
                                              << ""
                                              << "q";
    QTest::newRow("entry: empty clipboard empties") << entry << 1 << "qbf"
                                                    << ""
                                                    << "";
    // Text pasted into a position column leaves "1" in place, and the test also checks that no
    // message is shown for the refusal.
    QTest::newRow("text into a position: refused") << group << 1 << "xh1"
                                                   << "abc"
                                                   << "1";
}

void TestEditing::doubleClickPastes() {
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, clip);
    QFETCH(QString, cell);
    Editor e{WordGridKind(kind)};
    e.ui.clipboard.setText(clip);
    // A real double-click at the cell centre, sent through the mouse handling that the file's
    // define switches on.
    QTest::mouseDClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(row, column));
    QCOMPARE(e.rows.itemText(row, column), cell);
    // No case shows a message, not even the refused paste into a position.
    QVERIFY(e.ui.messages.shown.isEmpty());
}

void TestEditing::rightClickOpensTheCellDialog() {
    Editor e(WordGridKind::GroupEditor);
    QStringList handed;
    // Held as a variable and captured by reference, so changing `answer` later changes what the
    // next `w_lr1` call returns.
    std::optional<QVariant> answer = QVariant("abc");
    // Each scripted modal records its name and, for `w_lr1`, its window title, so the final
    // comparison proves which dialog each right-click opened and in what order.
    rt::windows().scriptModal("w_lr1", [&](QWidget* w) {
        handed << "w_lr1:" + w->windowTitle();
        return answer;
    });
    rt::windows().scriptModal("w_yblr", [&](QWidget*) {
        handed << "w_yblr";
        return std::optional<QVariant>("/ ab/新");
    });
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(2, "qbf"));
    QCOMPARE(e.rows.itemText(2, "qbf"), "abc");
    answer = QVariant(""); // saved empty: the cell stays
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(2, "da"));
    QCOMPARE(e.rows.itemText(2, "da"), "w2");
    // The meaning column opens `w_yblr`, not `w_lr1`, and its answer "/ ab/新" replaces the whole
    // cell, space included.
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(1, "lx2"));
    QCOMPARE(e.rows.itemText(1, "lx2"), "/ ab/新");
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(1, "xh1")); // nothing
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::RightButton, {},
                      e.heading("da")); // nothing
    // Exactly three entries: the position cell and the heading opened nothing, and the front part
    // and the word opened `w_lr1` under different titles.
    QCOMPARE(handed, (QStringList{"w_lr1:前部分录入", "w_lr1:答案（单词）录入", "w_yblr"}));
}

// Checks that a left click plays the row's word only while reading aloud is on and the word is not
// empty. It also checks that heading clicks share one sort direction.
void TestEditing::clickReadsAloudAndHeadingsSort() {
    Editor e(WordGridKind::GroupEditor);
    bool readAloud = true;
    // Read at each click, so flipping `readAloud` between clicks changes the behaviour without
    // setting anything again.
    e.grid.setReadAloud([&readAloud] { return readAloud; });
    e.rows.setItem(3, "da", "");
    // A click on row 2's meaning plays that row's word "w2", not the text of the clicked cell.
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(2, "lx2"));
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(3, "da")); // empty: silent
    readAloud = false;
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(1, "da"));
    QCOMPARE(e.played, QStringList{"w2"});
    // One direction for all headings: descending first, then alternating.
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("da"));
    // Descending by word with row 3 emptied: "w2", "w1", "", which is bh 2, 1, 3.
    QCOMPARE(e.rows.columnValues(1), (QVariantList{2, 1, 3}));
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("bh"));
    // The shared direction flips with each heading click. The first click on bh therefore sorts
    // ascending (1, 2, 3), and the next one descending (3, 2, 1).
    QCOMPARE(e.rows.columnValues(1), (QVariantList{1, 2, 3}));
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("bh"));
    QCOMPARE(e.rows.columnValues(1), (QVariantList{3, 2, 1}));
}

void TestEditing::helpText() {
    {
        Editor e(WordGridKind::GroupEditor);
        kvt3::g().g_tsfs = 1; // still the status line
        // Two moves, the second into another cell, so the hover reaches a new cell and the status
        // line is updated.
        QTest::mouseMove(e.view->viewport(), e.cell(1, "da"));
        QTest::mouseMove(e.view->viewport(), e.cell(2, "da"));
        QCOMPARE(rt::statusLine().text(), e.grid.helpText());
    }
    Editor e(WordGridKind::RhymeComposer);
    QCOMPARE(e.grid.helpText(), "在单元格中双击，能把剪贴板中的内容粘贴到该单元格中。");
}

void TestEditing::groupEditorOpens() {
    // The session and its inserted rows live until the end of the test, so every window below
    // reads this bank.
    Bank b;
    kvt3::WZbxs d;
    // Opening with 5 fills the fields from group 5's zb record. The rows come in position order:
    // word 11 at position 1 comes before word 10 at position 2.
    d.opened(qint64(5));
    QCOMPARE(d.em_1->text(), "5");
    QCOMPARE(d.sle_bt->text(), "fruit");
    QCOMPARE(d.em_2->text(), "3");
    QCOMPARE(d.em_sj->text(), "2026-12-01");
    QCOMPARE(d.rows().columnValues(1), (QVariantList{11, 10})); // by position
    QCOMPARE(d.rows().itemText(1, "da"), "apple");
    // The tag of `cb_13` ends with the date that was set as `dqsj` in `Bank`.
    QVERIFY(d.cb_13->tag().endsWith("2026-12-14"));
    QVERIFY(!d.rows().columnAt(1).editable); // the record id
    // No such group: the starting values, no message; its words still show.
    kvt3::WZbxs e;
    // A double passed as the group number is cut to 8. Group 8 has no zb record, so the fields
    // keep their starting values and show no message, while its one word (12) still shows.
    e.opened(8.7);
    QCOMPARE(e.lsxh, 8);
    QCOMPARE(e.em_2->text(), "0");
    QCOMPARE(e.em_sj->text(), "1900-01-01");
    QCOMPARE(e.rows().rowCount(), 1);
    QVERIFY(b.ui.messages.shown.isEmpty());
}

// At 1280x800: 重新复习 as wide as its text, and every column of the entry
// window's grid, the remarks last, in view.
void TestEditing::layoutAt1280x800() {
    Bank b;
    // Set before the windows are built, so they are laid out for 1280x800.
    kvt3::g().newwidth1 = 1280;
    kvt3::g().newheight1 = 800;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // `cb_11` must be exactly as wide as its own size hint, neither squeezed nor stretched.
    QCOMPARE(d.cb_11->width(), d.cb_11->sizeHint().width());
    kvt3::WLr w;
    w.opened({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int lx3 = w.rows().column("lx3") - 1; // the view counts from 0
    QCOMPARE(lx3, w.rows().columnCount() - 1);
    // The last column, lx3, must have a width and lie fully inside the viewport, from its left
    // edge to its right edge. On failure the message gives the viewport width.
    QVERIFY(w.dw_1->columnWidth(lx3) > 0);
    QVERIFY(w.dw_1->columnViewportPosition(lx3) >= 0);
    QVERIFY2(w.dw_1->columnViewportPosition(lx3) + w.dw_1->columnWidth(lx3) <=
                 w.dw_1->viewport()->width(),
             qPrintable(QString("viewport %1").arg(w.dw_1->viewport()->width())));
}

void TestEditing::adjustDateAndRestart() {
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // 重新复习 always leaves its help in the status line.
    kvt3::g().g_tsfs = 1;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // A move onto the button and then one pixel aside produces the hover that writes the help.
    // `QTRY_COMPARE` polls until the status line holds the tag.
    QTest::mouseMove(d.cb_11, d.cb_11->rect().center());
    QTest::mouseMove(d.cb_11, d.cb_11->rect().center() + QPoint(1, 0));
    QTRY_COMPARE(rt::statusLine().text(), d.cb_11->tag());
    // Worked through `fxd` from 2026-12-14: 1 gives 2026-12-13, 7 gives 60 days back, 2026-10-15,
    // and 9 finds no entry, so the day stays.
    d.em_2->setText("1");
    d.cb_13->click();
    QCOMPARE(d.em_sj->text(), "2026-12-13");
    d.em_2->setText("7");
    d.cb_13->click();
    QCOMPARE(d.em_sj->text(), "2026-10-15");
    d.em_2->setText("9"); // no offset: the date stays
    d.cb_13->click();
    QCOMPARE(d.em_sj->text(), "2026-10-15");
    // `cb_13` only changes the field, and the stored group is still the one from `Bank`.
    QCOMPARE(b.groups()[0], "5|12|lx|fruit|3|2026-12-01"); // nothing written
    // Restart: today's system date, not the program date; the group opened.
    rt::Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    // Even with 6 typed in the number field, the restart sets count 1 and the fixed day on group
    // 5, the group that was opened, and group 6 is untouched.
    d.em_1->setText("6");
    d.cb_11->click();
    rt::Clock::clearFixed();
    QVERIFY(d.finished());
    QCOMPARE(b.groups()[0], "5|12|lx|fruit|1|2026-12-20");
    QCOMPARE(b.groups()[1], "6|||six|0|<null>");
}

void TestEditing::saveChecksBeforeWriting_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariantList>("positions");
    QTest::addColumn<QString>("message");
    // Positions are written into column 2 of the grid: a duplicate (1, 1), a gap (1, 3) and an
    // empty position are each refused with the same message.
    QTest::newRow("position twice") << "5"
                                    << "fruit" << QVariantList{1, 1} << "分序号错误,请修改。";
    QTest::newRow("position gap") << "5"
                                  << "fruit" << QVariantList{1, 3} << "分序号错误,请修改。";
    QTest::newRow("empty position")
        << "5"
        << "fruit" << QVariantList{1, QVariant()} << "分序号错误,请修改。";
    // Renumbering to 6 hits a group record, and 8 hits a number that only words carry. The two are
    // told apart by their messages.
    QTest::newRow("number of a group") << "6"
                                       << "fruit" << QVariantList{2, 1} << "主表中现有该序号";
    QTest::newRow("number of words") << "8"
                                     << "fruit" << QVariantList{2, 1} << "分表中现有该序号";
    QTest::newRow("number 0") << "0"
                              << "fruit" << QVariantList{2, 1} << "主序号不能小于1";
    QTest::newRow("no title") << "5"
                              << "  " << QVariantList{2, 1} << "标题不能为空";
}

// Each case also changes row 1's word, so there is something to write. The save must show one
// message, keep the window open and leave both tables unchanged.
void TestEditing::saveChecksBeforeWriting() {
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QVariantList, positions);
    QFETCH(QString, message);
    Bank b;
    const QStringList before = b.words() + b.groups();
    kvt3::WZbxs d;
    d.opened(qint64(5));
    d.em_1->setText(number);
    d.sle_bt->setText(title);
    // Fails the test when `assignColumn` reports the values were not placed, before any save is
    // tried.
    QVERIFY(d.rows().assignColumn(2, positions));
    d.rows().setItem(1, "da", "changed");
    d.cb_4->click();
    QCOMPARE(b.ui.messages.texts(), QStringList{message});
    QVERIFY(!d.finished());
    QCOMPARE(b.words() + b.groups(), before);
}

// A new row with id 0, a renumber to 9 and untrimmed texts, saved at once.
void TestEditing::saveWritesRowsAndGroup() {
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    const int added = d.rows().insertRow(0);
    d.rows().setItem(added, "bh", 0);
    d.rows().setItem(added, "xh1", 3);
    // The trace of this row, seen in the expected record 13: " plum " is trimmed to "plum", "
    // kept" in lx3 keeps its leading blanks, and the blank front part and the empty back part are
    // stored as the text "null".
    d.rows().setItem(added, "da", " plum ");
    d.rows().setItem(added, "lx2", "李子");
    d.rows().setItem(added, "lx3", "  kept");
    d.rows().setItem(added, "qbf", " ");
    // Trimmed to "end" on word 11, which was otherwise unchanged.
    d.rows().setItem(1, "hbf", "end ");
    d.em_1->setText("9");
    d.sle_szbm->setText(" 34 ");
    d.cb_4->click();
    QVERIFY(b.ui.messages.shown.isEmpty());
    QVERIFY(d.finished());
    // Words 10 and 11 move from group 5 to 9, word 12 of group 8 is untouched, and the new row
    // takes id 13, the next after 12.
    QCOMPARE(b.words(),
             (QStringList{"10|9|2|pear|梨|<null>|null|null", "11|9|1|apple|苹果|r|an|end",
                          "12|8|1|lone|单|<null>|null|null", "13|9|3|plum|李子|  kept|null|null"}));
    // Index 1 because the records are ordered by xh: 6 comes first and 9 second. The number
    // changed and szbm " 34 " is trimmed.
    QCOMPARE(b.groups()[1], "9|34|lx|fruit|3|2026-12-01");
}

// The other program raises the study count while the editor is open. A
// save that leaves the count alone keeps the raise; one that changes the
// count or the day writes nothing, names the stored values, keeps the
// entries, and writes them on the second press.
void TestEditing::saveAndACountRaisedMeanwhile_data() {
    // `afterFirst` is group 5's record right after the first click of save.
    QTest::addColumn<QString>("cs");
    QTest::addColumn<QString>("sj");
    QTest::addColumn<QString>("afterFirst");
    // With the count left at 3, the title "fruits" is written over the raised count 4. When the
    // count or the day differs, the record stays at "fruit" with count 4.
    QTest::newRow("count left alone") << "3"
                                      << "2026-12-01"
                                      << "5|12|lx|fruits|4|2026-12-01";
    QTest::newRow("count changed") << "7"
                                   << "2026-12-01"
                                   << "5|12|lx|fruit|4|2026-12-01";
    QTest::newRow("day changed") << "3"
                                 << "2026-12-05"
                                 << "5|12|lx|fruit|4|2026-12-01";
}

// A stored day the program would not write itself: the guard compares it
// as stored, so the save goes through once nothing else changed it.
void TestEditing::saveOverAnOddStoredDay() {
    Bank b;
    // Stored text that is not a plain date, to check that the save compares and replaces it as it
    // is.
    kvt::test::execSql("UPDATE zb SET sj = '2026-12-01x' WHERE xh = 5");
    kvt3::WZbxs d;
    d.opened(qint64(5));
    d.em_2->setText("4");
    d.cb_4->click();
    QVERIFY(b.ui.messages.shown.isEmpty());
    QVERIFY(d.finished());
    // The save writes count 4 and the day from the field, "2026-12-01", over the odd stored text.
    QCOMPARE(b.groups()[0], QString("5|12|lx|fruit|4|2026-12-01"));
}
void TestEditing::saveAndACountRaisedMeanwhile() {
    QFETCH(QString, cs);
    QFETCH(QString, sj);
    QFETCH(QString, afterFirst);
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // Raised after `opened`, so the window still holds count 3 while the table holds 4.
    kvt::test::execSql("UPDATE zb SET cs = cs + 1 WHERE xh = 5"); // the companion's raise
    d.sle_bt->setText("fruits");
    d.em_2->setText(cs);
    d.em_sj->setText(sj);
    d.cb_4->click();
    QCOMPARE(b.groups()[0], afterFirst);
    // Only the "count left alone" row expects "fruits" after the first click, so that row ends
    // here with the window finished and no message.
    if (afterFirst.contains("fruits")) {
        QVERIFY(d.finished());
        QVERIFY(b.ui.messages.shown.isEmpty());
        return;
    }
    QVERIFY(!d.finished());
    QCOMPARE(b.ui.messages.titles(), QStringList{"主表更新错误"});
    // The message names the stored count and day, "4次、2026-12-01".
    QVERIFY2(b.ui.messages.texts()[0].contains("4次、2026-12-01"),
             qPrintable(b.ui.messages.texts()[0]));
    // The window keeps what was typed, and the words are not touched by the refused click either.
    QCOMPARE(d.em_2->text(), cs);
    QCOMPARE(d.sle_bt->text(), QString("fruits"));
    QCOMPARE(b.words()[0], QString("10|5|2|pear|梨|<null>|null|null"));
    // The second press writes the typed count and day as they are.
    d.cb_4->click();
    QVERIFY(d.finished());
    QCOMPARE(b.groups()[0], "5|12|lx|fruits|" + cs + "|" + sj);
}

// Apricot (stored, row 1), pear (stored, row 2) and plum (new, row 3); one
// cell emptied. A stored word is never left under the old number of a
// renumbered group; a new row's word was never stored, so it may be.
void TestEditing::saveWithIncompleteRows_data() {
    QTest::addColumn<bool>("withPlum");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after"); // fb rows, then zb rows; empty: nothing written
    // The expected dumps are built from these records: group-5 words are listed by id, and a new
    // plum takes id 13.
    const QString pear5 = "10|5|2|pear|梨|<null>|null|null",
                  lone = "12|8|1|lone|单|<null>|null|null", group5 = "5|12|lx|fruit|3|2026-12-01",
                  group6 = "6|||six|0|<null>", plum5 = "13|5|3|plum|李子|<null>|null|null";
    const QStringList refused{"答案和中文均不能为空"};
    // With a renumber to 9, an emptied stored word, whether in the middle, last or first, stops
    // the whole save with the refusal and writes nothing.
    QTest::newRow("stored word in the middle, renumbered")
        << true << 2 << "9" << refused << QStringList();
    QTest::newRow("stored last word, renumbered") << false << 2 << "9" << refused << QStringList();
    QTest::newRow("stored first word, renumbered") << true << 1 << "9" << refused << QStringList();
    // Only the new plum row is incomplete here. The complete stored words move to 9, with apricot,
    // while plum and group 5's record stay as they were and the refusal is still told.
    QTest::newRow("new last row, renumbered")
        << true << 3 << "9" << refused
        << QStringList{"10|9|2|pear|梨|<null>|null|null", "11|9|1|apricot|苹果|r|an|null", lone,
                       group5, group6};
    // With the number kept and plum following pear, pear stays as stored, plum is written as 13,
    // and no message appears. When pear is the last row, the refusal appears, but apricot is still
    // written.
    QTest::newRow("stored word in the middle, number kept")
        << true << 2 << "5" << QStringList()
        << QStringList{pear5, "11|5|1|apricot|苹果|r|an|null", lone, plum5, group5, group6};
    QTest::newRow("stored last word, number kept")
        << false << 2 << "5" << refused
        << QStringList{pear5, "11|5|1|apricot|苹果|r|an|null", lone, group5, group6};
}

void TestEditing::saveWithIncompleteRows() {
    QFETCH(bool, withPlum);
    QFETCH(int, row);
    QFETCH(QString, number);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    Bank b;
    const QStringList before = b.words() + b.groups();
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // Row 1 changes from apple to apricot, so every case has a change to save or to keep back.
    d.rows().setItem(1, "da", "apricot");
    if (withPlum) {
        const int added = d.rows().insertRow(0);
        d.rows().setItem(added, "bh", 0);
        d.rows().setItem(added, "xh1", 3);
        d.rows().setItem(added, "da", "plum");
        d.rows().setItem(added, "lx2", "李子");
    }
    // A blank meaning counts as empty.
    d.rows().setItem(row, "lx2", " ");
    d.em_1->setText(number);
    d.cb_4->click();
    QCOMPARE(b.ui.messages.texts(), messages);
    // The window finishes exactly when no message was shown.
    QCOMPARE(d.finished(), messages.isEmpty());
    // An empty `after` means nothing may have been written.
    QCOMPARE(b.words() + b.groups(), after.isEmpty() ? before : after);
}

// A renumber with an incomplete new last row moves the complete words only;
// completed, the row's save finds the new number taken by those words, and
// setting the number back saves the whole group.
void TestEditing::renumberRepairedBySettingTheNumberBack() {
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // Plum has no meaning yet, so the first save moves only the complete words to 9 and leaves
    // group 5's record unchanged.
    const int added = d.rows().insertRow(0);
    d.rows().setItem(added, "bh", 0);
    d.rows().setItem(added, "xh1", 3);
    d.rows().setItem(added, "da", "plum");
    d.em_1->setText("9");
    d.cb_4->click();
    QCOMPARE(b.words()[0], "10|9|2|pear|梨|<null>|null|null");
    QCOMPARE(b.groups()[0], "5|12|lx|fruit|3|2026-12-01");
    d.rows().setItem(added, "lx2", "李子");
    // Now complete, plum's save finds the number 9 already held by the moved words and is refused,
    // and the window stays open.
    d.cb_4->click();
    QVERIFY(!d.finished());
    d.em_1->setText("5");
    d.cb_4->click();
    // The first message is from the first click, the second from the refused second click. The
    // third click, back at 5, shows none.
    QCOMPARE(b.ui.messages.texts(), (QStringList{"答案和中文均不能为空", "分表中现有该序号"}));
    QVERIFY(d.finished());
    // All of group 5 is back under 5 and plum is added as 13, while group 5's record is still as
    // first stored.
    QCOMPARE(b.words(),
             (QStringList{"10|5|2|pear|梨|<null>|null|null", "11|5|1|apple|苹果|r|an|null",
                          "12|8|1|lone|单|<null>|null|null", "13|5|3|plum|李子|<null>|null|null"}));
    QCOMPARE(b.groups()[0], "5|12|lx|fruit|3|2026-12-01");
}

// The commit of the words written before a missing meaning fails: it is
// told, nothing of the click stays, and a retry without the cause saves them.
void TestEditing::failedCommitWritesNothing() {
    Bank b;
    // A deferred constraint that every word update breaks fails at the commit.
    kvt::test::execSql("PRAGMA foreign_keys = ON");
    kvt::test::execSql("CREATE TABLE owner (id INTEGER PRIMARY KEY)");
    kvt::test::execSql(
        "CREATE TABLE owned (id INTEGER REFERENCES owner (id) DEFERRABLE INITIALLY DEFERRED)");
    // Each update of fb inserts an `owned` row pointing at an `owner` id that does not exist.
    // Since the reference is deferred, the failure only comes at the commit.
    kvt::test::execSql(
        "CREATE TRIGGER t AFTER UPDATE ON fb BEGIN INSERT INTO owned VALUES (1); END");
    const QStringList before = b.words() + b.groups();
    kvt3::WZbxs d;
    d.opened(qint64(5));
    d.rows().setItem(1, "da", "apricot");
    const int added = d.rows().insertRow(0);
    d.rows().setItem(added, "bh", 0);
    d.rows().setItem(added, "xh1", 3);
    d.rows().setItem(added, "da", "plum");
    d.em_1->setText("9");
    d.cb_4->click();
    QCOMPARE(b.ui.messages.titles(), QStringList{"分表更新错误"});
    QVERIFY2(b.ui.messages.texts()[0].startsWith("出错信息:") &&
                 b.ui.messages.texts()[0].contains("FOREIGN KEY"),
             qPrintable(b.ui.messages.texts()[0]));
    QVERIFY(!d.finished());
    QCOMPARE(b.words() + b.groups(), before);
    // The trigger's own insert was rolled back with the rest of the click.
    QCOMPARE(Bank::table("SELECT count(*) FROM owned"), QStringList{"0"});
    kvt::test::execSql("DROP TRIGGER t");
    b.ui.messages.clear();
    d.cb_4->click();
    // Without the trigger, the retry is still refused for plum's missing meaning. The complete
    // words are written under 9, apricot included.
    QCOMPARE(b.ui.messages.texts(), QStringList{"答案和中文均不能为空"});
    QCOMPARE(b.words()[1], "11|9|1|apricot|苹果|r|an|null");
}

// A statement failing in the middle: nothing of that click is written,
// the window keeps its values, and a retry after the cause is gone saves once.
void TestEditing::failedStatementWritesNothing_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("title");
    // Two triggers abort an insert into fb or an update of zb. The other two rows delete the
    // stored word or the group the window opened, and the expected titles show that this is
    // reported as an update failure.
    QTest::newRow("word insert")
        << "CREATE TRIGGER t BEFORE INSERT ON fb BEGIN SELECT RAISE(ABORT, 'full'); END"
        << "分表添加错误";
    QTest::newRow("group update")
        << "CREATE TRIGGER t BEFORE UPDATE ON zb BEGIN SELECT RAISE(ABORT, 'full'); END"
        << "主表更新错误";
    QTest::newRow("word gone") << "DELETE FROM fb WHERE 编号 = 10"
                               << "分表更新错误";
    QTest::newRow("group gone") << "DELETE FROM zb WHERE xh = 5"
                                << "主表更新错误";
}

void TestEditing::failedStatementWritesNothing() {
    QFETCH(QString, sql);
    QFETCH(QString, title);
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // Before the failing click the grid holds a new complete row and a changed stored word, so
    // both an insert and updates are attempted.
    const int added = d.rows().insertRow(0);
    d.rows().setItem(added, "bh", 0);
    d.rows().setItem(added, "xh1", 3);
    d.rows().setItem(added, "da", "plum");
    d.rows().setItem(added, "lx2", "李子");
    d.rows().setItem(1, "da", "apricot");
    kvt::test::execSql(sql);
    // Taken after `sql` ran, so a deleted record is part of the baseline and not counted as
    // written by the save.
    const QStringList before = b.words() + b.groups();
    d.cb_4->click();
    QCOMPARE(b.ui.messages.titles(), QStringList{title});
    QVERIFY(b.ui.messages.texts()[0].startsWith("出错信息:"));
    QVERIFY(!d.finished());
    QCOMPARE(b.words() + b.groups(), before);
    // The grid still holds its three rows: the two stored words and plum.
    QCOMPARE(d.rows().rowCount(), 3);
}

void TestEditing::rowTools() {
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    rt::GridData& rows = d.rows();
    // The copy lists the rows in position order, with fields in the order bh, xh1, da, lx2, qbf,
    // hbf, lx3. Each row ends with CR LF, and lx3's NULL becomes empty.
    d.cb_12->click();
    QCOMPARE(b.ui.clipboard.text(),
             "11\t1\tapple\t苹果\tan\tnull\tr\r\n10\t2\tpear\t梨\tnull\tnull\t\r\n");
    rows.sort("da", false); // pear, apple
    // After the grid is sorted by word descending, `cb_10` numbers positions in the shown order:
    // pear at 1, apple at 2.
    d.cb_10->click();
    QCOMPARE(rows.columnValues(1), (QVariantList{10, 11}));
    QCOMPARE(rows.columnValues(2), (QVariantList{1, 2}));
    // Columns 5 and 6 of both rows become empty strings.
    d.cb_9->click();
    QCOMPARE(rows.columnValues(5), (QVariantList{"", ""}));
    QCOMPARE(rows.columnValues(6), (QVariantList{"", ""}));
    d.dw_1->setCurrentRow(2);
    d.cb_8->click(); // below the last row: appended
    // The appended row has id 0, and the current row stays at 2.
    QCOMPARE(rows.columnValues(1), (QVariantList{10, 11, 0}));
    QCOMPARE(d.dw_1->currentRow(), 2);
    d.dw_1->setCurrentRow(1);
    d.cb_1->click(); // above the first: the current row stays on its word
    // A row with id 0 is added above, and the current row moves to 2, so it still points at word
    // 10.
    QCOMPARE(rows.columnValues(1), (QVariantList{0, 10, 11, 0}));
    QCOMPARE(rows.item(d.dw_1->currentRow(), "bh"), QVariant(10));
    QVERIFY(rows.item(1, "da").isNull());
    kvt3::WZbxs e;
    // A group with no words. `cb_1` on an empty grid still adds one row.
    e.opened(qint64(77)); // no words
    e.cb_1->click();
    QCOMPARE(e.rows().columnValues(1), (QVariantList{0}));
}

// The current row gets the newest record of its word, taken over when it is
// in no group (and not in the grid already), else copied with id 0; the
// dictionary fills a meaning the word bank lacks.
void TestEditing::lookUp_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row"); // bh|xh1|da|lx2|qbf|hbf|lx3 after
    // The `row` column lists bh, xh1, da, lx2, qbf, hbf, lx3. With a meaning already present or a
    // blank word, only a message appears and the row keeps what was set.
    QTest::newRow("meaning present") << "x"
                                     << "有"
                                     << "中文栏已有内容，无需查找"
                                     << "0|<null>|x|有|<null>|<null>|<null>";
    QTest::newRow("blank word") << "  "
                                << ""
                                << "请在新增行、答案列输入单词"
                                << "0|<null>|  ||<null>|<null>|<null>";
    // " apple " is trimmed and found in group 5, so it is copied with id 0, keeping position 1 and
    // its parts.
    QTest::newRow("in a group: copied") << " apple "
                                        << ""
                                        << ""
                                        << "0|1|apple|苹果|an|null|r";
    // Kiwi (13) is in no group, so its record is taken over with id 13 and position 0.
    QTest::newRow("in no group: taken over") << "kiwi"
                                             << ""
                                             << ""
                                             << "13|0|kiwi|猕猴桃|null|null|k";
    // Fig has records 14 and 15, and the higher id 15 with meaning "新" is used.
    QTest::newRow("newest record wins") << "fig"
                                        << ""
                                        << ""
                                        << "15|0|fig|新|null|null|";
    // The dictionary line "don't" has the meaning "不要\n做" with a literal backslash-n. The expected
    // meaning "不要做" shows those two characters dropped.
    QTest::newRow("dictionary only") << "don't"
                                     << ""
                                     << ""
                                     << "0|0|don't|不要做|||";
    // Plum's only bank record (16, group 6) has an empty meaning. It is copied with its parts, and
    // the meaning "李子" is taken from the dictionary.
    QTest::newRow("bank without meaning") << "plum"
                                          << ""
                                          << ""
                                          << "0|3|plum|李子|a|b|c";
    QTest::newRow("already in the grid: copied") << "kiwi+"
                                                 << ""
                                                 << ""
                                                 << "0|0|kiwi|猕猴桃|null|null|k";
    QTest::newRow("nowhere") << "zzz"
                             << ""
                             << "找不到,请在答案列重新输入单词。"
                             << "0|<null>|zzz||<null>|<null>|<null>";
}

void TestEditing::lookUp() {
    QFETCH(QString, word);
    QFETCH(QString, meaning);
    QFETCH(QString, message);
    QFETCH(QString, row);
    Bank b;
    kvt::test::execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                       "(13, 0, 0, 'kiwi', '猕猴桃', 'k', 'null', 'null'), "
                       "(14, 0, 0, 'fig', '旧', '', 'null', 'null'), "
                       "(15, 0, 0, 'fig', '新', '', 'null', 'null'), "
                       "(16, 6, 3, 'plum', '', 'c', 'a', 'b')");
    // The dictionary is written in GBK, with word and meaning separated by a tab.
    kvt::test::writeFile(b.folder.file("zd.txt"),
                         rt::toGbk(QString::fromUtf8("don't\t不要\\n做\nplum\t李子\n")));
    kvt3::g().zdwj = b.folder.file("zd.txt");
    kvt3::WZbxs d;
    d.opened(qint64(5));
    d.dw_1->setCurrentRow(2);
    d.cb_8->click();
    // The '+' marker: row 3 is first given record 13 with word kiwi, and another row is added, so
    // record 13 already sits in the grid when the lookup runs.
    if (word.endsWith('+')) { // the record is in the grid already
        word.chop(1);
        d.rows().setItem(3, "bh", 13);
        d.rows().setItem(3, "da", word);
        d.rows().setItem(3, "lx2", "x");
        d.cb_8->click();
    }
    d.dw_1->setCurrentRow(3);
    // The lookup works on the current row, row 3, with the word and meaning of this case.
    d.rows().setItem(3, "da", word);
    d.rows().setItem(3, "lx2", meaning);
    d.cb_7->click();
    QCOMPARE(b.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QStringList cells;
    for (const QVariant& v : d.rows().rowValues(3))
        cells << (v.isNull() ? "<null>" : v.toString());
    QCOMPARE(cells.join('|'), row);
}

void TestEditing::releaseWord() {
    Bank b;
    kvt3::WZbxs d;
    d.opened(qint64(5));
    // The first confirmation is answered with the second button, which cancels. Every later one is
    // answered with the first.
    b.ui.messages.answers = {rt::Answer::Second, rt::Answer::First, rt::Answer::First,
                             rt::Answer::First, rt::Answer::First};
    d.dw_1->setCurrentRow(2); // pear, 10
    d.cb_2->click();          // Cancel
    QCOMPARE(d.rows().rowCount(), 2);
    kvt::test::execSql(
        "CREATE TRIGGER t BEFORE UPDATE ON fb BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // Confirmed, but the update fails on the trigger. The error is told, and the grid row is kept.
    d.cb_2->click(); // fails: the row stays
    QCOMPARE(d.rows().rowCount(), 2);
    d.cb_8->click();
    d.dw_1->setCurrentRow(3);
    // The appended row has id 0, so there is no record to update and only the grid row goes. The
    // confirmation still names id 0.
    d.cb_2->click(); // id 0: no statement runs, only the grid row goes
    QCOMPARE(d.rows().rowCount(), 2);
    kvt::test::execSql("DROP TRIGGER t");
    d.dw_1->setCurrentRow(2);
    d.cb_2->click();
    QCOMPARE(d.rows().columnValues(1), (QVariantList{11}));
    // Released pear keeps its record with group and position both set to 0, and only word 11 stays
    // in the grid.
    QCOMPARE(b.words()[0], "10|0|0|pear|梨|<null>|null|null");
    QCOMPARE(b.ui.messages.texts(),
             (QStringList{"按确定将清除编号为10的记录在分表中的分组信息",
                          "按确定将清除编号为10的记录在分表中的分组信息", "出错信息:locked",
                          "按确定将清除编号为0的记录在分表中的分组信息",
                          "按确定将清除编号为10的记录在分表中的分组信息"}));
}

void TestEditing::deleteGroup_data() {
    QTest::addColumn<bool>("withWords");
    // Without words, `cb_6` is used, and the trigger blocks fb updates. With words, `cb_5` is
    // used, and the trigger blocks fb deletes.
    QTest::newRow("release the words") << false;
    QTest::newRow("with the words") << true;
}

void TestEditing::deleteGroup() {
    QFETCH(bool, withWords);
    Bank b;
    b.ui.messages.answers = {rt::Answer::First, rt::Answer::First, rt::Answer::First};
    // A failure in the second statement undoes the first.
    kvt::test::execSql(
        withWords ? "CREATE TRIGGER t BEFORE DELETE ON fb BEGIN SELECT RAISE(ABORT, 'no'); END"
                  : "CREATE TRIGGER t BEFORE UPDATE ON fb BEGIN SELECT RAISE(ABORT, 'no'); END");
    QStringList afterFailure;
    // Runs as the modal `w_zbxs` window inside `exec` below. The first click fails on the trigger.
    // The state is saved, the trigger dropped, and the click repeated, and the window's result
    // becomes `exec`'s value.
    rt::windows().scriptModal("w_zbxs", [withWords, &afterFailure](QWidget* w) {
        auto* d = static_cast<kvt3::WZbxs*>(w);
        d->em_1->setText("6"); // the opened group is deleted, not the shown number
        (withWords ? d->cb_5 : d->cb_6)->click();
        if (d->finished())
            return d->resultValue();
        afterFailure = Bank::groups() + Bank::words();
        kvt::test::execSql("DROP TRIGGER t");
        (withWords ? d->cb_5 : d->cb_6)->click();
        return d->resultValue();
    });
    // Taken before `exec`, so comparing it with `afterFailure` shows that the failed click left
    // neither table changed.
    const QStringList before = b.groups() + b.words();
    QCOMPARE(rt::windows().exec("w_zbxs", qint64(5)), std::optional<QVariant>(1));
    // The second shown text is the failure, after the first confirmation.
    QVERIFY(b.ui.messages.texts()[1].startsWith("出错信息:"));
    QCOMPARE(afterFailure, before); // the failed click wrote nothing
    // Only group 6 is left. With words, only word 12 of group 8 stays; without them, pear stays
    // with group and position 0.
    QCOMPARE(b.groups(), QStringList{"6|||six|0|<null>"});
    if (withWords)
        QCOMPARE(b.words(), QStringList{"12|8|1|lone|单|<null>|null|null"});
    else
        QCOMPARE(b.words()[0], "10|0|0|pear|梨|<null>|null|null");
}

namespace {
// Picked in the word query: kiwi in no group (13), apple of group 5 (copied).
kvt3::BkjSt picked() {
    // The four lists are parallel: index i of each describes the i-th picked word. Kiwi keeps its
    // id 13, and apple has 0.
    kvt3::BkjSt st;
    st.dz = {"kiwi", "apple"};
    st.zw = {"/ki/猕猴桃", "苹果"};
    st.bz = {"k", ""};
    st.bh = {13, 0};
    return st;
}
} // namespace

// The proposed number follows the highest one that a group record or a word
// carries (the bank: groups 5 and 6, a word of group 8 without its record).
void TestEditing::entryOpensWithTheNextNumber_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("proposed");
    // The highest number in the bank is group 8 of word 12, so 9 is proposed. Without groups 5 and
    // 6 the words still give 9, and without words groups 5 and 6 give 7.
    QTest::newRow("a word's number above the groups") << QStringList() << "9";
    QTest::newRow("words without group records") << QStringList{"DELETE FROM zb"} << "9";
    QTest::newRow("groups without words") << QStringList{"DELETE FROM fb"} << "7";
    // With no groups and every word at number 0, the highest is 0 and 1 is proposed. With both
    // tables empty, the field stays empty.
    QTest::newRow("words outside any group")
        << QStringList{"DELETE FROM zb", "UPDATE fb SET xh = 0, xh1 = 0"} << "1";
    QTest::newRow("nothing: no number to propose")
        << QStringList{"DELETE FROM zb", "DELETE FROM fb"} << "";
}

void TestEditing::entryOpensWithTheNextNumber() {
    QFETCH(QStringList, sql);
    QFETCH(QString, proposed);
    Bank b;
    for (const QString& statement : sql)
        kvt::test::execSql(statement);
    kvt3::WLr w;
    w.opened({});
    // The entry window opens with five empty rows, count 0 and day 1990-01-01, whatever the bank
    // holds.
    QCOMPARE(w.rows().rowCount(), 5);
    QCOMPARE(w.em_1->text(), proposed);
    QCOMPARE(w.em_2->text(), "0");
    QCOMPARE(w.em_sj->text(), "1990-01-01");
    kvt3::WBkj r;
    // The rhyme window proposes the same number from the same bank.
    r.opened(QVariant::fromValue(picked()));
    QCOMPARE(r.em_1->text(), proposed);
}

// Rows 1 and 3 complete, row 2 without its word.
void TestEditing::entrySave_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("added"); // new fb rows, then zb rows
    // Rows 1 and 3 become words 13 and 14 at positions 1 and 2, because row 2 without a word is
    // skipped. " cat" and "狗 " are trimmed, and NULL front or back parts are stored as "null". The
    // group is stored with its title trimmed to "new".
    QTest::newRow("a group") << "7"
                             << " new "
                             << ""
                             << ""
                             << QStringList{"13|7|1|cat|猫|<null>|null|c",
                                            "14|7|2|dog|狗|<null>|d|null",
                                            "5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>",
                                            "7|||new|2|2020-02-02"};
    // With no title the words are saved outside any group (0|0) and the group record is not.
    QTest::newRow("no title: words alone")
        << "7"
        << ""
        << ""
        << "标题为空,只保存分表信息，主表（分组）信息不能保存。"
        << QStringList{"13|0|0|cat|猫|<null>|null|c", "14|0|0|dog|狗|<null>|d|null",
                       "5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>"};
    QTest::newRow("number taken") << "6"
                                  << "new"
                                  << ""
                                  << "该序号已经存在"
                                  << QStringList{"5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>"};
    QTest::newRow("number of words only")
        << "8"
        << "new" << QString() << "该序号已经存在"
        << QStringList{"5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>"};
    QTest::newRow("number 0") << "0"
                              << "new"
                              << ""
                              << "序号不能小于1"
                              << QStringList{"5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>"};
    // The trigger refuses only "dog", yet cat is not kept either: a refused word stops the whole
    // save.
    QTest::newRow("second word refused")
        << "7"
        << "new"
        << "CREATE TRIGGER t BEFORE INSERT ON fb WHEN NEW.da = 'dog' BEGIN SELECT RAISE(ABORT, "
           "'no'); END"
        << "出错信息:no" << QStringList{"5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>"};
}

void TestEditing::entrySave() {
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    QFETCH(QStringList, added);
    Bank b;
    if (!trigger.isEmpty())
        kvt::test::execSql(trigger);
    kvt3::WLr w;
    w.opened({});
    rt::GridData& rows = w.rows();
    rows.setItem(1, "da", " cat");
    rows.setItem(1, "lx2", "猫");
    rows.setItem(1, "hbf", "c");
    rows.setItem(2, "lx2", "无词");
    rows.setItem(3, "da", "dog");
    rows.setItem(3, "lx2", "狗 ");
    rows.setItem(3, "qbf", "d");
    w.em_1->setText(number);
    w.sle_bt->setText(title);
    w.em_2->setText("2");
    w.em_sj->setText("2020-02-02");
    w.cb_4->click();
    if (message.isEmpty())
        QCOMPARE(b.ui.messages.texts(), QStringList());
    else
        QVERIFY2(b.ui.messages.texts().join("/").startsWith(message),
                 qPrintable(b.ui.messages.texts().join("/")));
    // `mid(3)` skips the three bank words 10, 11 and 12, which come first in id order.
    QCOMPARE(b.words().mid(3) + b.groups(), added);
    if (message.isEmpty()) {
        // Ready for the next group.
        QCOMPARE(w.em_1->text(), "8");
        QCOMPARE(w.sle_bt->text(), "");
        QCOMPARE(w.em_2->text(), "0");
        QCOMPARE(w.em_sj->text(), "2020-02-02");
        QCOMPARE(rows.rowCount(), 0);
    } else if (title.isEmpty()) {
        // After saving words alone, the grid is emptied but the typed number stays.
        QCOMPARE(rows.rowCount(), 0);
        QCOMPARE(w.em_1->text(), number);
    } else {
        QCOMPARE(rows.rowCount(), 5); // refused: everything kept for a retry
    }
}

void TestEditing::entryRhymeParts() {
    Bank b;
    kvt3::WLr w;
    w.opened({});
    rt::GridData& rows = w.rows();
    rows.setItem(1, "da", "desk");
    rows.setItem(1, "lx2", "/desk/ 书桌");
    rows.setItem(1, "qbf", "typed");
    rows.setItem(2, "lx2", " 只有释义 ");
    rows.setItem(3, "da", "word");
    // The two buttons together build both parts. The front part is the meaning without its
    // "/desk/" transcription, replacing the typed "typed". The back part is word(meaning).
    w.cb_5->click();
    w.cb_6->click();
    QCOMPARE(rows.itemText(1, "qbf"), "书桌");
    QCOMPARE(rows.itemText(1, "hbf"), "desk(书桌)");
    // Row 2's meaning is trimmed into its front part. With no word there is no back part, and row
    // 3, with no meaning, gets neither.
    QCOMPARE(rows.itemText(2, "qbf"), "只有释义");
    QVERIFY(rows.item(2, "hbf").isNull());                                 // no word
    QVERIFY(rows.item(3, "qbf").isNull() && rows.item(3, "hbf").isNull()); // no meaning
}

void TestEditing::entryLookUp_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row"); // qbf|hbf|da|lx2|lx3 after
    // The row column lists qbf, hbf, da, lx2, lx3. " fig " is trimmed, and the blank meaning " "
    // still lets the search run. The newest fig, 15, fills the row.
    QTest::newRow("found, newest") << " fig "
                                   << " "
                                   << ""
                                   << "null|null|fig|新|";
    QTest::newRow("meaning present") << "fig"
                                     << "有"
                                     << "中文栏已有内容，无需查找"
                                     << "<null>|<null>|fig|有|<null>";
    QTest::newRow("blank word") << " "
                                << ""
                                << "请在答案栏输入单词"
                                << "<null>|<null>| ||<null>";
    QTest::newRow("not in the bank") << "zzz"
                                     << ""
                                     << "本词库中无该单词"
                                     << "<null>|<null>|zzz||<null>";
    // The newest plum, 17, has an empty meaning, so the lookup fails even though the older plum,
    // 16, has one.
    QTest::newRow("newest has no meaning") << "plum"
                                           << ""
                                           << "词库中还没有该单词,请在答案列重新输入单词。"
                                           << "<null>|<null>|plum||<null>";
}

void TestEditing::entryLookUp() {
    QFETCH(QString, word);
    QFETCH(QString, meaning);
    QFETCH(QString, message);
    QFETCH(QString, row);
    Bank b;
    kvt::test::execSql(
        "INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
        "(14, 0, 0, 'fig', '旧', 'o', 'a', 'b'), (15, 0, 0, 'fig', '新', '', 'null', 'null'), "
        "(16, 0, 0, 'plum', '李子', '', 'null', 'null'), (17, 6, 3, 'plum', '', 'c', 'a', 'b')");
    kvt3::WLr w;
    w.opened({});
    // Row 2 is the current row and the one looked up.
    w.dw_1->setCurrentRow(2);
    w.rows().setItem(2, "da", word);
    w.rows().setItem(2, "lx2", meaning);
    w.cb_7->click();
    QCOMPARE(b.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Each message in this lookup must be a notice with the information icon.
    for (const rt::MessageRequest& m : b.ui.messages.shown) { // a notice
        QCOMPARE(m.title, QString("提示"));
        QCOMPARE(m.icon, rt::Icon::Information);
    }
    QStringList cells;
    for (const QVariant& v : w.rows().rowValues(2))
        cells << (v.isNull() ? "<null>" : v.toString());
    QCOMPARE(cells.join('|'), row);
}

void TestEditing::rhymeOpensWithThePickedWords() {
    Bank b;
    kvt3::WBkj w;
    w.opened(QVariant::fromValue(picked()));
    // The number follows the bank's highest, 8. `bh1` holds the picked ids in order, and the
    // grid's first column is the position, 1 and 2.
    QCOMPARE(w.em_1->text(), "9");
    QCOMPARE(w.bh1, (QList<qint64>{13, 0}));
    QCOMPARE(w.rows().columnValues(1), (QVariantList{1, 2}));
    // The meaning keeps its transcription, and the front part starts as NULL.
    QCOMPARE(w.rows().itemText(1, "lx2"), "/ki/猕猴桃");
    QVERIFY(w.rows().item(1, "qbf").isNull());
    QCOMPARE(w.rows().columnAt(1).name, "xh1");
}

// Leaving the number field of either new-group window: a number that a group
// record or only words carry is refused and the proposed one put back.
void TestEditing::numberFieldRefusesTakenNumbers_data() {
    QTest::addColumn<bool>("rhyme");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");
    const QString taken = "该序号已经存在", proposed = "9";
    // Each case runs once for the entry window and once for the composer, with the kind named in
    // the row title.
    for (const bool rhyme : {false, true}) {
        const QString w = rhyme ? "composer: " : "entry: ";
        QTest::addRow("%s", qPrintable(w + "number of a group"))
            << rhyme << "6" << taken << proposed;
        QTest::addRow("%s", qPrintable(w + "number of words only"))
            << rhyme << "8" << taken << proposed;
        QTest::addRow("%s", qPrintable(w + "free number")) << rhyme << "40" << QString() << "40";
    }
}

void TestEditing::numberFieldRefusesTakenNumbers() {
    QFETCH(bool, rhyme);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, after);
    Bank b;
    kvt3::WLr entry;
    kvt3::WBkj composer;
    // Both windows are built, but only the chosen one is opened and shown, and `w` and `em_1`
    // point at it.
    QWidget* w = &entry;
    QLineEdit* em_1 = entry.em_1;
    if (rhyme) {
        composer.opened(QVariant::fromValue(picked()));
        w = &composer;
        em_1 = composer.em_1;
    } else {
        entry.opened({});
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    em_1->setFocus();
    // Selecting all makes the typed text replace the proposed number instead of adding to it.
    em_1->selectAll();
    QTest::keyClicks(em_1, typed);
    QTest::keyClick(em_1, Qt::Key_Tab); // leaves the field
    QCOMPARE(b.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused number is replaced by the proposed 9, and a free number stays as typed.
    QCOMPARE(em_1->text(), after);
}

void TestEditing::rhymeSave_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after"); // fb rows from 13, then zb rows
    const QStringList untouched{"13|0|0|kiwi|猕猴桃|k|null|null", "5|12|lx|fruit|3|2026-12-01",
                                "6|||six|0|<null>"};
    // Kiwi (13) is taken over into group 7 at position 1 with its transcription. Apple is copied
    // as new word 14, with its empty remark as "". The group is stored with count 0 and day
    // 1990-01-02.
    QTest::newRow("saved") << "7"
                           << "t"
                           << ""
                           << "口诀保存成功"
                           << QStringList{"13|7|1|kiwi|/ki/猕猴桃|k|null|null",
                                          "14|7|2|apple|苹果||null|null",
                                          "5|12|lx|fruit|3|2026-12-01", "6|||six|0|<null>",
                                          "7|||t|0|1990-01-02"};
    QTest::newRow("number taken") << "6"
                                  << "t"
                                  << ""
                                  << "该序号已经存在" << untouched;
    QTest::newRow("number of words only") << "8"
                                          << "t" << QString() << "该序号已经存在" << untouched;
    QTest::newRow("no title") << "7"
                              << " "
                              << ""
                              << "标题不能为空" << untouched;
    // The trigger refuses the copy of apple, and the message starts with that word. Kiwi is then
    // left in no group, so the click writes nothing.
    QTest::newRow("copy refused")
        << "7"
        << "t"
        << "CREATE TRIGGER t BEFORE INSERT ON fb BEGIN SELECT RAISE(ABORT, 'no'); END"
        << "apple出错信息:no" << untouched;
}

void TestEditing::rhymeSave() {
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    Bank b;
    // Record 13 must exist, since `picked()` names kiwi by that id.
    kvt::test::execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                       "(13, 0, 0, 'kiwi', '猕猴桃', 'k', 'null', 'null')");
    if (!trigger.isEmpty())
        kvt::test::execSql(trigger);
    kvt3::WBkj w;
    w.opened(QVariant::fromValue(picked()));
    w.em_1->setText(number);
    w.sle_bt->setText(title);
    w.cb_4->click();
    QVERIFY2(b.ui.messages.texts().join("/").startsWith(message),
             qPrintable(b.ui.messages.texts().join("/")));
    QCOMPARE(b.words().mid(3) + b.groups(), after);
    QCOMPARE(w.finished(), message == "口诀保存成功");
    // `lsxh` follows the typed number, even when the save is refused.
    QCOMPARE(w.lsxh, number.toLongLong());
}

void TestEditing::rhymeParts() {
    Bank b;
    kvt3::WBkj w;
    kvt3::BkjSt st = picked();
    st.dz << "abandon";
    // The added word has a meaning of the transcription plus 21 copies of one character, which is
    // 42 bytes.
    st.zw << "/ab/" + QString(21, QChar(0x5F03)); // 42 bytes of meaning
    st.bz << "";
    st.bh << 0;
    w.opened(QVariant::fromValue(st));
    // `cb_1` adds row 4 and nothing fills it, so both of its parts stay NULL.
    w.cb_1->click(); // never filled: null parts
    // With row 2's meaning emptied, its back part becomes "apple()".
    w.rows().setItem(2, "lx2", "");
    w.cb_2->click();
    w.cb_5->click();
    QCOMPARE(w.rows().itemText(1, "qbf"), "猕猴桃");
    QCOMPARE(w.rows().itemText(1, "hbf"), "kiwi(猕猴桃)");
    QCOMPARE(w.rows().itemText(2, "hbf"), "apple()");
    // "abandon(" is 8 bytes and the meaning 42, which reaches the 50-byte length and leaves no
    // room for the closing parenthesis.
    QCOMPARE(w.rows().itemText(3, "hbf"), "abandon(" + QString(21, QChar(0x5F03))); // 50 bytes
    QVERIFY(w.rows().item(4, "qbf").isNull() && w.rows().item(4, "hbf").isNull());
    w.cb_6->click();
    // `cb_6` sets column 2 to "" in all four rows.
    QCOMPARE(w.rows().columnValues(2), (QVariantList{"", "", "", ""}));
}

void TestEditing::rhymeLookUpAndAddedRows() {
    Bank b;
    kvt::test::execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                       "(13, 0, 0, 'kiwi', '猕猴桃', 'k', 'null', 'null'), "
                       "(14, 0, 0, 'fig', '无花果', '', 'null', 'null')");
    kvt3::WBkj w;
    w.opened(QVariant::fromValue(picked()));
    w.cb_1->click();
    w.cb_1->click();
    // Each click of `cb_1` adds a row with the next position and id 0 in `bh1`.
    QCOMPARE(w.rows().columnValues(1), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(w.bh1, (QList<qint64>{13, 0, 0, 0}));
    auto lookUp = [&w](int row, const QString& word) {
        w.rows().setItem(row, "da", word);
        w.dw_1->setCurrentRow(row);
        w.cb_7->click();
    };
    // Fig (14) is in no group and is taken over, so `bh1` at row 3 becomes 14.
    lookUp(3, "fig");  // in no group: taken over
    // Kiwi's record is already held by row 1 through `bh1`, so row 4 gets a copy and its id stays
    // 0.
    lookUp(4, "kiwi"); // moved by row 1 already: a copy
    QCOMPARE(w.bh1, (QList<qint64>{13, 0, 14, 0}));
    QCOMPARE(w.rows().itemText(3, "lx2"), "无花果");
    QCOMPARE(w.rows().itemText(4, "lx2"), "猕猴桃");
    QVERIFY(b.ui.messages.shown.isEmpty());
    // Row 2 already has apple's meaning, so the lookup only tells that.
    lookUp(2, "apple"); // has a meaning
    QCOMPARE(b.ui.messages.texts(), QStringList{"中文栏已有内容，无需查找"});
}

KVT_TEST_MAIN(TestEditing)
#include "test_editing.moc"
