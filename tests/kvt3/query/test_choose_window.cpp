// The combined query window on the fixture bank: a query from the two rows,
// a refused value, clearing, a condition saved and loaded back, loaded
// files that are refused, and the duplicate filter across a load.
#include "query_fixture.h"

#include <kvt3/query/w_choose_receiver.h>
#include <rt/textfile.h>
#include <ui/buttons.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace querytest;
namespace q = kvt3::query;

namespace {

rt::FileChoice chosen(const QString& path) {
    rt::FileChoice c;
    c.status = rt::FileChoice::Status::Chosen;
    c.path = path;
    return c;
}

QList<qint64> ids(const rt::GridData& grid) {
    QList<qint64> out;
    for (int row = 1; row <= grid.rowCount(); ++row)
        out << grid.item(row, QStringLiteral("编号")).toLongLong();
    std::sort(out.begin(), out.end());
    return out;
}

struct ChooseBank : Bank {
    q::WChooseReceiver* w = nullptr;
    ChooseBank() {
        rt::windows().add(QStringLiteral("w_choose_receiver"),
                          [] { return new q::WChooseReceiver; });
        w = qobject_cast<q::WChooseReceiver*>(
            rt::windows().open(QStringLiteral("w_choose_receiver")));
    }
    // The two rows as "column kind value", the combiner 1 to 3.
    void setRows(int c1, int k1, const QString& v1, int combiner = 1, int c2 = 1, int k2 = 1,
                 const QString& v2 = {}) {
        w->ddlb_1->setCurrentIndex(c1 - 1);
        w->ddlb_3->setCurrentIndex(k1 - 1);
        w->sle_1->setText(v1);
        w->ddlb_5->setCurrentIndex(combiner - 1);
        w->ddlb_2->setCurrentIndex(c2 - 1);
        w->ddlb_4->setCurrentIndex(k2 - 1);
        w->sle_2->setText(v2);
    }
    // Loads a file holding these bytes (GBK).
    void load(const QString& text) {
        const QString path = folder.file(QStringLiteral("load.txt"));
        kvt::test::writeFile(path, rt::toGbk(text));
        ui.dialogs.answers << chosen(path);
        w->cb_6->click();
    }
};

} // namespace

