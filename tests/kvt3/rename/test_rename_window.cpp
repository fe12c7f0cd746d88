// The renaming window offscreen on temporary folders: listing, the filter,
// the preview, the run and the new-folder dialog.
#include "window_fixture.h"

#include <grid/grid_data.h>
#include <kvt3/rename/register.h>
#include <kvt3/rename/rename_list.h>
#include <kvt3/rename/w_cjwjj.h>
#include <kvt3/rename/w_frn.h>
#include <rt/keys.h>
#include <rt/statusline.h>
#include <rt/windows.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace kvt3::rename;
using namespace kvt3::rename::test;

// Each test builds a Window fixture whose w member is the renaming window. Folder choices are fed
// through ui.dialogs.answers, and results are read back from the rows grid, ui.messages and the
// status line.
class TestRenameWindow : public QObject {
    Q_OBJECT
private slots:
    // Each pair opens with its first choice: 不过滤, 按源文件名操作, 复制, 是.
    void opensWithEachPairSet() {
        Window win;
        QVERIFY(win.w);
        for (QRadioButton* on : {win.w->rb_3, win.w->rb_1, win.w->rb_6, win.w->rb_7})
            QVERIFY2(on->isChecked(), qPrintable(on->text()));
        for (QRadioButton* off : {win.w->rb_4, win.w->rb_2, win.w->rb_5, win.w->rb_8})
            QVERIFY2(!off->isChecked(), qPrintable(off->text()));
    }

    // Each pair is its own group: once shown, checking a pair's other button
    // takes the check from its first and leaves the other pairs as they were.
    void pairsStayApart_data() {
        QTest::addColumn<int>("pair");
        QTest::newRow("不过滤/过滤") << 0;
        QTest::newRow("按源文件名操作/按目标文件名操作") << 1;
        QTest::newRow("复制/移动") << 2;
        QTest::newRow("是/否") << 3;
    }
    void pairsStayApart() {
        QFETCH(int, pair);
        Window win;
        // The groups only hold once the window is shown, so visibility is checked first.
        QVERIFY(win.w->isVisible());
        const QList<std::pair<QRadioButton*, QRadioButton*>> pairs = {{win.w->rb_3, win.w->rb_4},
                                                                      {win.w->rb_1, win.w->rb_2},
                                                                      {win.w->rb_6, win.w->rb_5},
                                                                      {win.w->rb_7, win.w->rb_8}};
        for (const auto& [first, other] : pairs)
            QVERIFY2(first->isChecked() && !other->isChecked(), qPrintable(first->text()));
        // Checks the second button of the chosen pair; the loop then expects that pair alone to
        // have flipped.
        pairs[pair].second->setChecked(true);
        for (qsizetype k = 0; k < pairs.size(); ++k) {
            const auto& [first, other] = pairs[k];
            QCOMPARE(first->isChecked(), k != pair);
            QCOMPARE(other->isChecked(), k == pair);
        }
    }

