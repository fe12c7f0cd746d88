// The group query's files: both rhyme workbooks, the lyric file, the word
// book, and the group workbook written and read back.
#include "query_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/query/w_zbcaxun.h>
#include <kvt3/query/zbcx_files.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <sheet/sheet_reader.h>
#include <sheet/sheet_writer.h>
#include <ui/buttons.h>

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>

#include <unzip.h>

using namespace querytest;
namespace q = kvt3::query;

namespace {

// Test fixture that owns the bank and the opened query window; when the bank is not ready, w stays
// null, and every test stops at its QVERIFY(t.w).
struct Window {
    Bank b;
    q::WZbcaxun* w = nullptr;

    Window() {
        if (!b.ready)
            return;
        // qobject_cast returns null if the window opened under this name is not a WZbcaxun, so a
        // wrong registration also shows up as a null w.
        w = qobject_cast<q::WZbcaxun*>(rt::windows().open(QStringLiteral("w_zbcaxun")));
        // Lets the events queued while the window opens run before the test starts driving it.
        QApplication::processEvents();
    }
    // The groups in the list, in the order given, as the query lists them.
    void list(const QList<int>& numbers) {
        rt::GridData& g = w->rows();
        // Clears the grid first, so the list holds exactly the given groups, in the given order,
        // even after an earlier call.
        g.reset();
        for (const int xh : numbers) {
            QSqlQuery sql(kvt::sqlca());
            sql.prepare(QStringLiteral("SELECT xh, szbm, bmlx, bt, cs, dq FROM zb WHERE xh = ?"));
            sql.addBindValue(xh);
            if (!sql.exec() || !sql.next()) {
                // QFAIL returns from this helper only; the calling test keeps running but is
                // already marked failed.
                QFAIL(qPrintable(QStringLiteral("no group %1").arg(xh)));
            }
            // Cells follow the select order xh, szbm, bmlx, bt, cs, dq, and a seventh column is
            // left as a null value.
            g.appendRow({sql.value(0), sql.value(1), sql.value(2), sql.value(3), sql.value(4),
                         sql.value(5), QVariant()});
        }
    }
    // The next save or open dialog answers path ("" cancels); a bare name
    // lands in the program folder.
    QString answer(const QString& path) {
        if (path.isEmpty()) {
            b.ui.dialogs.answers << rt::FileChoice{};
            return {};
        }
        // A path starting with '/' is kept as given (for example the folder that does not exist in
        // sheetFailures); any other name is put under the program folder.
        const QString full = path.startsWith(u'/') ? path : b.folder.file(path);
        // The full path is both queued as the chosen file and returned, so the test can open or
        // check the very file the window wrote.
        b.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen, full, {}, 0};
        return full;
    }
    // Answers the boxes with a choice: "O" OK, "C" Cancel.
    void choose(const QString& letters) {
        // Each letter queues one answer in order; every letter other than 'O' gives the second
        // answer, so "CN" queues Second twice.
        for (const QChar c : letters)
            b.ui.messages.answers << (c == u'O' ? rt::Answer::First : rt::Answer::Second);
    }
    QStringList texts() const { return b.ui.messages.texts(); }
};

// Groups 11..15 with the given numbers of words f<xh>.<n> / b<xh>.<n>.
void addCountedGroups(const QList<int>& counts) {
    // Group i gets number 11 + i, so {3, 2, 0, 4, 1} makes groups 11 to 15, and group 13 has no
    // words; more than five counts would go past 15.
    for (int i = 0; i < counts.size(); ++i) {
        const int xh = 11 + i;
        kvt::test::execSql(QStringLiteral("INSERT INTO zb (xh, bt) VALUES (%1, 't%1')").arg(xh));
        for (int n = 1; n <= counts[i]; ++n)
            kvt::test::execSql(QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2, qbf, hbf) VALUES "
                                              "(%1, %2, 'w', 'm', 'f%1.%2', 'b%1.%2')")
                                   .arg(xh)
                                   .arg(n));
    }
}

// 21: a code, an association and three kinds of parts; 22: no title, a
// word without a rhyme line; 23: a code of blanks, no association.
void addTitledGroups() {
    // Group 22 has an empty code and a null title, and group 23 has a code of two blanks and a
    // null association, so each title rule in the rhyme layouts is met once.
    kvt::test::execSql("INSERT INTO zb (xh, szbm, bmlx, bt) VALUES (21, '7', 'ax', 'alpha'), "
                       "(22, '', 'bx', NULL), (23, '  ', NULL, 'gamma')");
    // qbf and hbf mix the text 'null' with SQL NULL: word 1 has both parts as the text, word 2 has
    // qbf as the text, word 3 has qbf truly null.
    kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2, qbf, hbf) VALUES "
                       "(21, 1, 'cat', '/kat/ 猫', 'null', 'null'), (21, 2, 'x', 'm', 'null', 'x'),"
                       "(21, 3, 'y', 'm', NULL, 'y'), (22, 1, 'dog', '/dog/ 狗', 'null', 'null')");
}

// Each row of the sheet as "A|B|...", an empty cell as "".
QStringList sheetRows(const QString& path, int columns) {
    // Reads rows 1 to rowCount of the active sheet and columns 1 to columns; a missing cell
    // becomes an empty string, so "a||" means the middle cell is absent or empty.
    kvt::SheetReader r;
    if (!r.open(path) || !r.sheet(kvt::SheetReader::Sheet::Active))
        return {QStringLiteral("error: ") + r.errorString()};
    QStringList out;
    for (int row = 1; row <= r.rowCount(); ++row) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c)
            cells << r.cell(row, c).value_or(QString());
        out << cells.join(u'|');
    }
    return out;
}

