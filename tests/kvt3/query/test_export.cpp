// The word query's way out: text exports byte for byte, the clipboard, the
// save-as, the playlist and the numbered mp3 copies.
#include "query_fixture.h"

#include <kvt3/query/fbcx_export.h>
#include <kvt3/query/w_fbcx.h>
#include <rt/clipboard.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <ui/buttons.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>

using namespace querytest;
namespace q = kvt3::query;

namespace {

using kvt::test::readFile;
using kvt::test::writeFile;

// Expected texts are encoded as the export writes them, so comparisons are byte for byte.
QByteArray gbk(const QString& text) {
    return rt::toGbk(text);
}

// Four rows: a transcription with a line feed in its meaning, a bracketed
// one, none (with a multi-line explanation), and nulls; rows 1 and 3 selected.
void fillExportRows(rt::GridData& grid) {
    grid.setColumns(q::fbcxColumns());
    // The last two columns hold the text "null", not real nulls, while row 4 holds real nulls and
    // a word with a leading blank.
    grid.appendRow({1, 1, 1, "apple", "/ab/ 苹果\n红", "round", "null", "null"});
    grid.appendRow({2, 1, 2, "pear", "[pe] 梨", "", "null", "null"});
    grid.appendRow({3, 1, 3, "cat", "猫", "l1\nl2", "null", "null"});
    grid.appendRow({4, 1, 4, " ox", QVariant(), QVariant(), QVariant(), QVariant()});
    // Rows are numbered from 1, so rows 1 and 3 are selected.
    grid.setSelected(1);
    grid.setSelected(3);
}

q::WFbcx* openWindow() {
    // The cast yields null if the opened window is not a WFbcx, and the tests check for that.
    // processEvents lets queued events run before the test clicks anything.
    auto* w = qobject_cast<q::WFbcx*>(rt::windows().open(QStringLiteral("w_fbcx")));
    QApplication::processEvents();
    return w;
}

// A dialog answer as if the user had picked this path.
rt::FileChoice chosen(const QString& path) {
    rt::FileChoice c;
    c.status = rt::FileChoice::Status::Chosen;
    c.path = path;
    return c;
}

// The file's size is capped for the process while one lives, as a full disk
// would; root ignores permissions, not this.
struct FileSizeCap {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeCap(rlim_t bytes) {
        // The old limits are saved so the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &old);
        // With SIGXFSZ ignored, writing past the cap fails with an error instead of ending the
        // process.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old limit keeps the hard limit, and only the soft limit is lowered.
        rlimit cap = old;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    // The limit and the handler are restored when the cap leaves scope, so later tests write
    // normally.
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    // Only line feeds are removed; carriage returns and a backslash followed by n stay.
    void qchcf_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("one line feed") << "\n"
                                       << "";
        QTest::newRow("adjacent") << "a\n\nb\n"
                                  << "ab";
        QTest::newRow("carriage return stays") << "a\r\nb"
                                               << "a\rb";
        QTest::newRow("literal backslash n stays") << "a\\nb"
                                                   << "a\\nb";
    }
    void qchcf() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(q::qchcf(in), out);
        // A null string comes back null, not empty.
        QVERIFY(q::qchcf(QString()).isNull());
    }