    void listing() {
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/src";
        // The tree holds a hidden file, a name with a bracket, two levels of sub-folders, a folder
        // holding only a hidden file, an empty folder and a link back to the top. None of the
        // expected lists contains anything reached through the link.
        for (const char* f :
             {"b.mp3", "A.mp3", ".hidden", "x]", "sub/c.mp3", "sub/deep/d.mp3", "empty/.keep"})
            QVERIFY(touch(src + "/" + f));
        QDir().mkpath(src + "/void");
        QVERIFY(QFile::link(src, src + "/sub/loop")); // a folder link back up
        Window win;
        QVERIFY(win.w);
        QVERIFY(win.w->cb_5->isHidden());
        win.list(src);
        rt::GridData& rows = win.w->rows();
        // A plain listing takes only the visible files at the top level, and zml stays null for
        // such a row.
        QCOMPARE(column(rows, "filey"), QStringList({"A.mp3", "b.mp3", "x]"}));
        QVERIFY(rows.item(1, "zml").isNull());
        QCOMPARE(rows.item(1, "ypath").toString(), src + "/");
        QCOMPARE(win.ui.messages.texts().last(), QString("源文件夹的相关信息已导入"));
        // With these three checked, hidden files and sub-folders are listed and the new rows are
        // appended after the first three. cbx_2 alone is enough for sub-folders in
        // fromListingToRenamedInPlace.
        win.w->cbx_2->setChecked(true);
        win.w->cbx_4->setChecked(true);
        win.w->cbx_1->setChecked(true);
        win.list(src);
        // The appended rows sort by path relative to the source folder, which is why "x]" follows
        // "sub/deep/d.mp3". The empty folder adds no row.
        QCOMPARE(column(rows, "filey").mid(3),
                 QStringList({".hidden", "A.mp3", "b.mp3", ".keep", "c.mp3", "d.mp3", "x]"}));
        QCOMPARE(column(rows, "zml").mid(3),
                 QStringList({"", "", "", "empty/", "sub/", "sub/deep/", ""}));
        // The xh numbers continue from the three earlier rows, and ypath holds the full folder of
        // each file; row 9 is "d.mp3".
        QCOMPARE(column(rows, "xh").mid(2, 3), QStringList({"3", "4", "5"}));
        QCOMPARE(rows.item(9, "ypath").toString(), src + "/sub/deep/");
        // Cancelled: the rows stay.
        win.w->cb_1_clicked();
        QCOMPARE(win.ui.messages.texts().last(), QString("文件夹选择被取消"));
        QCOMPARE(rows.rowCount(), 10);
    }

