// Name lists from text files and workbooks: the listed files picked out in
// list order, new names from columns, and the source names written out.
#include "window_fixture.h"

#include <kvt3/rename/name_lists.h>
#include <kvt3/rename/rename_list.h>
#include <rt/gbk.h>
#include <rt/textfile.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace kvt3::rename;
using namespace kvt3::rename::test;

namespace {

// Rows of cells: "#12" is the number 12, "" writes nothing, else text.
bool writeWorkbook(const QString& path, const QList<QStringList>& rows) {
    // encodeName gives the path in the local 8-bit form the C library takes.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    // The first sheet, which the readers under test use.
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& v = rows[r][c];
            // A leading # writes a numeric cell; an empty string leaves the cell unwritten, so a
            // reader meets a real empty cell.
            if (v.startsWith('#'))
                worksheet_write_number(sheet, r, c, v.mid(1).toDouble(), nullptr);
            else if (!v.isEmpty())
                worksheet_write_string(sheet, r, c, v.toUtf8().constData(), nullptr);
        }
    // A second sheet that must never be read.
    worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "other.mp3", nullptr);
    // Nothing is on disk until the workbook is closed; any other result counts as failure.
    return workbook_close(book) == LXW_NO_ERROR;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A marker unlike any written content, so a missing file never passes as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

std::unique_ptr<rt::GridData> grid(const QStringList& names) {
    auto g = std::make_unique<rt::GridData>(renameColumns());
    // Numbers the rows 1, 2, ... in xh by reading rowCount before each append; every row's folder
    // is /src/.
    for (const QString& n : names)
        g->appendRow({g->rowCount() + 1, "/src/", n, {}, {}, {}, {}});
    return g;
}

// "name:xh" of every row marked found, in grid order.
QStringList marks(const rt::GridData& g) {
    QStringList out;
    // Grid rows are numbered from 1, and only rows whose jg holds the found text count.
    for (int r = 1; r <= g.rowCount(); ++r)
        if (g.item(r, "jg").toString() == QString("找到"))
            out << g.item(r, "filey").toString() + ":" + g.item(r, "xh").toString();
    return out;
}

// Apostrophes, a non-ASCII name, a repeated name and a stem of digits, so each list case below has
// a row to hit.
const QStringList kSources{"a.mp3",    "b.mp3",   "c.mp3",   "it's.mp3", "a''b.mp3",
                           "苹果.mp3", "dup.mp3", "dup.mp3", "12.mp3"};

} // namespace

