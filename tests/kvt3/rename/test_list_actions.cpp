// The rename list's clicks and its tools: sorting and selecting, rows taken
// off, files deleted after a question, a file opened and a folder shown.
#include "window_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/rename/list_actions.h>
#include <kvt3/rename/rename_list.h>
#include <rt/launcher.h>
#include <rt/statusline.h>

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace kvt3::rename;
using namespace kvt3::rename::test;

namespace {

// Wraps selectedRows so that each check below compares the selection as a QList<int>, in the order
// that call returns it.
QList<int> selected(const rt::GridData& g) {
    return g.selectedRows();
}

// A folder of files a.mp3 .. d.mp3 listed in the window.
struct Listed {
    // Declared first because members are built in declaration order, and src reads tmp.path()
    // while it is being initialised.
    QTemporaryDir tmp;
    // Ends in a slash so a bare file name can be appended; the deletion boxes below show this
    // prefix followed by the name.
    QString src = tmp.path() + "/src/";
    Window win;
    Listed() {
        for (const char* f : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
            touch(src + f);
        // Lists the four files, so each test starts with rows 1 to 4 holding a.mp3 to d.mp3.
        win.list(src);
        // Drops any boxes raised while listing, so messages.texts() in a test holds only the boxes
        // that test caused.
        win.ui.messages.clear();
    }
    // QDir::Files in name order, so a folder standing where a file was is not counted, and the
    // result is alphabetical whatever the grid shows.
    QStringList onDisk() const { return QDir(src).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// Drives the rename window's list through the rt grid and the test Window, checking selection
// rules, row removal, file deletion, opening and saving.
class TestListActions : public QObject {
    Q_OBJECT
private slots:
    // Clicks as "h:col" (heading), "r3" (row 3, 0 below the rows), with a
    // prefix c (Ctrl), s (Shift) or cs (both).
    void clicks_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QString>("order"); // filey after the clicks
        // Rows are built with xh 1 to 5 and filey c, a, e, b, d, so this is the order whenever no
        // heading click takes effect.
        const QString as = "caebd";
        // A click with no modifier neither selects nor anchors: the selection stays empty and the
        // anchor stays 0.
        QTest::newRow("plain row click") << "r3" << QList<int>{} << 0 << as;
        // cr2 selects row 2 and anchors it; the plain clicks on rows 2 and 4 then change neither.
        QTest::newRow("plain click keeps a selection") << "cr2 r2 r4" << QList<int>{2} << 2 << as;
        QTest::newRow("shift with no anchor adds") << "sr3" << QList<int>{3} << 3 << as;
        QTest::newRow("first shift anchors") << "sr3 sr5" << QList<int>{3, 4, 5} << 3 << as;
        // cr4 anchors 4, sr2 selects 2 to 4, then sr5 leaves only 4 to 5, so each Shift range
        // replaces the selection instead of adding to it.
        QTest::newRow("ranges from the ctrl anchor")
            << "cr4 sr2 sr5" << QList<int>{4, 5} << 4 << as;
        // The third click deselects row 2 yet still moves the anchor there, so the anchor follows
        // the last Ctrl click, not the selection.
        QTest::newRow("ctrl toggles and anchors") << "cr2 cr4 cr2" << QList<int>{4} << 2 << as;
        QTest::newRow("ctrl and shift is shift") << "cr3 csr1" << QList<int>{1, 2, 3} << 3 << as;
        // Row 0 is sent with an empty GridHit (see clicks below), and none of these four clicks
        // changes the selection or the anchor.
        QTest::newRow("below the rows") << "cr2 cr0 sr0 r0" << QList<int>{2} << 2 << as;
        // The first heading click sorts by xh descending: rows 5, 4, 3, 2, 1 hold d, b, e, a, c.
        QTest::newRow("heading sorts descending first") << "h:xh" << QList<int>{} << 0 << "dbeac";
        // filey sorts descending first, then the xh click flips the shared direction to ascending,
        // which gives back xh order c, a, e, b, d.
        QTest::newRow("one direction for all columns")
            << "h:filey h:xh" << QList<int>{} << 0 << "caebd";
        // Descending, then ascending, then descending by filey ends at e, d, c, b, a.
        QTest::newRow("three headings")
            << "h:filey h:filey h:filey" << QList<int>{} << 0 << "edcba";
        // A heading click with Ctrl or with Shift leaves the order as built.
        QTest::newRow("heading with ctrl or shift") << "ch:xh sh:filey" << QList<int>{} << 0 << as;
        // Row 1 (xh 1, filey c) moves to the last place under xh descending and stays selected
        // there as row 5, while the anchor keeps its old number 1.
        QTest::newRow("heading keeps the selection") << "cr1 h:xh" << QList<int>{5} << 1 << "dbeac";
    }
    // Replays the click strings on a five-row grid, then checks the selection, the anchor and the
    // row order.
    void clicks() {
        QFETCH(QString, clicks);
        QFETCH(QList<int>, selection);
        QFETCH(int, anchor);
        QFETCH(QString, order);
        rt::GridData g(renameColumns());
        // xh takes 1 to 5, the folder is a single slash and filey is one letter; the other four
        // columns stay empty.
        for (int i = 0; i < 5; ++i)
            g.appendRow({i + 1, "/", QString("caebd").at(i), {}, {}, {}, {}});
        rt::KeySelectClicks c;
        // Taken by value so that the modifier prefix can be stripped from this copy.
        for (QString click : clicks.split(' ')) {
            Qt::KeyboardModifiers mods;
            // Tested before the single letters, because cs also starts with c.
            if (click.startsWith("cs")) {
                mods = Qt::ControlModifier | Qt::ShiftModifier;
                click.remove(0, 2);
            } else if (click.startsWith('c') || click.startsWith('s')) {
                mods = click.startsWith('c') ? Qt::ControlModifier : Qt::ShiftModifier;
                click.remove(0, 1);
            }
            // Once the prefix is gone, a heading click reads h:name; it is sent with row 0 and the
            // column name after the colon.
            if (click.startsWith("h:"))
                c.click(g, 0, {rt::GridHit::Heading, click.mid(2)}, mods);
            else {
                // mid(1) drops the r; r0 gives row 0, which gets a default GridHit as a click that
                // hits no cell.
                const int row = click.mid(1).toInt();
                c.click(g, row, row ? rt::GridHit{rt::GridHit::Cell, "filey"} : rt::GridHit{},
                        mods);
            }
        }
        QCOMPARE(selected(g), selection);
        QCOMPARE(c.anchor(), anchor);
        // column gives filey from top to bottom, joined into one string to compare with the order
        // letters.
        QCOMPARE(column(g, "filey").join(""), order);
    }

    // The view's real clicks reach the rules: Ctrl on a row, a heading.
    void viewClicks() {
        Listed l;
        WFrn* w = l.win.w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // index(1, 2) is the model's second row in column 2; the grid's own numbering calls it row
        // 2, as the result of the Ctrl click shows.
        const QRect second = w->dw_1->visualRect(w->rows().index(1, 2));
        // A click without Ctrl selects nothing, as in clicks above.
        QTest::mouseClick(w->dw_1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(selected(w->rows()), QList<int>{});
        QTest::mouseClick(w->dw_1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          second.center());
        QCOMPARE(selected(w->rows()), QList<int>{2});
        QHeaderView* header = w->dw_1->horizontalHeader();
        // Centre of heading section 2 in viewport coordinates; one click there reverses the four
        // names, since the first sort is descending.
        const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(column(w->rows(), "filey"), QStringList({"d.mp3", "c.mp3", "b.mp3", "a.mp3"}));
    }

    void removingRows() {
        Listed l;
        WFrn* w = l.win.w;
        rt::GridData& rows = w->rows();
        // A marker text, so the checks can tell whether a button wrote the status line.
        rt::statusLine().setMicrohelp("before");
        w->cb_14->click(); // nothing selected
        // cb_14 with no selection keeps all four rows but still sets the status text checked next.
        QCOMPARE(rows.rowCount(), 4);
        QCOMPARE(rt::statusLine().text(), QString("删除结束"));
        // Rows 2 and 4, which are b.mp3 and d.mp3, are the ones cb_14 takes off.
        rows.setSelected(2);
        rows.setSelected(4);
        w->cb_14->click();
        QCOMPARE(column(rows, "filey"), QStringList({"a.mp3", "c.mp3"}));
        rt::statusLine().setMicrohelp("before");
        rows.setSelected(1);
        // Row 1 is now a.mp3; cb_6 takes it off and, unlike cb_14, leaves the marker in the status
        // line.
        w->cb_6->click();
        QCOMPARE(column(rows, "filey"), QStringList({"c.mp3"}));
        QCOMPARE(rt::statusLine().text(), QString("before"));
        // Taking rows off the list leaves every file on disk.
        QCOMPARE(l.onDisk(), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
        // Emptying takes hidden rows too.
        l.win.list(l.src);
        // The text a with rb_4 leaves some rows filtered out, so emptying with cb_8 must take
        // hidden rows as well.
        w->sle_1->setText("a");
        w->rb_4->click();
        // Set to a nonzero value so that cb_8 resetting it to 0 can be seen.
        w->vpb_1->setValue(5);
        w->cb_8->click();
        QCOMPARE(rows.rowCount() + rows.filteredCount(), 0);
        QCOMPARE(w->vpb_1->value(), 0);
        // On the emptied list, cb_14 and cb_6 each answer with a box instead of acting.
        w->cb_14->click();
        QCOMPARE(l.win.ui.messages.texts().last(), QString("还没有导入"));
        w->cb_6->click();
        QCOMPARE(l.win.ui.messages.texts().last(), QString("还没有源文件"));
        // Emptying the list deleted no file either.
        QCOMPARE(l.onDisk().size(), 4);
    }

    // The files of the selected rows (numbers) deleted, with an answer per
    // box in turn; "gone:" takes a file away first, "folder:" puts a
    // folder of that name in its place (it cannot be deleted as a file).
    void deletingFiles_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("boxes"); // texts, "@" for the folder
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("disk");
        // One question per file; %1 after the @ takes the name, and deletingFiles turns @ into the
        // folder, so the box shows the full path.
        const QString ask = "按确定将删除文件，而且不能从回收站还原文件（@%1。）";
        QTest::newRow("two adjacent, both OK")
            << QList<int>{2, 3} << "" << QList<bool>{true, true}
            << QStringList{ask.arg("b.mp3"), ask.arg("c.mp3")} << QStringList{"a.mp3", "d.mp3"}
            << QStringList{"a.mp3", "d.mp3"};
        // Cancel on a.mp3 keeps both its file and its row, and the loop goes on to ask about
        // d.mp3.
        QTest::newRow("cancel one, go on")
            << QList<int>{1, 4} << "" << QList<bool>{false, true}
            << QStringList{ask.arg("a.mp3"), ask.arg("d.mp3")}
            << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{"a.mp3", "b.mp3", "c.mp3"};
        // b.mp3 is removed beforehand; its box still uses one queued answer and its row stays,
        // while c.mp3 is asked about and deleted next.
        QTest::newRow("a missing file")
            << QList<int>{2, 3} << "gone:b.mp3" << QList<bool>{true, true}
            << QStringList{"不存在文件@b.mp3", ask.arg("c.mp3")}
            << QStringList{"a.mp3", "b.mp3", "d.mp3"} << QStringList{"a.mp3", "d.mp3"};
        // a.mp3 is now a folder: after OK the delete fails, and a third box reports it and uses
        // the third answer; the row stays, and onDisk no longer lists a.mp3 because it is not a
        // file.
        QTest::newRow("a failing delete")
            << QList<int>{1, 2} << "folder:a.mp3" << QList<bool>{true, true, true}
            << QStringList{ask.arg("a.mp3"), "删除失败", ask.arg("b.mp3")}
            << QStringList{"a.mp3", "c.mp3", "d.mp3"} << QStringList{"c.mp3", "d.mp3"};
        // With no selection only a hint box appears and nothing is deleted; deletingFiles checks
        // its title.
        QTest::newRow("none selected") << QList<int>{} << "" << QList<bool>{}
                                       << QStringList{"请按住Ctrl键或Shift键后，用鼠标左键选择"}
                                       << QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}
                                       << QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"};
    }
    void deletingFiles() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, prepare);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, left);
        QFETCH(QStringList, disk);
        Listed l;
        WFrn* w = l.win.w;
        // The name after the colon; for an empty prepare this is just the folder, and neither
        // branch uses it.
        const QString file = l.src + prepare.section(':', 1);
        // For gone:, only the file is taken away.
        if (prepare.startsWith("gone:"))
            QVERIFY(QFile::remove(file));
        if (prepare.startsWith("folder:")) {
            // The file is replaced by a folder of the same name that has a subfolder inside.
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file + "/inside"));
        }
        for (int r : rows)
            w->rows().setSelected(r);
        // Each box takes the next queued answer: First stands for OK and Second for Cancel.
        for (bool ok : answers)
            l.win.ui.messages.answers << (ok ? rt::Answer::First : rt::Answer::Second);
        w->cb_13->click();
        // replaceInStrings edits boxes in place, turning each @ into the src folder.
        QCOMPARE(l.win.ui.messages.texts(), boxes.replaceInStrings("@", l.src));
        // Only the deletion questions are checked for the question icon, the OK/Cancel buttons and
        // default button 1.
        for (const rt::MessageRequest& box : l.win.ui.messages.shown)
            if (box.text.startsWith("按确定"))
                QVERIFY(box.icon == rt::Icon::Question && box.buttons == rt::Buttons::OkCancel &&
                        box.defaultButton == 1);
        if (rows.isEmpty())
            QCOMPARE(l.win.ui.messages.titles(), QStringList{"没有选择要删除的文件"});
        QCOMPARE(column(w->rows(), "filey"), left);
        QCOMPARE(l.onDisk(), disk);
        // Every queued answer was used, so exactly as many boxes appeared as the data row expects.
        QVERIFY(l.win.ui.messages.answers.isEmpty());
    }

    // A listed name that begins with a blank is the file deleted, exactly;
    // a name typed over with blanks is trimmed.
    void deletingANameWithABlank() {
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/src/";
        // The name with a leading blank sorts first, so it becomes row 1.
        for (const char* f : {" a.mp3", "a.mp3", "b.mp3"})
            touch(src + f);
        Window win;
        win.list(src);
        win.ui.messages.clear();
        WFrn* w = win.w;
        QCOMPARE(column(w->rows(), "filey"), QStringList({" a.mp3", "a.mp3", "b.mp3"}));
        // The question names that exact file, blank included, and only that file is deleted.
        w->rows().setSelected(1);
        win.ui.messages.answers << rt::Answer::First;
        w->cb_13->click();
        QVERIFY(win.ui.messages.texts().first().contains(src + " a.mp3"));
        QCOMPARE(QDir(src).entryList(QDir::Files, QDir::Name), QStringList({"a.mp3", "b.mp3"}));
        QCOMPARE(column(w->rows(), "filey"), QStringList({"a.mp3", "b.mp3"}));
        // Row 2 now holds b.mp3 with blanks around it; the name is trimmed, so b.mp3 is the file
        // deleted.
        w->rows().setItem(2, "filey", "  b.mp3 ");
        w->rows().setSelected(2);
        win.ui.messages.answers << rt::Answer::First;
        w->cb_13->click();
        QCOMPARE(QDir(src).entryList(QDir::Files, QDir::Name), QStringList({"a.mp3"}));
    }

    // Opening goes to the launcher as a path; nothing runs a command line.
    void openingAndShowing() {
        Listed l;
        WFrn* w = l.win.w;
        rt::RecordingLauncher launcher;
        // Opening succeeds or fails as the recording launcher's succeed flag says; the paths it
        // receives collect in opened, and commands in ran.
        rt::setLauncher(&launcher);
        // Puts the null launcher back at scope end, also when a failed check returns early.
        const auto restore = qScopeGuard([] { rt::setLauncher(nullptr); });
        // Row 0 is no row, so the double click answers with a box.
        w->dw_1_doubleclicked(0);
        QCOMPARE(l.win.ui.messages.texts().last(),
                 QString("数据窗口为空的情况下，不能通过双击打开源文件"));
        // The folder column is trimmed of its surrounding blanks, so row 2 opens src plus b.mp3.
        w->rows().setItem(2, "ypath", " " + l.src + " ");
        w->dw_1_doubleclicked(2);
        QCOMPARE(launcher.opened, QStringList{l.src + "b.mp3"});
        // With c.mp3 gone, row 3 yields a missing-file box instead of a launch.
        QFile::remove(l.src + "c.mp3");
        w->dw_1_doubleclicked(3);
        QCOMPARE(l.win.ui.messages.texts().last(), QString("你要打开的文件不存在"));
        // With no folder and a blank name, the empty-name box is what appears.
        w->rows().setItem(4, "ypath", QVariant());
        w->rows().setItem(4, "filey", "  ");
        w->dw_1_doubleclicked(4);
        QCOMPARE(l.win.ui.messages.texts().last(), QString("文件名不能为空"));
        // A refused launch of row 1 gives a box with the prompt title, whose text is a fixed
        // sentence, a CRLF and the full path.
        launcher.succeed = false;
        w->dw_1_doubleclicked(1);
        QCOMPARE(l.win.ui.messages.titles().last(), QString("操作提示"));
        QCOMPARE(l.win.ui.messages.texts().last(),
                 "程序执行非法操作!请对该文件进行正确关联。 \r\n" + l.src + "a.mp3");

        // The folder: the target, else the source, else home.
        launcher.opened.clear();
        // With ls_path1 cleared and no ls_path2, home is opened; setting ls_path1 then opens src,
        // and a set ls_path2 wins over ls_path1.
        w->ls_path1.clear();
        w->cb_12->click();
        w->ls_path1 = l.src;
        w->cb_12->click();
        w->ls_path2 = l.tmp.path();
        w->cb_12->click();
        QCOMPARE(launcher.opened, QStringList({QDir::homePath(), l.src, l.tmp.path()}));
        // Nothing went through ran, the command route.
        QVERIFY(launcher.ran.isEmpty());
    }

    void saveAs() {
        Listed l;
        const QString out = l.tmp.path() + "/list";
        // The dialog answers Chosen with a path that has no extension.
        l.win.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, out, {}, 0};
        l.win.w->cb_11->click();
        QCOMPARE(l.win.ui.dialogs.requests.last().filters.first().description, QString("文本文件"));
        // .txt is added to the chosen path.
        QFile f(out + ".txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One CRLF for each listed row, four in all.
        QCOMPARE(f.readAll().count("\r\n"), 4);
    }
};

KVT_REGISTER_TEST(TestListActions)
#include "test_list_actions.moc"
