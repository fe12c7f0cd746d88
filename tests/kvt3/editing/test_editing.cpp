// The word grid of the editing windows, through real clicks and keys.
#define QTEST_QPA_MOUSE_HANDLING // real press/release/double-click sequences
#include "scripted.h"

#include <editing/word_grid.h>
#include <frame/globals.h>
#include <frame/app.h>

#include <rt/statusline.h>
#include <rt/windows.h>
#include <ui/tooltips.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using kvt3::WordGrid;
using kvt3::WordGridKind;

namespace {

// A window with one word grid of three rows and a line edit to take the focus.
struct Editor {
    kvt::test::ScriptedUi ui;
    rt::GridData rows;
    QWidget window;
    rt::GridView* view = new rt::GridView;
    QLineEdit* other = new QLineEdit;
    kvt::Tooltips tips;
    WordGrid grid;
    QStringList played;

    explicit Editor(WordGridKind kind) : grid(kind, view, &rows, &tips) {
        kvt3::resetGlobals();
        kvt3::registerWindows();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        for (int i = 1; i <= 3; ++i) {
            const int row = rows.insertRow(0);
            for (const QString& c : {"bh", "xh1"})
                rows.setItem(row, c, i);
            rows.setItem(row, "da", QString("w%1").arg(i));
            rows.setItem(row, "lx2", i == 2 ? QString("/ab/意思") : QString("意思"));
            rows.setItem(row, "qbf", "q");
        }
        grid.setPlayer([this](const QString& w) { played << w; });
        window.resize(900, 300);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            QTest::qFail("window not active", __FILE__, __LINE__);
    }
    QPoint cell(int row, const QString& column) const {
        return view->visualRect(rows.index(row - 1, rows.column(column) - 1)).center();
    }
    QPoint heading(const QString& column) const {
        const QHeaderView* h = view->horizontalHeader();
        const int c = rows.column(column) - 1;
        return {h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2};
    }
    // Opens the cell's editor, empties it, types and leaves by Enter.
    void type(int row, const QString& column, const QString& text) {
        view->setFocus();
        view->setCurrentRow(row);
        view->setCurrentColumn(column);
        QTest::keyClick(view, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::qWait(1); // the item error is told once the focus has settled
    }
};

} // namespace

class TestEditing : public QObject {
    Q_OBJECT
private slots:
    void cellChecksAndMessages_data();
    void cellChecksAndMessages();
    void doubleClickPastes_data();
    void doubleClickPastes();
    void rightClickOpensTheCellDialog();
    void clickReadsAloudAndHeadingsSort();
    void helpText();
};

void TestEditing::cellChecksAndMessages_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // "" = taken
    const int group = int(WordGridKind::GroupEditor), rhyme = int(WordGridKind::RhymeComposer),
              entry = int(WordGridKind::WordEntry);
    QTest::newRow("word emptied") << group << "da" << "" << "该列内容不能为空!";
    QTest::newRow("meaning emptied") << rhyme << "lx2" << "" << "该列内容不能为空!";
    QTest::newRow("entry: word emptied") << entry << "da" << "" << "该列内容不能为空!";
    QTest::newRow("blanks are a word") << group << "da" << "  " << "";
    QTest::newRow("front part emptied") << group << "qbf" << "" << "";
    QTest::newRow("position 0") << group << "xh1" << "0" << "该列内容不能小于1!";
    QTest::newRow("composer: position 0") << rhyme << "xh1" << "0" << "序号不能小于1!";
    QTest::newRow("position not a number") << group << "xh1" << "x" << "该列内容不能小于1!";
    QTest::newRow("position 1") << group << "xh1" << "1" << "";
}

void TestEditing::cellChecksAndMessages() {
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Editor e{WordGridKind(kind)};
    const QVariant old = e.rows.item(3, column);
    e.type(3, column, typed);
    if (message.isEmpty()) {
        QVERIFY(e.ui.messages.shown.isEmpty());
        QCOMPARE(e.rows.itemText(3, column), typed);
    } else {
        QCOMPARE(e.ui.messages.titles(), QStringList{"提示信息"});
        QCOMPARE(e.ui.messages.texts(), QStringList{message});
        QCOMPARE(e.rows.item(3, column), old);
    }
}

