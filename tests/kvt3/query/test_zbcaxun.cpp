// The group query on the fixture bank with dated groups: the query and its
// conditions, the list's clicks, the study log, the numbering check, the
// batch change and the words of chosen groups.
#include "query_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/base/main_list.h>
#include <kvt3/query/w_zbcaxun.h>
#include <kvt3/query/zbcx.h>
#include <rt/clock.h>
#include <rt/longloop.h>
#include <rt/process.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace querytest;
namespace q = kvt3::query;

namespace {

// The fixed day that the clock and the program date are set to; group 3 is dated 10:00 on this
// day, which is what the to-date rows turn on, and a successful batch change must bring the
// program date back to it.
const QDate kToday(2013, 2, 23);

// Groups 1, 2, 3 dated, 4 not, 6 a second "水果" learnt before 1989, 9 a
// title holding "_", 10 without a title and one far above 900000.
struct Groups {
    // The fixture bank; its ready flag says whether it was set up, and the tests read messages,
    // dialogs, the clipboard, window answers and the folder through it.
    Bank b;
    // Set only at the end of a setup that failed no check; each test verifies it before going on.
    bool ready = false;

    Groups() {
        // Without the bank there is nothing to update, so ready stays false and the test's QVERIFY
        // stops it.
        if (!b.ready)
            return;
        // Counts 1, 3 and 5 give the count and batch-change rows distinct inputs; only group 2
        // carries the current flag dq, which the study-log import must move or keep.
        kvt::test::execSql("UPDATE zb SET cs = 1, sj = '2013-02-01' WHERE xh = 1");
        kvt::test::execSql("UPDATE zb SET cs = 3, dq = 1, sj = '2013-02-10' WHERE xh = 2");
        kvt::test::execSql("UPDATE zb SET cs = 5, sj = '2013-02-23 10:00:00' WHERE xh = 3");
        // Of these, only 9 comes out of a plain query: 6 is dated before 1989, 10 has no title,
        // and 900001 is listed only when an upper number reaches it.
        kvt::test::execSql("INSERT INTO zb (xh, bt, cs, dq, sj) VALUES "
                           "(6, '水果', 0, 0, '1988-05-05'), (9, '水_果', 2, 0, '2014-01-01'), "
                           "(10, NULL, 0, 0, '2013-01-01'), (900001, '远方', 1, 0, '2013-03-01')");
        // The clock is held at 10:00 on kToday, so dates taken from it, such as "today less 15
        // days" in the batch change, are fixed; the destructor lets it go.
        rt::Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        kvt3::Globals& G = kvt3::g();
        G.dqsj = kToday;
        // Day offsets indexed by study count: count 1 gives 1 day, count 3 gives 4 and count 5
        // gives 15, the numbers the batch-change rows are worked from.
        G.fxd = {0, 1, 2, 4, 7, 15, 30, 60};
        // Lets each test set what w_plxg answers through stubs.results and read stubs.opened, as
        // batchChange does.
        b.stubs.add("w_plxg");
        ready = !QTest::currentTestFailed();
    }
    // Without this the fixed time would carry over into tests that run after this one.
    ~Groups() { rt::Clock::clearFixed(); }

    q::WZbcaxun* open() {
        // qobject_cast yields null if the registry opens something else, which each test checks
        // with QVERIFY(w).
        auto* w = qobject_cast<q::WZbcaxun*>(rt::windows().open(QStringLiteral("w_zbcaxun")));
        // Lets events queued by the opening run before the test starts clicking.
        QApplication::processEvents();
        return w;
    }
    // Every dated group with a title, in number order.
    q::WZbcaxun* listed() {
        // With every field empty, the query that follows lists 1,2,3,9.
        q::WZbcaxun* w = open();
        if (w)
            w->cb_1->click();
        // Drops what the opening and the first query showed, so texts() holds only the test's own
        // messages.
        b.ui.messages.clear();
        return w;
    }
    // The texts of the message boxes shown since the last clear, in order.
    QStringList texts() const { return b.ui.messages.texts(); }
};

// Hooks that only count the review list's refreshes.
q::GroupHooks counting(int& refreshes) {
    q::GroupHooks h;
    // The lambda holds a reference to refreshes, so the counter must outlive every call made
    // through these hooks.
    h.refreshReview = [&refreshes] { ++refreshes; };
    return h;
}

QString numbers(const rt::GridData& grid) {
    // Joins the xh column in shown order, e.g. "1,2,3,9" for the plain query or "3,2,1" after a
    // descending sort.
    return column(grid, "xh").join(u',');
}

QString record(int xh) {
    // One line per group as count, flag and date, with '-' for a missing date; group 2 reads "3 1
    // 2013-02-10" after setup.
    return value(QString("SELECT cs || ' ' || dq || ' ' || ifnull(sj, '-') FROM zb WHERE xh = %1")
                     .arg(xh))
        .toString();
}

// A grid of groups numbered 1..n, each with the count given (1 when none).
void fillGroups(rt::GridData& grid, int n) {
    // The grid takes the query's own columns, so the row values below follow their order, xh first
    // and the title fourth.
    grid.setColumns(q::zbcxColumns());
    // Rows run from 1, the way these tests address grid rows; row 0 is the heading in the click
    // tests.
    for (int xh = 1; xh <= n; ++xh)
        grid.appendRow({xh, {}, {}, QString("g%1").arg(xh), 1, 0, QDate(2013, 1, 1)});
}

} // namespace