class TestNameLists : public QObject {
    Q_OBJECT
private slots:
    void lineAsSearchedName_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("searched"); // "" = the line counts for nothing
        // Without a tab, blanks on both sides are trimmed.
        QTest::newRow("blanks around") << "  song "
                                       << ""
                                       << "song";
        // Text from the first tab on is dropped.
        QTest::newRow("cut at the tab") << "song\tfoo"
                                        << ""
                                        << "song";
        // With a tab, the blanks before it are kept, so the extension lands after them.
        QTest::newRow("blanks before the tab stay") << "song  \tfoo"
                                                    << "mp3"
                                                    << "song  .mp3";
        // A line that leaves only blanks, or nothing at all, before a tab gives an empty name.
        QTest::newRow("blanks only") << "   "
                                     << "mp3"
                                     << "";
        QTest::newRow("tab first") << "\tsong"
                                   << "mp3"
                                   << "";
        QTest::newRow("tab after blanks") << "  \tsong"
                                          << "mp3"
                                          << "";
        // An extension is added only when the name holds no dot.
        QTest::newRow("extension added") << "song"
                                         << "mp3"
                                         << "song.mp3";
        QTest::newRow("own extension kept") << "song.wav"
                                            << "mp3"
                                            << "song.wav";
        // Any dot counts, even one that is not an extension.
        QTest::newRow("any dot keeps it") << "Mr. Smith"
                                          << "mp3"
                                          << "Mr. Smith";
        // The extension is joined after a dot of its own, so a typed dot doubles.
        QTest::newRow("extension typed with its dot") << "song"
                                                      << ".mp3"
                                                      << "song..mp3";
    }
    void lineAsSearchedName() {
        QFETCH(QString, line);
        QFETCH(QString, extension);
        QFETCH(QString, searched);
        const QString name = listName(line);
        // withExtension is only asked about a non-empty name; an empty one is compared against the
        // empty expected string.
        QCOMPARE(name.isEmpty() ? QString() : withExtension(name, extension), searched);
    }

    void workbookNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("workbook");
        // A path ending in xls or xlsx counts in any case, with or without a dot; csv, txt and xl
        // do not.
        QTest::newRow("upper") << "D:/LIST.XLS" << true;
        QTest::newRow("lower") << "list.xls" << true;
        QTest::newRow("no dot") << "listxls" << true;
        QTest::newRow("xlsx") << "list.xlsx" << true;
        QTest::newRow("mixed xlsx") << "List.XlsX" << true;
        QTest::newRow("csv") << "list.csv" << false;
        QTest::newRow("text") << "list.txt" << false;
        QTest::newRow("xl") << "list.xl" << false;
    }
    void workbookNames() {
        QFETCH(QString, path);
        QFETCH(bool, workbook);
        QCOMPARE(isWorkbookPath(path), workbook);
    }

    void markTextList_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<int>("found");
        // c is listed first and a second; x and the empty line match nothing and take no number,
        // so xh is rewritten in hit order: c is 1, a is 2.
        QTest::newRow("list order, a gap")
            << QByteArray("c\r\nx\r\n\r\na\r\n") << "mp3" << QStringList{"a.mp3:2", "c.mp3:1"} << 2;
        // With no extension, names with quotes match as they stand, and xh follows the list order
        // rather than the grid order.
        QTest::newRow("apostrophes are data") << QByteArray("a''b.mp3\nit's.mp3") << ""
                                              << QStringList{"it's.mp3:2", "a''b.mp3:1"} << 2;
        // a is hit again on the third line; found counts every hit, and the row keeps the later
        // number 3.
        QTest::newRow("listed twice counts twice")
            << QByteArray("a\nb\na\n") << "mp3" << QStringList{"a.mp3:3", "b.mp3:2"} << 3;
        // Two grid rows share the name; both listings land on the first of them, which ends with
        // number 2, and the second row stays unmarked.
        QTest::newRow("only the first of two same names")
            << QByteArray("dup.mp3\ndup.mp3") << "" << QStringList{"dup.mp3:2"} << 2;
        // The same list as GBK bytes and as UTF-8 bytes matches the non-ASCII name both times.
        QTest::newRow("gbk") << rt::toGbk("苹果\r\n") << "mp3" << QStringList{"苹果.mp3:1"} << 1;
        QTest::newRow("utf-8") << QString("苹果\n").toUtf8() << "mp3" << QStringList{"苹果.mp3:1"}
                               << 1;
        // a keeps its blanks before the tab and so matches nothing; A.MP3 is trimmed but differs
        // in case; found stays 0.
        QTest::newRow("blanks before a tab miss")
            << QByteArray("a  \tx\n A.MP3\n") << "mp3" << QStringList{} << 0;
    }
    void markTextList() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QFETCH(QStringList, marked);
        QFETCH(int, found);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/list.txt";
        QVERIFY(writeBytes(path, bytes));
        auto g = grid(kSources);
        // Without hooks the whole list is read, and the read ends with Done.
        const MarkResult result = markListed(*g, path, extension);
        QCOMPARE(result.stop, ListStop::Done);
        QCOMPARE(result.found, found);
        QCOMPARE(marks(*g), marked);
    }

    void markWorkbookList_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "list.xlsx";
        // The same libxlsxwriter file under an upper-case .XLS name is read the same way.
        QTest::newRow("xlsx named xls") << "LIST.XLS";
    }
    void markWorkbookList() {
        QFETCH(QString, name);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/" + name;
        // Column 1 to its first empty cell, cells as they stand.
        QVERIFY(writeWorkbook(path, {{"c.mp3"}, {"#12"}, {" a.mp3"}, {"b", "x"}, {}, {"dup"}}));
        auto g = grid(kSources);
        const MarkResult result = markListed(*g, path, "mp3");
        QCOMPARE(result.stop, ListStop::Done);
        QCOMPARE(result.found, 3);
        QCOMPARE(marks(*g), QStringList({"b.mp3:3", "c.mp3:1", "12.mp3:2"}));
    }

    void escapeAtTheThirdEntry() {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/list.txt";
        QVERIFY(writeBytes(path, "a\nb\nc\n"));
        auto g = grid(kSources);
        int asked = 0;
        MarkHooks hooks;
        // The hook is asked before each entry; true on the third ask stops the read before c is
        // marked.
        hooks.escapeHeld = [&] { return ++asked == 3; };
        const MarkResult result = markListed(*g, path, "mp3", hooks);
        QCOMPARE(result.stop, ListStop::Escape);
        QCOMPARE(marks(*g), QStringList({"a.mp3:1", "b.mp3:2"}));
    }

    void unreadableLists_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        // An empty byte array means no file is written at all.
        QTest::newRow("missing text") << "gone.txt" << QByteArray();
        QTest::newRow("missing workbook") << "gone.xls" << QByteArray();
        // Files that exist but are, per their row names, no readable workbook.
        QTest::newRow("broken xlsx") << "list.xlsx" << QByteArray("PK\x03\x04 not a zip at all");
        QTest::newRow("picture named .xls")
            << "list.xls" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    }
    void unreadableLists() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/" + name;
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(path, bytes));
        auto g = grid({"a.mp3"});
        // Both readers report the file as unreadable.
        QCOMPARE(markListed(*g, path, "").stop, ListStop::Unreadable);
        QCOMPARE(importNames(*g, path, 1), NamesStop::Unreadable);
        // No name was written into filen.
        QVERIFY(g->item(1, "filen").isNull());
    }

    // A text list with bytes that are no text marks and names nothing, and
    // says which lines; text under a workbook name is still a text list.
    void listsWithBytesThatAreNoText() {
        QTemporaryDir tmp;
        const QString bad = tmp.path() + "/list.txt";
        QVERIFY(writeBytes(bad, rt::toGbk("a\r\n香").chopped(1)));
        auto g = grid({"a.mp3", "b.mp3"});
        const MarkResult marked = markListed(*g, bad, "mp3");
        QCOMPARE(marked.stop, ListStop::Malformed);
        QCOMPARE(marked.message, QString("第2行有不能识别的字节"));
        QString why;
        // importNames reports the same line message through why.
        QCOMPARE(importNames(*g, bad, 1, 0, {}, &why), NamesStop::Malformed);
        QCOMPARE(why, QString("第2行有不能识别的字节"));
        QCOMPARE(marks(*g), QStringList());
        QVERIFY(g->item(1, "filen").isNull());
        const QString text = tmp.path() + "/list.xls";
        // Text bytes under an .xls name are read as a text list, so b matches b.mp3.
        QVERIFY(writeBytes(text, rt::toGbk("b\r\n")));
        QCOMPARE(markListed(*g, text, "mp3").found, 1);
    }

    // Two lists of the window, OK or Cancel: a folder of twenty word files
    // cut down to the twelve a list names, then shown or kept in list order.
    void pickListedFiles_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("shown");
        // The twelve names of the list file below; a thirteenth line in that file, none, matches
        // no file.
        const QStringList listed{"w07", "w02", "w19", "w11", "w03", "w15",
                                 "w01", "w20", "w09", "w13", "w05", "w17"};
        QStringList sorted = listed;
        std::sort(sorted.begin(), sorted.end());
        // OK filters out the other eight and leaves the rows in folder order, which for these
        // names is sorted order.
        QTest::newRow("ok hides the rest in folder order") << true << sorted;
        // Cancel deletes the other eight and leaves the rows in list order.
        QTest::newRow("cancel deletes the rest, list order") << false << listed;
    }
    void pickListedFiles() {
        QFETCH(bool, ok);
        QFETCH(QStringList, shown);
        QTemporaryDir tmp;
        // Two-digit zero padding gives w01 to w20.
        for (int i = 1; i <= 20; ++i)
            QVERIFY(touch(QString("%1/src/w%2.mp3").arg(tmp.path()).arg(i, 2, 10, QChar('0'))));
        const QString list = tmp.path() + "/list.txt";
        QVERIFY(writeBytes(list, "w07\r\nw02\r\nw19\r\nw11\r\nnone\r\nw03\r\nw15\r\nw01\r\nw20\r\n"
                                 "w09\r\nw13\r\nw05\r\nw17\r\n"));
        Window win;
        win.list(tmp.path() + "/src");
        // Blanks around the extension are allowed: w07 still matches w07.mp3.
        win.w->sle_1->setText(" mp3 ");
        win.ui.dialogs.answers << chosen(list);
        // First answers OK.
        win.ui.messages.answers << (ok ? rt::Answer::First : rt::Answer::Second);
        win.w->cb_10->click();
        const rt::FileRequest& asked = win.ui.dialogs.requests.last();
        QCOMPARE(asked.title, QString("打开文件"));
        // The open dialog offers workbooks too.
        QVERIFY(asked.filters.first().pattern.contains("*.xlsx"));
        const rt::MessageRequest& box = win.ui.messages.shown.last();
        QCOMPARE(box.text, QString("按确定将过滤丢未找到的记录，否则将删除未找到的记录"));
        // The second button is the default.
        QCOMPARE(box.defaultButton, 2);
        rt::GridData& rows = win.w->rows();
        QStringList names = column(rows, "filey");
        // Drops .mp3 to compare the stems.
        for (QString& n : names)
            n.chop(4);
        QCOMPARE(names, shown);
        // Twenty files with twelve listed means eight rows leave, all filtered under OK or all
        // deleted under Cancel.
        QCOMPARE(rows.filteredCount() + rows.deletedCount(), 8);
        QCOMPARE(ok ? rows.filteredCount() : rows.deletedCount(), 8);
    }

    void listImportStops() {
        QTemporaryDir tmp;
        QVERIFY(touch(tmp.path() + "/src/a.mp3"));
        const QString none = tmp.path() + "/none.txt";
        QVERIFY(writeBytes(none, "x\n"));
        Window win;
        // Before any folder is listed, the button stops with a box.
        win.w->cb_10->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("还没有源文件"));
        win.list(tmp.path() + "/src");
        win.w->cb_10->click(); // dialog cancelled
        QCOMPARE(win.ui.messages.titles().last(), QString("信息提示"));
        QCOMPARE(win.ui.messages.texts().last(), QString("没有指定导入文件!"));
        // The list's only entry, x, matches no file.
        win.ui.dialogs.answers << chosen(none);
        win.w->cb_10->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("没有和名单相同的源文件"));
        // An unreadable list ends the import: no question, no restart.
        win.ui.dialogs.answers << chosen(tmp.path() + "/gone.xlsx");
        win.w->cb_10->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("文件不能打开"));
        QCOMPARE(win.ui.restarts, 0);
        // Esc held: nothing marked, nothing asked.
        const qsizetype boxes = win.ui.messages.shown.size();
        QVERIFY(writeBytes(none, "a.mp3\n"));
        win.ui.dialogs.answers << chosen(none);
        // Escape is held before the click, so nothing is marked and no box appears.
        rt::KeyState::setDown(Qt::Key_Escape, true);
        win.w->cb_10->click();
        QCOMPARE(win.ui.messages.shown.size(), boxes);
        QVERIFY(win.w->rows().item(1, "jg").isNull());
    }

    void newNamesFromWorkbook_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("build");
        QTest::addColumn<QStringList>("names");
        // Each cell is trimmed before joining: ab and cd give abcd, 12 and x give 12x, and row 3
        // has only p.
        QTest::newRow("two joined, trimmed") << 2 << 3 << 0 << QStringList{"abcd", "12x", "p"};
        // A column count of 0 still reads column 1.
        QTest::newRow("0 reads one") << 0 << 3 << 0 << QStringList{"ab", "12", "p"};
        // 7 reads the three columns the sheet has, the same as 3 would.
        QTest::newRow("7 reads three") << 7 << 3 << 0 << QStringList{"abcde", "12xz", "p"};
        // Grid rows past the sheet's last row are set empty rather than left at old.
        QTest::newRow("fewer sheet rows empty the rest")
            << 1 << 5 << 0 << QStringList{"ab", "12", "p", "", ""};
        // Sheet rows past the end of the grid are dropped.
        QTest::newRow("more sheet rows than the grid") << 1 << 2 << 0 << QStringList{"ab", "12"};
        // An empty grid with build 4 gets four rows, the fourth with an empty name.
        QTest::newRow("rows built") << 3 << 0 << 4 << QStringList{"abcde", "12xz", "p", ""};
    }
    void newNamesFromWorkbook() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, build);
        QFETCH(QStringList, names);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/names.xlsx";
        QVERIFY(writeWorkbook(path, {{"ab ", " cd", "e"}, {"#12", "x", "z"}, {"p"}}));
        // rows copies of s.mp3.
        auto g = grid(QStringList(rows, "s.mp3"));
        // old goes into every row, so each overwrite can be seen.
        for (int r = 1; r <= rows; ++r)
            g->setItem(r, "filen", "old");
        QCOMPARE(importNames(*g, path, columns, build), NamesStop::Done);
        QCOMPARE(column(*g, "filen"), names);
        // Built rows hold no source file name.
        if (build > 0)
            QCOMPARE(g->nonNullCount(g->column("filey")), 0);
    }

    void newNamesInTheWindow() {
        QTemporaryDir tmp;
        for (const char* f : {"a.mp3", "b.mp3", "c.mp3"})
            QVERIFY(touch(tmp.path() + "/src/" + f));
        const QString text = tmp.path() + "/names.txt";
        // Only one and two come out as names: the blank line and the line that starts with a tab
        // count for nothing, and the last line is cut at its tab.
        QVERIFY(writeBytes(text, " one \r\n\r\n\ttwo\r\ntwo\tx\r\n"));
        const QString book = tmp.path() + "/names.xlsx";
        QVERIFY(writeWorkbook(book, {{"x", "y"}, {"z"}}));
        Window win;
        WFrn* w = win.w;
        // Empty grid: rows only from a number and a workbook.
        w->cb_4->click();
        // With no source rows, the button asks for a total row count in sle_1.
        QCOMPARE(
            win.ui.messages.texts().last(),
            QString("还没有源文件。如想用于合并Excel文件的列，请在“源文件名包含”后输入总行数"));
        // Two rows are asked for, but a text list cannot build them.
        w->sle_1->setText("2");
        win.ui.dialogs.answers << chosen(text);
        w->cb_4->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("文本名单不能建立新行"));
        QCOMPARE(w->rows().rowCount(), 0);
        // cb_3 stays disabled while the grid has no rows.
        QVERIFY(!w->cb_3->isEnabled());
        // em_4 at 2 joins both cells of a sheet row, so x and y give xy.
        w->em_4->setText("2");
        win.ui.dialogs.answers << chosen(book);
        w->cb_4->click();
        QCOMPARE(column(w->rows(), "filen"), QStringList({"xy", "z"}));
        QVERIFY(w->cb_3->isEnabled());
        // A text list: names to the first rows, the last row keeps its own.
        win.list(tmp.path() + "/src");
        // Two names for three rows, so row 3 keeps kept.
        w->rows().setItem(3, "filen", "kept");
        win.ui.dialogs.answers << chosen(text);
        w->cb_4->click();
        QCOMPARE(column(w->rows(), "filen"), QStringList({"one", "two", "kept"}));
    }

    void exportSourceNames() {
        QTemporaryDir tmp;
        // A comma in a name, a non-ASCII name, and a .wav that the mp3 filter hides.
        for (const char* f : {"a, b.mp3", "b.mp3", "苹果.mp3", "x.wav"})
            QVERIFY(touch(tmp.path() + "/src/" + f));
        const QString out = tmp.path() + "/names.xls";
        Window win;
        WFrn* w = win.w;
        w->cb_2->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("还没有源文件"));
        win.list(tmp.path() + "/src");
        w->sle_1->setText("mp3");
        w->rb_4->click(); // only the shown rows are written
        win.ui.dialogs.answers << chosen(out);
        const qsizetype boxes = win.ui.messages.shown.size();
        // A write that works raises no box.
        w->cb_2->click();
        QCOMPARE(win.ui.messages.shown.size(), boxes);
        QCOMPARE(win.ui.dialogs.requests.last().filters.first().description, QString("文本文件"));
        // GBK bytes with one CRLF-ended name per shown row, and the comma left unquoted.
        QCOMPARE(readBytes(out), rt::toGbk("a, b.mp3\r\nb.mp3\r\n苹果.mp3\r\n"));
        // Read back as a list: text under a workbook's name, not CSV.
        w->rb_3->click();
        w->sle_1->clear();
        win.ui.dialogs.answers << chosen(out);
        win.ui.messages.answers << rt::Answer::Second;
        w->cb_10->click();
        QCOMPARE(column(w->rows(), "filey"), QStringList({"a, b.mp3", "b.mp3", "苹果.mp3"}));

        w->cb_2->click(); // cancelled: nowhere to write
        QCOMPARE(win.ui.messages.texts().last(), QString("文件不能打开"));
        // A folder that does not exist gives the same box.
        win.ui.dialogs.answers << chosen(tmp.path() + "/no/such/folder/names.txt");
        w->cb_2->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("文件不能打开"));

        // A file whose name leaves no room for the replacing copy's name:
        // the new list cannot take its place, and the old one stays whole.
        const QString longName = tmp.path() + "/" + QString(250, 'n') + ".txt";
        QVERIFY(writeBytes(longName, "old list\r\n"));
        win.ui.dialogs.answers << chosen(longName);
        w->cb_2->click();
        // The write-error box appears, not the one for opening.
        QCOMPARE(win.ui.messages.texts().last(), QString("文件写入错误"));
        QCOMPARE(readBytes(longName), QByteArray("old list\r\n"));
        // Only names.xls and the long file remain as files in tmp, so no partly written copy is
        // left behind.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 2);
    }

    void writeThatFails() {
        auto g = grid({"a.mp3", "b.mp3", "c.mp3"});
        // Judging by the bytes compared below, the device takes ten bytes and then fails.
        kvt::test::FailingDevice device({}, 10);
        QVERIFY(device.open(QIODevice::WriteOnly));
        rt::TextWriter out(&device, rt::TextEncoding::Gbk);
        // writeSourceNames reports the failed write as false.
        QVERIFY(!writeSourceNames(*g, out));
        // Each name ends in CRLF; the write stops in the middle of a name at byte ten.
        QCOMPARE(device.written, QByteArray("a.mp3\r\nb.m"));
    }
};

KVT_REGISTER_TEST(TestNameLists)
#include "test_name_lists.moc"
