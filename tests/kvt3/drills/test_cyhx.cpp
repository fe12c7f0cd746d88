// The graded meaning recall: marks and their statistics, completion,
// restart, the read-aloud with its pause and stop, sounds and closing.
#include "grid_columns.h"
#include "sound_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/base/speech_setup.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/player.h>
#include <kvt3/drills/w_cyhx.h>
#include <rt/profile.h>
#include <speech/speech.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <memory>

namespace {

struct Recall : kvt3::test::SoundFixture {
    std::unique_ptr<kvt3::WCyhx> w;

    Recall() : SoundFixture(Connect::No) {}

    kvt3::WCyhx& open(const QStringList& words, const QStringList& meanings = {}) {
        kvt3::DccsSt st;
        st.dz = words;
        st.zw = meanings;
        w = std::make_unique<kvt3::WCyhx>();
        w->opened(QVariant::fromValue(st));
        w->show(); // clicks need the grid laid out
        return *w;
    }
    QStringList column(const char* name) const { return kvt::test::column(w->rows(), name); }
    void clickRow(int row) {
        const QRect r = w->dw_1->visualRect(w->rows().index(row - 1, 0));
        QTest::mouseClick(w->dw_1->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The speech calls since the last clear, as "call value" lines.
    QStringList speechCalls() const {
        QStringList out;
        for (const kvt::FakeSpeechCall& c : speech.engine->calls()) {
            if (c.call == "speak")
                out << "speak " + c.text;
            else if (c.call == "setVolume" || c.call == "setRate" || c.call.startsWith("select"))
                out << c.call + " " + QString::number(c.flags);
            else
                out << c.call;
        }
        return out;
    }
};

} // namespace

class TestGradedRecall : public QObject {
    Q_OBJECT
private slots:
    // Marks as the learner sets them; only a fully right list passes.
    void grading_data() {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("statistics");
        QTest::newRow("all right") << QStringList{"对", "对", "对"} << "全对。恭喜了！";
        QTest::newRow("one of three wrong")
            << QStringList{"对", "对", "错"} << "出错次数:1;出错率:33.33%";
        QTest::newRow("two of three wrong")
            << QStringList{"错", "对", "错"} << "出错次数:2;出错率:66.67%";
        QStringList many(31, "对");
        QTest::newRow("one of 32 wrong, halves up")
            << many + QStringList{"错"} << "出错次数:1;出错率:3.13%";
        QTest::newRow("one unmarked") << QStringList{"对", "", "对"} << "出错次数:0;正确次数:2";
        QTest::newRow("no words") << QStringList{} << "全对。恭喜了！";
    }
    void grading() {
        QFETCH(QStringList, marks);
        QFETCH(QString, statistics);
        Recall t;
        QStringList words;
        for (int i = 0; i < marks.size(); ++i)
            words << QString("w%1").arg(i);
        kvt3::WCyhx& w = t.open(words);
        QCOMPARE(w.st_1->text(), QString("本组单词总数:%1").arg(marks.size()));
        QCOMPARE(w.cb_5->text(), "进入下一组");
        for (int row = 1; row <= marks.size(); ++row)
            w.rows().setItem(row, "dc", marks[row - 1]);
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), statistics);
        w.cb_5->click();
        const bool passes = statistics == "全对。恭喜了！";
        QCOMPARE(w.finished(), passes);
        if (passes)
            QCOMPARE(w.resultValue(), std::optional<QVariant>(1));
        else
            QCOMPARE(t.ui.messages.texts(),
                     QStringList{"在非全对的情况下,不能在主表中增加学习次数"});
    }

    // A row click reveals the meaning as passed; a restart hides all and
    // clears the marks, and keeps the last statistics.
    void revealAndRestart() {
        Recall t;
        kvt3::g().g_cs = true;
        kvt3::g().g_zjzt = true;
        kvt3::WCyhx& w = t.open({"desk", "pen", "ink"}, {"/desk/ n. 书桌", "钢笔"});
        QCOMPARE(w.cb_5->text(), "增学习次数");
        QCOMPARE(w.rows().columnAt(2).font->family(), "HMPhone KVT");
        QCOMPARE(w.dw_1->currentRow(), 1);
        w.cbx_1->setChecked(false);
        QTest::mouseClick(w.dw_1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(20, 5));
        QCOMPARE(t.column("lx2"), (QStringList{"", "", ""}));
        t.clickRow(1);
        t.clickRow(3);
        QCOMPARE(t.column("lx2"), (QStringList{"/desk/ n. 书桌", "", ""}));
        QVERIFY(t.heard().isEmpty());
        w.rows().setItem(1, "dc", "对");
        w.rows().setItem(2, "dc", "错");
        w.cb_4->click();
        w.dw_1->setCurrentRow(3);
        w.cb_2->click();
        QCOMPARE(t.column("lx2"), (QStringList{"", "", ""}));
        QCOMPARE(t.column("dc"), (QStringList{"", "", ""}));
        QCOMPARE(w.dw_1->currentRow(), 1);
        QCOMPARE(w.st_1->text(), "出错次数:1;正确次数:1");
    }

