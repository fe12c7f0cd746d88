// The matching game on a real word bank: the board and its mode, the deal,
// and the pair judging with its counts, through clicks on the board.
#include "grid_columns.h"
#include "scripted_random.h"
#include "sound_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/drills/w_llk.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using kvt3::test::ScriptedRandom;

namespace {

struct Word {
    int xh1;
    QString da, lx2, qbf;
};

void addGroup(int xh, const QList<Word>& words) {
    for (const Word& w : words) {
        QSqlQuery q;
        q.prepare("INSERT INTO fb (xh, xh1, da, lx2, qbf, hbf) VALUES (?, ?, ?, ?, ?, 'null')");
        for (const QVariant& v : QVariantList{xh, w.xh1, w.da, w.lx2, w.qbf})
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Words with front parts, in position order, meanings 甲, 乙, ...
QList<Word> rhymeWords(const QStringList& words) {
    QList<Word> out;
    for (int i = 0; i < words.size(); ++i)
        out << Word{i + 1, words[i], QString(QChar(u"甲乙丙丁"[i])), "front " + words[i]};
    return out;
}

struct Game : kvt3::test::SoundFixture {
    ScriptedRandom random;
    std::unique_ptr<kvt3::WLlk> w;

    Game() {
        if (!ready)
            QTest::qFail("no database", __FILE__, __LINE__);
    }
    kvt3::WLlk& open(int xh) {
        w = std::make_unique<kvt3::WLlk>();
        try {
            w->opened(xh);
        } catch (const rt::Halted&) { // a read that failed: no test goes on from here
            QTest::qFail("the group could not be read", __FILE__, __LINE__);
        }
        w->show(); // clicks need the board laid out
        return *w;
    }

    QStringList column(const char* name) const { return kvt::test::column(w->game.board(), name); }
    QStringList headings() const {
        const rt::GridData& b = w->game.board();
        return {b.headerData(0, Qt::Horizontal).toString(),
                b.headerData(1, Qt::Horizontal).toString()};
    }
    // The nth right cell (from 1) showing the word, alone or with its meaning.
    int rightRow(const QString& word, int nth = 1) const {
        const QStringList right = column("da");
        for (int i = 0; i < right.size(); ++i)
            if ((right[i] == word || right[i].startsWith(word + "(")) && --nth == 0)
                return i + 1;
        return 0;
    }
    void clickCell(int row, const char* name) {
        const rt::GridData& b = w->game.board();
        const QRect r = w->dw_1->visualRect(b.index(row - 1, b.column(name) - 1));
        QVERIFY(r.isValid());
        QTest::mouseClick(w->dw_1->viewport(), Qt::LeftButton, {}, r.center());
    }
    // "L2" the left cell of row 2, "Rcat" the right cell showing cat
    // ("Rcat#2" the second one), "H" a heading, "E" the empty space below
    // the rows, "K" and "W" the 口诀 and 单词 mode buttons.
    void play(const QString& script) {
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            if (QTest::currentTestFailed())
                return;
            if (step == "H")
                QTest::mouseClick(w->dw_1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                  QPoint(20, 5));
            else if (step == "E")
                QTest::mouseClick(w->dw_1->viewport(), Qt::LeftButton, {},
                                  QPoint(20, w->dw_1->viewport()->height() - 3));
            else if (step == "K" || step == "W")
                (step == "K" ? w->rb_1 : w->rb_2)->click();
            else if (step.startsWith('L'))
                clickCell(step.mid(1).toInt(), "qbf");
            else
                clickCell(rightRow(step.mid(1).section('#', 0, 0),
                                   step.contains('#') ? step.section('#', 1).toInt() : 1),
                          "da");
        }
    }
    QList<int> marked() const { // rows whose left cell shows, then right cells
        QList<int> out;
        for (int r = 1; r <= w->game.ri(); ++r)
            if (w->game.leftMarked(r))
                out << r;
        for (int r = 1; r <= w->game.ri(); ++r)
            if (w->game.rightMarked(r))
                out << -r;
        return out;
    }
};

} // namespace

class TestMatching : public QObject {
    Q_OBJECT
private slots:
    // Only the group's first word decides the mode; the group comes in
    // position order and the deal draws from 1..i downwards.
    void modeByFirstFrontPart_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("wordMode");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("front part first")
            << "an apple a day"
            << "null" << false << QStringList{"an apple a day", "null"}
            << QStringList{"前部分", "后部分"};
        QTest::newRow("none first")
            << "null"
            << "pears" << true << QStringList{"苹果", "梨"} << QStringList{"中文解释", "英文"};
    }
    void modeByFirstFrontPart() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, wordMode);
        QFETCH(QStringList, left);
        QFETCH(QStringList, headings);
        Game t;
        addGroup(7, {{2, "pear", "[peə] 梨", second}, {1, "apple", "/ˈæpl/ 苹果", first}});
        addGroup(8, {{1, "other", "别的", "x"}});
        t.random.answers = {1, 1};
        kvt3::WLlk& w = t.open(7);
        QCOMPARE(t.random.asked, (QList<std::pair<int, int>>{{1, 2}, {1, 1}}));
        QCOMPARE(t.column("da"), (QStringList{"pear", "apple"}));
        QCOMPARE(t.column("qbf"), left);
        QCOMPARE(t.headings(), headings);
        QCOMPARE(w.rb_2->isChecked(), wordMode);
        QCOMPARE(w.rb_1->isChecked(), !wordMode);
        QCOMPARE(w.st_1->text(), "本组单词总数:2");
        QCOMPARE(w.cb_5->text(), "进入下一组");
        QVERIFY(!w.cb_4->isEnabled() && !w.cb_5->isEnabled());
        QVERIFY(t.marked().isEmpty());
    }

    // Every click on a cell counts, headings and empty space never; the
    // errors are the clicks beyond two a word.
    void clickTable_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("statistics");
        QTest::newRow("no error") << QStringList{"a", "b"} << "L1 H Ra E L2 Rb" << 4
                                  << "全对。恭喜了！";
        QTest::newRow("3 words, 7 clicks")
            << QStringList{"a", "b", "c"} << "L1 Rb Ra H L2 Rb E L3 Rc" << 7
            << "出错次数:1;出错率:33.33%";
        // A word with none selected, and the selected cell again, count.
        QTest::newRow("4 words, 10 clicks")
            << QStringList{"a", "b", "c", "d"} << "Ra L1 L1 H Ra L2 Rb E L3 Rc L4 Rd" << 10
            << "出错次数:2;出错率:50%";
        QTest::newRow("a click after the end")
            << QStringList{"a", "b"} << "L1 Ra L2 Rb E L1" << 5 << "出错次数:1;出错率:50%";
    }
    void clickTable() {
        QFETCH(QStringList, words);
        QFETCH(QString, script);
        QFETCH(int, counted);
        QFETCH(QString, statistics);
        Game t;
        addGroup(3, rhymeWords(words));
        kvt3::WLlk& w = t.open(3);
        t.play(script);
        QCOMPARE(w.game.djzs(), counted);
        QCOMPARE(w.game.zjcs(), int(words.size()));
        // The rules take only cells, whoever calls them.
        QVERIFY(!w.game.click(0, "qbf") && !w.game.click(1, "xs"));
        QCOMPARE(w.game.djzs(), counted);
        QVERIFY(w.cb_4->isEnabled() && w.cb_5->isEnabled());
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), statistics);
        w.cb_5->click();
        const bool errorFree = statistics == "全对。恭喜了！";
        QCOMPARE(w.finished(), errorFree);
        if (errorFree)
            QCOMPARE(w.resultValue(), std::optional<QVariant>(1));
        else
            QCOMPARE(t.ui.messages.texts(), QStringList{"出错次数大于0,不能在主表中增加学习次数"});
    }

    // A word pairs once: pairing it again, or choosing a word cell paired
    // before, finds no new pair though its clicks count; the game opens its
    // statistics and completion once every prompt is paired.
    void pairingTable_data() {
        QTest::addColumn<QList<Word>>("words");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("statistics"); // empty: still closed
        const QList<Word> abc{{1, "a", "甲", "null"}, {2, "b", "乙", "x"}, {3, "c", "丙", "y"}};
        const QList<Word> banks{
            {1, "bank", "银行", "null"}, {2, "bank", "河岸", "x"}, {3, "river", "河", "y"}};
        QList<Word> rhymeBanks = banks;
        rhymeBanks[0].qbf = "money";
        QTest::newRow("every word paired") << abc << "L1 Ra L2 Rb L3 Rc" << 3 << "全对。恭喜了！";
        QTest::newRow("a re-paired word") << abc << "L1 Ra L1 Ra L2 Rb" << 2 << "";
        QTest::newRow("re-paired, then the rest")
            << abc << "L1 Ra L1 Ra L2 Rb L3 Rc" << 3 << "出错次数:2;出错率:66.67%";
        // The taken cell leaves the prompt selected for the other one.
        QTest::newRow("a taken word cell")
            << banks << "L1 Rbank L2 Rbank Rbank#2 L3 Rriver" << 3 << "出错次数:1;出错率:33.33%";
        QTest::newRow("a paired prompt on the other cell of its word")
            << rhymeBanks << "L1 Rbank L1 Rbank#2 L2 Rbank#2 L3 Rriver" << 3
            << "出错次数:2;出错率:66.67%";
        // The new deal clears the marks but keeps the count of pairs.
        QTest::newRow("a mode change midway") << abc << "L1 Ra L2 Rb K L3 Rc" << 3 << "";
        QTest::newRow("a mode change, then the rest")
            << abc << "L1 Ra L2 Rb K L3 Rc L1 Ra L2 Rb" << 5 << "出错次数:4;出错率:133.33%";
        QTest::newRow("errors, none paired twice")
            << abc << "Rc L1 Rb Rc Ra L2 L2 Rb L3 Rc" << 3 << "出错次数:4;出错率:133.33%";
    }
    void pairingTable() {
        QFETCH(QList<Word>, words);
        QFETCH(QString, script);
        QFETCH(int, pairs);
        QFETCH(QString, statistics);
        Game t;
        addGroup(4, words);
        kvt3::WLlk& w = t.open(4);
        t.play(script);
        QCOMPARE(w.game.zjcs(), pairs);
        QCOMPARE(w.game.djzs(), int(script.count('L') + script.count('R')));
        const bool open = !statistics.isEmpty();
        QCOMPARE(w.cb_4->isEnabled(), open);
        QCOMPARE(w.cb_5->isEnabled(), open);
        if (!open)
            return;
        QCOMPARE(t.marked().size(), 2 * int(words.size()));
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), statistics);
    }

    // A paired prompt can be chosen again: in the 单词 mode its partner is no
    // new pair; in the 口诀 mode the partner now carries its meaning and
    // pairs no more.
    void rePairing() {
        Game t;
        addGroup(4, {{1, "apple", "/ˈæpl/ 苹果", "null"}, {2, "pear", "梨", "pears"}});
        kvt3::WLlk& w = t.open(4);
        t.play("L1 Rapple L1 Rapple");
        QCOMPARE(w.game.zjcs(), 1);
        QVERIFY(!w.game.selecting());
        QCOMPARE(t.marked(), (QList<int>{1, -t.rightRow("apple")}));
        QVERIFY(!w.cb_4->isEnabled() && !w.cb_5->isEnabled());
        t.play("L2 Rpear");
        QVERIFY(w.cb_4->isEnabled() && w.cb_5->isEnabled());
        // A mode change deals afresh and clears the marks, but keeps the
        // counts and the open buttons.
        w.rb_1->click();
        QCOMPARE(t.headings(), (QStringList{"前部分", "后部分"}));
        QCOMPARE(t.column("qbf"), (QStringList{"null", "pears"}));
        QVERIFY(t.marked().isEmpty());
        QCOMPARE(w.game.djzs(), 6);
        QVERIFY(w.cb_4->isEnabled() && w.cb_5->isEnabled());
        t.play("L1 Rapple");
        QCOMPARE(t.column("da").at(t.rightRow("apple") - 1), "apple(苹果)");
        t.clear();
        t.play("L1 Rapple"); // the matched cell: its whole text is heard
        QCOMPARE(t.heard(), QStringList{"voice apple(苹果)"});
        QVERIFY(w.game.selecting());
        QCOMPARE(w.game.selectedRow(), 1);
        QCOMPARE(w.game.zjcs(), 3);
        // A restart keeps the mode and closes the buttons again.
        w.cb_1->click();
        QVERIFY(!w.game.selecting());
        QCOMPARE(w.game.djzs(), 0);
        QCOMPARE(w.game.zjcs(), 0);
        QVERIFY(!w.cb_4->isEnabled() && !w.cb_5->isEnabled());
        QVERIFY(w.rb_1->isChecked());
        QCOMPARE(t.column("qbf"), (QStringList{"null", "pears"}));
        QCOMPARE(t.column("da").filter("(").size(), 0);
    }

    // A repeated word pairs with either of its right cells.
    void duplicateWords() {
        Game t;
        addGroup(5,
                 {{1, "bank", "银行", "null"}, {2, "bank", "河岸", "x"}, {3, "river", "河", "y"}});
        kvt3::WLlk& w = t.open(5);
        const QStringList right = t.column("da");
        const int upper = int(right.indexOf("bank")) + 1;
        const int lower = int(right.lastIndexOf("bank")) + 1;
        QVERIFY(upper != lower);
        t.clickCell(1, "qbf");
        t.clickCell(lower, "da");
        t.clickCell(2, "qbf");
        t.clickCell(upper, "da");
        QCOMPARE(w.game.zjcs(), 2);
        QCOMPARE(t.marked(), (QList<int>{1, 2, -std::min(upper, lower), -std::max(upper, lower)}));
    }

    void emptyGroup() {
        Game t;
        kvt3::WLlk& w = t.open(99);
        QCOMPARE(w.game.board().rowCount(), 0);
        QCOMPARE(w.st_1->text(), "本组单词总数:0");
        QCOMPARE(t.headings(), (QStringList{"前部分", "后部分"}));
        t.play("H E E");
        QCOMPARE(w.game.djzs(), 0);
        QVERIFY(!w.cb_4->isEnabled() && !w.cb_5->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape); // no cancel button: Esc ends nothing
        QVERIFY(!w.finished());
    }

    // A group that cannot be read ends the program through the common box.
    void cursorFailure() {
        Game t;
        kvt::test::execSql("DROP TABLE fb");
        kvt3::WLlk w;
        QVERIFY_THROWS_EXCEPTION(rt::Halted, w.opened(1));
        QCOMPARE(t.ui.messages.titles(), QStringList{"数据库错!cur_product"});
    }

    // A right cell sounds by the play mode while 发声 is ticked; a left cell
    // never does.
    void playModes_data() { kvt3::test::playModeRows(); }
    void playModes() {
        QFETCH(int, mode);
        QFETCH(QStringList, heard);
        Game t;
        addGroup(6, {{1, "cat", "猫", "null"}, {2, "dog", "狗", "x"}});
        kvt3::g().g_plfs = mode;
        kvt3::WLlk& w = t.open(6);
        t.play("L1 Rcat");
        QCOMPARE(t.heard(), heard);
        w.cbx_1->setChecked(false);
        t.play("L2 Rcat");
        QCOMPARE(t.heard(), heard);
    }

    // Every way out closes the media players; only 取消 and an error-free
    // completion give a value.
    void closing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("close box") << "box" << QVariant();
        QTest::newRow("取消") << "cb_2" << QVariant(0);
        QTest::newRow("completion") << "cb_5" << QVariant(1);
    }
    void closing() {
        QFETCH(QString, way);
        QFETCH(QVariant, result);
        Game t;
        addGroup(2, {{1, "cat", "猫", "x"}});
        kvt3::WLlk& w = t.open(2);
        t.play("L1 Rcat");
        if (way == "box")
            w.close();
        else
            (way == "cb_2" ? w.cb_2 : static_cast<QPushButton*>(w.cb_5))->click();
        QVERIFY(w.finished());
        QVERIFY(t.mediaClosed());
        QCOMPARE(w.resultValue().value_or(QVariant()), result);
    }
};

KVT_REGISTER_TEST(TestMatching)
#include "test_llk.moc"
