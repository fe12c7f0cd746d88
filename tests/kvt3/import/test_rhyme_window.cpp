// The rhyme import window: its help text, file and clipboard imports, the
// save and the store from its buttons.
#include "import_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/import/w_dr.h>
#include <rt/gbk.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace importtest;
using kvt3::import::WDr;

namespace {

struct Window : Bank {
    WDr* w = nullptr;

    WDr* open() {
        w = qobject_cast<WDr*>(rt::windows().open(QStringLiteral("w_dr")));
        return w;
    }
    // A file in the program folder for the open dialog to choose.
    void choose(const QString& path) {
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = path;
        c.name = QFileInfo(path).fileName();
        ui.dialogs.answers << c;
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.file(name);
        kvt::test::writeFile(path, bytes);
        return path;
    }
};

} // namespace

class TestRhymeWindow : public QObject {
    Q_OBJECT
private slots:
    void opensWithHelpAndComplex() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        QVERIFY(t.w->mle_1->toPlainText().contains("口诀"));
        QVERIFY((t.w->frameGeometry().center() - t.w->screen()->availableGeometry().center())
                    .manhattanLength() <= 8); // centred, give or take its frame
        t.w->rb_2->setChecked(true);
        QVERIFY(rt::windows().close("w_dr"));
        QApplication::processEvents();
        QFile::remove(t.folder.file("口诀类型.txt"));
        QVERIFY(t.open());
        QVERIFY(t.w->rb_1->isChecked());
        QCOMPARE(t.w->mle_1->toPlainText(), QString());
        QVERIFY(t.ui.messages.shown.isEmpty());
    }

    void fileImport_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("blank lines add none") << QByteArray("\r\n   \r\n\r\n") << QStringList{};
        QTest::newRow("blanks trimmed, a tab kept")
            << rt::toGbk("  一组  \n\t猫\tcat(猫)\n　全角\n")
            << QStringList{"一组", "\t猫\tcat(猫)", "　全角"};
        QTest::newRow("no final line end")
            << rt::toGbk("一组\r\ncat(猫)") << QStringList{"一组", "cat(猫)"};
        QTest::newRow("utf-8") << QString("一组\n小猫钓鱼fish（鱼）\n").toUtf8()
                               << QStringList{"一组", "小猫钓鱼fish（鱼）"};
    }
    void fileImport() {
        QFETCH(QByteArray, bytes);
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rows().appendRow({"旧行"});
        t.choose(t.file("a.txt", bytes));
        t.w->cb_1_clicked();
        QFETCH(QStringList, rows);
        QCOMPARE(column(t.w->rows()), QStringList{"旧行"} + rows);
        QVERIFY(t.w->dw_1->isEnabled());
        QVERIFY(t.ui.messages.shown.isEmpty());
        const rt::FileRequest& r = t.ui.dialogs.requests.value(0);
        QCOMPARE(r.title, "选择文件");
        QCOMPARE(r.filters.value(0).pattern, "*.TXT");
        QCOMPARE(r.filters.value(1).pattern, "*.dat");
    }

    // A file with half a character (or other bytes that are no text) adds
    // nothing and names its lines.
    void fileWithBytesThatAreNoText() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rows().appendRow({"旧行"});
        t.choose(t.file("a.txt", rt::toGbk("一组\r\nmelon(香瓜)甜").chopped(1)));
        t.w->cb_1_clicked();
        QCOMPARE(t.ui.messages.texts(), QStringList({"第2行有不能识别的字节"}));
        QCOMPARE(column(t.w->rows()), QStringList({"旧行"}));
    }

    void fileCannotBeRead() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.choose(t.file("a.dat", rt::toGbk("一组\n猫cat(猫)\n")));
        t.w->cb_1_clicked();
        QDir(t.folder.path()).mkdir("dir.txt");
        t.choose(t.folder.file("dir.txt"));
        t.w->cb_1_clicked();
        t.choose(t.folder.file("gone.txt"));
        t.w->cb_1_clicked();
        QCOMPARE(t.ui.messages.texts(), QStringList({"文件不能打开", "文件不能打开"}));
        QCOMPARE(t.ui.messages.titles().value(0), "提示");
        QCOMPARE(column(t.w->rows()), QStringList({"一组", "猫cat(猫)"}));
        QVERIFY(t.w->dw_1->isEnabled());
        t.w->cb_1_clicked(); // cancelled
        QCOMPARE(t.w->rows().rowCount(), 2);
        QVERIFY(t.w->dw_1->isEnabled());
    }

    // A paste takes whole lines as the file import does: a tab-layout rhyme
    // keeps its TABs and quotes, blanks at the ends and empty lines go; it
    // stores as typed.
    void pasteKeepsWholeLines() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.ui.clipboard.setText("一组\r\n  fish\t鱼 \r\n\r\ntiger\t\"老虎\"\n");
        t.w->cb_10_clicked();
        QCOMPARE(column(t.w->rows()), QStringList({"一组", "fish\t鱼", "tiger\t\"老虎\""}));
        t.w->rb_2->setChecked(true);
        t.w->cb_2_clicked();
        QVERIFY(t.ui.messages.shown.isEmpty());
        QCOMPARE(lines("select xh, xh1, da, lx2 from fb order by xh1"),
                 QStringList({"1|1|fish|鱼", "1|2|tiger|\"老虎\""}));
    }

    void saveAs() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        fill(t.w->rows(), {"一组", "猫cat(猫)"});
        const QString path = t.folder.file("out.txt");
        t.choose(path);
        t.w->cb_6_clicked();
        QCOMPARE(kvt::test::readFile(path), rt::toGbk("一组\r\n猫cat(猫)\r\n"));
        QStringList filters;
        for (const rt::FileFilter& f : t.ui.dialogs.requests.value(0).filters)
            filters << f.description;
        QVERIFY(filters.contains("Excel文件"));
    }

    // The store takes the layout family from the window and the edit in
    // progress with it.
    void storeFromTheWindow() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        fill(t.w->rows(), {"一组", "tiger\t老虎"});
        t.w->rb_2->setChecked(true);
        t.w->cb_2_clicked();
        QVERIFY(t.ui.messages.shown.isEmpty());
        QCOMPARE(lines("select xh, xh1, da, lx2, qbf, hbf from fb"),
                 QStringList{"1|1|tiger|老虎|null|null"});
        QCOMPARE(t.w->rows().rowCount(), 0);
        // A stop's boxes show, in order, and the rows stay.
        fill(t.w->rows(), {"猫cat(猫)", "一组"});
        t.w->rb_1->setChecked(true);
        t.w->cb_2_clicked();
        QCOMPARE(t.ui.messages.texts(), QStringList{"第1行前没有标题"});
        QCOMPARE(t.w->rows().rowCount(), 2);
    }

    // A cell being edited is taken when the focus moves on to a button.
    void editTakenOnLeaving() {
        Window t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        fill(t.w->rows(), {"一组", "tiger\t虎"});
        t.w->show();
        QVERIFY(QTest::qWaitForWindowActive(t.w));
        t.w->dw_1->setFocus();
        t.w->dw_1->setCurrentRow(2);
        t.w->dw_1->setCurrentColumn("kj");
        QTest::keyClick(t.w->dw_1, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->setText("tiger\t老虎");
        t.w->cb_2->setFocus();
        QApplication::processEvents();
        QCOMPARE(t.w->rows().item(2, 1).toString(), "tiger\t老虎");
    }
};

KVT_REGISTER_TEST(TestRhymeWindow)
#include "test_rhyme_window.moc"