    // One click on a row's 对错 cell is a row click (reveal and sound) and
    // opens the marks; the pick marks the row.
    void markByOneClick() {
        Recall t;
        kvt3::g().g_plfs = 1;
        kvt3::WCyhx& w = t.open({"dog", "cat"}, {"狗", "猫"});
        const QRect cell = w.dw_1->visualRect(w.rows().index(1, w.rows().column("dc") - 1));
        QTest::mouseClick(w.dw_1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(t.column("lx2"), (QStringList{"", "猫"}));
        QCOMPARE(t.heard(), QStringList{"wav cat.wav"});
        auto* marks = w.dw_1->viewport()->findChild<QComboBox*>();
        QVERIFY(marks);
        QAbstractItemView* items = marks->view();
        QTRY_VERIFY(items->isVisible());
        const QPoint pick(4, items->visualRect(items->model()->index(1, 0)).center().y()); // 错
        QTest::mouseMove(items->viewport(), pick);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, pick);
        QCOMPARE(t.column("dc"), (QStringList{"", "错"}));
        QVERIFY(!w.dw_1->isEditing());
        QCOMPARE(t.heard(), QStringList{"wav cat.wav"}); // the pick is no row click
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), "出错次数:1;正确次数:0");
    }

    // The list read aloud n times at the track bars' volume and rate; pause
    // and stop act while a reading runs and disable themselves otherwise.
    void readAloud() {
        Recall t;
        kvt3::WCyhx& w = t.open({" cat", "dog "});
        QVERIFY(!w.cb_stop->isEnabled() && !w.cb_10->isEnabled());
        w.em_1->setValue(2);
        w.htb_1->setValue(70);
        w.htb_2->setValue(-3);
        t.clear();
        w.cb_14->click();
        QCOMPARE(t.speechCalls(),
                 (QStringList{"setVolume 70", "setRate -3", "selectVoice 1", "selectOutput 1",
                              "purge", "speak  ", "waitUntilDone", "speak cat  dog  cat  dog  "}));
        QVERIFY(w.readjz && w.cb_stop->isEnabled() && w.cb_10->isEnabled());
        t.clear();
        w.cb_stop->click();
        QCOMPARE(t.speechCalls(), (QStringList{"pause", "setVolume 70", "setRate -3"}));
        QCOMPARE(w.cb_stop->text(), "继续");
        t.clear();
        w.cb_10->click(); // stops, stays enabled
        QCOMPARE(t.speechCalls(), QStringList{"purge"});
        QVERIFY(!w.readjz && w.cb_10->isEnabled());
        w.cb_10->click();
        QVERIFY(!w.cb_10->isEnabled());
        w.cb_stop->click();
        QVERIFY(!w.cb_stop->isEnabled());
        QCOMPARE(w.cb_stop->text(), "继续");
        // A new reading opens both and is heard (its blocking purge resumes
        // the voice); the caption stays, and its next press resumes.
        w.cb_14->click();
        QVERIFY(w.cb_stop->isEnabled() && w.cb_10->isEnabled());
        QVERIFY(!kvt::currentSpeech()->isPaused());
        t.clear();
        w.cb_stop->click();
        QCOMPARE(t.speechCalls().first(), "resume");
        QCOMPARE(w.cb_stop->text(), "暂停");
        // Closing while paused lets the reading go on: resumed, not purged.
        w.cb_stop->click();
        t.clear();
        w.close();
        QVERIFY(w.finished());
        QCOMPARE(t.speechCalls(), QStringList{"resume"});
        QVERIFY(!kvt::currentSpeech()->isPaused());
    }

    // A failed speech call goes to the error handler and ends the click:
    // nothing counts as being read.
    void speechFailure_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("volume") << "setVolume" << int(kvt::SpeechResult::Kind::PropertyFailed)
                                << "出错后请重新进行TTS配制。错误信息:volume";
        QTest::newRow("the reading")
            << "speak" << int(kvt::SpeechResult::Kind::CallFailed)
            << "您选择了声音1。无法播放此声音。请选择其他声音或选择不同的音频输出设备。 ";
    }
    void speechFailure() {
        QFETCH(QString, call);
        QFETCH(int, kind);
        QFETCH(QString, message);
        Recall t;
        kvt3::WCyhx& w = t.open({"cat"});
        t.speech.engine->failCall(call, kvt::SpeechResult::Kind(kind), "volume");
        t.ui.messages.answers = {rt::Answer::First};
        w.cb_14->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{message});
        QCOMPARE(kvt3::g().index1, -4);
        QVERIFY(!w.readjz);
    }

    // With no audio output at start 朗读句子 is disabled, and a reading tried
    // anyway leaves the start-up code and the settings file alone; a valid
    // voice that fails is still switched off and stored.
    void speechOffAtStart_data() {
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("index1"); // after the start
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no audio output") << int(kvt::SpeechNoOutput) << -3 << QStringList{} << "1";
        QTest::newRow("a valid voice fails") << int(kvt::SpeechReady) << 1
                                             << QStringList{"您选择了声音1。无法播放此声音。请选择"
                                                            "其他声音或选择不同的音频输出设备。 "}
                                             << "-4";
    }
    void speechOffAtStart() {
        QFETCH(int, probe);
        QFETCH(int, index1);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        Recall t;
        kvt3::Globals& G = kvt3::g();
        rt::Profile(G.profile).write("TTS", "index1", "1");
        rt::Profile(G.profile).write("TTS", "index2", "1");
        const QByteArray before = kvt::test::readFile(G.profile);
        t.speech.prepare = [probe](kvt::FakeSpeechEngine& e) { e.setProbe(probe); };
        kvt3::setUpSpeech(rt::Profile(G.profile), G);
        QCOMPARE(G.index1, index1);
        kvt3::WCyhx& w = t.open({"cat", "dog"});
        QCOMPARE(w.cb_14->isEnabled(), index1 > 0);
        t.speech.engine->failCall("speak", kvt::SpeechResult::Kind::CallFailed);
        t.ui.messages.answers = {rt::Answer::First};
        w.cb_14_clicked(); // as the button would
        kvt3::speak1("cat dog", "w_cyhx");
        QCOMPARE(t.ui.messages.texts(), messages);
        QCOMPARE(rt::Profile(G.profile).readString("TTS", "index1"), stored);
        if (index1 < 0) {
            QCOMPARE(G.index1, index1);
            QCOMPARE(kvt::test::readFile(G.profile), before);
            QVERIFY(t.speech.engine->spokenTexts().isEmpty());
        }
    }

    // An emptied or 0 repeat count reads nothing, yet the reading counts as begun.
    void noRepeats() {
        Recall t;
        kvt3::WCyhx& w = t.open({"cat"});
        w.em_1->findChild<QLineEdit*>()->clear();
        t.clear();
        w.cb_14->click();
        QVERIFY(w.readjz && w.cb_stop->isEnabled() && w.cb_10->isEnabled());
        QCOMPARE(t.heard(), QStringList{});
        w.em_1->setValue(0);
        w.cb_14->click();
        QCOMPARE(t.heard(), QStringList{});
    }

    // A revealed row sounds by the play mode while 点击发声 is ticked.
    void playModes_data() { kvt3::test::playModeRows(); }
    void playModes() {
        QFETCH(int, mode);
        QFETCH(QStringList, heard);
        Recall t;
        kvt3::g().g_plfs = mode;
        t.open({"cat"}, {"猫"});
        t.clickRow(1);
        QCOMPARE(t.column("lx2"), QStringList{"猫"});
        QCOMPARE(t.heard(), heard);
    }

    // Every way out closes the media players; only the completion gives a value.
    void closing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("close box") << "box" << QVariant();
        QTest::newRow("取消") << "cb_1" << QVariant();
        QTest::newRow("completion") << "cb_5" << QVariant(1);
    }
    void closing() {
        QFETCH(QString, way);
        QFETCH(QVariant, result);
        Recall t;
        kvt3::WCyhx& w = t.open({"cat"});
        w.rows().setItem(1, "dc", "对");
        if (way == "box")
            w.close();
        else
            (way == "cb_1" ? static_cast<QPushButton*>(w.cb_1) : w.cb_5)->click();
        QVERIFY(w.finished());
        QVERIFY(t.mediaClosed());
        QCOMPARE(w.resultValue().value_or(QVariant()), result);
    }
};

KVT_REGISTER_TEST(TestGradedRecall)
#include "test_cyhx.moc"