// The merged ranges of the first sheet, sorted.
QString merges(const QString& path) {
    // Merged ranges are read from the raw sheet1.xml entry in the zip archive; the 1 passed to
    // unzLocateFile makes the name match case-sensitive.
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray xml;
    if (zip && unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        char buf[4096];
        int n;
        // The entry is read in 4096-byte chunks until unzReadCurrentFile returns 0 at the end or a
        // negative error.
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            xml.append(buf, n);
        unzCloseCurrentFile(zip);
    }
    // If the archive or the entry cannot be opened, xml stays empty and the function returns an
    // empty string.
    if (zip)
        unzClose(zip);
    QStringList out;
    // Takes only the ref attribute written straight after mergeCell, made of capital letters,
    // digits and colons, such as "A1:B1".
    const QRegularExpression re(QStringLiteral("<mergeCell ref=\"([A-Z0-9:]+)\""));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        out << it.next().captured(1);
    // The sort is by text, so the order inside the file does not matter; "A5:B5" sorts before
    // "C1:D1", and "A10" would come before "A5".
    out.sort();
    return out.join(u',');
}

// The bank as rows: groups "xh|szbm|bmlx|bt", then words
// "xh|xh1|da|lx2|lx3|qbf|hbf", a null shown as "~".
QStringList dump() {
    // Groups are listed before words, so a whole bank can be compared with one QCOMPARE after an
    // export and an import.
    QStringList out;
    QSqlQuery sql(kvt::sqlca());
    sql.exec("SELECT xh, szbm, bmlx, bt FROM zb ORDER BY xh");
    while (sql.next()) {
        QStringList f;
        for (int c = 0; c < 4; ++c)
            f << (sql.isNull(c) ? QStringLiteral("~") : sql.value(c).toString());
        out << f.join(u'|');
    }
    // Only words of groups numbered above 0 are kept; 编号 breaks ties between words at the same
    // position, so the order stays stable.
    sql.exec("SELECT xh, xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE xh > 0 ORDER BY xh, xh1, 编号");
    while (sql.next()) {
        QStringList f;
        for (int c = 0; c < 7; ++c)
            f << (sql.isNull(c) ? QStringLiteral("~") : sql.value(c).toString());
        out << f.join(u'|');
    }
    return out;
}

// A workbook holding rows of "|"-separated cells ("~" for none).
void writeWorkbook(const QString& path, const QStringList& rows) {
    // Row r of the list goes to sheet row r + 1, and piece c goes to column c + 1.
    kvt::SheetWriter sheet;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c] != u'~')
                sheet.setText(r + 1, c + 1, cells[c]);
    }
    // A failed save only fails the test and returns from this helper; the caller then goes on to
    // import a file that is missing.
    QVERIFY(sheet.save(path).ok);
}

// The file is decoded from GBK and split on CRLF; the empty item left after the final CRLF is
// dropped, and a bare LF stays inside its line.
QStringList fileLines(const QString& path) {
    const QByteArray bytes = kvt::test::readFile(path);
    QStringList lines = rt::fromGbk(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Blank codes and texts as none, on both sides of a round trip.
void normalise() {
    // Blank codes and remarks become NULL on both sides of the round trip, so an empty cell and a
    // NULL read back the same way in dump.
    kvt::test::execSql("UPDATE zb SET szbm = NULLIF(szbm, ''), bmlx = NULLIF(bmlx, '')");
    kvt::test::execSql("UPDATE fb SET lx2 = NULLIF(lx2, ''), lx3 = NULLIF(lx3, '')");
}

// Each text starts with the expected one (a database adds its own words).
bool startsLike(const QStringList& texts, const QStringList& expected) {
    // The counts must match; each text only has to start with the expected one, because database
    // errors add their own words after the prefix.
    if (texts.size() != expected.size())
        return false;
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].startsWith(expected[i]))
            return false;
    return true;
}

// The time tags of the body lines, "mm:ss" each.
QString bodyTags(const QStringList& lines) {
    // Skips the four header lines, then collects every "[mm:ss.00]" tag in order; a word line
    // gives two tags, one before each of its parts.
    QStringList out;
    const QRegularExpression re(QStringLiteral("\\[(\\d\\d:\\d\\d)\\.00\\]"));
    for (int i = 4; i < lines.size(); ++i)
        for (auto it = re.globalMatch(lines[i]); it.hasNext();)
            out << it.next().captured(1);
    return out.join(u' ');
}

QVariant cellValue(const QString& v) {
    // "~" gives a null QVariant and any other text gives a string, so the word-line cases can pass
    // a truly missing value.
    return v == u'~' ? QVariant() : QVariant(v);
}

} // namespace

