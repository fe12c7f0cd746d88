/*
 * Tests the spreadsheet reader and writer by writing, opening and inspecting real workbook files
 * in temporary folders. The zip helpers either pull single entries out of a saved .xlsx or build
 * hand-made workbooks the writer would never produce. The regex helpers then trace a cell's style
 * index to its cell format and font inside styles.xml. Each test slot runs on its own after
 * initTestCase. Data-driven slots take their rows from the matching _data function through QFETCH.
 */
#include <rt/gbk.h>
#include <sheet/sheet_reader.h>
#include <sheet/sheet_writer.h>

#include "program_folder.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unzip.h>
#include <zip.h>

using kvt::SheetReader;
using kvt::SheetWriter;

namespace {

// Returns the uncompressed bytes of one zip entry, or an empty array if the archive or entry
// cannot be opened; the 1 asks minizip for a case-sensitive name match. Bytes are read in
// 4096-byte chunks until unzReadCurrentFile returns 0 or an error.
QByteArray zipEntry(const QString& path, const QString& name) {
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray out;
    if (zip && unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return out;
}

// A zip of the given entries, for workbooks the writer would never make.
bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    // APPEND_STATUS_CREATE makes a new archive at path. Any failing entry step turns ok false and
    // skips the steps after it, but zipClose still runs so the handle is released.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        ok = ok &&
             zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The style index a written cell carries ("" for none).
QString styleOf(const QByteArray& sheetXml, const QString& ref) {
    // The s attribute is optional in the pattern, so a cell without a style gives an empty
    // capture. A cell that is absent gives "missing", which toInt turns into 0, the first cell
    // format.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"(?: s=\"(\\d+)\")?").arg(ref));
    const auto m = re.match(QString::fromUtf8(sheetXml));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("missing");
}

// The cell formats of styles.xml, in order.
QStringList cellFormats(const QByteArray& stylesXml) {
    const QString xml = QString::fromUtf8(stylesXml);
    // Only the span from <cellXfs up to </cellXfs> is searched, so xf elements in cellStyleXfs are
    // not counted and the list index matches the cells' s values.
    const qsizetype from = xml.indexOf(QStringLiteral("<cellXfs"));
    const QString xfs = xml.mid(from, xml.indexOf(QStringLiteral("</cellXfs>")) - from);
    QStringList out;
    // The lazy .*? takes either a self-closed xf or one with child elements such as alignment.
    // Without DotMatchesEverything the dot does not cross line breaks, so each xf must sit on one
    // line.
    const QRegularExpression re(QStringLiteral("<xf [^>]*?(/>|>.*?</xf>)"));
    for (auto it = re.globalMatch(xfs); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

// Looks up the font an xf points at through its fontId, counting fonts in document order. A
// missing fontId reads as 0, and an index past the list gives an empty string.
QString fontOf(const QByteArray& stylesXml, const QString& xf) {
    const QString xml = QString::fromUtf8(stylesXml);
    const int id =
        QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(xf).captured(1).toInt();
    const qsizetype from = xml.indexOf(QStringLiteral("<fonts"));
    const QString fonts = xml.mid(from, xml.indexOf(QStringLiteral("</fonts>")) - from);
    QStringList all;
    const QRegularExpression re(QStringLiteral("<font>.*?</font>|<font/>"));
    for (auto it = re.globalMatch(fonts); it.hasNext();)
        all << it.next().captured(0);
    return all.value(id);
}

// Reads rows 1..rows of one 1-based column, with absent cells shown as "<null>" so lists compare
// plainly. On failure it returns a one-item list holding the error, so a QCOMPARE mismatch shows
// why.
QStringList readColumn(const QString& path, int column, int rows,
                       SheetReader::Sheet which = SheetReader::Sheet::Active) {
    SheetReader r;
    if (!r.open(path) || !r.sheet(which))
        return {QStringLiteral("error: ") + r.errorString()};
    QStringList out;
    for (int i = 1; i <= rows; ++i) {
        const auto v = r.cell(i, column);
        out << (v ? *v : QStringLiteral("<null>"));
    }
    return out;
}

} // namespace

class SheetTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot.
    void initTestCase() { kvt::test::isolateEnvironment(); }

    // Values stay text; a merged title keeps its value; bold rows and
    // wrapped columns reach cells written after them.
    void writerCellsAndFaces() {
        // Faces are set before the cells are written, so this checks that a row or column format
        // applies to cells that arrive later.
        QTemporaryDir dir;
        SheetWriter w;
        w.setRowBold(2);
        w.setColumnWrap(3);
        w.setColumnWidth(3, 36);
        // The range is given in lower case; the saved mergeCell below must read A1:C1.
        QVERIFY(w.merge(QStringLiteral("a1:c1")));
        QVERIFY(w.setText(1, 1, QStringLiteral("标题")));
        // Leading zeros, a leading "=" and a date-like "1-2" must all survive as text, not as
        // numbers, formulas or dates.
        QVERIFY(w.setText(2, 1, QStringLiteral("007")));
        QVERIFY(w.setText(2, 2, QStringLiteral("=A1")));
        QVERIFY(w.setText(3, 1, QStringLiteral("1-2")));
        QVERIFY(w.setText(3, 2, QString())); // null: left empty
        QVERIFY(w.setText(3, 3, QStringLiteral("long text")));
        QVERIFY(w.setText(4, 1, QStringLiteral("a\r\nb")));    // stored as _x000D_
        QVERIFY(w.setText(4, 2, QStringLiteral("_x0041_ x"))); // text that looks escaped
        QVERIFY(w.merge(QStringLiteral("c4:c4")));             // one cell: no merge, no failure
        QVERIFY(w.setText(4, 3, QStringLiteral("alone")));
        // A3 is made bold on its own, while row 3 as a whole is not; C3 must get the wrap of
        // column 3 but not this bold.
        w.setBold(3, 1);
        const auto saved = w.save(dir.filePath(QStringLiteral("out.xlsx")));
        QVERIFY2(saved.ok, qPrintable(saved.error));

        const QString path = saved.path;
        const QByteArray sheetXml = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QByteArray styles = zipEntry(path, QStringLiteral("xl/styles.xml"));
        QVERIFY(sheetXml.contains("<mergeCell ref=\"A1:C1\"/>"));
        // Text beginning with "=" must not become a formula element.
        QVERIFY(!sheetXml.contains("<f>")); // no formula
        // The null text at B3 must produce no cell element at all.
        QVERIFY(!sheetXml.contains("r=\"B3\""));
        const QStringList xfs = cellFormats(styles);
        // Maps a cell reference to its full xf element by way of its s index.
        auto xfOf = [&](const QString& ref) { return xfs.value(styleOf(sheetXml, ref).toInt()); };
        QVERIFY(fontOf(styles, xfOf(QStringLiteral("A2"))).contains(QStringLiteral("<b/>")));
        QVERIFY(fontOf(styles, xfOf(QStringLiteral("A3"))).contains(QStringLiteral("<b/>")));
        QVERIFY(!fontOf(styles, xfOf(QStringLiteral("C3"))).contains(QStringLiteral("<b/>")));
        QVERIFY(xfOf(QStringLiteral("C3")).contains(QStringLiteral("wrapText=\"1\"")));
        QVERIFY(!xfOf(QStringLiteral("A3")).contains(QStringLiteral("wrapText")));

        SheetReader r;
        QVERIFY(r.open(path) && r.sheet(SheetReader::Sheet::Active));
        QCOMPARE(r.kind(), SheetReader::Kind::Xlsx);
        QCOMPARE(r.cell(1, 1), std::optional<QString>(QStringLiteral("标题")));
        QCOMPARE(r.cell(2, 1), std::optional<QString>(QStringLiteral("007")));
        QCOMPARE(r.cell(2, 2), std::optional<QString>(QStringLiteral("=A1")));
        QCOMPARE(r.cell(3, 1), std::optional<QString>(QStringLiteral("1-2")));
        // A cell that was never written reads as nullopt, the same as one far outside the data at
        // 9,9.
        QCOMPARE(r.cell(3, 2), std::nullopt);
        QCOMPARE(r.cell(4, 1), std::optional<QString>(QStringLiteral("a\r\nb")));
        QCOMPARE(r.cell(4, 2), std::optional<QString>(QStringLiteral("_x0041_ x")));
        QCOMPARE(r.cell(4, 3), std::optional<QString>(QStringLiteral("alone")));
        QCOMPARE(r.cell(9, 9), std::nullopt);
    }

    // A failed save leaves the old file; an .xls name is saved as .xlsx.
    void writerSaves() {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("book.xlsx"));
        kvt::test::writeFile(old, "old");

        SheetWriter tooLong;
        QVERIFY(tooLong.setText(1, 1, QStringLiteral("a")));
        // One character over maxCellLength is refused, while exactly maxCellLength is accepted on
        // the next line.
        QVERIFY(!tooLong.setText(2, 1, QString(SheetWriter::maxCellLength + 1, u'x')));
        QVERIFY(tooLong.setText(3, 1, QString(SheetWriter::maxCellLength, u'x')));
        // The save is expected to fail with a message, and the existing file must still hold "old"
        // afterwards.
        auto r = tooLong.save(old);
        QVERIFY(!r.ok && !r.error.isEmpty());
        QCOMPARE(kvt::test::readFile(old), QByteArray("old"));

        // A folder that does not exist must give an error, not a crash or an empty result.
        r = SheetWriter().save(dir.filePath(QStringLiteral("no-such-folder/book.xlsx")));
        QVERIFY(!r.ok && !r.error.isEmpty());

        SheetWriter w;
        QVERIFY(w.setText(1, 1, QStringLiteral("new")));
        // The ".XLS" suffix keeps its case and gains an "x", so the returned path is book.XLSx.
        r = w.save(dir.filePath(QStringLiteral("book.XLS")));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.path, dir.filePath(QStringLiteral("book.XLSx")));
        r = w.save(old); // replaces
        QVERIFY(r.ok);
        QCOMPARE(readColumn(old, 1, 1), QStringList{QStringLiteral("new")});
        // Two files remain, the two saved workbooks, so neither save left temporary files behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers
    }

