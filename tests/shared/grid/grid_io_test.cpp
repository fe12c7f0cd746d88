/*
 * Tests gridio reading and writing a GridData as TAB text, CSV and xlsx, through files, plain
 * text, a save-as dialog and the clipboard. Most tests fill a grid with fillAwkward, whose values
 * hold TABs, CRLF, commas, quotes, CJK text and null dates, so the writer's quoting and the
 * parser's unquoting are checked against each other. File round trips also compare the bytes on
 * disk, decoded from GBK, with gridio::toText, so the file must be exactly that text in GBK. The
 * dialog and clipboard tests create a ScriptedUi, queue its dialog and message answers before
 * calling gridio, then check the answers it consumed and the messages it showed.
 */
#include "grid/grid_data.h"
#include "grid/grid_io.h"
#include "grid/grid_save.h"
#include "grid_tests.h"
#include "program_folder.h"
#include "scripted.h"

#include <rt/gbk.h>

#include <sheet/sheet_reader.h>

#include <QTemporaryDir>

#include <QTest>

using namespace rt;
using Error = gridio::ImportResult::Error;

namespace {

// Two columns are typed: xh is Long and sj is Date, so importing must turn text into qlonglong and
// QDate and report BadValue when it cannot. The headings are only written when a heading row is
// asked for.
QList<GridColumn> columns() {
    return {{.name = "xh", .type = ColumnType::Long, .heading = "序号"},
            {.name = "da", .heading = "单词"},
            {.name = "lx2", .heading = "释义"},
            {.name = "sj", .type = ColumnType::Date, .heading = "日期"}};
}

// Rows with every kind of awkward value.
void fillAwkward(GridData& g) {
    // Row 1 has a TAB inside a value, row 2 quotes, a CRLF and a null date, row 3 a comma and an
    // empty string, and row 4 a lone quote plus a value that begins with a quote.
    g.fill({{1, "cat", "猫\t(动物)", QDate(2024, 1, 5)},
            {2, "say \"hi\"", "一行\r\n两行", QVariant()},
            {3, "a,b", "", QDate(2024, 2, 29)},
            {4, "\"", "\"说\" 动词", QVariant()}});
}

} // namespace

