// The word query window on the fixture bank: opening and closing, the
// query, the grid's double-click, the popup menu's events, the buttons'
// wiring, the long loops and the hints.
#include "fake_media.h"
#include "query_fixture.h"

#include <kvt3/common/m_pop.h>
#include <kvt3/query/w_fbcx.h>
#include <rt/process.h>
#include <ui/buttons.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace querytest;
namespace q = kvt3::query;

namespace {

q::WFbcx* openWindow() {
    auto* w = qobject_cast<q::WFbcx*>(rt::windows().open(QStringLiteral("w_fbcx")));
    QApplication::processEvents();
    return w;
}

// Makes a row current and picks an item of its popup menu.
void pick(q::WFbcx* w, int row, const QString& caption, Bank& b) {
    w->dw_1->setCurrentRow(row);
    b.ui.popups.picks << caption;
    emit w->dw_1->rightButtonDown(row, {rt::GridHit::Cell, "da"});
}

} // namespace

class TestQueryWindow : public QObject {
    Q_OBJECT
private slots:
    void opensAndCloses() {
        Bank b;
        QVERIFY(b.ready);
        kvt::test::FakeSound sound;
        kvt::test::writeFile(b.folder.ini(), "[PLAY]\r\nm3u=abc\r\n");
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("分表查询"));
        QCOMPARE(w->m3u, QString("abc"));
        QCOMPARE(w->plgs1, QString(".mp3"));
        QCOMPARE(w->ddlb_1->currentText(), QString("1.答案(单词)"));
        QCOMPARE(w->ddlb_3->currentText(), QString("全部"));
        QVERIFY(!w->cbx_3->isChecked());
        QVERIFY(!w->cbx_1->isEnabled()); // no phonetic font registered
        QVERIFY(!w->dictionary().present());
        QVERIFY(w->cb_17->isEnabled() && w->cb_8->isEnabled()); // their windows are there
        QVERIFY(w->cb_18->isEnabled());
        rt::windows().open("w_dccs");
        w->cbx_3->click();
        QCOMPARE(rt::statusLine().text(), QString("再点查询按钮可查重复单词"));
        w->cb_28->click();
        QApplication::processEvents();
        QVERIFY(!rt::windows().isOpen("w_fbcx"));
        QVERIFY(!rt::windows().isOpen("w_dccs"));
        QCOMPARE(rt::statusLine().text(), QString());
        QCOMPARE(sound.count(kvt::AudioCall::CloseAllMedia), 1);
    }

    // The registered windows enable the buttons that open them.
    void registeredWindowsEnable() {
        Bank b;
        QVERIFY(b.ready);
        rt::windows().removeAll();
        kvt3::registerWindows();
        q::WFbcx* w = openWindow();
        QVERIFY(w);
        QVERIFY(w->cb_22->isEnabled() && w->cb_17->isEnabled() && w->cb_8->isEnabled());
        QVERIFY(w->cb_27->isEnabled()); // the approximate query is there
        QVERIFY(w->cb_24->isEnabled());
    }

    void queryAndDoubleClick() {
        Bank b;
        QVERIFY(b.ready);
        b.dictionary("zebra\t斑马\r\n");
        q::WFbcx* w = openWindow();
        QVERIFY(w->dictionary().present());
        w->em_1->setText("2");
        w->em_2->setText("2");
        w->cb_1->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"cat", "dog"}));
        QVERIFY(w->cb_1->isEnabled());
        QCOMPARE(w->dw_1->footerText(), QString("总计:2"));
        // A stored row: the record window; its delete (1) removes the row.
        b.stubs.results["w_fbxs"] = QVariant(1);
        emit w->dw_1->doubleClicked(2, {rt::GridHit::Cell, "da"});
        QCOMPARE(b.stubs.opened, QStringList({"w_fbxs"}));
        QCOMPARE(column(w->rows(), "da"), QStringList({"cat"}));
        // A dictionary row is refused.
        w->sle_1->setText("zebra");
        w->cb_1->click();
        QCOMPARE(column(w->rows(), "编号"), QStringList({"-1"}));
        emit w->dw_1->doubleClicked(1, {rt::GridHit::Cell, "da"});
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"查询结果来自字典或没找到单词释义，不能打开分表显示窗口"}));
        QCOMPARE(b.stubs.opened.size(), 1);
        // Clearing empties the fields and the grid.
        w->cb_11->click();
        QCOMPARE(w->rows().rowCount(), 0);
        QVERIFY(w->sle_1->text().isEmpty() && w->em_1->text().isEmpty());
    }

    void meaningPhoneticInput() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        b.stubs.results["w_yblr"] = QVariant("kæt/猫");
        QTest::mouseClick(w->sle_4, Qt::RightButton);
        QCOMPARE(w->sle_4->text(), QString("/ kæt/猫"));
        b.stubs.results["w_yblr"] = std::nullopt;
        QTest::mouseClick(w->sle_4, Qt::RightButton);
        QCOMPARE(w->sle_4->text(), QString("/ kæt/猫"));
    }

    // The menu's seven items, each on the current row.
    void popupEvents() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->cb_1->click(); // every word with rhyme parts: zoo first
        rt::GridData& g = w->rows();
        pick(w, 1, "显示分组", b);
        QCOMPARE(b.ui.popups.shown.first(),
                 QStringList({"单词发音", "显示分组", "显示音标", "单词测试等", "确认入库",
                              "不显示", "删除"}));
        QCOMPARE(b.ui.messages.texts(), QStringList({"还未对该单词进行分组"}));
        pick(w, 2, "显示分组", b);
        pick(w, 2, "显示音标", b);
        pick(w, 5, "单词测试等", b);
        QCOMPARE(b.stubs.opened, QStringList({"w_zbxs", "w_yb", "w_dccs"}));
        QCOMPARE(b.stubs.params.last().value<kvt3::DccsSt>().dz, QStringList({"cat", "dog"}));
        pick(w, 1, "不显示", b);
        QCOMPARE(g.item(1, "da"), QVariant("apple"));
        QCOMPARE(value("SELECT count(*) FROM fb WHERE da = 'zoo'").toInt(), 1);
        // Delete: refused on a dictionary row, cancelled, done.
        b.ui.messages.clear();
        g.setItem(1, "编号", -1);
        pick(w, 1, "删除", b);
        b.ui.messages.answers << rt::Answer::Second;
        pick(w, 2, "删除", b);
        QCOMPARE(g.item(2, "da"), QVariant("banana"));
        b.ui.messages.answers << rt::Answer::First;
        pick(w, 2, "删除", b);
        QCOMPARE(g.item(2, "da"), QVariant("pear"));
        QCOMPARE(value("SELECT count(*) FROM fb WHERE da = 'banana'").toInt(), 0);
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"这不是数据库中的数据", "按确定将删除分表中相同编号的记录",
                              "按确定将删除分表中相同编号的记录"}));
        // A pasted id naming another word (3 is pear) deletes nothing.
        b.ui.messages.clear();
        g.setItem(3, "编号", 3); // row 3 is cat
        b.ui.messages.answers << rt::Answer::First;
        pick(w, 3, "删除", b);
        QCOMPARE(b.ui.messages.titles(), QStringList({"提示", "删除失败"}));
        QCOMPARE(b.ui.messages.texts().last(), QString("出错信息:记录不存在或已改变"));
        QCOMPARE(g.item(3, "da"), QVariant("cat"));
        QCOMPARE(value("SELECT count(*) FROM fb WHERE 编号 = 3").toInt(), 1);
        // An empty id still asks first.
        b.ui.messages.clear();
        g.setItem(3, "编号", QVariant());
        b.ui.messages.answers << rt::Answer::First;
        pick(w, 3, "删除", b);
        QCOMPARE(b.ui.messages.titles(), QStringList({"提示", "删除失败"}));
        // Store: a stored row is refused, a dictionary row stored once.
        b.ui.messages.clear();
        pick(w, 2, "确认入库", b);
        QCOMPARE(b.ui.messages.texts(), QStringList({"这不是从字典中查出的数据，不能入库。"}));
        g.appendRow({-1, {}, {}, "zebra", "斑马", {}, {}, {}});
        const int last = g.rowCount();
        pick(w, last, "确认入库", b);
        QCOMPARE(g.rowCount(), last - 1);
        QCOMPARE(value("SELECT qbf || hbf || xh FROM fb WHERE da = 'zebra'"),
                 QVariant("nullnull0"));
    }

    // A group that cannot be read ends the program; no word list opens.
    void unreadableGroupHalts() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->cb_1->click();
        w->dw_1->setCurrentRow(5); // a word of group 2
        kvt::test::execSql("DROP TABLE fb");
        QVERIFY_THROWS_EXCEPTION(rt::Halted, w->dw_1->ue_item6());
        QCOMPARE(b.ui.messages.titles(), QStringList{"数据库错!cur_product"});
        QVERIFY(b.stubs.opened.isEmpty());
    }

    void popupSpeaks() {
        Bank b;
        QVERIFY(b.ready);
        kvt::test::FakeSound sound;
        QDir(b.folder.path()).mkpath("wav");
        kvt::test::writeFile(b.folder.file("wav/cat.wav"), "RIFF");
        q::WFbcx* w = openWindow();
        w->sle_1->setText("cat");
        w->cb_1->click();
        pick(w, 1, "单词发音", b);
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), 1);
        // A plain click on a value speaks only with "点击发声".
        emit w->dw_1->clicked(1, {rt::GridHit::Cell, "da"}, Qt::NoModifier);
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), 1);
        w->cbx_2->setChecked(true);
        emit w->dw_1->clicked(1, {rt::GridHit::Cell, "da"}, Qt::NoModifier);
        QCOMPARE(sound.count(kvt::AudioCall::PlayWav), 2);
        QVERIFY(w->rows().selectedRows().isEmpty());
    }

    // After "追加分组" the row stands for its copy: "删除" takes the copy,
    // and "确认入库" no longer stores it.
    void copiedRowActsOnTheCopy() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->sle_1->setText("cat");
        w->cb_1->click();
        w->rows().appendRow({-1, {}, {}, "zebra", "斑马", {}, {}, {}});
        w->rows().selectAll();
        w->em_1->setText("3");
        w->cb_23->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"插入成功。共插入记录数：2"}));
        b.ui.messages.clear();
        b.ui.messages.answers << rt::Answer::First;
        pick(w, 1, "删除", b);
        QCOMPARE(value("SELECT count(*) FROM fb WHERE da = 'cat'").toInt(), 1);
        QCOMPARE(value("SELECT xh FROM fb WHERE da = 'cat'").toInt(), 2);
        pick(w, 1, "确认入库", b);
        QCOMPARE(b.ui.messages.texts().last(), QString("这不是从字典中查出的数据，不能入库。"));
        QCOMPARE(value("SELECT count(*) FROM fb WHERE da = 'zebra'").toInt(), 1);
    }

    void linkedWindows() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->cb_24->click();
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"没有查询结果，不能打开单词测试、朗读及录音窗口"}));
        w->em_1->setText("1");
        w->em_2->setText("1");
        w->cb_1->click();
        w->sle_1->setText("ban");
        w->cb_6->click(); // hides apple and pear
        QCOMPARE(column(w->rows(), "da"), QStringList({"banana"}));
        w->cb_24->click();
        w->cb_27->click();
        QCOMPARE(b.stubs.opened, QStringList({"w_dccs", "w_xscx"}));
        QCOMPARE(b.stubs.params[0].value<kvt3::DccsSt>().zw, QStringList({"香蕉"}));
        QCOMPARE(b.stubs.params[1].value<kvt3::PpSt>().da, QStringList({"banana"}));
        // The composer gets the selected rows, which then leave the grid.
        w->cb_10->click(); // banana first, the rows brought back after it
        w->rows().setSelected(1);
        w->cb_4->click();
        QCOMPARE(b.stubs.opened.last(), QString("w_bkj"));
        QCOMPARE(column(w->rows(), "da"), QStringList({"apple", "pear"}));
        // The batch filter reads the batch-filter window's answer.
        b.stubs.results["w_plgl"] =
            QVariant::fromValue(std::optional<q::BatchFilter>(q::BatchFilter{{}, {"pe"}}));
        w->cb_8->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"pear"}));
        b.ui.messages.clear();
        b.stubs.results["w_plgl"] = std::nullopt;
        w->cb_8->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"过滤条件为空不能过滤"}));
    }

    // Up to 5000 words only a counter; from the 5001st the Esc hint.
    void customOrderCounter_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("status");
        QTest::newRow("5000") << 5000 << "正在查询...5000";
        QTest::newRow("5001") << 5001 << "按Esc键可中止查询。正在查询...5001";
    }
    void customOrderCounter() {
        QFETCH(int, words);
        QFETCH(QString, status);
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        kvt3::PpSt list;
        for (int i = 0; i < words; ++i)
            list.da << (i % 2 ? "cat" : "nothing");
        b.stubs.results["w_plgl1"] = QVariant::fromValue(list);
        w->cb_17->click();
        QCOMPARE(w->rows().rowCount(), words);
        QCOMPARE(rt::statusLine().text(), status);
        // Esc held: the 5001st word ends the walk; before it Esc is not read.
        rt::KeyState::setDown(Qt::Key_Escape, true);
        w->cb_17->click();
        QCOMPARE(w->rows().rowCount(), words);
    }

    // Esc ends a reverse query with the rows found so far, and says so.
    void reverseQueryStopsOnEsc() {
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->sle_1->setText("g");
        w->cb_1->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"dog", "begin", "god"}));
        w->rows().selectAll();
        rt::KeyState::setDown(Qt::Key_Escape, true);
        w->cb_5->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"god"}));
        QCOMPARE(b.ui.messages.texts(), QStringList({"反向查询已中止，已查询1个单词"}));
        QCOMPARE(rt::statusLine().text(), QString("按Esc键可中止查询。正在查询...1"));
        QVERIFY(!rt::KeyState::isDown(Qt::Key_Escape)); // used up by the walk it stopped
    }

    // A cursor that cannot open in a further query ends the program, its
    // code in the box, the query's own message never shown.
    void furtherQueryCursorFailure_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("reverse query") << "cb_5";
        QTest::newRow("combined match") << "cb_16";
        QTest::newRow("letter count") << "cb_15";
    }
    void furtherQueryCursorFailure() {
        QFETCH(QString, button);
        Bank b;
        QVERIFY(b.ready);
        q::WFbcx* w = openWindow();
        w->sle_1->setText("g");
        w->cb_1->click();
        w->rows().selectAll();
        if (button == u"cb_15") {
            w->rows().reset();
            w->em_1->setText("1");
            w->em_2->setText("3");
        }
        kvt::test::execSql("ALTER TABLE fb RENAME TO fb_old");
        const QHash<QString, void (q::WFbcx::*)()> clicks{{"cb_5", &q::WFbcx::cb_5_clicked},
                                                          {"cb_16", &q::WFbcx::cb_16_clicked},
                                                          {"cb_15", &q::WFbcx::cb_15_clicked}};
        bool halted = false;
        try {
            (w->*clicks.value(button))();
        } catch (const rt::Halted&) {
            halted = true;
        }
        QVERIFY(halted);
        QCOMPARE(b.ui.messages.titles(), QStringList{"数据库错!cur_product"});
    }

    // A close asked for while the walk runs ends the walk and then the
    // window, without the walk's box; clicks meanwhile do nothing.
    void closeDuringAWalk_data() {
        QTest::addColumn<bool>("combined");
        QTest::newRow("reverse query") << false;
        QTest::newRow("combined match") << true;
    }
    void closeDuringAWalk() {
        QFETCH(bool, combined);
        Bank b;
        QVERIFY(b.ready);
        QPointer<q::WFbcx> w = openWindow();
        w->sle_1->setText("g");
        w->cb_1->click();
        w->rows().selectAll();
        QTimer::singleShot(0, w, [w] {
            QTest::mouseClick(w->cb_11, Qt::LeftButton); // 清空: not let through
            w->close();
        });
        (combined ? w->cb_16 : w->cb_5)->click();
        QVERIFY(b.ui.messages.shown.isEmpty());
        // One word of the three walked, its rows kept.
        QCOMPARE(rt::statusLine().text(), QString("按Esc键可中止查询。正在查询...1"));
        QVERIFY(w);
        if (!combined)
            QCOMPARE(column(w->rows(), "da"), QStringList({"god"}));
        QTRY_VERIFY(!w || !w->isVisible());
    }

    // With the phonetic font registered the meanings show in it, and the
    // box switches them and the meaning field to Arial and back.
    void phoneticFace() {
        Bank b;
        QVERIFY(b.ready);
        kvt3::g().g_zjzt = true;
        q::WFbcx* w = openWindow();
        QVERIFY(w->cbx_1->isEnabled() && w->cbx_1->isChecked());
        QCOMPARE(w->rows().columnAt(5).font->family(), QString("HMPhone KVT"));
        w->cbx_1->click();
        QCOMPARE(w->rows().columnAt(5).font->family(), QString("Arial"));
        QCOMPARE(w->sle_4->font().family(), QString("Arial"));
        w->cbx_1->click();
        QCOMPARE(w->rows().columnAt(5).font->family(), QString("HMPhone KVT"));
        QCOMPARE(w->sle_4->font().family(), QString("HMPhone KVT"));
    }

    void hints() {
        Bank b;
        QVERIFY(b.ready);
        kvt3::g().g_tsfs = 2;
        q::WFbcx* w = openWindow();
        QTest::mouseMove(w->sle_4);
        QCOMPARE(rt::statusLine().text(),
                 QString("对中文(基本释义）、音标、解释（备注）的过虑内容均输入在该文本框内。右击能"
                         "弹出音标输入窗口。"));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QCOMPARE(rt::statusLine().text(), QString());
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w->ddlb_1, &in);
        QCOMPARE(rt::statusLine().text(), QString("选择过滤的字段"));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w->ddlb_1, &out);
        QCOMPARE(rt::statusLine().text(), QString());
        w->ddlb_3->setCurrentIndex(1);
        emit w->ddlb_3->activated(1);
        QApplication::sendEvent(w->cb_12, &move);
        QCOMPARE(
            rt::statusLine().text(),
            QString("选择的行数为单击次数的7倍；如数据窗口中的记录数不足7个，则选择全部记录。"));
    }
};

KVT_REGISTER_TEST(TestQueryWindow)
#include "test_query_window.moc"