    // A which of 0 asks for the active sheet and any other value asks for the first sheet, as
    // mapped in readFormats.
    void readFormats_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        // Old .xls: numbers without ".0"; always the first sheet.
        QTest::newRow("xls row 1")
            << "numbers.xls" << 0 << 1 << QStringList{"word", "释义", "12", "13800138000", "1.5"};
        // An empty .xls cell reads as "<null>", and a leading-zero text cell keeps its zeros.
        QTest::newRow("xls row 2")
            << "numbers.xls" << 0 << 2 << QStringList{"007", "<null>", "<null>", "-7", "<null>"};
        QTest::newRow("xls gap") << "numbers.xls" << 0 << 3
                                 << QStringList{"<null>", "<null>", "<null>", "<null>", "<null>"};
        QTest::newRow("xls active is first")
            << "numbers.xls" << 0 << 4
            << QStringList{"last", "<null>", "<null>", "<null>", "<null>"};
        QTest::newRow("xlsx active")
            << "active.xlsx" << 0 << 1 << QStringList{"word", "12", "13800138000", "0.1", "TRUE"};
        // 1e20 must be written out in full, with no exponent.
        QTest::newRow("xlsx big number")
            << "active.xlsx" << 0 << 2
            << QStringList{"释义", "<null>", "100000000000000000000", "<null>", "<null>"};
        QTest::newRow("xlsx text kept")
            << "active.xlsx" << 0 << 4
            << QStringList{"=1+1", "<null>", "<null>", "<null>", "<null>"};
        QTest::newRow("xlsx first")
            << "active.xlsx" << 1 << 1
            << QStringList{"first sheet", "<null>", "<null>", "<null>", "<null>"};
    }
    void readFormats() {
        QFETCH(QString, file);
        QFETCH(int, which);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        SheetReader r;
        // Fixtures are read from the source tree, not from a copy under the build folder.
        QVERIFY(r.open(kvt::test::sourcePath(QStringLiteral("tests/fixtures/sheets/") + file)));
        QVERIFY2(r.sheet(which ? SheetReader::Sheet::First : SheetReader::Sheet::Active),
                 qPrintable(r.errorString()));
        QStringList got;
        // Always reads columns 1 to 5 of the chosen row, matching the five expected values in each
        // data row.
        for (int c = 1; c <= 5; ++c) {
            const auto v = r.cell(row, c);
            got << (v ? *v : QStringLiteral("<null>"));
        }
        QCOMPARE(got, cells);
    }

    // A .csv file that is no workbook is CSV text, told by its bytes.
    void readCsv_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("column1");
        QTest::addColumn<QStringList>("column2");
        // The byte-order mark must not reach the first cell. The quoted "a,b" keeps its comma, and
        // a doubled quote inside quotes reads as one quote. Row 3 is past the last line, so it is
        // null.
        QTest::newRow("utf-8 with BOM")
            << QByteArray("\xEF\xBB\xBFsea,海\r\n\"a,b\",\"x\"\"y\"\r\n")
            << QStringList{"sea", "a,b", "<null>"} << QStringList{"海", "x\"y", "<null>"};
        // Lines end in a bare \n here, and the empty first field of row 2 reads as null while
        // 00123 keeps its zeros.
        QTest::newRow("gbk") << QByteArray("sea,\xBA\xA3\n,00123\n")
                             << QStringList{"sea", "<null>", "<null>"}
                             << QStringList{"海", "00123", "<null>"};
    }
    void readCsv() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, column1);
        QFETCH(QStringList, column2);
        QTemporaryDir dir;
        // The upper-case .CSV suffix must still be read as CSV.
        const QString path = dir.filePath(QStringLiteral("list.CSV"));
        kvt::test::writeFile(path, bytes);
        SheetReader r;
        QVERIFY(r.open(path) && r.sheet(SheetReader::Sheet::Active));
        QCOMPARE(r.kind(), SheetReader::Kind::Csv);
        // readColumn opens the file again with its own reader; r above only checks the detected
        // kind.
        QCOMPARE(readColumn(path, 1, 3), column1);
        QCOMPARE(readColumn(path, 2, 3), column2);
    }

    // Files that are no workbook are refused whatever their name, never
    // read as rows; a CSV file with bytes that are no text names its lines.
    void readRefusesWhatIsNoSheet_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("picture named .xls")
            << "pic.xls" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << "文件不能打开";
        QTest::newRow("web page named .xlsx")
            << "page.xlsx" << QByteArray("<html><body>x</body></html>") << "文件不能打开";
        QTest::newRow("lyric text named .xls")
            << "song.xls" << rt::toGbk("[00:01.00]第一句\r\n") << "文件不能打开";
        QTest::newRow("CSV with half a character")
            << "words.csv" << rt::toGbk("sea,海\r\nmelon,甜").chopped(1) << "第2行有不能识别的字节";
    }
    void readRefusesWhatIsNoSheet() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        kvt::test::writeFile(path, bytes);
        SheetReader r;
        // The reader must refuse the file at open, leave kind None and report no rows.
        QVERIFY(!r.open(path));
        QCOMPARE(r.errorString(), error);
        QCOMPARE(r.kind(), SheetReader::Kind::None);
        QCOMPARE(r.rowCount(), 0);
    }

    // One value far to the right costs one cell: rows stay sparse.
    void readSparseRows() {
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.xlsx");
        QByteArray rows;
        // Each of the 1000 rows holds one inline-string cell in column XFD, the last spreadsheet
        // column, 16384.
        for (int i = 1; i <= 1000; ++i)
            rows += QStringLiteral(
                        R"(<row r="%1"><c r="XFD%1" t="inlineStr"><is><t>v%1</t></is></c></row>)")
                        .arg(i)
                        .toUtf8();
        const QByteArray book =
            R"(<workbook xmlns:r="r"><sheets><sheet name="a" r:id="rId1"/></sheets></workbook>)";
        // Only a workbook and one sheet entry are written; the test expects the reader to open it
        // without a relationships entry.
        QVERIFY(writeZip(path, {{"xl/workbook.xml", book},
                                {"xl/worksheets/sheet1.xml",
                                 "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}}));
        SheetReader r;
        QVERIFY(r.open(path) && r.sheet(SheetReader::Sheet::Active));
        QCOMPARE(r.rowCount(), 1000);
        // Column 16384 holds the value, while the column beside it and row 1 column 1 are empty.
        QCOMPARE(r.cell(1000, 16384), std::optional<QString>("v1000"));
        QCOMPARE(r.cell(1000, 16383), std::nullopt);
        QCOMPARE(r.cell(1, 1), std::nullopt);
    }

    // Every character is written in a form the workbook can hold, and the
    // workbook stays readable: U+0000 as its escape, the characters XML has
    // no form for as U+FFFD; only _x and four hex digits and _ is an escape.
    void writerOddCharacters_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("U+0000 inside")
            << QString("a") + QChar(0) + "b" << QString("a") + QChar(0) + "b";
        QTest::newRow("U+FFFE") << QString("x\uFFFEy") << QString("x\uFFFDy");
        QTest::newRow("U+FFFF") << QString("\uFFFF") << QString("\uFFFD");
        // A lone high surrogate is not a valid character and must come back as U+FFFD, while a
        // whole pair is kept.
        QTest::newRow("half a surrogate pair")
            << QString("a") + QChar(0xD800) + "b" << QString("a\uFFFDb");
        QTest::newRow("whole surrogate pair") << QString("a😀") << QString("a😀");
        QTest::newRow("control character") << QString("a\x01b") << QString("a\x01b");
        QTest::newRow("escape-like text") << QString("_x0041_") << QString("_x0041_");
        QTest::newRow("no escape") << QString("_x 41 _") << QString("_x 41 _");
    }
    void writerOddCharacters() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("odd.xlsx");
        SheetWriter w;
        QVERIFY(w.setText(1, 1, written));
        // The second cell shows that the odd first cell did not break the rest of the sheet.
        QVERIFY(w.setText(2, 1, QStringLiteral("after")));
        const auto saved = w.save(path);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(readColumn(path, 1, 2), (QStringList{read, "after"}));
    }

    // A hand-made escape that is none stays as it is.
    void readerEscapes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("esc.xlsx");
        const QByteArray book =
            R"(<workbook xmlns:r="r"><sheets><sheet name="a" r:id="rId1"/></sheets></workbook>)";
        QVERIFY(writeZip(
            path,
            {{"xl/workbook.xml", book},
             {"xl/worksheets/sheet1.xml",
              R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>_x 41 _|_x0041_|_x+041_</t></is></c></row></sheetData></worksheet>)"}}));
        QCOMPARE(readColumn(path, 1, 1), QStringList{"_x 41 _|A|_x+041_"});
    }

    // A save on a full disk fails and leaves the old workbook.
    void writerOnAFullDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        kvt::test::writeFile(path, "old");
        SheetWriter w;
        // 2000 rows make the saved workbook large enough to hit the 2048-byte limit below.
        for (int r = 1; r <= 2000; ++r)
            QVERIFY(w.setText(r, 1, QStringLiteral("word %1 释义").arg(r)));
        kvt::SheetSaveResult saved;
        {
            // The limit lives only in this block, so it is lifted before the checks read the old
            // file back.
            kvt::test::FileSizeLimit full(2048);
            saved = w.save(path);
        }
        QVERIFY(!saved.ok && !saved.error.isEmpty());
        QCOMPARE(kvt::test::readFile(path), QByteArray("old"));
        // Only the old workbook remains, so the failed save left no partial or temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void readFailures() {
        QTemporaryDir dir;
        // One reader is reused across all three failures, so each open must reset what the last
        // one left.
        SheetReader r;
        QVERIFY(!r.open(dir.filePath(QStringLiteral("missing.xlsx"))));
        QVERIFY(!r.errorString().isEmpty());
        const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
        // The explicit length 24 keeps every byte, including the zip header bytes and the text
        // after them.
        kvt::test::writeFile(broken, QByteArray("PK\x03\x04 not really a zip", 24));
        QVERIFY(!(r.open(broken) && r.sheet(SheetReader::Sheet::Active)));
        QVERIFY(!r.errorString().isEmpty());
        const QString ole = dir.filePath(QStringLiteral("broken.xls"));
        kvt::test::writeFile(ole, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 garbage", 16));
        QVERIFY(!(r.open(ole) && r.sheet(SheetReader::Sheet::First)));
        // After the failed open, reading a cell must give nullopt, not data from an earlier file.
        QCOMPARE(r.cell(1, 1), std::nullopt);
    }

    // A workbook whose cells claim places past the sheet's bounds is an
    // error, never a list the size of the claim.
    void readOutOfBounds_data() {
        QTest::addColumn<QString>("cell");
        QTest::newRow("row far down")
            << R"(<row r="1"><c r="A2000000000" t="inlineStr"><is><t>x</t></is></c></row>)";
        QTest::newRow("column far right")
            << R"(<row r="1"><c r="ZZZZZZ1" t="inlineStr"><is><t>x</t></is></c></row>)";
        QTest::newRow("row number")
            << R"(<row r="2147483647"><c t="inlineStr"><is><t>x</t></is></c></row>)";
    }
    void readOutOfBounds() {
        QFETCH(QString, cell);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.xlsx");
        const QByteArray book =
            R"(<workbook xmlns:r="r"><sheets><sheet name="a" r:id="rId1"/></sheets></workbook>)";
        const QByteArray rels =
            R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
        QVERIFY(
            writeZip(path, {{"xl/workbook.xml", book},
                            {"xl/_rels/workbook.xml.rels", rels},
                            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + cell.toUtf8() +
                                                             "</sheetData></worksheet>"}}));
        SheetReader r;
        // Opening succeeds; the bounds error must come from sheet(), which loads the cells.
        QVERIFY(r.open(path));
        QVERIFY(!r.sheet(SheetReader::Sheet::Active));
        QVERIFY(!r.errorString().isEmpty());
    }

    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("phone") << 13800138000.0 << "13800138000";
        QTest::newRow("negative") << -7.0 << "-7";
        QTest::newRow("fraction") << 0.1 << "0.1";
        // In double arithmetic, 0.1 + 0.2 is slightly above 0.3, yet the text must be "0.3".
        QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
        // Small values are written in fixed notation, not as 1.5e-07.
        QTest::newRow("tiny") << 1.5e-7 << "0.00000015";
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(kvt::numberText(value), text);
    }
};

// Gives a main that runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(SheetTest)
#include "sheet_test.moc"