class GridIoTest : public QObject {
    Q_OBJECT
private slots:
    // What is written reads back the same, in both forms, through files in
    // GBK, with and without headings.
    void roundTrips_data() {
        // The file name's extension picks the format through formatOf, and the same headings flag
        // is passed to the writer and to the importer, so the heading row is skipped on the way
        // back in.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("headings");
        QTest::newRow("TAB text") << "out.txt" << false;
        QTest::newRow("TAB text with headings") << "out.txt" << true;
        QTest::newRow("CSV") << "out.csv" << false;
        QTest::newRow("CSV with headings") << "out.csv" << true;
    }
    void roundTrips() {
        QFETCH(QString, file);
        QFETCH(bool, headings);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        GridData out(columns());
        fillAwkward(out);
        // This is dereferenced without a check because both .txt and .csv map to a format in these
        // rows.
        const auto format = *gridio::formatOf(path);
        QVERIFY(gridio::saveAs(out, path, format, headings).ok);
        const QByteArray bytes = kvt::test::readFile(path);
        // Decoding the file as GBK and comparing it with toText checks the encoding and the layout
        // at once.
        QCOMPARE(rt::fromGbk(bytes), gridio::toText(out, format, headings));
        // The CJK text must be stored as GBK bytes, not as UTF-8.
        QVERIFY(bytes.contains(rt::toGbk("猫")));
        GridData in(columns());
        // The import goes into a fresh grid, and r.rows counts the rows it added.
        const gridio::ImportResult r = gridio::importFile(in, path, headings);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.rows, 4);
        // rowValues numbers rows from 1.
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(in.rowValues(row), out.rowValues(row));
        // Rows added by an import are marked RowOrigin::Imported.
        QCOMPARE(in.origin(1), RowOrigin::Imported);
    }

    // The written forms themselves: quoted only where needed, quotes doubled;
    // TAB text leaves a quote inside a value as it is.
    void writtenForm() {
        GridData g(columns());
        fillAwkward(g);
        // A TAB field is quoted when it holds a TAB or CRLF or starts with a quote, and inner
        // quotes are doubled. Row 2's say "hi" stays bare, while row 4's lone quote becomes four
        // quotes: the two wrapping quotes around one doubled quote. A null date gives an empty
        // field.
        QCOMPARE(gridio::toText(g, gridio::Format::Tab, true),
                 QString("序号\t单词\t释义\t日期\r\n"
                         "1\tcat\t\"猫\t(动物)\"\t2024-01-05\r\n"
                         "2\tsay \"hi\"\t\"一行\r\n两行\"\t\r\n"
                         "3\ta,b\t\t2024-02-29\r\n"
                         "4\t\"\"\"\"\t\"\"\"说\"\" 动词\"\t\r\n"));
        // The text ends in CRLF, so the split's last element is empty, and last(3) is rows 3 and 4
        // plus that empty element; its first is row 3. a,b is quoted here because the comma is
        // CSV's separator, while TAB output left it bare.
        QCOMPARE(gridio::toText(g, gridio::Format::Csv).split("\r\n").last(3).first(),
                 QString("3,\"a,b\",,2024-02-29"));
    }

    // TAB text from elsewhere: a quote is quoting only in the writer's form,
    // so a meaning that opens a quote joins no lines and keeps its quotes.
    void tabQuotes_data() {
        // parseFields returns one QStringList of fields for each line read.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("lines");
        // Only fish's "鱼" is in the writer's form, so only it loses its quotes. apple's opening
        // quote never closes, cat's closing quote has text after it, and egg's quote ends a field,
        // so all three keep their quotes and end at their own line.
        QTest::newRow("six lines, six rows")
            << "apple\t\"苹果\r\nbanana\t香蕉\r\ncat\t\"说\" 动词\r\ndog\t狗\r\n"
               "egg\t蛋\"\r\nfish\t\"鱼\"\r\n"
            << QList<QStringList>{{"apple", "\"苹果"}, {"banana", "香蕉"}, {"cat", "\"说\" 动词"},
                                  {"dog", "狗"},       {"egg", "蛋\""},    {"fish", "鱼"}};
        // A field in the writer's form spans the CRLF and gives back x"y CRLF z. The final line,
        // c, has no line end and is still a row.
        QTest::newRow("writer's form over two lines")
            << "a\t\"x\"\"y\r\nz\"\tb\r\nc" << QList<QStringList>{{"a", "x\"y\r\nz", "b"}, {"c"}};
        // The single inner quote means the field is not in the writer's form, so the CRLF ends the
        // row and z" starts the next one.
        QTest::newRow("a lone quote inside breaks the form")
            << "a\t\"x\"y\r\nz\"\tb" << QList<QStringList>{{"a", "\"x\"y"}, {"z\"", "b"}};
        // CSV reads the same text as abcd (see quotedFields), but TAB text keeps it verbatim.
        QTest::newRow("text after the closing quote")
            << "\"ab\"cd\te" << QList<QStringList>{{"\"ab\"cd", "e"}};
        // A pair of quotes is the writer's form of an empty string.
        QTest::newRow("empty pair") << "\"\"\tx" << QList<QStringList>{{"", "x"}};
    }
    void tabQuotes() {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, lines);
        QCOMPARE(gridio::parseFields(text, gridio::Format::Tab), lines);
    }

    // Files from elsewhere: UTF-8 with a BOM, unquoted values, LF lines.
    void foreignFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("words.csv");
        // The three leading bytes are the UTF-8 byte-order mark. The lines end in LF only and the
        // last line has none, so the test expects the importer to read this file as UTF-8 rather
        // than GBK.
        kvt::test::writeFile(path, "\xEF\xBB\xBF" + QString("xh,da\n7,\"dog\"\n8,猫").toUtf8());
        GridData g(columns());
        const auto r = gridio::importFile(g, path, true);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.item(1, "da"), QVariant("dog"));
        // The xh column is Long, so the text 8 becomes a qlonglong.
        QCOMPARE(g.item(2, "xh"), QVariant(qlonglong(8)));
        QCOMPARE(g.item(2, "da"), QVariant("猫"));
    }

    // A quote that nothing closes before the end is an ordinary character:
    // the lines after it are rows, not part of its field.
    void strayQuote_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The TAB file's last line has no line end and the CSV file's does, so both endings are
        // covered.
        QTest::newRow("TAB text")
            << "in.txt"
            << rt::toGbk("1\tsay \"hi\"\t\"猫\t(动物)\"\r\n2\t\"cat\t猫\r\n3\tdog\t狗\r\n"
                         "4\tbird\t鸟");
        // In CSV the quote before cat never closes, so the comma after it still splits the field
        // and row 2 becomes "cat and 猫.
        QTest::newRow("CSV") << "in.csv"
                             << rt::toGbk(
                                    "1,say \"hi\",\"猫\t(动物)\"\r\n2,\"cat,猫\r\n3,dog,狗\r\n"
                                    "4,bird,鸟\r\n");
    }
    void strayQuote() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        kvt::test::writeFile(path, bytes);
        GridData g(columns());
        // No headings argument is passed, and the four expected rows show that the first line is
        // read as data.
        const auto r = gridio::importFile(g, path);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(g.rowCount(), 4);
        // Each line has only three fields, so the date column is left as a null QVariant.
        QCOMPARE(g.rowValues(1),
                 (QVariantList{qlonglong(1), "say \"hi\"", "猫\t(动物)", QVariant()}));
        QCOMPARE(g.rowValues(2), (QVariantList{qlonglong(2), "\"cat", "猫", QVariant()}));
        QCOMPARE(g.rowValues(3), (QVariantList{qlonglong(3), "dog", "狗", QVariant()}));
        QCOMPARE(g.rowValues(4), (QVariantList{qlonglong(4), "bird", "鸟", QVariant()}));
    }

    // A coded column takes its shown texts; an empty field stays empty even
    // where the code table shows a value as "".
    // Quoted fields as CSV writers leave them: doubled quotes, text after the
    // closing quote, an empty pair, a quote inside a plain field.
    void quotedFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("as it stands") << "\"a,b\",c" << QStringList{"a,b", "c"};
        // Inside quotes each pair of quotes stands for one quote, giving x"y" before the closing
        // quote and the comma.
        QTest::newRow("doubled quotes") << "\"x\"\"y\"\"\",z" << QStringList{"x\"y\"", "z"};
        // Text after a closing quote is appended to the field, unlike TAB text, which keeps such a
        // field verbatim.
        QTest::newRow("text after the quote") << "\"ab\"cd,e" << QStringList{"abcd", "e"};
        QTest::newRow("doubled, then text") << "\"a\"\"b\"c,d" << QStringList{"a\"bc", "d"};
        QTest::newRow("empty pair") << "\"\",x" << QStringList{"", "x"};
        QTest::newRow("quote inside plain") << "say \"hi\",x" << QStringList{"say \"hi\"", "x"};
    }
    void quotedFields() {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        const QList<QStringList> lines = gridio::parseFields(text, gridio::Format::Csv);
        // Each case is a single line with no line break, so exactly one line of fields comes back.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0], fields);
    }

    void codedFields() {
        // The code table maps shown texts to stored values, and the empty text maps to 9.
        GridData g({{.name = "da"},
                    {.name = "ok",
                     .type = ColumnType::Long,
                     .codeTable = {{"是", 1}, {"否", 0}, {"", 9}}}});
        // 是 and 否 become 1 and 0, the empty field stays null rather than taking 9, and 2, which is
        // not a shown text, is read as the number 2. columnValues counts columns from 1.
        const auto r = gridio::importText(g, "a,是\nb,否\nc,\nd,2\n", gridio::Format::Csv);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(g.columnValues(2),
                 (QVariantList{qlonglong(1), qlonglong(0), QVariant(), qlonglong(2)}));
    }

    // Errors come back as values, and nothing is added.
    void importErrors() {
        QTemporaryDir dir;
        GridData g(columns());
        g.fill({{9, "kept"}});
        // Each error must name its kind and its number and carry a message, and the grid must
        // still hold only its one earlier row.
        auto check = [&g](const gridio::ImportResult& r, Error e, int code) {
            QCOMPARE(r.error, e);
            QCOMPARE(r.code(), code);
            QVERIFY(!r.message.isEmpty());
            QCOMPARE(g.rowCount(), 1);
        };
        // The numbers checked here are -1 for Missing, -4 for UnknownExtension, -3 for Empty and
        // -5 for BadValue.
        check(gridio::importFile(g, dir.filePath("none.txt")), Error::Missing, -1);
        kvt::test::writeFile(dir.filePath("a.xls"), "x");
        // The importer rejects an .xls name, even though saveAs accepts one for xlsx output.
        check(gridio::importFile(g, dir.filePath("a.xls")), Error::UnknownExtension, -4);
        kvt::test::writeFile(dir.filePath("empty.txt"), "");
        check(gridio::importFile(g, dir.filePath("empty.txt")), Error::Empty, -3);
        // The first two lines are valid, but x is no Long, and even the good lines are not added.
        kvt::test::writeFile(dir.filePath("bad.txt"), "1\tok\n2\tok\nx\tbad\n");
        const auto r = gridio::importFile(g, dir.filePath("bad.txt"));
        // line and column count from 1: the third line, first field.
        check(r, Error::BadValue, -5);
        QCOMPARE(r.line, 3);
        QCOMPARE(r.column, 1);
        QCOMPARE(r.value, QString("x"));
        // A path inside a folder that does not exist makes saveAs report failure.
        QVERIFY(!gridio::saveAs(g, "/nonexistent-dir/a.txt", gridio::Format::Tab, false).ok);
    }

    // The save-as dialog: the chosen filter picks the form of a bare name.
    void saveThroughTheDialog_data() {
        QTest::addColumn<QString>("name");
        // The filter is the index of the filter chosen in the dialog.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("text filter") << "words" << 0 << "words.txt";
        QTest::newRow("CSV filter") << "words" << 1 << "words.csv";
        // A name with its own extension keeps it whatever filter is chosen.
        QTest::newRow("the name decides") << "words.csv" << 0 << "words.csv";
    }
    void saveThroughTheDialog() {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        kvt::test::ScriptedUi ui;
        QTemporaryDir dir;
        GridData g(columns());
        fillAwkward(g);
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = dir.filePath(name);
        c.filter = filter;
        // The queued choice is what the dialog returns to saveAsWithDialog.
        ui.dialogs.answers << c;
        const auto r = gridio::saveAsWithDialog(g, "另存为");
        QVERIFY(r.chosen && r.result.ok);
        QCOMPARE(r.path, dir.filePath(saved));
        // Three filters are offered when no type is asked for.
        QCOMPARE(ui.dialogs.requests.first().filters.size(), 3);
        GridData back(columns());
        // The import passes no headings and still reads 4 rows, so a save through the dialog wrote
        // no heading row; 序号 would not read as a Long.
        QCOMPARE(gridio::importFile(back, r.path).rows, 4);
        QCOMPARE(back.rowValues(1), g.rowValues(1));
        // No answer is left queued, so the dialog acts as cancelled.
        QVERIFY(!gridio::saveAsWithDialog(g, "另存为").chosen); // cancelled
        // Neither a good save nor a cancel shows a message.
        QVERIFY(ui.messages.shown.isEmpty());
    }

    // The spreadsheet type: offered first when asked for, a bare name gets
    // .xlsx, the shown rows go under a heading row, values as text.
    void saveAsSpreadsheet() {
        kvt::test::ScriptedUi ui;
        QTemporaryDir dir;
        GridData g(columns());
        fillAwkward(g);
        // Only the rows the filter shows, xh 1, 3 and 4, should reach the sheet once applyFilter
        // has run.
        g.setFilter(rt::RowPredicate::equals("xh", 2).negated()); // shown rows only
        g.applyFilter();
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = dir.filePath("words");
        ui.dialogs.answers << c;
        // The extra arguments ask for the spreadsheet type, so the first filter offered must be
        // Excel, and a bare name gains .xlsx.
        const auto r = gridio::saveAsWithDialog(g, "另存为", true, gridio::Format::Xlsx);
        QVERIFY2(r.chosen && r.result.ok, qPrintable(r.result.error));
        QCOMPARE(ui.dialogs.requests.first().filters.first().description, QString("Excel文件"));
        QCOMPARE(r.path, dir.filePath("words.xlsx"));
        kvt::SheetReader sheet;
        // The written file is opened and its active sheet selected.
        QVERIFY(sheet.open(r.path) && sheet.sheet(kvt::SheetReader::Sheet::Active));
        // Reads four cells of sheet row n, writing <null> for a missing cell so that no cell can
        // be told apart from an empty one.
        auto row = [&](int n) {
            QStringList cells;
            for (int col = 1; col <= 4; ++col)
                cells << sheet.cell(n, col).value_or("<null>");
            return cells;
        };
        QCOMPARE(row(1), QStringList({"序号", "单词", "释义", "日期"}));
        // The number and the date are stored as text, the date as yyyy-MM-dd.
        QCOMPARE(row(2), QStringList({"1", "cat", "猫\t(动物)", "2024-01-05"}));
        // The empty string and the null date are written as no cell at all.
        QCOMPARE(row(3), QStringList({"3", "a,b", "<null>", "2024-02-29"}));
        QCOMPARE(row(4), QStringList({"4", "\"", "\"说\" 动词", "<null>"}));
        // Row 5 is empty: after the heading row come just the three shown rows.
        QCOMPARE(row(5), QStringList({"<null>", "<null>", "<null>", "<null>"}));
        // An .xls name is written as .xlsx.
        QVERIFY(gridio::saveAs(g, dir.filePath("old.xls"), gridio::Format::Xlsx, false).ok);
        QVERIFY(QFileInfo::exists(dir.filePath("old.xlsx")));
    }

    // A file under the name the save really writes (an added extension, an
    // .xls name saved as .xlsx) is asked about before it is replaced.
    void saveAsksForTheNameWritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("bare name") << "words";
        QTest::newRow("xls name") << "words.xls";
    }
    void saveAsksForTheNameWritten() {
        QFETCH(QString, typed);
        kvt::test::ScriptedUi ui;
        QTemporaryDir dir;
        // Both typed names lead to this same written name.
        const QString written = dir.filePath("words.xlsx");
        kvt::test::writeFile(written, "old");
        GridData g(columns());
        fillAwkward(g);
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = dir.filePath(typed);
        // Two dialog answers and two message answers are queued. In the first call the replace
        // question gets Second and is declined; in the second call it gets First and the file is
        // replaced.
        ui.dialogs.answers << c << c;
        ui.messages.answers << rt::Answer::Second << rt::Answer::First;
        // Declining the replace reports no choice and leaves the old bytes in place.
        QVERIFY(!gridio::saveAsWithDialog(g, "另存为", true, gridio::Format::Xlsx).chosen);
        QCOMPARE(kvt::test::readFile(written), QByteArray("old"));
        // The question names the file that would be written, not the typed name.
        QCOMPARE(ui.messages.texts(), QStringList{"words.xlsx 已存在。\n要替换它吗？"});
        const auto r = gridio::saveAsWithDialog(g, "另存为", true, gridio::Format::Xlsx);
        QVERIFY(r.chosen && r.result.ok);
        QCOMPARE(r.path, written);
        QVERIFY(kvt::test::readFile(written) != QByteArray("old"));
    }

    // A save that fails says so once; the caller need not.
    void failedSaveThroughTheDialog() {
        kvt::test::ScriptedUi ui;
        GridData g(columns());
        fillAwkward(g);
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        // This folder does not exist, so the save fails after a name was chosen.
        c.path = "/nonexistent-folder/words.txt";
        ui.dialogs.answers << c;
        const auto r = gridio::saveAsWithDialog(g, "另存为");
        QVERIFY(r.chosen && !r.result.ok);
        // One message box is shown, titled 提示, whose text is the fixed prefix followed by the
        // result's error.
        QCOMPARE(ui.messages.titles(), QStringList{"提示"});
        QCOMPARE(ui.messages.texts(), QStringList{"文件保存失败:" + r.result.error});
        QVERIFY(!r.result.error.isEmpty());
    }

    // Copy and paste through the clipboard seam.
    void clipboard() {
        kvt::test::ScriptedUi ui;
        GridData from(columns());
        fillAwkward(from);
        // The copy goes to ScriptedUi's clipboard rather than the system one.
        gridio::copyToClipboard(from);
        QVERIFY(!ui.clipboard.content.startsWith("序号")); // no headings
        GridData to(columns());
        // Pasting into an empty grid adds all four rows, equal to the source rows.
        QCOMPARE(gridio::pasteFromClipboard(to).rows, 4);
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(to.rowValues(row), from.rowValues(row));
        ui.clipboard.clear();
        // An empty clipboard reports Empty and leaves the grid's four rows as they are.
        QCOMPARE(gridio::pasteFromClipboard(to).error, Error::Empty);
        QCOMPARE(to.rowCount(), 4);
    }
};

// Runs every slot of GridIoTest with the given command line and returns QTest::qExec's result,
// which is 0 when all pass.
int runGridIoTests(int argc, char** argv) {
    GridIoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "grid_io_test.moc"
