// The spreadsheet import window: files and the clipboard into its grid, the
// store run's end, the dictionary button, the export, clicks and the word
// list.
#include "import_fixture.h"

#include <grid/grid_io.h>
#include <grid/grid_view.h>
#include <kvt3/base/structs.h>
#include <kvt3/import/dresd.h>
#include <kvt3/import/w_dresd.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/statusline.h>
#include <sheet/sheet_writer.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <xlsxwriter.h>

using namespace importtest;
using kvt3::import::WDresd;

namespace {

// Fixture that puts the import window on top of Bank's test bank and uses Bank's ui stubs and
// folder. w stays null until open() succeeds, so grid() and every use of w need open() first.
struct Window : Bank {
    WDresd* w = nullptr;

    // qobject_cast gives null when the opened window is not a WDresd, so each test's
    // QVERIFY(t.open()) catches both a missing window and one of the wrong type.
    WDresd* open() {
        w = qobject_cast<WDresd*>(rt::windows().open(QStringLiteral("w_dresd")));
        return w;
    }
    // Queues one answer for the next file dialog, marked Chosen, with the name taken from the
    // path's last part: ".../words.csv" gives "words.csv". Call it once before each click that
    // asks for a file; importRefusals clicks with nothing queued and gets the cancelled case.
    void choose(const QString& path) {
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = path;
        c.name = QFileInfo(path).fileName();
        ui.dialogs.answers << c;
    }
    // Writes the bytes under the fixture folder and returns the full path. The same name can be
    // written again later, as lookUpLoadsOnce does to bring back a removed dictionary.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.file(name);
        kvt::test::writeFile(path, bytes);
        return path;
    }
    // Reads every row, counting from 1, over columns 1 to 6 only, and drops trailing empty cells
    // so expected rows can be written short. {"12", "", "十二", "note", "", ""} becomes {"12", "",
    // "十二", "note"}, and an all-empty row becomes {}.
    QList<QStringList> grid() const {
        QList<QStringList> out;
        for (int r = 1; r <= w->rows().rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 6; ++c)
                cells << w->rows().item(r, c).toString();
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            out << cells;
        }
        return out;
    }
};

// A workbook whose cells are typed as a spreadsheet program types them.
QString workbook(const QString& path) {
    // Row 1 holds three strings. Row 2 holds the number 12 in A, leaves B blank and pads the C
    // string with spaces, so the import must turn a numeric cell into "12", a skipped cell into ""
    // and drop the padding.
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "cat", nullptr);
    worksheet_write_string(sheet, 0, 1, "kæt", nullptr);
    worksheet_write_string(sheet, 0, 2, "猫", nullptr);
    worksheet_write_number(sheet, 1, 0, 12, nullptr);
    worksheet_write_string(sheet, 1, 2, " 十二 ", nullptr);
    worksheet_write_string(sheet, 1, 3, "note", nullptr);
    // workbook_close writes the file to disk, so the path is returned only after it.
    workbook_close(book);
    return path;
}

} // namespace