// Drives the window's buttons through the queued dialog and box answers, then checks the written
// files, the messages, the status line and the bank.
class ZbcaxunFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Both layouts against their worked examples, and the titles and parts
    // each writes; the file name proposed from the number fields.
    void rhymeWorkbooks_data() {
        // two picks the two-stack layout (cb_5) instead of the one-flow layout (cb_7); from and to
        // are typed into em_2 and em_3 and decide the proposed name.
        QTest::addColumn<bool>("two");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("status");

        // The groups are placed by turns, left, right, left, and each stack grows under its own
        // last group: 11 uses rows 1 to 4 on the left and 12 uses rows 1 to 3 on the right, so 13
        // goes to left row 5 and 14 to right row 4.
        QTest::newRow("two stacks grow apart")
            << true << QList<int>{3, 2, 0, 4, 1} << QList<int>{11, 12, 13, 14, 15}
            << QStringLiteral(" 11 ") << QStringLiteral("15") << QStringLiteral("11-15s.xlsx")
            << QStringList{"11-t11||12-t12|",         "f11.1|b11.1|f12.1|b12.1",
                           "f11.2|b11.2|f12.2|b12.2", "f11.3|b11.3|14-t14|",
                           "13-t13||f14.1|b14.1",     "15-t15||f14.2|b14.2",
                           "f15.1|b15.1|f14.3|b14.3", "||f14.4|b14.4"}
            << "A1:B1,A5:B5,A6:B6,C1:D1,C4:D4" << QStringLiteral("正在导出口诀(双排)...5");
        // Groups are written in list order, 11, 13, 12, not in number order; with only the "to"
        // field set, the default name 口诀d.xlsx is proposed.
        QTest::newRow("one flow by position, not number")
            << false << QList<int>{3, 2, 0} << QList<int>{11, 13, 12} << QString()
            << QStringLiteral("5") << QStringLiteral("口诀d.xlsx")
            << QStringList{"11-t11|", "f11.1|b11.1", "f11.2|b11.2", "f11.3|b11.3",
                           "13-t13|", "12-t12|",     "f12.1|b12.1", "f12.2|b12.2"}
            << "A1:B1,A5:B5,A6:B6" << QStringLiteral("正在导出口诀(单排)...3");
        // In two stacks, the title leaves out the association ("21-7-alpha"), the cell keeps the
        // whole lx2 "/kat/ 猫", and a word whose two parts are the text 'null' shows lx2 and the
        // word.
        QTest::newRow("two stacks: titles and parts")
            << true << QList<int>{} << QList<int>{21, 22, 23} << QString() << QString()
            << QStringLiteral("口诀s.xlsx")
            << QStringList{"21-7-alpha|||", "/kat/ 猫|cat|狗|dog", "null|x||", "|y||",
                           "23-  -gamma|||"}
            << "A1:B1,A5:B5,C1:D1" << QStringLiteral("正在导出口诀(双排)...3");
        // In one flow, the title keeps the association ("21-7-ax-alpha") and only the meaning
        // after the phonetic ("猫") is written; group 22, with no title, gives an empty title row.
        QTest::newRow("one flow: titles and parts")
            << false << QList<int>{} << QList<int>{21, 22, 23} << QString() << QString()
            << QStringLiteral("口诀d.xlsx")
            << QStringList{"21-7-ax-alpha|", "猫|cat", "null|x", "|y", "|", "狗|dog"}
            << "A1:B1,A5:B5,A7:B7" << QStringLiteral("正在导出口诀(单排)...3");
    }
    // In each case the status line ends with the number of listed groups.
    void rhymeWorkbooks() {
        QFETCH(bool, two);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, listed);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QString, merged);
        QFETCH(QString, status);
        Window t;
        QVERIFY(t.w);
        addCountedGroups(counts);
        // Both helpers always run; only the listed groups end up in the workbook.
        addTitledGroups();
        t.list(listed);
        t.w->em_2->setText(from);
        t.w->em_3->setText(to);
        const QString path = t.answer(QStringLiteral("rhymes.xlsx"));
        bool looping = false;
        // looping records whether the busy flag was cleared while the success box was up, which
        // shows that the export held the flag during its run.
        t.b.ui.messages.onShow = [&](const rt::MessageRequest&) { looping = !kvt3::g().xhjs(); };
        (two ? t.w->cb_5 : t.w->cb_7)->click();

        QCOMPARE(t.texts(), QStringList{"导出成功：" + path});
        // The first dialog request carries the name proposed from the number fields and the
        // layout.
        QCOMPARE(t.b.ui.dialogs.requests.value(0).initialName, name);
        QCOMPARE(sheetRows(path, two ? 4 : 2), rows);
        QCOMPARE(merges(path), merged);
        QVERIFY(looping);
        // The flag must be set again once the export has returned.
        QVERIFY(kvt3::g().xhjs());
        QCOMPARE(rt::statusLine().text(), status);
    }

    // Every way out of a spreadsheet export or the workbook import gives
    // the flag and the list back and leaves the status line empty.
    void sheetFailures_data() {
        // listed fills the grid with groups 1 and 2; answers feed the boxes; an empty path cancels
        // the dialog; written tells whether a file must exist afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("written");

        const QString prompt = "按‘确定’导出的内容中保留备注内容；按‘取消’则备注内容清空";
        const QString impossible = "/nonexistent-folder/x.xlsx";
        // With an empty list the refusal comes before any dialog, so the queued cancel is never
        // used.
        QTest::newRow("rhymes, empty list") << "cb_5" << false << ""
                                            << "" << QStringList{"无记录,不能导出"} << false;
        QTest::newRow("rhymes, dialog cancelled") << "cb_7" << true << ""
                                                  << "" << QStringList{"选择文件失败"} << false;
        // The absolute path into a folder that does not exist makes the save itself fail after a
        // file was chosen.
        QTest::newRow("rhymes, save fails")
            << "cb_5" << true << "" << impossible << QStringList{"文件写入错误"} << false;
        QTest::newRow("groups, empty list")
            << "cb_9" << false << ""
            << "" << QStringList{"无记录,不能导出(标题等主表数据必须从数据窗口中获取)"} << false;
        // The group export asks about the remarks before it opens the dialog, so this box comes
        // first in every group case.
        QTest::newRow("groups, dialog cancelled")
            << "cb_9" << true << "O"
            << "" << QStringList{prompt, "选择文件失败"} << false;
        QTest::newRow("groups, save fails")
            << "cb_9" << true << "C" << impossible << QStringList{prompt, "文件写入错误"} << false;
        // The test makes the remark of word apple 40000 characters long; keeping remarks ("O")
        // goes over the 32767 limit and names the word.
        QTest::newRow("groups, remark too long")
            << "cb_9" << true << "O"
            << "g.xlsx" << QStringList{prompt, "备注超过32767个字符，不能导出：apple"} << false;
        // Cancel empties the remarks, so the same long remark no longer stops the export and the
        // file is written.
        QTest::newRow("groups, long remark left out")
            << "cb_9" << true << "C"
            << "g.xlsx" << QStringList{prompt, "导出成功：<path>"} << true;
        QTest::newRow("import, no file") << "cb_10" << true << ""
                                         << "" << QStringList{"没有指定导入文件!"} << false;
        // The chosen file does not exist in the program folder, so opening it fails.
        QTest::newRow("import, unreadable file")
            << "cb_10" << true << ""
            << "missing.xlsx" << QStringList{"文件不能打开"} << false;
    }
    void sheetFailures() {
        QFETCH(QString, button);
        QFETCH(bool, listed);
        QFETCH(QString, answers);
        QFETCH(QString, path);
        QFETCH(QStringList, texts);
        QFETCH(bool, written);
        Window t;
        QVERIFY(t.w);
        // Gives word apple a remark longer than the 32767 characters a cell may hold, for the
        // remark cases.
        kvt::test::execSql(QStringLiteral("UPDATE fb SET lx3 = '%1' WHERE da = 'apple'")
                               .arg(QString(40000, u'x')));
        if (listed)
            t.list({1, 2});
        t.choose(answers);
        const QString full = t.answer(path);
        // A known status text set in advance, so the test can see that a run which fails after
        // choosing a file clears it.
        rt::statusLine().setMicrohelp(QStringLiteral("before"));
        QStringList during;
        // Each box records the busy flag and whether dw_1 is enabled as two digits, "00" meaning
        // both were taken away when it showed.
        t.b.ui.messages.onShow = [&](const rt::MessageRequest&) {
            during << QStringLiteral("%1%2")
                          .arg(int(kvt3::g().xhjs()))
                          .arg(int(t.w->dw_1->isEnabled()));
        };
        t.w->findChild<QPushButton*>(button)->click();

        // The success text contains the full path, which is only known once answer has run.
        texts.replaceInStrings("<path>", full);
        QCOMPARE(t.texts(), texts);
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(t.w->dw_1->isEnabled());
        // Checked only when a file was chosen and the run did not succeed.
        if (!path.isEmpty() && !texts.last().startsWith(u"导出成功"))
            QCOMPARE(rt::statusLine().text(), QString()); // the loop's line is cleared
        // A file must exist only in the case that reports success; empty paths count as not
        // written.
        QCOMPARE(!full.isEmpty() && QFile::exists(full), written);
        // The group export holds the flag and the list while it ends.
        if (button == u"cb_9" && !path.isEmpty())
            QCOMPARE(during.last(), QStringLiteral("00"));
    }

    // The group workbook's rows, with the remarks kept or emptied.
    void groupWorkbookLayout_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remark");
        // The layout box is answered OK to keep the remarks, which fill the fourth cell of a word
        // row.
        QTest::newRow("remarks kept") << "O"
                                      << "5-12分组.xlsx"
                                      << "a round fruit";
        QTest::newRow("remarks emptied") << "C"
                                         << "5-12分组.xlsx"
                                         << "";
    }
    void groupWorkbookLayout() {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QFETCH(QString, remark);
        Window t;
        QVERIFY(t.w);
        // With pear's hbf set to NULL, its last cell comes out empty, while banana's 'null' text
        // parts are written as they stand.
        kvt::test::execSql("UPDATE fb SET hbf = NULL WHERE da = 'pear'");
        // Groups are written in list order 1, 4, 2; each group row starts with '#', and empty
        // group 4 is a lone title row.
        t.list({1, 4, 2});
        t.w->em_2->setText(QStringLiteral("5"));
        t.w->em_3->setText(QStringLiteral("12"));
        t.choose(answer);
        const QString path = t.answer(QStringLiteral("groups.xlsx"));
        t.w->cb_9->click();
        QCOMPARE(t.texts().last(), "导出成功：" + path);
        // em_2 and em_3 give "5-12", and 分组 marks the group workbook.
        QCOMPARE(t.b.ui.dialogs.requests.value(0).initialName, name);
        QCOMPARE(
            sheetRows(path, 6),
            (QStringList{"#|水果|||123|果园里的水果", "1|apple|/ab/ 苹果|" + remark + "|我爱|和梨",
                         "2|banana|香蕉||null|null", "3|pear|[peə] 梨||一个|", "#|空组||||",
                         "#|动物||||家里的动物", "1|cat|/kæt/ 猫||一只|在睡觉",
                         "2|dog|/dɒɡ/ 狗||一条|在看门"}));
        // Unlike the rhyme export, the group export leaves the status line empty when it ends.
        QCOMPARE(rt::statusLine().text(), QString());
    }

    // Exported groups read back into an emptied bank are the same groups;
    // read again, the first known title is asked about once.
    void groupWorkbookRoundTrip() {
        Window t;
        QVERIFY(t.w);
        // Group 5 repeats group 1's title 水果, so reading back meets a known title once.
        kvt::test::execSql("INSERT INTO zb (xh, szbm, bmlx, bt) VALUES (5, NULL, 'x', '水果')");
        // Blanks around and in remark and part cells check that such cells survive the round trip.
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
                           "(5, 1, 'kiwi', '12', ' r ', ' ', 'null')");
        t.list({1, 2, 3, 4, 5});
        t.choose(QStringLiteral("O"));
        const QString path = t.answer(QStringLiteral("all.xlsx"));
        t.w->cb_9->click();
        QCOMPARE(t.texts().last(), "导出成功：" + path);

        // Taken after the export, so the snapshot reflects the bank that was written.
        normalise();
        const QStringList before = dump();
        kvt::test::execSql("DELETE FROM zb");
        kvt::test::execSql("DELETE FROM fb");
        // Cleared so the texts counted below come from the import alone.
        t.b.ui.messages.clear();
        t.answer(path);
        t.choose(QStringLiteral("C")); // the second 水果 meets the first
        t.w->cb_10->click();
        // Two texts: the question raised by the second 水果 and the count of groups stored.
        QCOMPARE(t.texts().size(), 2);
        QVERIFY(t.texts()[0].endsWith(QStringLiteral("标题：水果")));
        QCOMPARE(t.texts()[1], QStringLiteral("共导入分组数：5"));
        normalise();
        // Into an emptied bank the groups come back as numbers 1 to 5, so the dump matches the one
        // taken before.
        QCOMPARE(dump(), before);
        QVERIFY(kvt3::g().xhjs());
        QCOMPARE(rt::statusLine().text(), QString());

        // Again: OK at the first group stores nothing.
        t.b.ui.messages.clear();
        t.answer(path);
        t.choose(QStringLiteral("O"));
        t.w->cb_10->click();
        // The first title, 水果, is already in the bank; OK ends the import at once, so nothing is
        // stored and the count is 0.
        QCOMPARE(t.texts().last(), QStringLiteral("共导入分组数：0"));
        QCOMPARE(dump(), before);

        // Cancel adds every group again after the highest number.
        t.b.ui.messages.clear();
        t.answer(path);
        t.choose(QStringLiteral("C"));
        t.w->cb_10->click();
        QCOMPARE(t.texts().size(), 2);
        QCOMPARE(t.texts()[1], QStringLiteral("共导入分组数：5"));
        // Cancel goes on without asking again; the five groups are added as numbers 6 to 10, after
        // the highest number 5, giving 10.
        QCOMPARE(value("SELECT count(*) FROM zb").toInt(), 10);
        const QString words = "SELECT group_concat(da || lx2 || qbf, ',') FROM "
                              "(SELECT * FROM fb WHERE xh = %1 ORDER BY xh1, 编号)";
        // Group 10 is the fifth group added, so its words must match those of group 5.
        QCOMPARE(value(words.arg(10)).toString(), value(words.arg(5)).toString());
    }

    // Rows of a workbook as the import takes them.
    void importRows_data() {
        // bank is SQL run on the emptied bank; rows go through writeWorkbook, with "~" meaning no
        // cell; stored is the expected dump.
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("stored");

        const QString ask =
            "库中已有标题相同的数据,按‘确定’将结束导入；按‘取消’继续导入，且以后有相同的"
            "标题不再提示。标题：";
        // A row whose first cell is missing ends the reading, so the group row after it is never
        // seen and 0 groups are stored.
        QTest::newRow("empty first cell") << "" << QStringList{"~|x", "#|a"} << ""
                                          << QStringList{"共导入分组数：0"} << QStringList{};
        // The group row's cells are trimmed ("a", and "07" with its zero), while word cells keep
        // their blanks (" w ", "  "); an empty part cell is stored as 'null'; "#1" is a word row
        // whose position reads as 0.
        QTest::newRow("cells as the workbook holds them")
            << "" << QStringList{" # | a |~|~| 07 |~", "2| w | m |~||  ", "#1|v", "#|~"} << ""
            << QStringList{"共导入分组数：2"}
            << QStringList{"1|07|~|a", "2|~|~|~", "1|0|v|~|~|null|null", "1|2| w | m |~|null|  "};
        // Rows before the first '#' row stop the import before anything is stored, so the bank
        // keeps only group 7.
        QTest::newRow("words before the first group row are refused")
            << "INSERT INTO zb (xh, bt) VALUES (7, 'old')"
            << QStringList{"单词|释义", "3|w", "#|a", "1|v"} << ""
            << QStringList{"第1、2行在第一个分组行（#）之前，不能导入"} << QStringList{"7|~|~|old"};
        // 70000 does not fit in 16 bits and must still be stored whole as the position.
        QTest::newRow("a position past 16 bits read whole")
            << "" << QStringList{"#|a", "70000|w"} << "" << QStringList{"共导入分组数：1"}
            << QStringList{"1|~|~|a", "1|70000|w|~|~|null|null"};
        // The ROLLBACK trigger ends the whole transaction, so groups a and b in the same batch are
        // both undone and named in the message.
        QTest::newRow("the database takes the transaction back: its groups named")
            << "" << QStringList{"#|a", "1|x", "#|b", "1|gone", "#|c"} << ""
            << QStringList{"出错信息:rolled back\r\n数据库撤回了2个分组（a至b）",
                           "导入未完成。已导入分组数：0"}
            << QStringList{};
        // A position of one blank ends the rows like an empty one, so group b is not read.
        QTest::newRow("an empty position ends the rows")
            << "" << QStringList{"#|a", " |w", "#|b"} << "" << QStringList{"共导入分组数：1"}
            << QStringList{"1|~|~|a"};
        // Titles are matched regardless of case: "APPLE" meets "Apple", OK ends the import, and
        // pear, read first, becomes number 2, after the highest.
        QTest::newRow("a title the bank holds in other letters, OK")
            << "INSERT INTO zb (xh, bt) VALUES (1, 'Apple')"
            << QStringList{"#|pear", "#|APPLE", "#|apple"} << "O"
            << QStringList{ask + "APPLE", "共导入分组数：1"}
            << QStringList{"1|~|~|Apple", "2|~|~|pear"};
        // The second a meets the first a read from the same file; after Cancel the third a is
        // stored without another question.
        QTest::newRow("the same title twice, Cancel, asked once")
            << "" << QStringList{"#|a", "#|a", "#|a"} << "C"
            << QStringList{ask + "a", "共导入分组数：3"}
            << QStringList{"1|~|~|a", "2|~|~|a", "3|~|~|a"};
        // A missing title matches nothing, while a title of one blank is stored as '' and meets
        // the empty title in the bank; the question then ends with an empty title.
        QTest::newRow("no title matches none, an empty one matches")
            << "INSERT INTO zb (xh, bt) VALUES (1, '')" << QStringList{"#|~", "#| "} << "C"
            << QStringList{ask, "共导入分组数：2"} << QStringList{"1|~|~|", "2|~|~|~", "3|~|~|"};
        // The ABORT trigger fails only the insert of bad; group a and its word x stay, while y and
        // b are never stored.
        QTest::newRow("a failing word keeps the rows before")
            << "" << QStringList{"#|a", "1|x", "2|bad", "3|y", "#|b"} << ""
            << QStringList{"a出错信息:refused", "导入未完成。已导入分组数：1，最后一组的标题：a"}
            << QStringList{"1|~|~|a", "1|1|x|~|~|null|null"};
    }
    void importRows() {
        QFETCH(QString, bank);
        QFETCH(QStringList, rows);
        QFETCH(QString, answers);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, stored);
        Window t;
        QVERIFY(t.w);
        // Each case starts from an empty bank.
        kvt::test::execSql("DELETE FROM zb");
        kvt::test::execSql("DELETE FROM fb");
        if (!bank.isEmpty())
            kvt::test::execSql(bank);
        // RAISE(ABORT) undoes just the failing statement, while RAISE(ROLLBACK) undoes the whole
        // open transaction, which gives the two failure cases.
        kvt::test::execSql("CREATE TRIGGER refuse AFTER INSERT ON fb WHEN NEW.da = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        kvt::test::execSql("CREATE TRIGGER gone AFTER INSERT ON fb WHEN NEW.da = 'gone' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END");
        const QString path = t.b.folder.file(QStringLiteral("in.xlsx"));
        writeWorkbook(path, rows);
        t.answer(path);
        t.choose(answers);
        t.w->cb_10->click();
        // On a mismatch the texts actually shown are printed, joined by '/'.
        QVERIFY2(startsLike(t.texts(), texts), qPrintable(t.texts().join(u'/')));
        QCOMPARE(dump(), stored);
        // The busy flag must be back however the import ended.
        QVERIFY(kvt3::g().xhjs());
    }

    // A name typed with .xls is written as .xlsx: a workbook under that name
    // is asked about before it is replaced, and the box names the file.
    void exportAsksForTheNameWritten() {
        Window t;
        QVERIFY(t.w);
        t.list({1});
        const QString written = t.b.folder.file(QStringLiteral("g.xlsx"));
        // A non-workbook file stands at the name the export will really write.
        kvt::test::writeFile(written, "old");
        // C empties the remarks and N, read as the second answer, declines to replace the file.
        t.choose("CN"); // remarks out; do not replace
        t.answer(QStringLiteral("g.xls"));
        t.w->cb_9->click();
        QCOMPARE(kvt::test::readFile(written), QByteArray("old"));
        // The box names g.xlsx rather than the typed g.xls.
        QCOMPARE(t.b.ui.messages.texts().last(), QString("g.xlsx 已存在。\n要替换它吗？"));
        t.b.ui.messages.clear();
        t.choose("CO"); // remarks out; replace
        t.answer(QStringLiteral("g.xls"));
        t.w->cb_9->click();
        QCOMPARE(t.texts().last(), "导出成功：" + written);
        // A written xlsx is a zip archive, whose data starts with "PK".
        QVERIFY(kvt::test::readFile(written).startsWith("PK"));
    }

    // A run cut short loses whole groups only: its batches end at group rows,
    // so a group is never half stored, and a second run can go again.
    void importLosesWholeGroupsOnly() {
        Window t;
        QVERIFY(t.w);
        kvt::test::execSql("DELETE FROM zb");
        kvt::test::execSql("DELETE FROM fb");
        // Only an insert of the word gone rolls back the transaction.
        kvt::test::execSql("CREATE TRIGGER gone AFTER INSERT ON fb WHEN NEW.da = 'gone' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END");
        QStringList rows;
        // Two groups of 500 words each come before the failing third group.
        for (const QString& g : {QStringLiteral("g1"), QStringLiteral("g2")}) {
            rows << "#|" + g;
            for (int i = 1; i <= 500; ++i)
                rows << QString::number(i) + "|w";
        }
        rows << "#|g3"
             << "1|gone";
        const QString path = t.b.folder.file(QStringLiteral("in.xlsx"));
        writeWorkbook(path, rows);
        t.answer(path);
        t.w->cb_10->click();
        // Only g3 is undone, so the batch holding g3 began at its group row, after g1 and g2 were
        // committed.
        QCOMPARE(t.texts(), QStringList({"出错信息:rolled back\r\n数据库撤回了1个分组（g3至g3）",
                                         "导入未完成。已导入分组数：2，最后一组的标题：g2"}));
        QCOMPARE(value("SELECT group_concat(bt) FROM zb").toString(), QString("g1,g2"));
        // All 1000 words of g1 and g2 remain.
        QCOMPARE(value("SELECT count(*) FROM fb").toInt(), 1000);
    }

    // A word cursor that cannot open in the middle of an export ends the
    // program there, with the run still holding the window: no message
    // after it and no workbook written.
    void exportCursorFailure_data() {
        // answers covers the boxes each button raises before it reads words: the remarks box for
        // cb_9 and one box for cb_8.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("path");
        QTest::newRow("rhymes, two stacks") << "cb_5"
                                            << ""
                                            << "r.xlsx";
        QTest::newRow("rhymes, one flow") << "cb_7"
                                          << ""
                                          << "r.xlsx";
        QTest::newRow("group workbook") << "cb_9"
                                        << "C"
                                        << "g.xlsx";
        QTest::newRow("lyrics") << "cb_4"
                                << ""
                                << "l.lrc";
        QTest::newRow("word book") << "cb_8"
                                   << "O"
                                   << "b.dat";
    }
    void exportCursorFailure() {
        QFETCH(QString, button);
        QFETCH(QString, answers);
        QFETCH(QString, path);
        Window t;
        QVERIFY(t.w);
        // The rename below happens after the list is filled, so only later word queries fail.
        t.list({2, 3});
        t.choose(answers);
        const QString full = t.answer(path);
        // With fb renamed, the word cursor's table is missing and its query fails during the run.
        kvt::test::execSql("ALTER TABLE fb RENAME TO fb_old");
        // The slots are called directly, so an rt::Halted thrown inside them reaches the try
        // below.
        const QHash<QString, void (q::WZbcaxun::*)()> clicks{{"cb_5", &q::WZbcaxun::cb_5_clicked},
                                                             {"cb_7", &q::WZbcaxun::cb_7_clicked},
                                                             {"cb_9", &q::WZbcaxun::cb_9_clicked},
                                                             {"cb_4", &q::WZbcaxun::cb_4_clicked},
                                                             {"cb_8", &q::WZbcaxun::cb_8_clicked}};
        bool held = false;
        // held records whether the flag was cleared when each box showed; the last box is the
        // database error.
        t.b.ui.messages.onShow = [&](const rt::MessageRequest&) { held = !kvt3::g().xhjs(); };
        bool halted = false;
        try {
            (t.w->*clicks.value(button))();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        // The error box is titled with the name of the cursor that failed.
        QCOMPARE(t.b.ui.messages.titles().last(), QString("数据库错!cur_product"));
        // The answered boxes plus the one error box; nothing is shown after the error.
        QCOMPARE(t.texts().size(), answers.size() + 1);
        // For the workbook exports the flag was still held at the error, and no workbook exists.
        if (path.endsWith(".xlsx")) {
            QVERIFY(held);
            QVERIFY(!QFile::exists(full));
        }
    }

    // The lyric file's times per pace setting over two groups of two words,
    // and the refusals of a setting out of bounds.
    void lyricTimes_data() {
        // pace is written to the profile as PLAY/lrc: three gaps in seconds and a pass count, each
        // followed by a lowercase 'm'.
        QTest::addColumn<QString>("pace");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QStringList>("texts");
        // Tags go 00:00 for a title, +7 to a word's first part, +8 to its second part, +7 to the
        // next word and +9 from a group's last part to the next title, so 00:30 to 00:39; two
        // passes give 20 tags.
        QTest::newRow("default, two passes")
            << "9m7m8m2m"
            << "00:00 00:07 00:15 00:22 00:30 00:39 00:46 00:54 01:01 01:09 "
               "01:18 01:25 01:33 01:40 01:48 01:57 02:04 02:12 02:19 02:27"
            << QStringList{"歌词总时间为:[02:27.00]"};
        QTest::newRow("sixty is allowed")
            << "60m60m60m1m"
            << "00:00 01:00 02:00 03:00 04:00 05:00 06:00 07:00 08:00 09:00"
            << QStringList{"歌词总时间为:[09:00.00]"};
        // Unreadable "x" counts as 0, so the second title shares 00:30 with the part before it;
        // the total is the last tag.
        QTest::newRow("not a number counts 0")
            << "xm7m8m1m"
            << "00:00 00:07 00:15 00:22 00:30 00:30 00:37 00:45 00:52 01:00"
            << QStringList{"歌词总时间为:[01:00.00]"};
        QTest::newRow("all zero") << "0m0m0m1m"
                                  << "00:00 00:00 00:00 00:00 00:00 00:00 00:00 00:00 00:00 00:00"
                                  << QStringList{"歌词总时间为:[00:00.00]"};
        // Without its closing 'm', or with capital 'M', the pass count reads as below 1 and the
        // run stops before any dialog opens.
        QTest::newRow("no closing m") << "9m7m8m2"
                                      << "" << QStringList{"循环次数不能小于1"};
        QTest::newRow("capital M") << "9M7M8M2M"
                                   << "" << QStringList{"循环次数不能小于1"};
        // 61 is over the 60-second limit; 60 itself is allowed by the row above.
        QTest::newRow("over sixty") << "9m7m61m2m"
                                    << "" << QStringList{"最大值不能超过60秒"};
    }
    void lyricTimes() {
        QFETCH(QString, pace);
        QFETCH(QString, tags);
        QFETCH(QStringList, texts);
        Window t;
        QVERIFY(t.w);
        // The pace is stored in the program's profile, where the lyric export reads it.
        QVERIFY(rt::Profile(t.b.folder.ini()).write("PLAY", "lrc", pace));
        // Group 3's title shows the number and then the code in the brackets, so 3 and '35' give
        // "杂项(335)".
        kvt::test::execSql("UPDATE zb SET szbm = '35' WHERE xh = 3");
        t.list({2, 3});
        // Blanks around the numbers are trimmed, so the proposed name becomes "2-3.lrc".
        t.w->em_2->setText(QStringLiteral(" 2"));
        t.w->em_3->setText(QStringLiteral("3 "));
        const QString path = t.answer(QStringLiteral("rhymes.lrc"));
        t.w->cb_4->click();
        QCOMPARE(t.texts(), texts);
        if (tags.isEmpty()) {
            QVERIFY(t.b.ui.dialogs.requests.isEmpty());
            return;
        }
        QCOMPARE(t.b.ui.dialogs.requests.value(0).initialName, QStringLiteral("2-3.lrc"));
        const QStringList lines = fileLines(path);
        QCOMPARE(bodyTags(lines), tags);
        // Tags are copied from the file itself, so this checks only the texts; a word line is a
        // 10-character tag, qbf, a second tag, then hbf.
        QCOMPARE(lines.mid(0, 10),
                 (QStringList{"[ti:Vorimo2-3]", "[ar:]", "[al:]", "[by:Vorimo]",
                              lines[4].left(10) + "动物(2)",
                              lines[5].left(10) + "一只" + lines[5].mid(12, 10) + "在睡觉",
                              lines[6].left(10) + "一条" + lines[6].mid(12, 10) + "在看门",
                              lines[7].left(10) + "杂项(335)",
                              lines[8].left(10) + "冰淇淋" + lines[8].mid(13, 10) + "ice cream",
                              lines[9].left(10) + "千万" + lines[9].mid(12, 10) + "忘记"}));
        // Past an hour the tags count from 00:00 again.
        QCOMPARE(q::timeTag(3607), QStringLiteral("[00:07.00]"));
    }

    // A word's line in either layout.
    void wordBookLines_data() {
        QTest::addColumn<QString>("lx2");
        QTest::addColumn<QString>("qbf");
        QTest::addColumn<QString>("hbf");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("line");
        // The phonetic between slashes loses its slashes and the text after it is the meaning.
        const QString about = "/ab'aut/ 关于";
        // English first writes "word #meaning#phonetic" and never uses the parts.
        QTest::newRow("English first") << about << "null"
                                       << "null" << false << "about #关于#ab'aut";
        QTest::newRow("Chinese first, no rhyme") << about << "null"
                                                 << "null" << true << "关于#about#ab'aut";
        // Chinese first with parts writes qbf#hbf#phonetic; with both parts the text 'null' it
        // writes meaning#word#phonetic instead.
        QTest::newRow("Chinese first, parts") << about << "大约"
                                              << "about 一下" << true << "大约#about 一下#ab'aut";
        QTest::newRow("English first ignores the parts") << about << "大约"
                                                         << "x" << false << "about #关于#ab'aut";
        // Square brackets work like slashes, and blanks inside them are trimmed.
        QTest::newRow("brackets, blanks inside") << "[ ab'aut ] 关于"
                                                 << "null"
                                                 << "null" << false << "about #关于#ab'aut";
        // A phonetic that does not start lx2 is not taken, so all of lx2 is the meaning and no
        // third field is written.
        QTest::newRow("not at the start") << "关于 /ab/"
                                          << "null"
                                          << "null" << false << "about #关于 /ab/";
        // Brackets holding no letter are no phonetic, so all of lx2 is kept as the meaning.
        QTest::newRow("no letter in it") << "/12/ 十二"
                                         << "null"
                                         << "null" << true << "/12/ 十二#about";
        QTest::newRow("one part null") << "关于"
                                       << "null"
                                       << "后部" << true << "null#后部";
        // A null lx2, or a null part in Chinese-first mode, gives a null line, shown here as "~".
        QTest::newRow("a value missing") << "~"
                                         << "null"
                                         << "null" << false << "~";
        QTest::newRow("a part missing") << about << "~"
                                        << "x" << true << "~";
    }
    void wordBookLines() {
        QFETCH(QString, lx2);
        QFETCH(QString, qbf);
        QFETCH(QString, hbf);
        QFETCH(bool, chinese);
        QFETCH(QString, line);
        q::dao::GroupWord w{
            cellValue(qbf), cellValue(hbf), QStringLiteral("about"), cellValue(lx2), {}, 1};
        const QString got = q::wordBookLine(chinese, w);
        // A null result is shown as "~", so it differs from an empty line.
        QCOMPARE(got.isNull() ? QStringLiteral("~") : got, line);
    }

    void wordBookFile() {
        Window t;
        QVERIFY(t.w);
        // Groups are written in list order: empty group 4 is a lone title line, then group 3 and
        // its words.
        t.list({4, 3});
        const QString path = t.answer(QStringLiteral("book"));
        t.choose(QStringLiteral("O"));
        // The path had no extension, so the file is written at path + ".dat".
        t.w->cb_8->click();
        QCOMPARE(t.texts().last(), QStringLiteral("导出成功"));
        // The word book proposes New_Word.dat whatever the number fields hold.
        QCOMPARE(t.b.ui.dialogs.requests.value(0).initialName, QStringLiteral("New_Word.dat"));
        // Lines are written in GBK and end in CRLF, the last one included; word lines join their
        // parts with '#'.
        QCOMPARE(kvt::test::readFile(path + ".dat"),
                 rt::toGbk("空组\r\n杂项\r\n冰淇淋#ice cream\r\n千万#忘记\r\n"));
        QCOMPARE(rt::statusLine().text(), QStringLiteral("正在导出dat文件...2"));
    }

    // A write that fails anywhere, the last word line included, or a file
    // that cannot take the old one's place, is a failure.
    void textWriteFailures_data() {
        QTest::addColumn<bool>("lyrics");
        // A value above 0 fails after that many bytes; otherwise the limit is the full size plus
        // the value, so -3 fails three bytes before the end and 0 lets the whole output fit.
        QTest::addColumn<int>("failAfter"); // from the end when not above 0
        QTest::addColumn<bool>("ok");
        QTest::newRow("lyrics, whole") << true << 0 << true;
        QTest::newRow("lyrics, header") << true << 5 << false;
        QTest::newRow("lyrics, last word line") << true << -3 << false;
        QTest::newRow("word book, whole") << false << 0 << true;
        QTest::newRow("word book, first title") << false << 2 << false;
        QTest::newRow("word book, last word line") << false << -3 << false;
    }
    void textWriteFailures() {
        QFETCH(bool, lyrics);
        QFETCH(int, failAfter);
        QFETCH(bool, ok);
        Window t;
        QVERIFY(t.w);
        t.list({2, 3});
        // Gaps of 9, 7 and 8 seconds and a single pass.
        const q::LyricPace pace{9, 7, 8, 1};
        const auto write = [&](rt::TextWriter& out, const std::function<void(int)>& progress) {
            return lyrics
                       ? q::writeLyrics(kvt::sqlca(), t.w->rows(), pace, {}, {}, out, progress).ok
                       : q::writeWordBook(kvt::sqlca(), t.w->rows(), true, out, progress).ok;
        };
        // A first run into memory measures the full byte size of the output, which the limits
        // count from.
        QBuffer whole;
        QVERIFY(whole.open(QIODevice::WriteOnly));
        rt::TextWriter all(&whole, rt::TextEncoding::Gbk);
        QVERIFY(write(all, {}));
        const qint64 size = whole.data().size();
        // A limit equal to the size lets everything through, so only the "whole" cases succeed.
        kvt::test::FailingDevice device({}, failAfter > 0 ? failAfter : size + failAfter);
        QVERIFY(device.open(QIODevice::WriteOnly));
        rt::TextWriter out(&device, rt::TextEncoding::Gbk);
        QCOMPARE(write(out, {}), ok);

        // The folder goes while the file is written: the old file stays.
        const QString dir = t.b.folder.file("out");
        QVERIFY(QDir().mkpath(dir));
        kvt::test::writeFile(dir + "/f.txt", "old");
        rt::TextWriter file;
        // Replace mode writes the new text while the old file stays in place until the new one
        // takes its place.
        QVERIFY(file.open(dir + "/f.txt", rt::TextWriter::Mode::Replace));
        // At progress row 2 the folder is renamed, so the new file cannot take the old one's place
        // and the write must fail.
        QVERIFY(!write(file, [&](int row) {
            if (row == 2)
                QDir().rename(dir, dir + "-moved");
        }));
        // The old file, moved with its folder, still holds "old".
        QCOMPARE(kvt::test::readFile(dir + "-moved/f.txt"), QByteArray("old"));
    }
};

// Registers the test class with the project's test runner.
KVT_REGISTER_TEST(ZbcaxunFilesTest)
#include "test_zbcaxun_files.moc"