    // The first character of mode picks the layout, and numbered is the count the walk reports.
    // Every line ends in CR LF.
    void modes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numbered");
        QTest::newRow("1 words, untrimmed") << "1"
                                            << "apple\r\npear\r\ncat\r\n ox\r\n"
                                            << 0;
        QTest::newRow("2 selected words") << "2"
                                          << "apple\r\ncat\r\n"
                                          << 0;
        // Row 2's empty explanation and row 4's null one are skipped. Rows 1 and 3 are numbered 1
        // and 2, a running count and not the ids, and the explanation keeps its line feed.
        QTest::newRow("3 numbered, empty and null skipped")
            << "3"
            << "1\"apple\"round\r\n2\"cat\"l1\nl2\r\n"
            << 2;
        // The output matches mode 3 because the selected rows, 1 and 3, are the very ones with
        // explanations.
        QTest::newRow("4 selected numbered") << "4"
                                             << "1\"apple\"round\r\n2\"cat\"l1\nl2\r\n"
                                             << 2;
        // The meaning's line feed is removed, so "苹果\n红" becomes "苹果红", and row 4's null becomes
        // an empty field.
        QTest::newRow("5 joined meaning")
            << "5"
            << "apple\t/ab/ 苹果红\r\npear\t[pe] 梨\r\ncat\t猫\r\n ox\t\r\n"
            << 0;
        QTest::newRow("6 selected joined") << "6"
                                           << "apple\t/ab/ 苹果红\r\ncat\t猫\r\n"
                                           << 0;
        // The transcription moves to a column of its own: slashes are kept, square brackets are
        // stripped, and a meaning without one leaves that field empty.
        QTest::newRow("7 phonetic apart")
            << "7"
            << "apple\t/ab/\t苹果红\r\npear\tpe\t梨\r\ncat\t\t猫\r\n ox\t\t\r\n"
            << 0;
        QTest::newRow("8 selected apart") << "8"
                                          << "apple\t/ab/\t苹果红\r\ncat\t\t猫\r\n"
                                          << 0;
        QTest::newRow("9 Kingsoft") << "9"
                                    << "+apple\r\n#苹果红\r\n&\r\n@1\r\n$1\r\n"
                                       "+pear\r\n#梨\r\n&\r\n@1\r\n$1\r\n"
                                       "+cat\r\n#猫\r\n&\r\n@1\r\n$1\r\n"
                                       "+ ox\r\n#\r\n&\r\n@1\r\n$1\r\n"
                                    << 0;
        // An unknown mode writes nothing and counts nothing.
        QTest::newRow("unknown mode") << "x"
                                      << "" << 0;
    }
    void modes() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(int, numbered);
        rt::GridData grid;
        fillExportRows(grid);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        rt::TextWriter out(&buffer, rt::TextEncoding::Gbk);
        // Only mode.at(0) is passed, so a mode must not be empty.
        const q::ExportWalk walk = q::writeExport(grid, mode.at(0), out);
        QVERIFY(!walk.writeFailed);
        QCOMPARE(walk.numbered, numbered);
        QCOMPARE(buffer.data(), gbk(text));
    }

    // A failed write ends the walk; the count still takes in the lines tried.
    void failedWriteEndsTheWalk() {
        rt::GridData grid(q::fbcxColumns());
        // The grid is large, so a walk that went on after the failure would come close to kRows.
        // numbered below kRows shows that it stopped.
        constexpr int kRows = 20000;
        for (int row = 1; row <= kRows; ++row)
            grid.appendRow({row, 1, row, "word", "", "an explanation", "", ""});
        kvt::test::FailingDevice device({}, 8);
        device.open(QIODevice::WriteOnly);
        rt::TextWriter out(&device, rt::TextEncoding::Gbk);
        const q::ExportWalk walk = q::writeExport(grid, u'3', out);
        QVERIFY(walk.writeFailed);
        QVERIFY(walk.numbered >= 1 && walk.numbered < kRows);
        // The device keeps only the first eight bytes of the first line.
        QCOMPARE(device.written, QByteArray("1\"word\"a"));
    }

    void exportClick() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        // With no rows there is only a message and no file dialog is opened.
        w->cb_18->click();
        QCOMPARE(b.ui.messages.texts(), QStringList{"没有可导出的记录"});
        QVERIFY(b.ui.dialogs.requests.isEmpty());

        fillExportRows(w->rows());
        // No dialog answer is queued yet, and the status line notes that exports are appended.
        w->cb_18->click(); // cancelled
        QCOMPARE(rt::statusLine().text(), QString("导出的内容将以添加的方式保存在文本文件中"));
        const rt::FileRequest& r = b.ui.dialogs.requests.value(0);
        QCOMPARE(r.title, QString("打开文件"));
        QCOMPARE(r.initialName, QString("导出.txt"));
        QCOMPARE(r.filters.size(), 2);
        QCOMPARE(r.filters.value(1).pattern, QString("*.xls"));

        // The chosen folder does not exist, so the file cannot be opened.
        b.ui.dialogs.answers << chosen(b.folder.file("none/x.txt"));
        w->cb_18->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("文件不能打开"));

        // Two exports pile up in one .xls-named text file.
        const QString path = b.folder.file("out.xls");
        b.ui.messages.clear();
        b.ui.dialogs.answers << chosen(path) << chosen(path);
        w->cb_18->click();
        // Between the two exports, index 2 picks the numbered layout. The file gets the plain
        // words first, then the numbered lines, and the second message carries the count 2.
        w->ddlb_2->setCurrentIndex(2);
        w->cb_18->click();
        QCOMPARE(readFile(path), gbk("apple\r\npear\r\ncat\r\n ox\r\n"
                                     "1\"apple\"round\r\n2\"cat\"l1\nl2\r\n"));
        QCOMPARE(b.ui.messages.texts(),
                 (QStringList{"导出完成", "导出完成。解释有内容的共有2个记录"}));
        QCOMPARE(rt::statusLine().text(), QString());

        // A write that fails (here as the file is closed) is told, and no
        // completion after it.
        b.ui.messages.clear();
        const QString full = b.folder.file("full.txt");
        b.ui.dialogs.answers << chosen(full);
        {
            // 16 bytes are fewer than the first export writes, so the write fails. The cap ends at
            // the brace.
            FileSizeCap cap(16);
            w->cb_18->click();
        }
        // Only the write error is shown, with no completion message after it.
        QCOMPARE(b.ui.messages.texts(), QStringList{"文件写入错误"});
    }

    void copyAndPaste() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        // Pasting with nothing usable on the clipboard leaves the grid empty.
        w->cb_26->click();
        QCOMPARE(b.ui.messages.texts(), QStringList{"剪贴板中没有内容或不能粘贴"});
        QCOMPARE(w->rows().rowCount(), 0);

        fillExportRows(w->rows());
        w->cb_25->click();
        QVERIFY(rt::clipboard().text().startsWith("1\t1\t1\tapple\t"));
        // Paste appends, so the four rows copied above return as rows 5 to 8, equal to rows 1 to 4
        // column by column.
        w->cb_26->click();
        QCOMPARE(w->rows().rowCount(), 8);
        for (int row = 1; row <= 4; ++row)
            for (int column = 1; column <= 8; ++column)
                QCOMPARE(w->rows().item(row + 4, column).toString(),
                         w->rows().item(row, column).toString());
    }

    void saveAs() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        fillExportRows(w->rows());
        w->cb_2->click(); // cancelled
        QCOMPARE(b.ui.dialogs.requests.value(0).filters.value(0).description.left(7),
                 QString("Excel文件"));
        const QString path = b.folder.file("saved.txt");
        b.ui.dialogs.answers << chosen(path);
        w->cb_2->click();
        // Splitting only on CR LF keeps the meaning "/ab/ 苹果\n红" and the explanation "l1\nl2"
        // inside their lines, which is why there are exactly five.
        const QStringList lines = rt::fromGbk(readFile(path)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5); // headings and four rows
        QVERIFY(lines.value(0).startsWith("编号\t"));
        QVERIFY(lines.value(1).startsWith("1\t1\t1\tapple\t"));
    }

    void playlist_data() {
        QTest::addColumn<QString>("m3u");
        QTest::addColumn<QList<int>>("select");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        const QString entry = QStringLiteral("#EXTINF:0,apple\r\n%1\r\n");
        // em_1 "1" and em_2 "3" name the file "1-3.m3u". Without a from value the name falls back
        // to 播放列表.m3u.
        QTest::newRow("repeat 3") << "3" << QList<int>{1, 2} << "1"
                                  << "1-3.m3u"
                                  << "#EXTM3U\r\n" + entry.repeated(3) << QStringList{};
        // A repeat count that is not a number writes only the header.
        QTest::newRow("not a number") << "x" << QList<int>{1} << ""
                                      << "播放列表.m3u"
                                      << "#EXTM3U\r\n"
                                      << QStringList{};
        QTest::newRow("no mp3 file") << "2" << QList<int>{2} << ""
                                     << "播放列表.m3u"
                                     << "#EXTM3U\r\n"
                                     << QStringList{"MISSING"};
        QTest::newRow("none selected")
            << "2" << QList<int>{} << ""
            << "播放列表.m3u"
            << "#EXTM3U\r\n"
            << QStringList{"请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择要播放mp3的单词",
                           "MISSING"};
    }
    void playlist() {
        QFETCH(QString, m3u);
        QFETCH(QList<int>, select);
        QFETCH(QString, from);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        Bank b;
        QVERIFY(b.ready);
        QDir(b.folder.path()).mkpath("mp3");
        const QString mp3 = b.folder.file("mp3/apple.mp3");
        writeFile(mp3, "ID3");
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        w->m3u = m3u;
        w->em_1->setText(from);
        w->em_2->setText("3");
        // "apple " with its trailing blank still finds apple.mp3.
        fillWords(w->rows(), {"apple ", "nofile"});
        for (int row : select)
            w->rows().setSelected(row);
        const QString path = b.folder.file("list.m3u");
        // The older, longer content must vanish completely: the file holds only the new list
        // afterwards.
        writeFile(path, "an older and longer playlist\r\n");
        b.ui.dialogs.answers << chosen(path);
        w->cb_13->click();
        QCOMPARE(b.ui.dialogs.requests.value(0).initialName, name);
        QCOMPARE(readFile(path), gbk(QString(text).replace("%1", mp3)));
        // MISSING stands for the message that names this bank's mp3 folder.
        messages.replaceInStrings("MISSING",
                                  "在" + b.folder.path() + "/mp3/下,不存在对应单词的mp3文件");
        QCOMPARE(b.ui.messages.texts(), messages);
    }

    // A failed write or commit keeps the old playlist whole.
    void playlistWriteFails() {
        rt::GridData grid;
        fillWords(grid, {"apple"});
        grid.setSelected(1);
        kvt::test::FailingDevice device({}, 3);
        device.open(QIODevice::WriteOnly);
        rt::TextWriter out(&device, rt::TextEncoding::Gbk);
        // A device that takes three bytes cannot hold the header, so the walk reports the failure.
        QVERIFY(q::writePlaylist(grid, {".mp3", "2", "", "/nowhere"}, out).writeFailed);

        Bank b;
        QVERIFY(b.ready);
        QDir(b.folder.path()).mkpath("mp3");
        writeFile(b.folder.file("mp3/apple.mp3"), "ID3");
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        // Fifty repeats make the list longer than the 64-byte cap below, so the write fails.
        w->m3u = "50";
        fillWords(w->rows(), {"apple"});
        w->rows().setSelected(1);
        const QString path = b.folder.file("list.m3u");
        writeFile(path, "old\r\n");
        b.ui.dialogs.answers << chosen(path);
        {
            FileSizeCap cap(64);
            w->cb_13->click();
        }
        QCOMPARE(b.ui.messages.texts(), QStringList{"文件写入错误"});
        // The old list is left byte for byte as it was.
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
    }

    void copyWidths_data() {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        // The width grows with repeat times rows: 9 copies take one digit, 10 take two, 2 × 150 =
        // 300 take three.
        QTest::newRow("9 rows") << 1 << 9 << "1one.mp3";
        QTest::newRow("10 rows") << 1 << 10 << "01one.mp3";
        QTest::newRow("2 x 150") << 2 << 150 << "001one.mp3";
    }
    void copyWidths() {
        QFETCH(int, repeat);
        QFETCH(int, rows);
        QFETCH(QString, first);
        QCOMPARE(q::copyName(1, q::copyWidth(repeat, rows), "one", ".mp3"), first);
        // A number wider than the width is not cut.
        QCOMPARE(q::copyName(123, 2, "one", ".mp3"), QString("123one.mp3"));
    }

    // Copies in name order, a word that would leave the folder counted as
    // missing, and a second run into the same folder failing copy by copy.
    void copyRun() {
        Bank b;
        QVERIFY(b.ready);
        QDir(b.folder.path()).mkpath("mp3");
        QDir(b.folder.path()).mkpath("to");
        writeFile(b.folder.file("mp3/apple.mp3"), "A");
        writeFile(b.folder.file("mp3/cat.mp3"), "C");
        writeFile(b.folder.file("x.mp3"), "X"); // beside mp3/, reachable by "../x"
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        w->m3u = "2";
        // With rows 1, 2, 4 and 5 selected, "b" is skipped. "../x" counts as missing although
        // x.mp3 exists beside mp3/, so a word never reaches outside that folder.
        fillWords(w->rows(), {"apple", "../x", "b", "nofile", "cat"});
        for (int row : {1, 2, 4, 5})
            w->rows().setSelected(row);
        const QString to = b.folder.file("to");

        w->cb_14->click(); // cancelled
        QCOMPARE(b.ui.messages.texts(), QStringList{"文件夹选择被取消"});
        b.ui.messages.clear();

        const QString summary = "复制结束,共有以下2个单词不存在对应的mp3文件:\n../x\nnofile";
        b.ui.dialogs.answers << chosen(to);
        w->cb_14->click();
        // With m3u "2", each found word is copied twice, and the numbers run across words: apple
        // 01 and 02, cat 03 and 04.
        QCOMPARE(QDir(to).entryList(QDir::Files),
                 (QStringList{"01apple.mp3", "02apple.mp3", "03cat.mp3", "04cat.mp3"}));
        QCOMPARE(readFile(to + "/03cat.mp3"), QByteArray("C"));
        QCOMPARE(b.ui.messages.texts(), QStringList{summary});
        // The folder is remembered, and the next dialog starts there.
        QCOMPARE(w->ls_path1, to);

        // Again: each copy asks; Cancel goes on, then OK stops without a summary.
        b.ui.messages.clear();
        // The first two copies, both apple, fail and Cancel goes on. The third, the first cat
        // copy, gets OK and stops the run, so no summary follows.
        b.ui.messages.answers << rt::Answer::Second << rt::Answer::Second << rt::Answer::First;
        b.ui.dialogs.answers << chosen(to);
        w->cb_14->click();
        QCOMPARE(b.ui.dialogs.requests.last().initialFolder, to);
        QCOMPARE(b.ui.messages.shown.size(), 3);
        const rt::MessageRequest& box = b.ui.messages.shown.value(2);
        QCOMPARE(box.text, b.folder.file("mp3/cat.mp3") +
                               "复制失败,可能目标文件夹已存在同名文件。单击确定可中途退出。");
        QCOMPARE(box.buttons, rt::Buttons::OkCancel);
        // Cancel, the second button, is the default.
        QCOMPARE(box.defaultButton, 2);
        QCOMPARE(QDir(to).entryList(QDir::Files).size(), 4);
    }

    void missingWords_data() {
        QTest::addColumn<int>("missing");
        QTest::newRow("20") << 20;
        // 20 missing words are all listed; 21 adds a notice and cuts the list after 20 with
        // "......".
        QTest::newRow("21") << 21;
    }
    // A repeat count that is no number copies nothing, yet lists the missing.
    void missingWords() {
        QFETCH(int, missing);
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        w->m3u = "none";
        QStringList words;
        for (int n = 1; n <= missing; ++n)
            words << QString("w%1").arg(n);
        fillWords(w->rows(), words);
        w->rows().selectAll();
        b.ui.dialogs.answers << chosen(b.folder.path());
        w->cb_14->click();
        QStringList expected{
            "请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择要复制mp3的单词"};
        QString summary = QString("复制结束,共有以下%1个单词不存在对应的mp3文件:").arg(missing);
        for (int n = 1; n <= 20; ++n)
            summary += QString("\nw%1").arg(n);
        if (missing > 20) {
            expected << "超过20以后的单词不再列出";
            summary += "\n......";
        }
        QCOMPARE(b.ui.messages.texts(), expected << summary);
    }

    void escapeStopsTheCopy() {
        Bank b;
        QVERIFY(b.ready);
        QDir(b.folder.path()).mkpath("mp3");
        writeFile(b.folder.file("mp3/apple.mp3"), "A");
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        fillWords(w->rows(), {"apple", "nofile"});
        w->rows().selectAll();
        b.ui.dialogs.answers << chosen(b.folder.path());
        // With Escape held down the run stops before any copy or message. KeyState::clear keeps
        // the key from reaching later tests.
        rt::KeyState::setDown(Qt::Key_Escape, true);
        w->cb_14->click();
        rt::KeyState::clear();
        QVERIFY(b.ui.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(b.folder.file("01apple.mp3")));
    }
};

// Registers the class with the test runner; the moc include supplies its Qt meta-object code.
KVT_REGISTER_TEST(TestExport)
#include "test_export.moc"
