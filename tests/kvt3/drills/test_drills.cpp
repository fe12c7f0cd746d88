// The drills: the shuffle, the queue and the shuffled meaning recall.
#include "kvt3_session.h"
#include "scripted_random.h"
#include "sound_fixture.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>
#include <kvt3/drills/random.h>
#include <kvt3/drills/recall_queue.h>
#include <kvt3/drills/w_hx2.h>

#include <ui/buttons.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using kvt3::test::ScriptedRandom;

// A drill's session, with no bank, on the scripted random source.
struct Drill : kvt3::test::Session {
    ScriptedRandom random;
    Drill() : Session(Connect::No) {}
};

QStringList words(const kvt3::RecallQueue& q) {
    QStringList out;
    for (const kvt3::RecallWord& w : q.entries())
        out << w.word;
    return out;
}

} // namespace

class TestDrills : public QObject {
    Q_OBJECT
private slots:
    // One draw from 1 to j for j = n down to 1, each swapping j and the draw.
    void shuffle_data() {
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QStringList>("order");
        // Trace of the swaps for this row: draw 1 at j=3 swaps positions 3 and 1 to give c,b,a;
        // draw 1 at j=2 gives b,c,a; j=1 can only swap with itself.
        QTest::newRow("all first") << QList<int>{1, 1, 1} << QStringList{"b", "c", "a"};
        QTest::newRow("all in place") << QList<int>{3, 2, 1} << QStringList{"a", "b", "c"};
        // Trace of the swaps for this row: draw 2 at j=3 swaps positions 3 and 2 to give a,c,b;
        // draw 1 at j=2 gives c,a,b.
        QTest::newRow("mixed") << QList<int>{2, 1, 1} << QStringList{"c", "a", "b"};
    }
    void shuffle() {
        QFETCH(QList<int>, draws);
        QFETCH(QStringList, order);
        ScriptedRandom random;
        random.answers = draws;
        kvt3::RecallQueue q;
        // Only one meaning is given for three words, so just the entry for a gets one.
        q.setList({"a", "b", "c"}, {"甲"});
        q.reb(random);
        QCOMPARE(words(q), order);
        // Each draw is asked as a (low, high) range, and the last range 1..1 is still asked
        // although it allows one answer.
        QCOMPARE(random.asked, (QList<std::pair<int, int>>{{1, 3}, {1, 2}, {1, 1}}));
        for (const kvt3::RecallWord& w : q.entries())
            QCOMPARE(w.meaning.isNull(), w.word != "a"); // missing meanings are null
        // The front word moves to the back, so b,c,a becomes c,a,b.
        q.forgotten();
        QCOMPARE(words(q), order.mid(1) + order.mid(0, 1));
        q.reb(random); // appends, never clears
        // The second shuffle adds another three entries to the three already there.
        QCOMPARE(q.size(), 6);
    }

    void recallRun() {
        Drill t; // order: pear, apple
        // With g_cs false the pass button reads 进入下一组; oneWordForgottenTwice sets it true and
        // expects 增学习次数.
        kvt3::g().g_cs = false;
        kvt3::WHx2 w;
        kvt3::DccsSt st;
        st.dz = {"apple", "pear"};
        st.zw = {"/ˈæpl/ n. 苹果", "[peə] 梨"};
        w.opened(QVariant::fromValue(st));
        w.cbx_1->setChecked(false);
        QCOMPARE(w.st_1->text(), "本组单词总数:2");
        QCOMPARE(w.cb_5->text(), "进入下一组");
        QCOMPARE(w.st_2->text(), "pear");
        // A transcription in brackets is shown without them.
        QCOMPARE(w.st_3->text(), "peə");
        // Neither answer can be given until the meaning has been revealed.
        QVERIFY(!w.cb_1->isEnabled() && !w.cb_2->isEnabled());
        w.st_4_clicked();
        QCOMPARE(w.st_4->text(), "梨");
        w.cb_2->click(); // forgotten: asked again after apple
        // cccs counts the 不记得 answers of the current run.
        QCOMPARE(w.cccs, 1);
        QCOMPARE(w.st_2->text(), "apple");
        // Moving to the next word hides the meaning again behind the prompt.
        QCOMPARE(w.st_4->text(), "点击显示释义");
        w.st_4_clicked();
        // The revealed meaning leaves out the transcription that st_3 already shows.
        QCOMPARE(w.st_4->text(), "n. 苹果");
        w.cb_1->click();
        QCOMPARE(w.st_2->text(), "pear");
        w.st_4_clicked();
        w.cb_1->click();
        QCOMPARE(w.st_1->text(), "完成");
        QVERIFY(!w.st_4->isEnabled());
        QVERIFY(!w.cb_5->isEnabled()); // one error: no pass
        // The slot is called directly because the disabled button ignores clicks; it refuses the
        // pass with a message.
        w.cb_5_clicked();
        QCOMPARE(t.ui.messages.texts(), QStringList{"出错次数大于0,不能在主表中增加学习次数"});
        // A restart, then an error-free run.
        w.cb_3->click();
        // A restart resets the error count and the word total.
        QCOMPARE(w.cccs, 0);
        QCOMPARE(w.st_1->text(), "本组单词总数:2");
        for (int i = 0; i < 2; ++i) {
            w.st_4_clicked();
            w.cb_1->click();
        }
        QVERIFY(w.cb_5->isEnabled());
        w.cb_5->click();
        QVERIFY(w.finished());
        // Passing gives 1 as the result.
        QCOMPARE(w.resultValue(), std::optional<QVariant>(1));
        kvt3::WHx2 e;
        e.opened(QVariant::fromValue(st));
        // 退出 gives 0 even when no word has been answered.
        e.cb_4->click();
        QCOMPARE(e.resultValue(), std::optional<QVariant>(0));
    }