// Qt Test cases; each _data slot feeds its rows to the slot of the same name, which runs once per
// row with a fresh Groups fixture where it builds one.
class TestZbcaxun : public QObject {
    Q_OBJECT
private slots:
    // --- the window and the query -------------------------------------------

    void opensEmptyAndLeavesTheLoopFlag() {
        Groups g;
        QVERIFY(g.ready);
        // Owns the loop guard below, so that a recording is going on outside this window.
        QWidget other;
        // A recording elsewhere keeps the main window from closing; opening
        // this window must not end that.
        rt::LongLoop recording(&other, rt::LongLoop::Guard::Guarded);
        // The flag is checked before and after the opening: opening must leave it as it was.
        QVERIFY(!kvt3::g().xhjs());
        q::WZbcaxun* w = g.open();
        QVERIFY(w);
        QVERIFY(!kvt3::g().xhjs());
        QCOMPARE(w->windowTitle(), QString("主表查询"));
        QCOMPARE(w->rows().rowCount(), 0);
        QCOMPARE(q::zbcxFooter(w->rows()), QString("总数:0"));
        // The scope hints sit in the tags: the log export works on every shown record, the
        // recording on the chosen ones.
        QCOMPARE(w->cb_13->tag(), QString("操作范围为显示的全部记录"));
        QCOMPARE(w->cb_6->tag(), QString("操作范围为选择的记录"));
        QVERIFY(g.texts().isEmpty());
        // Its recording window goes with it.
        rt::windows().open("w_dccs");
        // w_dccs was opened by hand; closing this window through cb_3 must take it along.
        w->cb_3->click();
        QApplication::processEvents();
        QVERIFY(!rt::windows().isOpen("w_dccs"));
        QVERIFY(!rt::windows().isOpen("w_zbcaxun"));
    }