class TestChooseWindow : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyAtTheFirstItems() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        QCOMPARE(b.w->windowTitle(), QString("组合查询"));
        for (QComboBox* l : {b.w->ddlb_1, b.w->ddlb_2, b.w->ddlb_3, b.w->ddlb_4, b.w->ddlb_5})
            QCOMPARE(l->currentIndex(), 0);
        QCOMPARE(b.w->ddlb_1->count(), 8);
        QCOMPARE(b.w->ddlb_3->itemText(7), QString("8.不包含"));
        QCOMPARE(b.w->ddlb_5->currentText(), QString("与"));
        QCOMPARE(b.w->rows().rowCount(), 0);
        QVERIFY(b.w->lookforcondition().isEmpty());
        // Opened again: the one window comes to the front.
        QCOMPARE(rt::windows().open(QStringLiteral("w_choose_receiver")), b.w);
    }

    void queriesAndRefuses() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        b.setRows(1, 1, "ap", 2, 6, 5, "4");
        b.w->cb_1->click();
        QCOMPARE(b.w->lookforcondition(), QString("da like 'ap%' or xh>4"));
        QCOMPARE(ids(b.w->rows()), (QList<qint64>{1, 9, 12, 13, 14, 15, 16, 17, 18}));
        // A text compared without its apostrophes: refused, nothing changes.
        b.setRows(1, 7, "ab");
        b.w->cb_1->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"条件格式不正确，无法识别：ab"}));
        QCOMPARE(b.w->lookforcondition(), QString("da like 'ap%' or xh>4"));
        QCOMPARE(b.w->rows().rowCount(), 9);
        // With them it runs; a second query replaces the first's condition.
        b.ui.messages.clear();
        b.setRows(1, 7, "'apple'", 3, 6, 4, "0");
        b.w->cb_1->click();
        QVERIFY(b.ui.messages.shown.isEmpty());
        QCOMPARE(b.w->lookforcondition(), QString("da<>'apple' and  not xh=0"));
        QCOMPARE(ids(b.w->rows()), (QList<qint64>{2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18}));
        // An empty first value.
        b.setRows(1, 1, "");
        b.w->cb_1->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("第一行查询条件组合不完整，不能进行查询"));
        QCOMPARE(b.w->rows().rowCount(), 13);
        // Cleared: values, condition and rows; the lists keep their items.
        b.setRows(8, 4, "3", 2, 1, 1, "x");
        b.w->cb_11->click();
        QVERIFY(b.w->sle_1->text().isEmpty() && b.w->sle_2->text().isEmpty());
        QVERIFY(b.w->lookforcondition().isEmpty());
        QCOMPARE(b.w->rows().rowCount(), 0);
        QCOMPARE(b.w->ddlb_1->currentIndex(), 7);
        // Nothing to save now.
        b.w->cb_2->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("查询条件为空，不能进行该操作。"));
        QVERIFY(b.ui.dialogs.requests.isEmpty());
    }

    void savedConditionLoadsBack() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        b.setRows(2, 3, "猫", 2, 1, 3, "n't");
        b.w->cb_1->click();
        const QString saved = b.w->lookforcondition();
        QCOMPARE(saved, QString("lx2 like '%猫%' or da like '%n''t%'"));
        const QList<qint64> found = ids(b.w->rows());
        QCOMPARE(found, (QList<qint64>{4, 7}));
        const QString path = b.folder.file(QStringLiteral("条件.txt"));
        b.ui.dialogs.answers << chosen(path);
        b.w->cb_2->click();
        QCOMPARE(b.ui.dialogs.requests.last().initialName, QString("条件.txt"));
        b.w->cb_11->click();
        b.ui.dialogs.answers << chosen(path);
        b.w->cb_6->click();
        QVERIFY(b.ui.messages.shown.isEmpty());
        QCOMPARE(b.w->lookforcondition(), saved);
        QCOMPARE(ids(b.w->rows()), found);
        // The rows were not touched by the load.
        QVERIFY(b.w->sle_1->text().isEmpty());
        // Saved again under the same name, after the dialog asked: the file
        // holds one condition and loads again.
        b.ui.dialogs.answers << chosen(path);
        b.w->cb_2->click();
        QVERIFY(b.ui.dialogs.requests.last().overwritePrompt);
        QCOMPARE(kvt::test::readFile(path), rt::toGbk(saved + "\r\n"));
        b.ui.dialogs.answers << chosen(path);
        b.w->cb_6->click();
        QVERIFY(b.ui.messages.shown.isEmpty());
        QCOMPARE(b.w->lookforcondition(), saved);
        QCOMPARE(ids(b.w->rows()), found);
    }

    void loadedFiles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("condition"); // kept after the load
        QTest::addColumn<QString>("message");   // "" for a query run
        QTest::addColumn<QList<qint64>>("ids"); // the rows after
        const QList<qint64> before{1, 9};       // from the query before the load
        QTest::newRow("lines joined, ends trimmed")
            << "  da like 'ap%'  \r\n\r\n   \r\nor xh>4\r\n"
            << "da like 'ap%'or xh>4"
            << "" << QList<qint64>{1, 9, 12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("a space lost at a line end") << "xh>4 and\r\nda like 'a%'"
                                                    << "xh>4 andda like 'a%'"
                                                    << "条件格式不正确，无法识别：andda" << before;
        QTest::newRow("a statement after") << "; drop table fb"
                                           << "; drop table fb"
                                           << "条件格式不正确，无法识别：;" << before;
        QTest::newRow("a subquery") << "da in (select da from fb)"
                                    << "da in (select da from fb)"
                                    << "条件格式不正确，无法识别：in" << before;
        QTest::newRow("an empty file") << ""
                                       << ""
                                       << "查询条件为空，不能进行该操作。" << before;
        QTest::newRow("blank lines") << "   \r\n \r\n"
                                     << ""
                                     << "查询条件为空，不能进行该操作。" << before;
    }
    void loadedFiles() {
        QFETCH(QString, text);
        QFETCH(QString, condition);
        QFETCH(QString, message);
        QFETCH(QList<qint64>, ids);
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        b.setRows(1, 4, "apple");
        b.w->cb_1->click();
        const QVariant count = value("SELECT count(*) FROM fb");
        b.load(text);
        QCOMPARE(b.ui.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(b.w->lookforcondition(), condition);
        QCOMPARE(::ids(b.w->rows()), ids);
        QCOMPARE(value("SELECT count(*) FROM fb"), count);
        QVERIFY(value("SELECT count(*) FROM sqlite_master WHERE name = 'fb'").toInt() == 1);
    }

    void filesThatFail() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        b.setRows(1, 4, "apple");
        b.w->cb_1->click();
        // Load: cancelled, then a file that cannot be read.
        b.w->cb_6->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"操作被取消"}));
        QCOMPARE(b.ui.dialogs.requests.last().title, QString("选择文件"));
        QCOMPARE(b.w->lookforcondition(), QString("da='apple'"));
        b.ui.dialogs.answers << chosen("/no/such/folder/条件.txt");
        b.w->cb_6->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("文件不能打开"));
        QVERIFY(b.w->lookforcondition().isEmpty());
        QCOMPARE(ids(b.w->rows()), (QList<qint64>{1, 9}));
        // Save to a file that cannot be opened.
        b.w->cb_1->click();
        b.ui.dialogs.answers << chosen("/no/such/folder/条件.txt");
        b.w->cb_2->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("文件不能打开"));
        // A cancelled save says nothing.
        const int shown = b.ui.messages.shown.size();
        b.w->cb_2->click();
        QCOMPARE(b.ui.messages.shown.size(), shown);
    }

    void resultTools() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        b.setRows(1, 1, "d");
        b.w->cb_1->click();
        QCOMPARE(column(b.w->rows(), "da"), QStringList({"dog", "don't", "dont"}));
        // A heading sorts, the first time descending; a row click sounds
        // nothing and sorts nothing.
        emit b.w->dw_1->clicked(0, {rt::GridHit::Heading, "da"}, {});
        QCOMPARE(column(b.w->rows(), "da"), QStringList({"dont", "don't", "dog"}));
        emit b.w->dw_1->clicked(1, {rt::GridHit::Cell, "da"}, {});
        QCOMPARE(column(b.w->rows(), "da"), QStringList({"dont", "don't", "dog"}));
        // A new query keeps the order.
        b.setRows(1, 1, "do");
        b.w->cb_1->click();
        QCOMPARE(column(b.w->rows(), "da"), QStringList({"dont", "don't", "dog"}));
        b.w->cb_5->click();
        QVERIFY(b.ui.clipboard.content.contains("don't"));
        // A double-click opens the row's record.
        emit b.w->dw_1->doubleClicked(2, {rt::GridHit::Cell, "da"});
        QCOMPARE(b.stubs.opened, QStringList({"w_fbxs"}));
        QCOMPARE(b.stubs.params.last().toLongLong(), 7);
        emit b.w->dw_1->doubleClicked(0, {rt::GridHit::Nothing, {}});
        QCOMPARE(b.stubs.opened.size(), 1);
    }

    void duplicateFilterStaysOnALoad() {
        ChooseBank b;
        QVERIFY(b.ready && b.w);
        // An empty result has nothing to filter.
        b.w->cb_19->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"查询结果无记录，不用删除重复单词"}));
        b.setRows(1, 3, "apple");
        b.w->cb_1->click();
        QCOMPARE(b.w->rows().rowCount(), 3); // apple twice, pineapple
        b.w->cb_19->click();
        QCOMPARE(b.w->rows().rowCount(), 2);
        b.load("da like '%apple%'");
        QCOMPARE(b.w->rows().rowCount(), 2);
        // A query shows every row again.
        b.w->cb_1->click();
        QCOMPARE(b.w->rows().rowCount(), 3);
    }
};

KVT_REGISTER_TEST(TestChooseWindow)
#include "test_choose_window.moc"