    // st_3 holds the leading transcription; a reveal shows the rest.
    void meaningForms_data() {
        QTest::addColumn<QStringList>("zw");
        QTest::addColumn<QString>("transcription");
        QTest::addColumn<QString>("revealed");
        QTest::newRow("no transcription") << QStringList{" 梨 "} << ""
                                          << "梨";
        QTest::newRow("slashes") << QStringList{"/ˈæpl/  n. 苹果"} << "/ˈæpl/"
                                 << "n. 苹果";
        QTest::newRow("brackets") << QStringList{"[peə] 梨"} << "peə"
                                  << "梨";
        // A slash that is not at the start marks no transcription, and only the text after it is
        // revealed.
        QTest::newRow("a later slash") << QStringList{"fruit/apple"} << ""
                                       << "apple";
        // With no meanings passed, both st_3 and the revealed text are empty.
        QTest::newRow("no meaning passed") << QStringList{} << ""
                                           << "";
    }
    void meaningForms() {
        QFETCH(QStringList, zw);
        QFETCH(QString, transcription);
        QFETCH(QString, revealed);
        Drill t;
        kvt3::WHx2 w;
        kvt3::DccsSt st;
        st.dz = {"apple"};
        st.zw = zw;
        w.opened(QVariant::fromValue(st));
        w.cbx_1->setChecked(false);
        QCOMPARE(w.st_3->text(), transcription);
        w.st_4_clicked();
        QCOMPARE(w.st_4->text(), revealed);
    }

    // One word: 不记得 asks it again at once; forgotten twice counts 2.
    void oneWordForgottenTwice() {
        Drill t;
        // g_cs true names the pass button 增学习次数.
        kvt3::g().g_cs = true;
        kvt3::WHx2 w;
        kvt3::DccsSt st;
        st.dz = {"cat"};
        st.zw = {"猫"};
        w.opened(QVariant::fromValue(st));
        w.cbx_1->setChecked(false);
        QCOMPARE(w.cb_5->text(), "增学习次数");
        for (int i = 0; i < 2; ++i) {
            w.st_4_clicked();
            w.cb_2->click();
            // With a single word, 不记得 brings back the same word at once and the total stays 1.
            QCOMPARE(w.st_2->text(), "cat");
            QCOMPARE(w.st_1->text(), "本组单词总数:1");
        }
        QCOMPARE(w.cccs, 2);
        w.st_4_clicked();
        w.cb_1->click();
        QCOMPARE(w.st_1->text(), "完成");
        // Two errors keep the pass closed.
        QVERIFY(!w.cb_5->isEnabled());
    }

    // A revealed word sounds by the play mode while 点击发声 is ticked.
    void playModes_data() { kvt3::test::playModeRows(); }
    void playModes() {
        QFETCH(int, mode);
        QFETCH(QStringList, heard);
        kvt3::test::SoundFixture t(kvt3::test::Session::Connect::No);
        kvt3::g().g_plfs = mode;
        ScriptedRandom random;
        kvt3::WHx2 w;
        kvt3::DccsSt st;
        st.dz = {"cat"};
        st.zw = {"猫"};
        w.opened(QVariant::fromValue(st));
        // The sounds made while opening are dropped, so only the reveal's sounds are compared.
        t.clear();
        w.st_4_clicked();
        QCOMPARE(t.heard(), heard);
    }

    // Every way out closes the media players; 退出 gives 0, the close box
    // nothing, and Esc is no way out.
    void closing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("close box") << "box" << QVariant();
        QTest::newRow("退出") << "cb_4" << QVariant(0);
        QTest::newRow("pass") << "cb_5" << QVariant(1);
    }
    void closing() {
        QFETCH(QString, way);
        QFETCH(QVariant, result);
        kvt3::test::SoundFixture t(kvt3::test::Session::Connect::No);
        ScriptedRandom random;
        kvt3::WHx2 w;
        kvt3::DccsSt st;
        st.dz = {"cat"};
        st.zw = {"猫"};
        w.opened(QVariant::fromValue(st));
        w.cbx_1->setChecked(false);
        w.st_4_clicked();
        w.cb_1->click();
        t.clear();
        QTest::keyClick(&w, Qt::Key_Escape); // no cancel button: Esc ends nothing
        QVERIFY(!w.finished());
        // Esc does not close the media players either.
        QVERIFY(!t.mediaClosed());
        if (way == "box")
            w.close();
        else
            (way == "cb_4" ? static_cast<QPushButton*>(w.cb_4) : w.cb_5)->click();
        QVERIFY(w.finished());
        QVERIFY(t.mediaClosed());
        // value_or maps a missing result to an invalid QVariant, which is the close box row's
        // expected value.
        QCOMPARE(w.resultValue().value_or(QVariant()), result);
    }
};

KVT_REGISTER_TEST(TestDrills)
#include "test_drills.moc"