class TestDresdWindow : public QObject {
    Q_OBJECT
private slots:
    void opensFromBothMenuNamesOnce() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        QVERIFY(!t.w->cb_11->isEnabled()); // no dictionary file
        QVERIFY(t.w->cb_7->isEnabled());   // the word-list window is registered
        QVERIFY(!t.w->em_5->isEnabled());
        t.w->rows().appendRow({"kept"});
        // A row appended before the second open is still there after it, so reopening reuses the
        // window instead of building a new one.
        QCOMPARE(rt::windows().open("w_dresd"), t.w);
        QCOMPARE(t.w->rows().rowCount(), 1);
        t.w->cbx_bz2->click();
        QVERIFY(t.w->em_5->isEnabled());
        // Clicking cbx_bcyb clears the other three boxes, and clicking cbx_zwjs later clears
        // cbx_bcyb, so after either click the two are not checked together.
        t.w->cbx_bcyb->click();
        QVERIFY(!t.w->cbx_bz1->isChecked() && !t.w->cbx_bz2->isChecked() &&
                !t.w->cbx_zwjs->isChecked());
        QVERIFY(t.w->em_5->isEnabled()); // unchecked from code: no click of its own
        t.w->cbx_zwjs->click();
        QVERIFY(!t.w->cbx_bcyb->isChecked());
        // The phonetic face goes to the phonetic and the meaning only.
        const auto face = [&t](int column) {
            // A column with no font of its own gives "", which tells a set face apart from the
            // default one.
            const auto f = t.w->rows().columnAt(column).font;
            return f ? f->family() : QString();
        };
        // Checking cbx_1 sets the face on columns 2 and 3 only. The next click does not clear it:
        // column 2 gets Arial.
        t.w->cbx_1->click();
        QCOMPARE((QStringList{face(1), face(2), face(3), face(4)}),
                 (QStringList{"", "HMPhone KVT", "HMPhone KVT", ""}));
        t.w->cbx_1->click();
        QCOMPARE(face(2), QString("Arial"));
    }

    // One content in three forms. The CSV text has CRLF line ends, a quoted cell with spaces
    // around it, an empty second cell and a fourth cell on row 2 only, matching the workbook's
    // cells, so all three must give the same grid.
    void fileImport_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: a workbook
        const QString text = "cat,kæt,猫\r\n12,,\" 十二 \",note\r\n";
        QTest::newRow("xlsx") << "words.xlsx" << QByteArray();
        QTest::newRow("GBK CSV") << "words.csv" << rt::toGbk(text);
        QTest::newRow("UTF-8 CSV") << "words.csv" << text.toUtf8();
    }
    void fileImport() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // The clipboard text and the pasted row set here are both gone afterwards: a file import
        // replaces the grid's rows and empties the clipboard.
        t.ui.clipboard.content = "before";
        t.w->rows().appendRow({"pasted"});
        // Empty bytes mark the workbook case, which is built with libxlsxwriter under the same
        // file name instead of written raw.
        const QString path = bytes.isEmpty() ? workbook(t.folder.file(name)) : t.file(name, bytes);
        t.choose(path);
        t.w->cb_2->click();
        QCOMPARE(t.grid(), (QList<QStringList>{{"cat", "kæt", "猫"}, {"12", "", "十二", "note"}}));
        QCOMPARE(t.ui.messages.texts(), QStringList{"共导入非空行行数：2"});
        QCOMPARE(t.ui.messages.shown[0].title, QString("信息提示"));
        QCOMPARE(t.ui.clipboard.content, QString());
        // The first filter the file dialog offers is the workbook pattern, also in the CSV cases.
        QCOMPARE(t.ui.dialogs.requests[0].filters[0].pattern, QString("*.xls;*.xlsx"));
        QVERIFY(t.w->dw_1->isEnabled());
    }

    // Holding Escape during the read stops it after the first row: one of three rows lands, and
    // the count message says 1.
    void escapeEndsTheFileImport() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.choose(t.file("words.csv", "a\r\nb\r\nc\r\n"));
        // The key state is faked just before the click and cleared right after, so later key
        // checks see no key held.
        rt::KeyState::setDown(Qt::Key_Escape, true);
        t.w->cb_2->click();
        rt::KeyState::clear();
        QCOMPARE(t.grid(), QList<QStringList>{{"a"}});
        QCOMPARE(t.ui.messages.texts(), QStringList{"共导入非空行行数：1"});
        QVERIFY(t.w->dw_1->isEnabled());
        QCOMPARE(rt::statusLine().text(), QString());
        // A second import of the same three rows gives 3, not 4. The stopped window takes commands
        // again, and the earlier "a" row is replaced.
        t.choose(t.file("words.csv", "a\r\nb\r\nc\r\n"));
        t.w->cb_2->click(); // the window takes commands again
        QCOMPARE(t.w->rows().rowCount(), 3);
    }

    void badFileLeavesTheGrid_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("broken workbook") << QByteArray("PK\x03\x04 not a zip at all", 24);
        QTest::newRow("missing") << QByteArray();
    }
    // Either failure leaves the existing row as it was and shows exactly one box with the
    // cannot-open text.
    void badFileLeavesTheGrid() {
        QFETCH(QByteArray, bytes);
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rows().appendRow({"kept"});
        t.choose(bytes.isEmpty() ? t.folder.file("gone.xlsx") : t.file("bad.xlsx", bytes));
        t.w->cb_2->click();
        QCOMPARE(t.grid(), QList<QStringList>{{"kept"}});
        QCOMPARE(t.ui.messages.shown.size(), 1);
        QCOMPARE(t.ui.messages.shown[0].title, QString("信息提示"));
        QVERIFY(t.ui.messages.texts()[0].startsWith("文件不能打开或读取："));
    }

    void importRefusals() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->em_3->setValue(1); // clashes with the word
        t.w->cb_2->click();
        QCOMPARE(t.ui.messages.texts(),
                 QStringList{"文件列对应下面列中有非空(0)的重复的值,请调整"});
        // With em_3 at 3 the clash check passes, and the click goes on to the file dialog.
        t.w->em_3->setValue(3);
        t.ui.messages.shown.clear();
        t.w->cb_2->click(); // the dialog is cancelled
        QCOMPARE(t.ui.messages.texts(), QStringList{"没有指定导入文件!"});
        t.ui.messages.shown.clear();
        t.w->cb_10->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"剪贴板中没有内容或不能粘贴"});
        t.ui.clipboard.content = "dog\t\t狗\r\n";
        t.w->rows().appendRow({"cat"});
        // A clipboard paste, unlike a file import, appends after the existing row. Tab-separated
        // cells land in columns 1 to 3, and the empty middle cell is kept.
        t.w->cb_10->click();
        QCOMPARE(t.grid(), (QList<QStringList>{{"cat"}, {"dog", "", "狗"}}));
    }

    void storeRunEnds() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        kvt::test::execSql("insert into fb (da, lx2, lx3) values ('cat', '猫', 'old')");
        for (const QVariantList& r : QList<QVariantList>{
                 {"2024", "", "年"}, {"cat", "", "猫"}, {"dog", "", "狗", "d"}, {"", "", ""}})
            t.w->rows().appendRow(r);
        t.w->rows().setSelected(3);
        t.w->cbx_zwjs->setChecked(false);
        // Only "dog" is stored, with lx3 taken from its fourth cell. "cat" stays with the
        // already-in-bank note in column 6.
        t.w->cb_16->click();
        // Stored rows go, the rest stay unselected in their order.
        QCOMPARE(t.grid(),
                 (QList<QStringList>{{"2024", "", "年"},
                                     {"cat", "", "猫", "", "", "库中已有该单词，无需再插入该单词"},
                                     {}}));
        QCOMPARE(t.w->rows().selectedCount(), 0);
        QCOMPARE(t.ui.messages.texts(),
                 QStringList{"数据窗口中留下的是因应要导入内容为空或过长(截取后未位存在乱码)等原因"
                             "导致导入失败的记录(出错原因见备注3)"});
        // The stored 'cat' keeps 'old', so a word already in the bank is not overwritten.
        QCOMPARE(lines("select da, lx3 from fb order by 编号"), (QStringList{"cat|old", "dog|d"}));
        QVERIFY(t.w->cb_16->isEnabled() && t.w->dw_1->isEnabled());

        t.ui.messages.shown.clear();
        // cb_8 empties the grid, so the next run stores only "cow". With no row left behind, the
        // message is the plain success text instead of the failure note.
        t.w->cb_8->click();
        t.w->rows().appendRow({"cow", "", "牛"});
        t.w->cb_16->click();
        QCOMPARE(t.w->rows().rowCount(), 0);
        QCOMPARE(t.ui.messages.texts(), QStringList{"导入成功"});
    }

    void lookUpLoadsOnce() {
        Window t;
        QVERIFY(t.ready);
        const QString dict = t.file("dict.txt", rt::toGbk("cat\t猫\r\n"));
        // Setting the dictionary path before open() is what enables cb_11; the first test, without
        // it, finds cb_11 disabled.
        kvt3::g().zdwj = dict;
        QVERIFY(t.open());
        QVERIFY(t.w->cb_11->isEnabled());
        t.w->cb_11->click();
        QCOMPARE(t.ui.messages.texts(),
                 QStringList{"数据窗口中没有要查询的单词，不能进行批量查询操作"});
        t.w->rows().appendRow({"cat"});
        QFile::remove(dict);
        t.ui.messages.shown.clear();
        // A failed load leaves the dictionary unloaded. The box starts with a negative error
        // number, and the next click reads the file again.
        t.w->cb_11->click(); // the first look-up loads: the file is gone now
        QVERIFY(
            t.ui.messages.texts().value(0).startsWith("导入文件出错，不能进行批量查询,出错号:-"));
        t.file("dict.txt", rt::toGbk("cat\t猫\r\n"));
        t.ui.messages.shown.clear();
        t.w->cb_11->click();
        // The found meaning goes into the "zwjs" column of row 1, with no box on success.
        QCOMPARE(t.w->rows().item(1, "zwjs").toString(), QString("猫"));
        QVERIFY(t.ui.messages.shown.isEmpty());
        QFile::remove(dict); // loaded: never read again
        t.w->rows().appendRow({"dog"});
        // "dog" has no entry, yet no box shows, and row 1 keeps its meaning.
        t.w->cb_11->click();
        QCOMPARE(t.w->rows().item(1, "zwjs").toString(), QString("猫"));
        QVERIFY(t.ui.messages.shown.isEmpty());
        QVERIFY(t.w->cb_11->isEnabled());
        // cb_9 puts one CRLF-ended line per row on the clipboard: "猫" for row 1 and an empty line
        // for "dog".
        t.w->cb_9->click();
        QCOMPARE(t.ui.clipboard.content, QString("猫\r\n\r\n"));
    }

    void exportAsksBeforeOverwriting() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"还没有导入"});
        t.w->rows().appendRow({"cat", "kæt", "猫", "r"});
        const QString path = t.file("存盘.csv", "old");
        t.choose(path);
        // Answers are queued before the click that shows the box. Second declines, so "old"
        // survives, and the only box is titled "保存".
        t.ui.messages.answers << rt::Answer::Second;
        t.ui.messages.shown.clear();
        t.w->cb_1->click();
        QCOMPARE(kvt::test::readFile(path), QByteArray("old"));
        QCOMPARE(t.ui.messages.shown.size(), 1);
        QCOMPARE(t.ui.messages.shown[0].title, QString("保存"));
        QCOMPARE(t.ui.dialogs.requests.last().initialFolder,
                 QDir(t.folder.path()).filePath("data"));
        t.choose(path);
        t.ui.messages.answers << rt::Answer::First;
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts().last(), QString("导出csv文件成功。"));
        // Read back in word-bank column order, the row is cat, 猫, kæt: the grid's second and third
        // cells trade places.
        rt::GridData back(kvt3::import::wordBankColumns());
        QCOMPARE(rt::gridio::importFile(back, path).rows, 1);
        QCOMPARE(back.rowValues(1), (QVariantList{"cat", "猫", "kæt"}));
    }

    // On nine rows, a plain click on 5 selects {5}. Shift-clicks on 2 and on 8 both span from 5,
    // so shift does not move the anchor. A control-click takes row 7 out, and a click on row 0,
    // which is no row, leaves the selection alone.
    void clickRule() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        for (int i = 1; i <= 9; ++i)
            t.w->rows().appendRow({QString("w%1").arg(i)});
        const auto click = [&t](int row, Qt::KeyboardModifiers m) {
            // Emitting dw_1's clicked signal directly, with an empty hit, runs the window's
            // handler without a mouse event.
            emit t.w->dw_1->clicked(row, rt::GridHit{}, m);
            return t.w->rows().selectedRows();
        };
        QCOMPARE(click(5, Qt::NoModifier), QList<int>{5});
        QCOMPARE(click(2, Qt::ShiftModifier), (QList<int>{2, 3, 4, 5}));
        QCOMPARE(click(8, Qt::ShiftModifier), (QList<int>{5, 6, 7, 8}));
        QCOMPARE(click(7, Qt::ControlModifier), (QList<int>{5, 6, 8}));
        QCOMPARE(click(0, Qt::NoModifier), (QList<int>{5, 6, 8}));
        // The anchor outlives the rows: 7 is past the end of four rows.
        t.w->cb_8->click();
        for (int i = 1; i <= 4; ++i)
            t.w->rows().appendRow({QString("v%1").arg(i)});
        // Only four rows remain after cb_8, and the shift-click range is cut at the last row: 2,
        // 3, 4.
        QCOMPARE(click(2, Qt::ShiftModifier), (QList<int>{2, 3, 4}));
        // After cb_5 only row 1 is selected. cb_6 then removes it, leaving v2 to v4 and "删除结束" on
        // the status line.
        t.w->cb_5->click();
        QCOMPARE(t.w->rows().selectedRows(), QList<int>{1});
        t.w->cb_6->click();
        QCOMPARE(column(t.w->rows()), (QStringList{"v2", "v3", "v4"}));
        QCOMPARE(rt::statusLine().text(), QString("删除结束"));
    }

    void wordListSelects() {
        Window t;
        QVERIFY(t.ready);
        // The modal run of w_plgl1 is scripted to return a PpSt built from answer. The lambda
        // holds answer by reference, so clearing it later changes the next result.
        rt::windows().add("w_plgl1", [] { return new rt::Dialog; });
        QStringList answer{"Apple", "pear"};
        rt::windows().scriptModal("w_plgl1", [&answer](QWidget*) -> std::optional<QVariant> {
            return QVariant::fromValue(kvt3::PpSt{answer});
        });
        QVERIFY(t.open());
        QVERIFY(t.w->cb_7->isEnabled());
        for (const char* word : {" Apple ", "apple", "pear"})
            t.w->rows().appendRow({word});
        t.w->rows().setSelected(2);
        t.w->cb_7->click();
        // " Apple " matches "Apple" once its spaces go, but "apple" does not, so the match is
        // case-sensitive. Row 2's earlier selection is dropped.
        QCOMPARE(t.w->rows().selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(t.ui.messages.texts(), QStringList{"批量选择结束"});
        answer.clear(); // closed without words: nothing changes
        t.w->cb_7->click();
        QCOMPARE(t.w->rows().selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(t.ui.messages.shown.size(), 1);
    }

    void rowTools() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // cb_19 refuses on an empty grid. On b, a, b, a it keeps one of each, sorted: a, b.
        t.w->cb_19->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"查询结果无记录，不能进行重复过滤"});
        for (const char* word : {"b", "a", "b", "a"})
            t.w->rows().appendRow({word});
        t.w->cb_19->click();
        QCOMPARE(column(t.w->rows()), (QStringList{"a", "b"}));
        t.w->cb_25->click();
        // Every row is copied with six cells, so each has five tabs and ends in CRLF.
        QCOMPARE(t.ui.clipboard.content, QString("a\t\t\t\t\t\r\nb\t\t\t\t\t\r\n"));
        t.w->dw_1->setCurrentRow(2);
        // cb_12 inserts an empty row at the current row, 2, and pushes "b" to row 3.
        t.w->cb_12->click();
        QCOMPARE(column(t.w->rows()), (QStringList{"a", "", "b"}));
        // The red rule: 50 bytes of phonetic and meaning together, blanks aside.
        t.w->rows().setItem(1, "yb", QString(20, 'y'));
        t.w->rows().setItem(1, "zwjs", " " + QString(15, QChar(0x732B)) + " ");
        // Counting each wide character as two bytes, 20 + 15 × 2 = 50 is already too long, while
        // 20 + 29 = 49 passes. The padding spaces count in neither sum.
        QVERIFY(kvt3::import::meaningTooLong(t.w->rows(), 1));
        t.w->rows().setItem(1, "zwjs", QString(29, 'z') + "  ");
        QVERIFY(!kvt3::import::meaningTooLong(t.w->rows(), 1));
    }
};

KVT_REGISTER_TEST(TestDresdWindow)
#include "test_dresd_window.moc"
