// The word import window: its opening state, style choice, file imports,
// the grid's colour rule, clicks and buttons, and the line-mark treatment.
#include "word_fixture.h"

#include <kvt3/import/word_import.h>
#include <rt/gbk.h>
#include <rt/statusline.h>
#include <ui/tooltips.h>

#include <QMouseEvent>
#include <QScreen>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace importtest;
using kvt3::import::LineMark;
using kvt3::import::WDrwb;

Q_DECLARE_METATYPE(LineMark)

class TestWordWindow : public QObject {
    Q_OBJECT
private slots:
    // Checks the defaults right after opening, then that a closed window comes back empty: the row
    // put before closing is gone after reopening.
    void opensAsDefined() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        QVERIFY((t.w->frameGeometry().center() - t.w->screen()->availableGeometry().center())
                    .manhattanLength() <= 8); // centred, give or take its frame
        QVERIFY(t.w->rb_6->isChecked());
        QVERIFY(t.w->cbx_2->isChecked());
        QVERIFY(!t.w->cbx_1->isChecked());
        // The line-mark choice that cb_15 applies starts on its first entry.
        QCOMPARE(t.w->ddlb_1->currentText(), QString("1.删除\\n字符"));
        QVERIFY(!t.w->cb_5->isEnabled());
        QVERIFY(!t.w->cb_9->isEnabled());
        QVERIFY(!t.w->cb_10->isEnabled());
        QVERIFY(t.w->st_2->isHidden());
        QCOMPARE(t.grid().columnAt(2).heading, QString("中文（释义）"));
        t.put({"a|b"});
        // Closing goes through the window registry by name, and processEvents lets queued events
        // run before the window is opened again.
        QVERIFY(rt::windows().close("w_drwb"));
        QApplication::processEvents();
        QVERIFY(t.open());
        QCOMPARE(t.grid().rowCount(), 0);
    }

    // Style buttons rename the text column. rb_2 unchecks cbx_2 and rb_1 checks it again.
    void styleClicks() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rb_2->click();
        QCOMPARE(t.grid().columnAt(2).heading, QString("解释"));
        QVERIFY(!t.w->cbx_2->isChecked());
        t.w->rb_6->click(); // leaves the cut alone
        QCOMPARE(t.grid().columnAt(2).heading, QString("中文"));
        QVERIFY(!t.w->cbx_2->isChecked());
        t.w->rb_1->click();
        QVERIFY(t.w->cbx_2->isChecked());
        QCOMPARE(t.w->style(), kvt3::import::WordStyle::TovrinQuillet);
    }

    // A GBK word book in a line style, then a UTF-8 TAB file appended.
    // Style buttons follow the hint mode; the cut's box and the grid always
    // use the status line; the window's background clears it.
    void hints() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // The hint mode is read through this callback, so changing g_tsfs afterwards changes the
        // hints. The empty source set at the end removes it so later tests do not read it.
        kvt::setHintModeSource([] { return kvt3::g().g_tsfs; });
        // Sends a mouse move at (2, 2) straight to the widget with no button held, so hints fire
        // without a real pointer.
        auto move = [](QWidget* w) {
            QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        // In mode 2, a style button shows its hint and moving over the window's background clears
        // it.
        kvt3::g().g_tsfs = 2;
        move(t.w->rb_4);
        QCOMPARE(rt::statusLine().text(),
                 QString("每条记录的首字符为数字，单词在第一个\" \"内......详见说明"));
        move(t.w);
        QCOMPARE(rt::statusLine().text(), QString());
        kvt3::g().g_tsfs = 1;
        move(t.w->rb_1);
        QCOMPARE(rt::statusLine().text(), QString());
        move(t.w->cbx_2);
        QCOMPARE(
            rt::statusLine().text(),
            QString("在文件导入过程中进行，而且只对样式选择了1、2、3样式及有道、金山才有效。"));
        kvt::setHintModeSource({});
    }

    void fileImports() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // Imports append, so this row stays ahead of the imported ones.
        t.put({"old|旧"});
        t.w->rb_1->click();
        // A GBK book with CRLF ends and a blank line is read in the hash style. choose() queues
        // the answer that the file dialog opened by cb_1 receives.
        t.choose(t.file("book.txt", rt::toGbk("apple#苹果#'æpl\r\n\r\npear\t梨\r\n")));
        t.w->cb_1->click();
        // The status line is left showing the last progress text of the import.
        QCOMPARE(rt::statusLine().text(), QString("正在入库...3"));
        t.w->rb_6->click();
        // A UTF-8 TAB file goes through the same button after switching to rb_6, and its row is
        // added after those of the first import.
        t.choose(t.file("tab.txt", QStringLiteral("kiwi\t猕猴桃\n").toUtf8()));
        t.w->cb_1->click();
        QCOMPARE(t.shown(), QStringList({"old|旧", "apple|/ 'æpl/苹果", "pear|梨", "kiwi|猕猴桃"}));
        // Each import ends with its own message.
        QCOMPARE(t.ui.messages.texts(), QStringList({"导入结束", "导入结束"}));
        QCOMPARE(t.grid().columnAt(2).heading, QString("中文"));
    }

    // Bytes that are no text, in a line style and in a TAB style (a GBK CSV
    // whose word is only a cut character): nothing reaches the grid.
    void fileWithBytesThatAreNoText() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rb_1->click();
        t.choose(t.file("book.txt", rt::toGbk("apple#苹果\r\npear#梨") + "\xB0"));
        t.w->cb_1->click();
        t.w->rb_6->click();
        t.choose(t.file("tab.txt", QByteArray("\xC0\r\nkiwi\t") + rt::toGbk("猕猴桃")));
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts(),
                 QStringList({"第2行有不能识别的字节", "第1行有不能识别的字节"}));
        QCOMPARE(t.grid().rowCount(), 0);
    }

    // The TAB styles read the chosen file as TAB text whatever its name,
    // and refuse workbook bytes.
    void tabStylesReadAnyName() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rb_6->click();
        // An upper-case .DAT name is read as TAB text like any other.
        t.choose(t.file("BOOK.DAT", rt::toGbk("kiwi\t猕猴桃\r\n")));
        t.w->cb_1->click();
        // An opening quote without its closing one stays in the meaning as written.
        t.choose(t.file("pear.dat", rt::toGbk("pear\t\"梨\r\n")));
        t.w->cb_1->click();
        // A file beginning with workbook bytes is refused with the cannot-open message and adds
        // nothing, even under a .txt name.
        t.choose(t.file("book.txt", QByteArray("PK\x03\x04 a workbook", 16)));
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts(), QStringList({"导入结束", "导入结束", "文件不能打开"}));
        QCOMPARE(t.shown(), QStringList({"kiwi|猕猴桃", "pear|\"梨"}));
    }

    void fileImportCancelledOrUnreadable() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // The cancelled answer brings the cancel message and the missing path the cannot-open one.
        // Neither adds rows, and dw_1 stays enabled afterwards.
        t.w->rb_3->click();
        t.choose(QString(), rt::FileChoice::Status::Cancelled);
        t.w->cb_1->click();
        t.choose(t.folder.file("missing.txt"));
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts(), QStringList({"已被取消", "文件不能打开"}));
        QCOMPARE(t.grid().rowCount(), 0);
        QVERIFY(t.w->dw_1->isEnabled());
        // The TAB styles too: a missing file is never an import that ended.
        t.ui.messages.clear();
        t.w->rb_6->click();
        t.choose(t.folder.file("missing.txt"));
        t.w->cb_1->click();
        QCOMPARE(t.ui.messages.texts(), QStringList({"文件不能打开"}));
    }

    void longMeaningRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // Twenty-five characters of two bytes each make 50 bytes, which already counts as long.
        QTest::newRow("50 bytes") << QString(25, QChar(0x82f9)) << true;
        // Raw, this text is 53 bytes, but the blanks round it are not counted, which leaves 49.
        QTest::newRow("49 bytes in blanks") << "  " + QString(49, QLatin1Char('a')) + "  " << false;
    }
    void longMeaningRule() {
        QFETCH(QString, text);
        QFETCH(bool, red);
        QCOMPARE(kvt3::import::isLongMeaning(text), red);
    }

    // Header clicks alternate, descending first; plain cell clicks select
    // nothing; Ctrl toggles, Shift spans from the anchor.
    void clicks() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // The rows are out of order in both columns.
        t.put({"b|2", "c|1", "a|3", "d|4"});
        // The first heading click sorts descending, so d comes first.
        t.w->gridClicked(0, {rt::GridHit::Heading, "dz"}, Qt::NoModifier);
        QCOMPARE(t.grid().item(1, 1).toString(), QString("d"));
        // The next click, on another column, sorts ascending: the alternation is shared across
        // columns, and the texts now run 1, 2, 3, 4.
        t.w->gridClicked(0, {rt::GridHit::Heading, "zw"}, Qt::NoModifier);
        QCOMPARE(t.grid().item(1, 2).toString(), QString("1"));
        // A heading click with Ctrl does not sort, so the order stays.
        t.w->gridClicked(0, {rt::GridHit::Heading, "dz"}, Qt::ControlModifier);
        QCOMPARE(t.grid().item(1, 2).toString(), QString("1"));
        t.w->gridClicked(2, {rt::GridHit::Cell, {}}, Qt::NoModifier);
        QCOMPARE(t.grid().selectedCount(), 0);
        // Ctrl adds row 2, and Shift on row 4 then selects rows 2 to 4.
        t.w->gridClicked(2, {rt::GridHit::Cell, {}}, Qt::ControlModifier);
        t.w->gridClicked(4, {rt::GridHit::Cell, {}}, Qt::ShiftModifier);
        QCOMPARE(t.grid().selectedRows(), QList<int>({2, 3, 4}));
        // cb_13 leaves only row 1 selected, the one outside the previous selection.
        t.w->cb_13->click();
        QCOMPARE(t.grid().selectedRows(), QList<int>({1}));
        // cb_6 removes the selected row, c|1, which the ascending sort had put first.
        t.w->cb_6->click();
        QCOMPARE(t.shown(), QStringList({"b|2", "a|3", "d|4"}));
    }

    // A double-click opens the record whose id the listing holds: none
    // for imported words.
    void doubleClickOpensTheListedRecord() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        QVariantList opened;
        // Records the parameter that each open of w_fbxs passes to opened().
        struct Stub : rt::Window {
            QVariantList* seen = nullptr;
            void opened(const QVariant& p) override { seen->append(p); }
        };
        rt::windows().add("w_fbxs", [&opened] {
            auto* s = new Stub;
            s->seen = &opened;
            return s;
        });
        // The scripted modal returns no value at once, so the double-click does not block.
        rt::windows().scriptModal("w_fbxs", [](QWidget*) { return std::optional<QVariant>(); });
        // Two records belong to w and one to v, and only w's two are listed later.
        kvt::test::execSql("insert into fb (da, lx2) values ('w', 'a'), ('w', 'b'), ('v', 'c')");
        t.put({"w|x"});
        t.w->dw_1->setCurrentIndex(t.grid().index(0, 0));
        // An imported row carries no record id, so nothing is opened.
        t.w->gridDoubleClicked();
        QVERIFY(opened.isEmpty());
        // cb_4 replaces the grid with the listing of w's records, with their ids in the text
        // column.
        t.w->cb_4->click();
        QCOMPARE(t.shown(), QStringList({"w|1", "w|2"}));
        // Model indexes start at 0, so index 1 is the second listed row, which item() and shown()
        // number as 2. Its id, 2, is what opened() receives.
        t.w->dw_1->setCurrentIndex(t.grid().index(1, 0));
        t.w->gridDoubleClicked();
        QCOMPARE(opened, QVariantList({2}));
    }

    void pasteAndCopy() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // With nothing on the clipboard, pasting only reports it.
        t.w->cb_2->click();
        QCOMPARE(t.ui.messages.texts(), QStringList({"剪贴板中没有内容或不能粘贴"}));
        t.put({"a|1"});
        // cb_25 copies the row and cb_2 pastes it back as a second row.
        t.w->cb_25->click();
        t.w->cb_2->click();
        QCOMPARE(t.shown(), QStringList({"a|1", "a|1"}));
    }

    void lineMarks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LineMark>("mark");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("after");
        // m is a backslash followed by n, two characters, not a line feed.
        const QString m = QStringLiteral("\\n");
        QTest::newRow("remove") << "abc" + m + "def" << LineMark::Remove << false << "abcdef";
        QTest::newRow("line feed")
            << "abc" + m + "def" << LineMark::LineFeed << false << "abc\ndef";
        QTest::newRow("cut before") << "abc" + m + "def" << LineMark::CutBefore << false << "abc";
        QTest::newRow("begins with the mark") << m + "x" << LineMark::CutBefore << false << "";
        // A real line feed is not a mark, and the 3-byte text is under the cut.
        QTest::newRow("real line feed") << "a\nb" << LineMark::CutBefore << true << "a\nb";
        // Sixty one-byte letters are cut to 50.
        QTest::newRow("cut 60") << QString(60, 'a') << LineMark::Remove << true << QString(50, 'a');
        // The 49 letters plus the line feed that the mark becomes make 50 bytes, so the cut lands
        // right after it and the b's are dropped.
        QTest::newRow("line feed is the 50th byte")
            << QString(49, 'a') + m + "bbbbb" << LineMark::LineFeed << true
            << QString(49, 'a') + "\n";
        // The 49 letters plus a two-byte character make 51 bytes. The character would be split at
        // byte 50, so it is dropped whole.
        QTest::newRow("character on the 50th byte")
            << QString(49, 'a') + "苹" << LineMark::Remove << true << QString(49, 'a');
        // 乗 is 0x81 0x5C in GBK: no byte of a character is a mark.
        QTest::newRow("backslash byte inside a character")
            << QStringLiteral("乗n") << LineMark::CutBefore << false << QStringLiteral("乗n");
    }
    void lineMarks() {
        QFETCH(QString, text);
        QFETCH(LineMark, mark);
        QFETCH(bool, cut);
        QFETCH(QString, after);
        QCOMPARE(kvt3::import::treatLineMarks(QVariant(text), mark, cut).toString(), after);
    }

    void lineMarksOverTheGrid() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // Both columns hold marks, and the second row's text is null.
        t.grid().appendRow({"a\\nb", "x\\ny"});
        t.grid().appendRow({"k", QVariant()});
        // Index 2 cuts before the mark here: the text x\ny becomes x while the word column keeps
        // its mark, and the null text stays null.
        t.w->ddlb_1->setCurrentIndex(2);
        t.w->cb_15->click();
        QCOMPARE(t.grid().item(1, 1).toString(), QString("a\\nb"));
        QCOMPARE(t.grid().item(1, 2).toString(), QString("x"));
        QVERIFY(t.grid().item(2, 2).isNull());
        QCOMPARE(t.ui.messages.texts(), QStringList({"处理完毕"}));
        // The button is enabled after the run.
        QVERIFY(t.w->cb_15->isEnabled());
    }
};

KVT_REGISTER_TEST(TestWordWindow)
#include "test_word_window.moc"
