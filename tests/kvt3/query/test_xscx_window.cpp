// The approximate query window on the fixture bank: opening, the mode boxes,
// a query by double-click, permutation runs with their boxes, a close or a
// command during a run, the import, the list tools and the result tools.
#include "fake_media.h"
#include "query_fixture.h"

#include <grid/grid_io.h>
#include <kvt3/query/w_xscx.h>
#include <rt/busy.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace querytest;
namespace q = kvt3::query;

namespace {

// The words travel to the window inside a PpSt through the window registry. qobject_cast gives
// null if nothing was opened or the window is of another type. processEvents lets queued work from
// opening run before the test reads the window.
q::WXscx* openWindow(const QStringList& words = {}) {
    auto* w = qobject_cast<q::WXscx*>(
        rt::windows().open(QStringLiteral("w_xscx"), QVariant::fromValue(kvt3::PpSt{words})));
    if (w)
        w->activated(); // offscreen windows are not always activated
    QApplication::processEvents();
    return w;
}

// The list holding one word, queried by a double-click on it.
void queryWord(q::WXscx* w, const QString& word) {
    // setWords replaces the whole list, so row 1 of the dz column holds the word that the
    // double-click queries.
    w->dw_2->setWords({word});
    emit w->dw_2->doubleClicked(1, {rt::GridHit::Cell, "dz"});
}

rt::FileChoice chosen(const QString& path) {
    // A file-dialog answer that reports the given path as chosen. Tests queue it in
    // b.ui.dialogs.answers before clicking.
    rt::FileChoice c;
    c.status = rt::FileChoice::Status::Chosen;
    c.path = path;
    return c;
}

// The bank's stand-in for this window gives way to the window itself.
struct XBank : Bank {
    XBank() {
        // Registers a factory under "w_xscx" so that openWindow builds the real window.
        rt::windows().add(QStringLiteral("w_xscx"), [] { return new q::WXscx; });
    }
};

} // namespace