    void query_data() {
        // Six fields, in the order of the edits in query(): title, from date, to date, lower
        // number, upper number, count.
        QTest::addColumn<QStringList>("fields"); // title, dates, numbers, count
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("message");
        // What the plain query lists; rows whose field ends up ignored expect this.
        const QString all = "1,2,3,9";
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << false << all << "";
        // The title is trimmed; group 6 has the same title but is dropped by its date.
        QTest::newRow("title") << QStringList{" 水果 ", "", "", "", "", ""} << false << "1"
                               << "";
        // The underscore stays a wildcard, so 水_ matches group 1's 水果 as well as group 9's 水_果.
        QTest::newRow("wildcards stay") << QStringList{"水_", "", "", "", "", ""} << false << "1,9"
                                        << "";
        // Keeps counts of at least 3: group 2 (3) and group 3 (5); group 9 with 2 and group 1 with
        // 1 drop out.
        QTest::newRow("count") << QStringList{"", "", "", "", "", "3"} << false << "2,3"
                               << "";
        QTest::newRow("numbers") << QStringList{"", "", "", "2", "3", ""} << false << "2,3"
                                 << "";
        // An upper number of 0 counts as none given.
        QTest::newRow("typed 0 as upper")
            << QStringList{"", "", "", "", "0", ""} << false << all << "";
        // An upper number of 900001 brings in the group the plain query leaves out.
        QTest::newRow("above 900000")
            << QStringList{"", "", "", "", "900001", ""} << false << all + ",900001"
            << "";
        // Group 1 (02-01) drops out; group 2, dated on the day itself, stays, as does 9 dated
        // 2014.
        QTest::newRow("from date")
            << QStringList{"", "2013-02-10", "", "", "", ""} << false << "2,3,9"
            << "";
        // Even a from date before 1989 does not bring back group 6.
        QTest::newRow("early from date")
            << QStringList{"", "1980-01-01", "", "", "", ""} << false << all << "";
        // Group 3, at 10:00 on the to date, is past that day's midnight and drops out; 9 is dated
        // later still.
        QTest::newRow("to date takes its midnight")
            << QStringList{"", "", "2013-02-23", "", "", ""} << false << "1,2"
            << "";
        QTest::newRow("to date exact")
            << QStringList{"", "", "2013-02-10", "", "", ""} << false << "1,2"
            << "";
        // A to date this early leaves the list as the plain query gives it.
        QTest::newRow("early to date")
            << QStringList{"", "", "1989-01-01", "", "", ""} << false << all << "";
        // A day that does not exist is reported, and the query still runs as if the field were
        // empty.
        QTest::newRow("bad from date") << QStringList{"", "2013-02-30", "", "", "", ""} << false
                                       << all << "请正确输入输入日期起";
        QTest::newRow("bad to date") << QStringList{"", "", "2013-13-01", "", "", ""} << false
                                     << all << "请正确输入输入日期止";
        // An empty result comes with its own message.
        QTest::newRow("nothing") << QStringList{"无此", "", "", "", "", ""} << false << ""
                                 << "没有找到符合条件的记录";
        // Titles are counted over the whole table: 6 is out by its date.
        QTest::newRow("duplicate titles") << QStringList{"", "", "", "", "", ""} << true << "1"
                                          << "";
    }
    void query() {
        QFETCH(QStringList, fields);
        QFETCH(bool, duplicates);
        QFETCH(QString, found);
        QFETCH(QString, message);
        Groups g;
        QVERIFY(g.ready);
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        // Same order as the six fields of query_data.
        const QList<QLineEdit*> edits{w->sle_1, w->em_srsq1, w->em_srsq2,
                                      w->em_2,  w->em_3,     w->em_1};
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(fields[i]);
        // Ticked only for the duplicate-titles row.
        w->cbx_1->setChecked(duplicates);
        w->cb_1->click();
        QCOMPARE(numbers(w->rows()), found);
        QCOMPARE(g.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A new query leaves nothing chosen in the list.
        QCOMPARE(w->rows().selectedCount(), 0);
        // The next plain query is in number order again.
        w->cbx_1->setChecked(false);
        // Clearing every field and the box must give the plain number order again, whatever order
        // the row before produced.
        for (QLineEdit* e : edits)
            e->clear();
        w->cb_1->click();
        QCOMPARE(numbers(w->rows()), QString("1,2,3,9"));
    }

    void duplicateHint() {
        Groups g;
        q::WZbcaxun* w = g.open();
        QVERIFY(w);
        // Ticking the box only shows a hint on the status line; the box takes effect at the next
        // cb_1 click, as query() does.
        w->cbx_1->click();
        QCOMPARE(rt::statusLine().text(), QString("再点查询按钮可查标题重复的记录"));
    }

    // --- the list ------------------------------------------------------------

    void clicks_data() {
        QTest::addColumn<QString>("clicks"); // c: Ctrl, s: Shift, p: plain, a: all, h: heading
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("anchor");
        // A Shift click replaces the whole selection with the range from the anchor set by the
        // last Ctrl click, so 3 is dropped: anchor 5 to row 8 gives 5,6,7,8.
        QTest::newRow("range from the last Ctrl") << "c3 c5 s8"
                                                  << "5,6,7,8" << 5;
        // With no earlier Ctrl click, the Shift click selects its own row and anchors there.
        QTest::newRow("Shift without anchor") << "s4"
                                              << "4" << 4;
        // The second Shift click keeps anchor 5 and narrows the range to 5,6.
        QTest::newRow("second range replaces") << "c5 s8 s6"
                                               << "5,6" << 5;
        // The range runs upward as well: anchor 6 down to row 3.
        QTest::newRow("range upwards") << "c6 s3"
                                       << "3,4,5,6" << 6;
        // The second Ctrl click on 4 deselects it but still anchors there, and the Shift click
        // then replaces 2 with 4,5.
        QTest::newRow("Ctrl deselects and anchors") << "c2 c4 c4 s5"
                                                    << "4,5" << 4;
        // A plain click after select-all keeps every row, and the anchor stays 0.
        QTest::newRow("plain click keeps all") << "a p3"
                                               << "1,2,3,4,5,6,7,8,9,10" << 0;
        QTest::newRow("plain click selects nothing") << "p3"
                                                     << "" << 0;
        QTest::newRow("Shift on a heading does nothing") << "c2 S0"
                                                         << "2" << 2;
        // The anchor 10 outlives five deletions; with five rows left, the range from 4 toward 10
        // stops at row 5.
        QTest::newRow("anchor past the end") << "c10 d d d d d s4"
                                             << "4,5" << 10;
    }
    void clicks() {
        QFETCH(QString, clicks);
        QFETCH(QString, selected);
        QFETCH(int, anchor);
        rt::GridData grid;
        fillGroups(grid, 10);
        rt::KeySelectClicks c;
        for (const QString& click : clicks.split(u' ')) {
            // The digits after the kind letter; 'a', 'd' and 'S' do not use them.
            const int row = click.mid(1).toInt();
            const QChar kind = click[0];
            // 'd' deletes the last row, so the list gets shorter under the anchor.
            if (kind == u'a')
                grid.selectAll();
            else if (kind == u'd')
                grid.deleteRow(grid.rowCount()); // a later, shorter list
            else if (kind == u'S')
                c.click(grid, 0, {rt::GridHit::Heading, "xh"}, Qt::ShiftModifier);
            else
                c.click(grid, row, {rt::GridHit::Cell, "bt"},
                        kind == u'c'   ? Qt::ControlModifier
                        : kind == u's' ? Qt::ShiftModifier
                                       : Qt::NoModifier);
        }
        QStringList rows;
        for (int r : grid.selectedRows())
            rows << QString::number(r);
        QCOMPARE(rows.join(u','), selected);
        QCOMPARE(c.anchor(), anchor);
    }

    void headingSorts() {
        rt::GridData grid;
        fillGroups(grid, 3);
        // Titles b, c, a make the title sort distinguishable from the number order.
        grid.setItem(1, "bt", "b");
        grid.setItem(2, "bt", "c");
        grid.setItem(3, "bt", "a");
        rt::KeySelectClicks c;
        // The first sort is descending; the direction goes on across columns.
        c.click(grid, 0, {rt::GridHit::Heading, "xh"}, Qt::NoModifier);
        // The first heading click sorts descending: 3,2,1.
        QCOMPARE(numbers(grid), QString("3,2,1"));
        c.click(grid, 0, {rt::GridHit::Heading, "bt"}, Qt::NoModifier);
        // The next heading click sorts ascending, even though it is on another column.
        QCOMPARE(column(grid, "bt").join(u','), QString("a,b,c"));
        c.click(grid, 2, {rt::GridHit::Cell, "bt"}, Qt::NoModifier); // no sort, no flip
        c.click(grid, 0, {rt::GridHit::Heading, "xh"}, Qt::NoModifier);
        // The cell click did not flip the direction, so this heading click sorts descending again.
        QCOMPARE(numbers(grid), QString("3,2,1"));
        // Neither heading clicks nor a plain cell click choose a row.
        QCOMPARE(grid.selectedCount(), 0);
    }

    void doubleClickOpensTheEditor_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("opened");
        // An answer of 1 from w_zbxs takes group 2 off the list; no answer keeps it; a heading
        // double click opens nothing.
        QTest::newRow("deleted") << 2 << QVariant(1) << "1,3,9"
                                 << "2";
        QTest::newRow("kept") << 2 << QVariant() << "1,2,3,9"
                              << "2";
        QTest::newRow("heading") << 0 << QVariant(1) << "1,2,3,9"
                                 << "";
    }
    void doubleClickOpensTheEditor() {
        QFETCH(int, row);
        QFETCH(QVariant, answer);
        QFETCH(QString, left);
        QFETCH(QString, opened);
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        // With no answer, stubs.results keeps no entry for w_zbxs.
        if (answer.isValid())
            g.b.stubs.results["w_zbxs"] = answer;
        // Row 0 is sent as a heading hit, any other row as a cell hit on xh.
        emit w->dw_1->doubleClicked(row, {row ? rt::GridHit::Cell : rt::GridHit::Heading, "xh"});
        QCOMPARE(numbers(w->rows()), left);
        // The params the editor was opened with, as text; for row 2 that is group number 2.
        QStringList params;
        for (const QVariant& p : g.b.stubs.params)
            params << p.toString();
        QCOMPARE(params.join(u','), opened);
        // The footer follows the list, e.g. "总数:3" once group 2 has gone.
        QCOMPARE(q::zbcxFooter(w->rows()), "总数:" + QString::number(left.split(u',').size()));
    }