    void filter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // The text works as a pattern where % stands for any run of characters, even none, and _
        // for exactly one. A quote is taken literally, and blanks around the text are trimmed, so
        // " it " finds only "it's.mp3".
        QTest::newRow("quote") << "'" << QStringList{"it's.mp3"};
        QTest::newRow("percent is a wildcard")
            << "a%b" << QStringList{"a%b.mp3", "a_b.mp3", "ab.mp3", "axb.mp3"};
        QTest::newRow("underscore is one character")
            << "a_b" << QStringList{"a%b.mp3", "a_b.mp3", "axb.mp3"};
        QTest::newRow("blanks around") << " it " << QStringList{"it's.mp3"};
    }
    void filter() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QTemporaryDir tmp;
        for (const char* f : {"it's.mp3", "a%b.mp3", "a_b.mp3", "axb.mp3", "ab.mp3"})
            QVERIFY(touch(tmp.path() + "/" + f));
        Window win;
        win.list(tmp.path());
        win.w->sle_1->setText(text);
        // Clicking rb_4 applies the filter; clicking rb_3 shows all five rows again.
        win.w->rb_4->click();
        QCOMPARE(column(win.w->rows(), "filey"), shown);
        win.w->rb_3->click();
        QCOMPARE(win.w->rows().rowCount(), 5);
        win.w->sle_1->setText("  ");
        win.w->rb_4->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("过滤的文件名不能为空"));
        QCOMPARE(win.w->rows().rowCount(), 5);
    }

    void fromListingToRenamedInPlace() {
        // Twenty word files in sub-folders: lower-cased, numbered, copied
        // with their folders into a new folder, then renamed there.
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/src";
        // Ten files go to src/a and ten to src/b/c, all with upper-case names.
        for (int i = 0; i < 20; ++i)
            QVERIFY(touch(QString("%1/%2/Word%3.MP3").arg(src, i < 10 ? "a" : "b/c").arg(i)));
        Window win;
        WFrn* w = win.w;
        w->cbx_2->setChecked(true);
        win.list(src);
        QCOMPARE(w->rows().rowCount(), 20);
        // Operation 4 lowers the names and enables the run button cb_3. With rb_2 checked,
        // operation 9 then numbers the lowered targets, two digits wide for twenty rows.
        win.operation(4);
        QVERIFY(w->cb_3->isEnabled());
        w->rb_2->setChecked(true);
        win.operation(9, "1");
        QCOMPARE(w->rows().item(1, "filen").toString(), QString("01word0.mp3"));
        QCOMPARE(w->rows().item(20, "filen").toString(), QString("20word19.mp3"));

        // The new-folder dialog is scripted to type "out" and press its create button. The folder
        // it is created in comes from the answer queued next.
        rt::windows().scriptModal("w_cjwjj", [](QWidget* d) -> std::optional<QVariant> {
            auto* dialog = qobject_cast<WCjwjj*>(d);
            dialog->mle_1->setPlainText("out");
            dialog->cb_1->click();
            return std::nullopt;
        });
        win.ui.dialogs.answers << chosen(tmp.path());
        w->cb_9->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("创建成功"));
        // After a successful create, ls_path2 holds the folder chosen for it.
        QCOMPARE(w->ls_path2, tmp.path());
        const QString out = tmp.path() + "/out";
        // With cbx_3 checked, choosing out as the target keeps each file's sub-folder under it, so
        // row 20 goes to out/b/c/.
        w->cbx_3->setChecked(true);
        win.ui.dialogs.answers << chosen(out);
        w->pb_1->click();
        QCOMPARE(w->rows().item(20, "npath").toString(), out + "/b/c/");
        w->cb_3->click();
        QCOMPARE(column(w->rows(), "jg"), QStringList(20, "成功"));
        QCOMPARE(rt::statusLine().text(), QString("正在执行：20"));
        QVERIFY(QFile::exists(out + "/a/01word0.mp3"));
        QVERIFY(QFile::exists(out + "/b/c/20word19.mp3"));
        // Choosing 否 through rb_8 makes the next run mark every row 取消. rb_7 is restored
        // afterwards for the second half.
        w->rb_8->setChecked(true);
        w->cb_3->click();
        QCOMPARE(column(w->rows(), "jg"), QStringList(20, "取消"));
        w->rb_7->setChecked(true);

        // In place: the numbers dropped by a cut, moved within their folders.
        w->cbx_1->setChecked(false);
        win.list(out);
        w->rb_1->setChecked(true);
        w->ddlb_1->setCurrentIndex(1);
        w->em_1->setText("3");
        w->em_2->setText("");
        w->cb_5->click();
        // Choosing out again as the target keeps each file in its own folder. With rb_5 checked
        // the files are moved rather than copied, so the numbered names disappear.
        win.ui.dialogs.answers << chosen(out);
        w->pb_1->click();
        w->rb_5->setChecked(true);
        w->cb_3->click();
        QCOMPARE(column(w->rows(), "jg"), QStringList(20, "成功"));
        QVERIFY(QFile::exists(out + "/b/c/word19.mp3"));
        QVERIFY(!QFile::exists(out + "/b/c/20word19.mp3"));
        // Running the same rows again after the move marks every row 无效.
        w->cb_3->click();
        QCOMPARE(column(w->rows(), "jg"), QStringList(20, "无效"));
    }

    void escapeStopsBeforeTheFirstRow() {
        QTemporaryDir tmp;
        QVERIFY(touch(tmp.path() + "/src/a.mp3"));
        Window win;
        win.list(tmp.path() + "/src");
        win.operation(5);
        win.ui.dialogs.answers << chosen(tmp.path());
        win.w->pb_1->click();
        // Escape is held down before the run starts, so the run stops before the first row. The
        // button is left disabled, no upper-cased file appears, and no row gets a result.
        rt::KeyState::setDown(Qt::Key_Escape, true);
        win.w->cb_3->click();
        QVERIFY(!win.w->cb_3->isEnabled());
        QVERIFY(!QFile::exists(tmp.path() + "/A.MP3"));
        QVERIFY(win.w->rows().item(1, "jg").isNull());
    }

    void newFolderDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("made");
        // Names are trimmed, and a backslash separates levels. A missing level in between is not
        // created, so "x\y" fails while "old\y" succeeds under the existing old. A name that trims
        // to nothing is answered as already existing.
        QTest::newRow("new") << "  new "
                             << "创建成功"
                             << "new";
        QTest::newRow("existing") << "old"
                                  << "文件夹已存在"
                                  << "";
        QTest::newRow("blanks only") << "   "
                                     << "文件夹已存在"
                                     << "";
        QTest::newRow("level between missing") << "x\\y"
                                               << "创建失败"
                                               << "";
        QTest::newRow("below an existing one") << "old\\y"
                                               << "创建成功"
                                               << "old/y";
        QTest::newRow("line break") << "a\nb"
                                    << "创建失败"
                                    << "";
        // Nothing is made outside the chosen folder ("@" is the folder above
        // it, a temporary one too).
        QTest::newRow("a level up") << "../escaped"
                                    << "创建失败"
                                    << "";
        QTest::newRow("a level up, Windows style") << "old\\..\\..\\escaped"
                                                   << "创建失败"
                                                   << "";
        QTest::newRow("an absolute name") << "@/escaped"
                                          << "创建失败"
                                          << "";
    }
    void newFolderDialog() {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, made);
        QTemporaryDir above;
        QDir().mkpath(above.path() + "/chosen/old");
        name.replace("@", above.path());
        const QString chosenFolder = above.path() + "/chosen";
        Window win;
        QStringList answers;
        // The script records the folder shown in st_1, then presses create twice. After a success
        // the second press reports the folder as existing; otherwise it repeats the first answer.
        rt::windows().scriptModal("w_cjwjj", [&](QWidget* d) -> std::optional<QVariant> {
            auto* dialog = qobject_cast<WCjwjj*>(d);
            answers << dialog->st_1->text();
            dialog->mle_1->setPlainText(name);
            dialog->cb_1->click();
            answers << win.ui.messages.texts().last();
            dialog->cb_1->click();
            answers << win.ui.messages.texts().last();
            return std::nullopt;
        });
        win.ui.dialogs.answers << chosen(chosenFolder);
        win.w->cb_9->click();
        const QString second = answer == "创建成功" ? "文件夹已存在" : answer;
        QCOMPARE(answers, QStringList({chosenFolder, answer, second}));
        if (!made.isEmpty())
            QVERIFY(QFileInfo(chosenFolder + "/" + made).isDir());
        QVERIFY(!QFileInfo::exists(above.path() + "/escaped"));
        // chosen starts with old, so only a new top-level folder raises the entry count to two. A
        // nested or failed one leaves it at one.
        QCOMPARE(QDir(chosenFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 made.isEmpty() || made.contains('/') ? 1 : 2);
        // Cancelled: no dialog.
        answers.clear();
        // Without a queued answer the target folder choice is cancelled and the dialog never
        // opens, so the script records nothing.
        win.w->cb_9->click();
        QCOMPARE(win.ui.messages.texts().last(), QString("目标文件夹选择被取消"));
        QVERIFY(answers.isEmpty());
    }

    void focusHelpGoesToTheStatusLine() {
        Window win;
        win.w->show();
        win.w->activateWindow();
        // cb_3 is enabled first, since a disabled button cannot take focus.
        win.w->cb_3->setEnabled(true);
        for (const auto& [control, text] : QList<std::pair<QWidget*, QString>>{
                 {win.w->cbx_4, "在点击\"选择源文件夹\"按钮前选择才有效"},
                 {win.w->rb_2, "目标文件名不为空时才能进行操作"},
                 {win.w->cb_3, "在执行过程中按ESC键可中途退出"}}) {
            // Tab focus on each control puts its help text on the status line; QTRY_COMPARE
            // retries until the text appears.
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(rt::statusLine().text(), text);
        }
        // cb_3 is disabled, and moving focus from the mode button rb_5 to sle_1 must enable it
        // again.
        win.w->cb_3->setEnabled(false);
        win.w->rb_5->setFocus(Qt::TabFocusReason);
        win.w->sle_1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(win.w->cb_3->isEnabled()); // leaving a mode button
        QCOMPARE(rt::statusLine().text(),
                 QString("名单中需要加入统一的后缀名，也可在此输入后缀名，但不用输入."));
    }
};

KVT_REGISTER_TEST(TestRenameWindow)
#include "test_rename_window.moc"