class TestXscxWindow : public QObject {
    Q_OBJECT
private slots:
    // The defaults are checked here: source 数据库, boxes 4, 1, 2 and 3 ticked, mode boxes 5 to 7
    // clear, em_1 1, em_2 and em_3 0, em_4 5040. After a close, a fresh open starts with one empty
    // word and a total of 0.
    void opensWithItsWordsOnce() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow({"cat", "dog", "pear"});
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("近似查询"));
        QCOMPARE(w->dw_2->words(), QStringList({"cat", "dog", "pear"}));
        QCOMPARE(w->ddlb_1->currentText(), QString("数据库"));
        QCOMPARE(w->source(), q::Source::Database);
        QVERIFY(w->cbx_4->isChecked() && w->cbx_1->isChecked() && w->cbx_2->isChecked() &&
                w->cbx_3->isChecked());
        QVERIFY(!w->cbx_5->isChecked() && !w->cbx_6->isChecked() && !w->cbx_7->isChecked());
        QCOMPARE(w->em_1->value(), 1);
        QCOMPARE(w->em_2->value(), 0);
        QCOMPARE(w->em_3->value(), 0);
        QCOMPARE(w->em_4->value(), 5040);
        QCOMPARE(w->rows().rowCount(), 0);
        // Opened again, or activated again: the list stays.
        QCOMPARE(openWindow({"zoo"}), w);
        QCOMPARE(w->dw_2->words(), QStringList({"cat", "dog", "pear"}));
        w->close();
        QApplication::processEvents();
        w = openWindow();
        QCOMPARE(w->dw_2->words(), QStringList({""}));
        QCOMPARE(w->dw_2->footerText(), QString("总计:0"));
    }

    // At most one mode box is ticked; any ticked greys the level settings.
    void modeBoxes() {
        // cbx_6 ticked after cbx_5 clears cbx_5, and the mode becomes Full. Unticking the last
        // ticked mode box enables cbx_4 and em_1 again and returns the mode to Approximate.
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        w->cbx_5->click();
        w->cbx_6->click();
        QVERIFY(!w->cbx_5->isChecked() && w->cbx_6->isChecked());
        QVERIFY(!w->cbx_4->isEnabled() && !w->em_1->isEnabled());
        QCOMPARE(w->options().mode, q::Mode::Full);
        w->cbx_7->click();
        QVERIFY(!w->cbx_6->isChecked() && w->cbx_7->isChecked());
        QVERIFY(!w->cbx_4->isEnabled());
        w->cbx_7->click();
        QVERIFY(w->cbx_4->isEnabled() && w->em_1->isEnabled());
        QCOMPARE(w->options().mode, q::Mode::Approximate);
    }

    void queryByDoubleClick() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        // With em_2 at 0 and em_3 at 3, groups 0 to 3 are searched. The blanks around " cat " are
        // trimmed before the query.
        w->em_3->setValue(3); // groups 0 to 3
        queryWord(w, " cat ");
        QCOMPARE(column(w->rows(), "da"), QStringList({"cat"}));
        // A lower bound of -1 searches ungrouped words only. cat is not found there, and an empty
        // result shows no message.
        w->em_2->setValue(-1);
        queryWord(w, "cat");
        QCOMPARE(w->rows().rowCount(), 0);
        QVERIFY(b.ui.messages.shown.isEmpty());
        // The blank word brings the first message. cbx_5 with "a" brings the second, the same
        // message runQuery returns for "a" in Inside mode.
        queryWord(w, "");
        w->cbx_5->click();
        queryWord(w, "a");
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"单词为空不能查询", "查询条件为空，不能进行该操作。"}));
    }

    // Under the dictionary alone, a missing or unreadable file is told once
    // and ends the run.
    void dictionaryBoxOncePerRun_data() {
        // An empty file name leaves only the missing path. "zd.dat" writes a dictionary under that
        // name, which the run then fails to read.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << ""
                                 << "字典文件不存在或路径设置不正确。";
        QTest::newRow("unreadable") << "zd.dat"
                                    << "导入字典文件失败不能进行字典查询";
    }
    void dictionaryBoxOncePerRun() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        XBank b;
        QVERIFY(b.ready);
        // zdwj points at a file that does not exist, so the missing row has no dictionary.
        kvt3::g().zdwj = b.folder.file("missing.txt");
        if (!file.isEmpty())
            b.dictionary("cat\t猫\r\n", file);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        // Index 1 with cbx_6 is a Full run on the dictionary alone.
        w->ddlb_1->setCurrentIndex(1);
        w->cbx_6->click();
        int yields = 0;
        // The zero-interval timer counts turns of the event loop. A run over all 5040 orderings of
        // "abcdefg" would yield far more often than the few turns allowed.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&yields] { ++yields; });
        probe.start(0);
        queryWord(w, "abcdefg");
        probe.stop();
        QCOMPARE(b.ui.messages.texts(), QStringList{message});
        QVERIFY2(yields < 5, qPrintable(QString::number(yields))); // no further candidates
        QCOMPARE(rt::statusLine().text(), QString());
        // After the run the status line is empty, the word list is enabled again and running() is
        // false.
        QVERIFY(w->dw_2->isEnabled() && !w->running());
    }

    // The count shows while a run yields; the source is read afresh.
    void runShowsItsCount() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        w->cbx_6->click();
        QStringList seen;
        bool listDisabled = false;
        QTimer probe;
        // Each tick records up to three status texts, notes whether the list was disabled while
        // running, and switches the source to index 3. Because the run reads the source afresh,
        // the later candidates are listed rather than searched.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (seen.size() < 3)
                seen << rt::statusLine().text();
            listDisabled = listDisabled || (!w->dw_2->isEnabled() && w->running());
            w->ddlb_1->setCurrentIndex(3); // listed from now on
        });
        probe.start(0);
        queryWord(w, "tac");
        probe.stop();
        QVERIFY(!seen.isEmpty());
        QVERIFY(seen.first().startsWith("正在查询"));
        QVERIFY(listDisabled);
        QCOMPARE(rt::statusLine().text(), QString());
        // Three letters give 3! = 6 candidates.
        QCOMPARE(w->rows().rowCount(), 6); // every candidate listed
    }

    // A close asked for during a run ends the run and then the window,
    // without the run's closing box.
    void closeDuringRun() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        // Index 3 with em_4 at 6000 and "abcdefgh" gives a long Full run that only lists. The
        // close is queued to arrive at the run's first yield.
        w->ddlb_1->setCurrentIndex(3);
        w->em_4->setValue(6000);
        w->cbx_6->click();
        int yields = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&yields] { ++yields; });
        probe.start(0);
        QTimer::singleShot(0, w, [w] { w->close(); });
        queryWord(w, "abcdefgh");
        probe.stop();
        QApplication::processEvents();
        // The window is closed only once the run has ended. No message box is shown, and the few
        // loop turns show the run stopped early.
        QVERIFY(!rt::windows().isOpen("w_xscx"));
        QVERIFY(b.ui.messages.shown.isEmpty());
        QVERIFY2(yields < 5, qPrintable(QString::number(yields)));
    }

    // The list and result commands wait while a run goes on.
    void commandsRefusedDuringRun() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        w->ddlb_1->setCurrentIndex(3);
        w->cbx_6->click();
        b.ui.clipboard.content = "before";
        // These clicks arrive during the run, which must refuse them all. The list's first word is
        // unchanged, the clipboard is unchanged and no dialog is requested.
        QTimer::singleShot(0, w, [w] {
            w->cb_10->click(); // clear the list
            w->cb_12->click(); // copy the result
            w->cb_1->click();  // import
            w->cb_6->click();  // insert a row
        });
        queryWord(w, "abcd");
        QCOMPARE(w->dw_2->words().first(), QString("abcd"));
        QCOMPARE(b.ui.clipboard.content, QString("before"));
        QVERIFY(b.ui.dialogs.requests.isEmpty());
        // "abcd" gives 4! = 24 candidates, every one listed.
        QCOMPARE(w->rows().rowCount(), 24);
    }

    void import_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("messages");
        // 6000 words run past the 5000-word cap. Exactly 5000 still brings the message, because
        // the message is shown once the count reaches 5000.
        QByteArray many;
        for (int i = 0; i < 6000; ++i)
            many += "w\r\n";
        QByteArray exact;
        for (int i = 0; i < 5000; ++i)
            exact += "w\n";
        // The first line has 4998 words and the second 10. The second line crosses 5000 yet is
        // kept whole, giving 5008 words, and the line "x" after it is dropped.
        const QByteArray longLine = QByteArray("w ").repeated(4998) + "\nv v v v v v v v v v\nx\n";
        QTest::newRow("words of two lines")
            << QByteArray("Hello, world!\r\nIt's a test.\r\n") << 5
            << QStringList{"Hello", "world", "It's", "a", "test"} << QStringList{};
        // The text is given as GBK bytes. The blank line and the Chinese-only run give nothing,
        // leaving "abc" and "don't".
        QTest::newRow("Chinese and English") << rt::toGbk("中文abc汉字\r\n\r\n你好 don't\r\n") << 2
                                             << QStringList{"abc", "don't"} << QStringList{};
        QTest::newRow("blank lines")
            << QByteArray("\r\n  \r\n") << 0 << QStringList{} << QStringList{};
        QTest::newRow("6000 words")
            << many << 5000 << QStringList{"w"} << QStringList{"最多只能导入5000个单词"};
        QTest::newRow("exactly 5000")
            << exact << 5000 << QStringList{"w"} << QStringList{"最多只能导入5000个单词"};
        QTest::newRow("line taken whole")
            << longLine << 5008 << QStringList{"w"} << QStringList{"最多只能导入5000个单词"};
    }
    void import() {
        QFETCH(QByteArray, text);
        QFETCH(int, rows);
        QFETCH(QStringList, first);
        QFETCH(QStringList, messages);
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow({"old"});
        QVERIFY(w);
        const QString path = b.folder.file("words.txt");
        kvt::test::writeFile(path, text);
        b.ui.dialogs.answers << chosen(path);
        w->cb_1->click();
        QCOMPARE(b.ui.dialogs.requests.first().title, QString("打开文件"));
        // The list opened with "old", so each expected count shows that the import replaces the
        // list rather than adding to it. Blank lines alone leave 0 rows.
        QCOMPARE(w->dw_2->rows().rowCount(), rows);
        QCOMPARE(w->dw_2->words().mid(0, first.size()), first);
        QCOMPARE(b.ui.messages.texts(), messages);
        QCOMPARE(rt::statusLine().text(), QString());
    }

    void importCancelledOrUnreadable() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow({"old"});
        QVERIFY(w);
        // No answer is queued, so the dialog is cancelled and the list keeps "old".
        w->cb_1->click(); // cancelled
        QCOMPARE(w->dw_2->words(), QStringList({"old"}));
        b.ui.dialogs.answers << chosen("/no/such/folder/words.txt");
        w->cb_1->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"文件不能打开"}));
        QCOMPARE(w->dw_2->words(), QStringList({"old"})); // an unreadable file takes nothing
    }

    // The list tools: insertions keep selections with their words, removal,
    // paste after the last row, copy and sort.
    void listTools() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow({"c", "a", "b"});
        QVERIFY(w);
        // Rows 2 and 3 (a and b) are selected with row 2 current. Inserting above row 2 moves the
        // selection to 3 and 4, keeping it on a and b.
        w->dw_2->rows().setSelected(2);
        w->dw_2->rows().setSelected(3);
        w->dw_2->setCurrentRow(2);
        w->cb_6->click(); // above row 2
        QCOMPARE(w->dw_2->words(), QStringList({"c", "", "a", "b"}));
        QCOMPARE(w->dw_2->rows().selectedRows(), QList<int>({3, 4}));
        w->dw_2->setCurrentRow(4);
        w->cb_8->click(); // below the last row
        QCOMPARE(w->dw_2->words(), QStringList({"c", "", "a", "b", ""}));
        w->dw_2->setCurrentRow(1);
        w->cb_8->click();
        // An insert below row 1 pushes a and b to rows 4 and 5. The selection follows them, so
        // cb_7 removes exactly those two.
        QCOMPARE(w->dw_2->words(), QStringList({"c", "", "", "a", "b", ""}));
        w->cb_7->click(); // the two selected, side by side
        QCOMPARE(w->dw_2->words(), QStringList({"c", "", "", ""}));
        // The paste goes after the last row whatever the current row is. Only the first
        // tab-separated field of each line is taken: zoo, not x.
        b.ui.clipboard.content = "zoo\tx\r\ncat\r\n";
        w->dw_2->setCurrentRow(1);
        w->cb_9->click();
        QCOMPARE(w->dw_2->words(), QStringList({"c", "", "", "", "zoo", "cat"}));
        w->cb_11->click();
        // Sorting puts the four empty words first, so the last three words are c, cat, zoo.
        QCOMPARE(w->dw_2->words().mid(3), QStringList({"c", "cat", "zoo"}));
        w->cb_2->click();
        // Copy writes every word with CRLF, the empty ones included.
        QCOMPARE(b.ui.clipboard.content, QString("\r\n\r\n\r\nc\r\ncat\r\nzoo\r\n"));
        w->cb_10->click();
        QCOMPARE(w->dw_2->rows().rowCount(), 0);
        w->cb_6->click();
        QCOMPARE(w->dw_2->rows().rowCount(), 1);
        // On an empty list, removal brings the first message and a paste from an empty clipboard
        // brings the second.
        w->cb_10->click();
        w->cb_7->click();
        b.ui.clipboard.content.clear();
        w->cb_9->click();
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"还没有源文件", "剪贴板中没有内容或不能粘贴"}));
    }

    // The dialogs' ways with the list: click selection by anchor, Enter on
    // the last row.
    void listClicksAndEnter() {
        // A plain click on row 7 sets the anchor. Shift with Ctrl on row 3 selects 3 to 7 and
        // leaves the anchor at 7. Ctrl on row 5 toggles just that row off, and a plain click
        // leaves only row 1.
        q::WordList list({.clickSelection = true, .enterAppends = true});
        list.setWords({"a", "b", "c", "d", "e", "f", "g", "h"});
        const auto click = [&list](int row, Qt::KeyboardModifiers mods) {
            emit list.clicked(row, {rt::GridHit::Cell, "da"}, mods);
        };
        click(7, Qt::NoModifier);
        click(3, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(list.rows().selectedRows(), QList<int>({3, 4, 5, 6, 7}));
        QCOMPARE(list.selection().anchor(), 7);
        click(5, Qt::ControlModifier);
        QCOMPARE(list.rows().selectedRows(), QList<int>({3, 4, 6, 7}));
        click(1, Qt::NoModifier);
        QCOMPARE(list.rows().selectedRows(), QList<int>({1}));
        // Enter appends a row only on the last row: on row 4 the count stays 8, and on row 8 an
        // empty row 9 is added.
        list.setCurrentRow(4);
        emit list.keyPressed(Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(list.rows().rowCount(), 8);
        list.setCurrentRow(8);
        emit list.keyPressed(Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(list.rows().rowCount(), 9);
        QCOMPARE(list.word(9), QString());
    }

    // A click on a row speaks its word with "点击发声" ticked, a heading
    // click sorts without a sound, and closing stops what plays.
    void clickSpeaksAndCloseStops() {
        XBank b;
        QVERIFY(b.ready);
        kvt::test::FakeSound sound;
        // wav/cat.wav in the bank folder gives cat a sound file to play.
        QDir(b.folder.path()).mkpath("wav");
        kvt::test::writeFile(b.folder.file("wav/cat.wav"), "RIFF");
        q::WXscx* w = openWindow();
        QVERIFY(w);
        fillWords(w->rows(), {"cat", "", "dog"});
        emit w->dw_1->clicked(1, {rt::GridHit::Cell, "da"}, Qt::NoModifier);
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), 1);
        emit w->dw_1->clicked(0, {rt::GridHit::Heading, "da"}, Qt::NoModifier);
        // The heading click sorts descending and plays nothing, so the count stays 1.
        QCOMPARE(column(w->rows(), "da"), QStringList({"dog", "cat", ""}));
        w->cbx_3->setChecked(false);
        // With cbx_3 unticked, clicking row 2, which now holds cat, plays nothing.
        emit w->dw_1->clicked(2, {rt::GridHit::Cell, "da"}, Qt::NoModifier);
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), 1);
        w->cbx_2->click(); // unticked: the plain face
        QCOMPARE(w->rows().columnAt(5).font->family(), QString("Arial"));
        w->cb_4->click();
        QApplication::processEvents();
        QVERIFY(!rt::windows().isOpen("w_xscx"));
        // Closing with cb_4 closes all media once.
        QCOMPARE(sound.count(kvt::AudioCall::CloseAllMedia), 1);
    }

    // Hint mode 2: the group fields' help in the status line, cleared over
    // the background; the upper field's help also while it has the focus.
    void hints() {
        XBank b;
        QVERIFY(b.ready);
        // g_tsfs at 2 turns on these status-line hints.
        kvt3::g().g_tsfs = 2;
        q::WXscx* w = openWindow();
        QVERIFY(w);
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The move is sent to the spin box's inner line edit, which is what the pointer is
        // actually over.
        QApplication::sendEvent(w->em_2->findChild<QLineEdit*>(), &move);
        QCOMPARE(rt::statusLine().text(), QString("-1即查询未分组的单词。"));
        QApplication::sendEvent(w, &move);
        QCOMPARE(rt::statusLine().text(), QString());
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w->em_3, &in);
        QCOMPARE(rt::statusLine().text(),
                 QString("0即查询全部单词。要在指定的分组范围内查询近似的单词，在此必须输入大于0"
                         "的整数。"));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w->em_3, &out);
        QCOMPARE(rt::statusLine().text(), QString());
    }

    // The result grid's tools as the window wires them.
    void resultTools() {
        XBank b;
        QVERIFY(b.ready);
        q::WXscx* w = openWindow();
        QVERIFY(w);
        fillWords(w->rows(), {"b", "a", "b"});
        w->rows().setItem(2, "编号", -1);
        w->rows().setItem(3, "编号", QVariant());
        // Rows not from the bank open nothing.
        emit w->dw_1->doubleClicked(2, {rt::GridHit::Cell, "da"});
        emit w->dw_1->doubleClicked(3, {rt::GridHit::Cell, "da"});
        QCOMPARE(b.ui.messages.texts(),
                 QStringList(2, "查询源不是来自数据库，不能打开分表显示窗口"));
        emit w->dw_1->doubleClicked(1, {rt::GridHit::Cell, "da"});
        QCOMPARE(b.stubs.opened, QStringList({"w_fbxs"}));
        QCOMPARE(b.stubs.params.last().toLongLong(), qint64(1));

        // cb_19 hides repeats, leaving a and b sorted. cb_5 then copies the words alone, one line
        // each.
        w->cb_19->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"a", "b"}));
        w->cb_5->click();
        QCOMPARE(b.ui.clipboard.content, QString("a\r\nb\r\n"));
        w->cb_12->click();
        QCOMPARE(b.ui.clipboard.content.count("\r\n"), 2);
        // cb_12 copies whole rows: two lines, each with 7 tabs, so eight columns.
        QCOMPARE(b.ui.clipboard.content.split("\r\n").first().count('\t'), 7);
        w->cbx_1->click(); // unticked: every row again
        QCOMPARE(w->rows().rowCount(), 3);
        w->cbx_3->setChecked(false);
        emit w->dw_1->clicked(0, {rt::GridHit::Heading, "da"}, Qt::NoModifier);
        // With cbx_3 unticked, a heading click still sorts da descending.
        QCOMPARE(column(w->rows(), "da"), QStringList({"b", "b", "a"}));

        // Save as: the spreadsheet first, the name's type wins.
        const QString path = b.folder.file("result.txt");
        b.ui.dialogs.answers << chosen(path);
        w->cb_3->click();
        QCOMPARE(b.ui.dialogs.requests.first().filters.first().description, QString("Excel文件"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // The dialog offers Excel first, but the .txt name decides the format: CRLF text lines of
        // headings plus three rows.
        QCOMPARE(lines.size(), 4); // headings and three rows
    }
};

KVT_REGISTER_TEST(TestXscxWindow)
#include "test_xscx_window.moc"