    void clearAndSaveAs() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        w->sle_1->setText("水");
        w->em_2->setText("1");
        w->cbx_1->setChecked(true);
        // cb_11 clears the fields and the list but leaves the duplicate box as it was.
        w->cb_11->click();
        QVERIFY(w->sle_1->text().isEmpty() && w->em_2->text().isEmpty());
        QCOMPARE(w->rows().rowCount(), 0);
        QVERIFY(w->cbx_1->isChecked());

        w->cbx_1->setChecked(false);
        w->cb_1->click();
        const QString path = g.b.folder.file("groups.txt");
        // The queued answer is what the next file dialog returns, so no dialog is shown.
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path,
                                                 "groups.txt"};
        w->cb_2->click();
        QCOMPARE(g.b.ui.dialogs.requests.size(), 1);
        // One dialog only, with a first filter for Excel files.
        QCOMPARE(g.b.ui.dialogs.requests[0].filters.value(0).description, QString("Excel文件"));
        // The file is read as GBK and split on CRLF, skipping empty parts.
        const QStringList lines =
            rt::fromGbk(kvt::test::readFile(path)).split("\r\n", Qt::SkipEmptyParts);
        // A heading line and one line for each listed group: 1, 2, 3 and 9.
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].contains("序号") || lines[0].contains("xh"), qPrintable(lines[0]));
        QVERIFY(lines[1].startsWith("1\t"));
    }

    // --- study log --------------------------------------------------------------

    void studyLogRoundTrip() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        QWidget* main = rt::windows().open("w_main");
        QVERIFY(main);
        // The log file's initial name takes this program date.
        kvt3::g().dqsj = QDate(2013, 3, 1);                         // shifted by the time machine
        kvt::test::execSql("UPDATE zb SET sj = NULL WHERE xh = 9"); // listed with a date before
        // Row 4, group 9, loses its date in the list as well, so the log holds only the three
        // dated groups.
        w->rows().setItem(4, "sj", QVariant());
        const QString path = g.b.folder.file("log.log");
        // The export replaces this content, as the file's content below shows.
        kvt::test::writeFile(path, "old");
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path, "log.log"};
        w->cb_13->click();
        QCOMPARE(g.b.ui.dialogs.requests.value(0).initialName, QString("2013-03-01学习日志.log"));
        QCOMPARE(g.texts(), QStringList{"导出学习日志成功"});
        // Each line holds number, count, flag and date, tab separated and ending in CRLF; group
        // 3's time is dropped.
        QCOMPARE(kvt::test::readFile(path), QByteArray("1\t1\t0\t2013-02-01\r\n"
                                                       "2\t3\t1\t2013-02-10\r\n"
                                                       "3\t5\t0\t2013-02-23\r\n"));
        // The status line ends at 4, the number of list rows, though group 9 wrote no line.
        QCOMPARE(rt::statusLine().text(), QString("正在导出dat文件...4"));

        g.b.ui.messages.clear();
        // Every value the log holds is overwritten and group 6 takes the flag, so the import must
        // restore all of it.
        kvt::test::execSql("UPDATE zb SET cs = 9, dq = 0, sj = '2000-01-01' WHERE xh <= 3");
        kvt::test::execSql("UPDATE zb SET dq = 1 WHERE xh = 6");
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path, "log.log"};
        // The same file comes back in through cb_16.
        w->cb_16->click();
        QCOMPARE(g.texts(), QStringList{"学习日志已成功导入到数据库中"});
        QCOMPARE(record(1), QString("1 0 2013-02-01"));
        QCOMPARE(record(2), QString("3 1 2013-02-10"));
        QCOMPARE(record(3), QString("5 0 2013-02-23"));
        QCOMPARE(record(6), QString("0 0 1988-05-05")); // the flag went to group 2
        // The review list was asked again, for today.
        QCOMPARE(kvt3::g().dqsj, kToday);
    }

    void badStudyLogs_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("group1"); // afterwards
        const QString bad = "学习日志文件有问题，不能导入到数据库中";
        const QString kept = "1 0 2013-02-01";
        QTest::newRow("empty") << QByteArray() << QStringList{bad} << kept;
        // A flag of 2 refuses the whole file; group 1, whose good line comes first, keeps its
        // values, so nothing is written before the file passes.
        QTest::newRow("flag of 2") << QByteArray("1\t4\t0\t2013-01-01\r\n2\t1\t2\t2013-01-01\r\n")
                                   << QStringList{bad} << kept;
        QTest::newRow("bad date") << QByteArray("1\t4\t0\t2013-02-30\r\n") << QStringList{bad}
                                  << kept;
        QTest::newRow("three fields") << QByteArray("1\t4\t0\r\n") << QStringList{bad} << kept;
        QTest::newRow("not a number")
            << QByteArray("x\t4\t0\t2013-01-01\r\n") << QStringList{bad} << kept;
        // 4294967296 is 2^32, one past the largest unsigned 32-bit value.
        QTest::newRow("count beyond 32 bits")
            << QByteArray("1\t4294967296\t0\t2013-01-01\r\n") << QStringList{bad} << kept;
        // Slashes and an unpadded month and day are read as a date and stored as 2013-03-05.
        QTest::newRow("slashed date")
            << QByteArray("1\t4\t0\t2013/3/5\r\n") << QStringList{"学习日志已成功导入到数据库中"}
            << "4 0 2013-03-05";
        // A missing group stops the import before its flag clears group 2's.
        QTest::newRow("missing group")
            << QByteArray("1\t4\t0\t2013-01-01\r\n99\t1\t1\t2013-01-01\r\n3\t7\t0\t2013-01-01\r\n")
            << QStringList{"99出错信息:没有此序号的分组"} << "4 0 2013-01-01";
    }
    void badStudyLogs() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, messages);
        QFETCH(QString, group1);
        Groups g;
        QVERIFY(g.ready);
        const QString path = g.b.folder.file("in.log");
        kvt::test::writeFile(path, file);
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path, "in.log"};
        int refreshes = 0;
        // Called directly with the program's database, its message boxes and the counting hooks;
        // the file comes from the queued dialog answer.
        q::importStudyLog(kvt::sqlca(), rt::boxes(), counting(refreshes));
        QCOMPARE(g.texts(), messages);
        // The review list is asked again once the file was read, whatever
        // the import did.
        QCOMPARE(refreshes, messages.value(0).startsWith("学习日志文件有问题") ? 0 : 1);
        QCOMPARE(record(1), group1);
        // Group 2 keeps its flag and group 3 its values in every row, the missing-group row
        // included.
        QCOMPARE(record(2), QString("3 1 2013-02-10"));
        QCOMPARE(record(3), QString("5 0 2013-02-23 10:00:00"));
        // Only the failed update shows a box under this title.
        if (messages.value(0).startsWith("99"))
            QCOMPARE(g.b.ui.messages.titles(), QStringList{"主表更新错误"});
    }

    // A current flag that cannot be taken from the other groups is a failed
    // line, never a log imported with two current groups.
    void studyLogFlagNotCleared() {
        Groups g;
        QVERIFY(g.ready);
        // The trigger makes clearing group 2's flag fail, and the first line's flag of 1 needs
        // that clearing.
        kvt::test::execSql("CREATE TRIGGER keep BEFORE UPDATE OF dq ON zb WHEN OLD.xh = 2 AND "
                           "NEW.dq = 0 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        const QString path = g.b.folder.file("in.log");
        kvt::test::writeFile(path, "1\t4\t1\t2013-01-01\r\n3\t7\t0\t2013-01-01\r\n");
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, path, "in.log"};
        int refreshes = 0;
        q::importStudyLog(kvt::sqlca(), rt::boxes(), counting(refreshes));
        QCOMPARE(g.b.ui.messages.titles(), QStringList{"主表更新错误"});
        // The failing line's number leads the message, followed by the error text.
        QVERIFY(g.texts().first().startsWith("1出错信息:"));
        QCOMPARE(record(3), QString("5 0 2013-02-23 10:00:00")); // the import stopped
        // The file was read, so the review list is asked again even though the import stopped.
        QCOMPARE(refreshes, 1);
    }

    void studyLogWriteFailures() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        // A write that fails after the first line.
        kvt::test::FailingDevice device({}, 20);
        // writeStudyLog reports a device that stops taking writes by returning its error text.
        QVERIFY(device.open(QIODevice::WriteOnly));
        // GBK, as the export writes it.
        rt::TextWriter out(&device, rt::TextEncoding::Gbk);
        QCOMPARE(q::writeStudyLog(w->rows(), out), QString("文件写入错误"));
        // A file that cannot take the old one's place (its folder went
        // meanwhile): the old one stays as it was.
        const QString dir = g.b.folder.file("logs");
        QVERIFY(QDir().mkpath(dir));
        kvt::test::writeFile(dir + "/log.log", "old");
        rt::TextWriter file;
        // In replace mode the old file must stay as it was when the new one cannot take its place.
        QVERIFY(file.open(dir + "/log.log", rt::TextWriter::Mode::Replace));
        QCOMPARE(q::writeStudyLog(w->rows(), file,
                                  [&](int row) {
                                      if (row == 2)
                                          QDir().rename(dir, dir + "-moved");
                                  }),
                 QString("文件写入错误"));
        // The old content is found untouched under the folder's new name.
        QCOMPARE(kvt::test::readFile(dir + "-moved/log.log"), QByteArray("old"));
        // A file that cannot be made.
        g.b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen,
                                                 g.b.folder.file("no/such/dir/x.log"), "x.log"};
        // The chosen path lies under folders that do not exist, so the file cannot be opened.
        w->cb_13->click();
        QCOMPARE(g.texts(), QStringList{"文件不能打开"});
        // An empty list is refused before the dialog.
        g.b.ui.messages.clear();
        // Empties the list, so the export has nothing to write.
        w->cb_11->click();
        w->cb_13->click();
        QCOMPARE(g.texts(), QStringList{"无记录,不能导出"});
        // Still only the request from the unmakeable path: the empty list was refused before any
        // dialog.
        QCOMPARE(g.b.ui.dialogs.requests.size(), 1);
    }

    // --- numbering check -------------------------------------------------------------

    void gaps_data() {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("gaps");
        // 3,5,9 misses 4 alone and 6 to 8 as a run, each entry ending in the full-width ；.
        QTest::newRow("one and a run") << QList<qint64>{3, 5, 9} << "4；6至8；";
        // A repeated number leaves no gap.
        QTest::newRow("repeated, none") << QList<qint64>{1, 2, 2, 3} << "";
        QTest::newRow("one missing") << QList<qint64>{10, 12} << "11；";
        QTest::newRow("two missing") << QList<qint64>{10, 13} << "11至12；";
        QTest::newRow("single row") << QList<qint64>{5} << "";
    }
    void gaps() {
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, gaps);
        QCOMPARE(q::gapList(numbers), gaps);
    }

    void checkNumbering() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        g.b.ui.clipboard.content = "before";
        // Sorted descending first; the check still finds the gaps, and the list shows number order
        // afterwards.
        w->rows().sort("xh", false);
        w->cb_14->click();
        QCOMPARE(numbers(w->rows()), QString("1,2,3,9"));
        // The gap text goes both into the message and onto the clipboard.
        QCOMPARE(g.texts(), QStringList{"查询结果中未使用的序号(序号内容已保存到剪贴板中)4至8；"});
        QCOMPARE(g.b.ui.clipboard.content, QString("4至8；"));
        g.b.ui.messages.clear();
        g.b.ui.clipboard.content = "before";
        // Count 3 lists only 2 and 3, with no gap between them.
        w->em_3->setText("3");
        w->cb_1->click();
        w->cb_14->click();
        QCOMPARE(g.texts(), QStringList{"查询结果的序号都连读"});
        // With no gap, the clipboard keeps what it held.
        QCOMPARE(g.b.ui.clipboard.content, QString("before"));
    }

    // --- batch change -------------------------------------------------------------

    void batchChange_data() {
        QTest::addColumn<QVariant>("answer");     // invalid: the close box
        QTest::addColumn<QString>("select");      // rows
        QTest::addColumn<QStringList>("records"); // groups 1, 2, 3 afterwards
        QTest::addColumn<QStringList>("messages");
        // Groups 1, 2 and 3 as setup leaves them; rows that change nothing expect these.
        const QStringList old{"1 0 2013-02-01", "3 1 2013-02-10", "5 0 2013-02-23 10:00:00"};
        const QString done = "批量修改成功";
        QTest::newRow("closed dialog") << QVariant() << "1,2" << old << QStringList();
        // This answer changes nothing and shows no message.
        QTest::newRow("defaults") << QVariant("-1cnone") << "1,2" << old << QStringList();
        QTest::newRow("count and date")
            << QVariant("0c2013-01-05") << "1,3"
            << QStringList{"0 0 2013-01-05", old[1], "0 0 2013-01-05"} << QStringList{done};
        QTest::newRow("date only")
            << QVariant("-1c2013-01-05") << "2" << QStringList{old[0], "3 1 2013-01-05", old[2]}
            << QStringList{done};
        QTest::newRow("empty count")
            << QVariant("cnone") << "1" << QStringList{"0 0 2013-02-01", old[1], old[2]}
            << QStringList{done};
        // Counts 1 and 3 become due on the program date, 02-24 (offsets 1
        // and 4).
        QTest::newRow("by the program date")
            << QVariant("zd2_none") << "1,2"
            << QStringList{"1 0 2013-02-23", "3 1 2013-02-20", old[2]} << QStringList{done};
        // Counts outside 0 to 32767 are refused, with the typed value in the message.
        QTest::newRow("refused count") << QVariant("999999cnone") << "1" << old
                                       << QStringList{"学习次数超出范围(0至32767):999999"};
        QTest::newRow("bad date") << QVariant("3c2013-02-30") << "1" << old
                                  << QStringList{"日期输入错误2013-02-30"};
        // With no row chosen, w_plxg still opens, as batchChange checks for every row, and the
        // refusal comes after.
        QTest::newRow("none selected")
            << QVariant("3cnone") << "" << old
            << QStringList{"请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择"};
    }
    void batchChange() {
        QFETCH(QVariant, answer);
        QFETCH(QString, select);
        QFETCH(QStringList, records);
        QFETCH(QStringList, messages);
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        if (answer.isValid())
            g.b.stubs.results["w_plxg"] = answer;
        // Rows are chosen by list position; the plain query lists 1,2,3,9, so row n is group n for
        // the rows used here.
        for (const QString& row : select.split(u',', Qt::SkipEmptyParts))
            w->rows().setSelected(row.toInt());
        QVERIFY(rt::windows().open("w_main"));
        // A successful change refreshes the review list, which sets the program date back to
        // kToday; starting from tomorrow shows whether that happened.
        kvt3::g().dqsj = kToday.addDays(1); // ue_sx sets it back to today
        w->cb_17->click();
        QCOMPARE(g.b.stubs.opened, QStringList{"w_plxg"});
        QCOMPARE(QStringList({record(1), record(2), record(3)}), records);
        QCOMPARE(g.texts(), messages);
        // Only a successful change brings the date back.
        QCOMPARE(kvt3::g().dqsj,
                 messages == QStringList{"批量修改成功"} ? kToday : kToday.addDays(1));
    }

    void batchChangeShowsDueGroups() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        QWidget* main = rt::windows().open("w_main");
        QVERIFY(main);
        auto* list = main->findChild<rt::GridView*>("dw_1");
        QVERIFY(list);
        // The main window's review list starts empty.
        QCOMPARE(list->grid()->rowCount(), 0);
        g.b.stubs.results["w_plxg"] = QVariant("zd2_none");
        w->rows().setSelected(1);
        w->rows().setSelected(2);
        w->cb_17->click();
        // After the zd2 change, groups 1 and 2 are due on the program date, so both show in the
        // main list.
        QCOMPARE(numbers(*list->grid()), QString("1,2"));
        // The query's list keeps what it showed.
        QCOMPARE(w->rows().item(1, "sj").toDate(), QDate(2013, 2, 1));
    }

    void batchChangeLimitsAndFailures() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        // Counts run 1001 % 9 = 2 upward, cycling through 0 to 8.
        for (int xh = 1001; xh <= 1150; ++xh)
            kvt::test::execSql(
                QString("INSERT INTO zb (xh, bt, cs, sj) VALUES (%1, 'x', %2, '2013-01-01')")
                    .arg(xh)
                    .arg(xh % 9)); // counts 0 and 8 are left alone
        // The trigger refuses any update of group 1002, which has count 3 and is among the first
        // groups met.
        kvt::test::execSql("CREATE TRIGGER refuse BEFORE UPDATE ON zb WHEN NEW.xh = 1002 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        w->em_2->setText("1001");
        w->cb_1->click();
        // The lower number 1001 leaves only the 150 new groups.
        QCOMPARE(w->rows().rowCount(), 150);
        w->cb_12->click();
        g.b.stubs.results["w_plxg"] = QVariant("zd1_none");
        w->cb_17->click();
        const QStringList texts = g.texts();
        // The cap is reported first, then the tally of 99 changed and 1 refused, with the
        // database's error.
        QCOMPARE(texts, QStringList({"每次自动调整的最大数不能超过100个",
                                     "已修改99个分组，1个分组修改失败。出错信息:refused"}));
        QCOMPARE(g.b.ui.messages.titles().value(1), QString("批量修改时出错"));
        // 100 groups of counts 1..7 were met; the one refused among them.
        QCOMPARE(
            value("SELECT count(*) FROM zb WHERE xh BETWEEN 1001 AND 1150 AND sj <> '2013-01-01'")
                .toInt(),
            99);
        // 99 dates changed: the 100 groups met less the refused 1002; the highest changed group
        // marks where the change stopped.
        const int last =
            value("SELECT max(xh) FROM zb WHERE xh BETWEEN 1001 AND 1150 AND sj <> '2013-01-01'")
                .toInt();
        int eligible = 0;
        // Counting groups of count 1 to 7 from 1001 up to that mark gives the 100 the cap allows,
        // so the groups were taken in number order.
        for (int xh = 1001; xh <= last; ++xh)
            eligible += (xh % 9 >= 1 && xh % 9 <= 7);
        QCOMPARE(eligible, 100);
        // 1004 % 9 = 5, count 5 has offset 15, and 2013-02-23 less 15 days is 2013-02-08.
        QCOMPARE(record(1004), QString("5 0 2013-02-08")); // today less 15 days

        g.b.ui.messages.clear();
        // With the list emptied, the batch change refuses.
        w->cb_11->click();
        w->cb_17->click();
        QCOMPARE(g.texts(), QStringList{"在查询结果记录数为零的情况下，不能进行批量修改"});
    }

    // --- words for recording ---------------------------------------------------------

    void wordsOfChosenGroups() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        // Group 7 has no words, so only its number and title show in the lists below.
        kvt::test::execSql("INSERT INTO zb (xh, bt, cs, sj) VALUES (0, '零', 0, '2013-01-01'), "
                           "(7, '空的', 0, '2013-01-01')");
        w->cb_1->click();            // 0, 1, 2, 3, 7, 9
        w->rows().sort("xh", false); // 9, 7, 3, 2, 1, 0
        // Rows 2, 3, 5 and 6 of 9,7,3,2,1,0 are groups 7, 3, 1 and 0.
        for (int row : {2, 3, 5, 6})
            w->rows().setSelected(row);
        const kvt3::DccsSt st = q::selectedGroupWords(kvt::sqlca(), w->rows()).words;
        // Group 0's heading stays only as the last entry.
        QCOMPARE(st.dz, QStringList(
                            {"7", "3", "ice cream", "don't", "1", "apple", "banana", "pear", "0"}));
        // zw pairs with dz entry by entry: each group's title goes with its number, and each
        // word's meaning with the word.
        QCOMPARE(st.zw, QStringList({"空的", "杂项", "冰淇淋", "不要", "水果", "/ab/ 苹果", "香蕉",
                                     "[peə] 梨", "零"}));
        // Now groups 7, 3, 1 and 2 are chosen.
        w->rows().setSelected(6, false);
        w->rows().setSelected(4);
        w->rows().sort("xh", true); // 0 1 2 3 7 9: 0 is not chosen now
        w->rows().setSelected(1);   // 0 then 1: 1's heading takes 0's place
        QCOMPARE(q::selectedGroupWords(kvt::sqlca(), w->rows()).words.dz.mid(0, 2),
                 QStringList({"1", "apple"}));
        w->rows().setSelected(1, false);

        // Sends the words of groups 1, 2, 3 and 7 to w_dccs and takes those rows off the list,
        // leaving 0 and 9.
        w->cb_6->click();
        QCOMPARE(g.b.stubs.opened, QStringList{"w_dccs"});
        const kvt3::DccsSt sent = g.b.stubs.params.value(0).value<kvt3::DccsSt>();
        QCOMPARE(sent.dz.first(), QString("1"));
        QCOMPARE(numbers(w->rows()), QString("0,9"));
        // With nothing chosen, the recording window still gets an empty word list, and no row
        // leaves.
        w->cb_6->click();
        QCOMPARE(g.b.stubs.params.value(1).value<kvt3::DccsSt>().dz, QStringList());
        QCOMPARE(numbers(w->rows()), QString("0,9"));
    }

    // A word cursor that cannot open gives its code before the recording
    // window opens or a row leaves the list: the window ends the program.
    void recordingCursorFailure() {
        Groups g;
        q::WZbcaxun* w = g.listed();
        QVERIFY(w);
        w->rows().selectAll();
        // Renaming the word table makes the word cursor fail to open.
        kvt::test::execSql("ALTER TABLE fb RENAME TO fb_old");
        const q::GroupWords found = q::selectedGroupWords(kvt::sqlca(), w->rows());
        // failedCode is set and holds a code to show.
        QVERIFY(found.failedCode);
        QVERIFY(!found.failedCode->isEmpty());
        QStringList recorded;
        q::GroupHooks hooks;
        hooks.record = [&recorded](const kvt3::DccsSt& st) { recorded = st.dz; };
        // recordSelectedGroups returns the same code without calling the record hook or touching
        // the list.
        QCOMPARE(q::recordSelectedGroups(kvt::sqlca(), w->rows(), hooks), found.failedCode);
        QVERIFY(recorded.isEmpty());
        QCOMPARE(numbers(w->rows()), QString("1,2,3,9"));
        QVERIFY(g.texts().isEmpty());
        // The window hands it on: the program ends, the code in its box.
        bool halted = false;
        try {
            // The slot shows the code in a box whose title names the cursor, then ends the program
            // by throwing rt::Halted.
            w->cb_6_clicked();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(g.b.ui.messages.titles(), QStringList{"数据库错!cur_product"});
        QCOMPARE(g.texts(), QStringList{*found.failedCode});
        QVERIFY(g.b.stubs.opened.isEmpty());
    }
};

// Registers the class with the suite's runner; the moc include supplies Qt's meta-object code for
// this Q_OBJECT class defined in the .cpp.
KVT_REGISTER_TEST(TestZbcaxun)
#include "test_zbcaxun.moc"