void TestEditing::doubleClickPastes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("cell");
    const int group = int(WordGridKind::GroupEditor), rhyme = int(WordGridKind::RhymeComposer),
              entry = int(WordGridKind::WordEntry);
    QTest::newRow("one line feed dropped") << rhyme << 1 << "qbf" << "abc\n" << "abc";
    QTest::newRow("CR LF keeps its CR") << rhyme << 1 << "qbf" << "abc\r\n" << "abc\r";
    QTest::newRow("transcription kept in front") << group << 2 << "lx2" << "new" << "/ab/new";
    QTest::newRow("in front of a word too") << group << 2 << "da" << "cat" << "/ab/cat";
    QTest::newRow("no transcription") << group << 1 << "da" << "cat" << "cat";
    QTest::newRow("empty clipboard: nothing") << group << 1 << "qbf" << "" << "q";
    QTest::newRow("entry: empty clipboard empties") << entry << 1 << "qbf" << "" << "";
    QTest::newRow("text into a position: refused") << group << 1 << "xh1" << "abc" << "1";
}

void TestEditing::doubleClickPastes() {
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, clip);
    QFETCH(QString, cell);
    Editor e{WordGridKind(kind)};
    e.ui.clipboard.setText(clip);
    QTest::mouseDClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(row, column));
    QCOMPARE(e.rows.itemText(row, column), cell);
    QVERIFY(e.ui.messages.shown.isEmpty());
}

void TestEditing::rightClickOpensTheCellDialog() {
    Editor e(WordGridKind::GroupEditor);
    QStringList handed;
    std::optional<QVariant> answer = QVariant("abc");
    rt::windows().scriptModal("w_lr1", [&](QWidget* w) {
        handed << "w_lr1:" + w->windowTitle();
        return answer;
    });
    rt::windows().scriptModal("w_yblr", [&](QWidget*) {
        handed << "w_yblr";
        return std::optional<QVariant>("/ ab/新");
    });
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(2, "qbf"));
    QCOMPARE(e.rows.itemText(2, "qbf"), "abc");
    answer = QVariant(""); // saved empty: the cell stays
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(2, "da"));
    QCOMPARE(e.rows.itemText(2, "da"), "w2");
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(1, "lx2"));
    QCOMPARE(e.rows.itemText(1, "lx2"), "/ ab/新");
    QTest::mouseClick(e.view->viewport(), Qt::RightButton, {}, e.cell(1, "xh1")); // nothing
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::RightButton, {},
                      e.heading("da")); // nothing
    QCOMPARE(handed, (QStringList{"w_lr1:前部分录入", "w_lr1:答案（单词）录入", "w_yblr"}));
}

void TestEditing::clickReadsAloudAndHeadingsSort() {
    Editor e(WordGridKind::GroupEditor);
    bool readAloud = true;
    e.grid.setReadAloud([&readAloud] { return readAloud; });
    e.rows.setItem(3, "da", "");
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(2, "lx2"));
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(3, "da")); // empty: silent
    readAloud = false;
    QTest::mouseClick(e.view->viewport(), Qt::LeftButton, {}, e.cell(1, "da"));
    QCOMPARE(e.played, QStringList{"w2"});
    // One direction for all headings: descending first, then alternating.
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("da"));
    QCOMPARE(e.rows.columnValues(1), (QVariantList{2, 1, 3}));
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("bh"));
    QCOMPARE(e.rows.columnValues(1), (QVariantList{1, 2, 3}));
    QTest::mouseClick(e.view->horizontalHeader()->viewport(), Qt::LeftButton, {}, e.heading("bh"));
    QCOMPARE(e.rows.columnValues(1), (QVariantList{3, 2, 1}));
}

void TestEditing::helpText() {
    {
        Editor e(WordGridKind::GroupEditor);
        kvt3::g().g_tsfs = 1; // still the status line
        QTest::mouseMove(e.view->viewport(), e.cell(1, "da"));
        QTest::mouseMove(e.view->viewport(), e.cell(2, "da"));
        QCOMPARE(rt::statusLine().text(), e.grid.helpText());
    }
    Editor e(WordGridKind::RhymeComposer);
    QCOMPARE(e.grid.helpText(), "在单元格中双击，能把剪贴板中的内容粘贴到该单元格中。");
}

KVT_TEST_MAIN(TestEditing)
#include "test_editing.moc"
