// The letter-choice spelling test: its puzzle, its clock and its window.
#include "kvt3_session.h"
#include "scripted_random.h"
#include "sound_fixture.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>
#include <kvt3/drills/register.h>
#include <kvt3/drills/spelling.h>
#include <kvt3/drills/w_dctk.h>

#include <rt/timing.h>
#include <rt/windows.h>
#include <sound/sound.h>
#include <ui/buttons.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using kvt3::test::ScriptedRandom;

kvt3::DccsSt list(const QStringList& dz, const QStringList& zw) {
    kvt3::DccsSt st;
    st.dz = dz;
    st.zw = zw;
    return st;
}

using kvt::test::FakeSound;

// A session with no bank, a recording sound player and the scripted random
// source.
struct Spelling : kvt3::test::Session {
    FakeSound fake;
    ScriptedRandom random;
    Spelling() : Session(Connect::No) {}
};

QLabel* slot(kvt3::WDctk& w, int s) {
    return QList<QLabel*>{w.stx_1, w.stx_2, w.stx_3, w.stx_4}.at(s - 1);
}

QStringList shownChoices(kvt3::WDctk& w) {
    return {w.stx_1->text(), w.stx_2->text(), w.stx_3->text(), w.stx_4->text()};
}

// A click on the slot that shows (or does not show) the answer.
void click(kvt3::WDctk& w, bool right) {
    for (int s = 1; s <= 4; ++s)
        if ((slot(w, s)->text() == w.run.puzzle.answer) == right) {
            QTest::mouseClick(slot(w, s), Qt::LeftButton);
            return;
        }
    QFAIL("no such slot");
}

// A right pick and its pause.
void pickRight(kvt3::WDctk& w) {
    click(w, true);
    QVERIFY(w.pausing());
    rt::advance(1000);
    QVERIFY(!w.pausing());
}

QColor colour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

const QColor kDarkRed(128, 0, 0);
const QColor kBlue(0, 0, 255);

} // namespace

class TestDctk : public QObject {
    Q_OBJECT
private slots:
    // xsini: the draws are the gap (1 to n), the answer's slot (1 to 4), then
    // one position in the letter table (1 to 26 - s) for each other slot s.
    void puzzle_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QList<int>>("highs");
        QTest::newRow("a") << "a" << QList<int>{1, 1, 1, 1, 1} << "_"
                           << "a" << QStringList{"a", "b", "c", "d"}
                           << QList<int>{1, 4, 24, 23, 22};
        // Landing on the space moves the gap to the e before it.
        QTest::newRow("ice cream")
            << "ice cream" << QList<int>{4, 4, 25, 1, 5} << "ic_ cream"
            << "e" << QStringList{"z", "a", "g", "e"} << QList<int>{9, 4, 25, 24, 23};
        // At position 1 nothing moves: the apostrophe is the answer, and the
        // table keeps all 26 letters.
        QTest::newRow("apostrophe at 1")
            << "'tis" << QList<int>{1, 2, 1, 1, 22} << "_tis"
            << "'" << QStringList{"a", "'", "b", "x"} << QList<int>{4, 4, 25, 23, 22};
        QTest::newRow("capital initial")
            << "Apple" << QList<int>{1, 3, 1, 1, 1} << "_pple"
            << "a" << QStringList{"b", "c", "a", "d"} << QList<int>{5, 4, 25, 24, 22};
        // Moved once only: the space before the apostrophe becomes the answer.
        QTest::newRow("moved onto a space")
            << "rock 'n' roll" << QList<int>{6, 1, 1, 1, 1} << "rock_'n' roll"
            << " " << QStringList{" ", "a", "b", "c"} << QList<int>{13, 4, 24, 23, 22};
        // The mend: characters, not GBK bytes; no Chinese character is split.
        QTest::newRow("chinese") << "冰淇淋" << QList<int>{3, 1, 1, 1, 1} << "冰_淋"
                                 << "淇" << QStringList{"淇", "a", "b", "c"}
                                 << QList<int>{3, 4, 24, 23, 22};
        QTest::newRow("mixed") << "t恤衫" << QList<int>{2, 2, 1, 1, 1} << "_恤衫"
                               << "t" << QStringList{"a", "t", "b", "c"}
                               << QList<int>{3, 4, 25, 23, 22};
        QTest::newRow("outside the BMP")
            << "😀" << QList<int>{1, 1, 1, 1, 1} << "_"
            << "😀" << QStringList{"😀", "a", "b", "c"} << QList<int>{1, 4, 24, 23, 22};
    }
    void puzzle() {
        QFETCH(QString, word);
        QFETCH(QList<int>, draws);
        QFETCH(QString, line);
        QFETCH(QString, answer);
        QFETCH(QStringList, choices);
        QFETCH(QList<int>, highs);
        ScriptedRandom random;
        random.answers = draws;
        kvt3::SpellingTest run;
        run.setList({word}, {});
        run.xsini(run.word(1));
        QCOMPARE(run.puzzle.line, line);
        QCOMPARE(run.puzzle.answer, answer);
        QCOMPARE(run.puzzle.choices, choices);
        QList<int> asked;
        for (const auto& [low, high] : random.asked) {
            QCOMPARE(low, 1);
            asked << high;
        }
        QCOMPARE(asked, highs);
        QCOMPARE(choices.count(answer), 1);
        QStringList distinct = choices;
        distinct.removeDuplicates();
        QCOMPARE(distinct.size(), 4);
    }

    // With the program's own random source: four different choices, the
    // answer once, and the line the word with that one character blanked.
    void randomPuzzles() {
        const QStringList words{"a", "ice cream", "'tis", "well-known", "冰淇淋", "t恤"};
        for (int i = 0; i < 300; ++i)
            for (const QString& word : words) {
                const kvt3::SpellingPuzzle p = kvt3::makePuzzle(word, kvt3::randomSource());
                QStringList distinct = p.choices;
                distinct.removeDuplicates();
                QCOMPARE(distinct.size(), 4);
                QCOMPARE(p.choices.count(p.answer), 1);
                const QStringList a = kvt3::characters(word);
                const QStringList b = kvt3::characters(p.line);
                QCOMPARE(b.size(), a.size());
                int gaps = 0;
                for (int k = 0; k < a.size(); ++k)
                    if (a[k] != b[k]) {
                        ++gaps;
                        QCOMPARE(b[k], QString("_"));
                        QCOMPARE(a[k], p.answer);
                    }
                QCOMPARE(gaps, 1);
            }
    }

    void jqzmb_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::newRow("gap") << "abc" << 2 << "_"
                             << "a_c";
        QTest::newRow("delete") << "abc" << 3 << ""
                                << "ab";
        QTest::newRow("chinese") << "冰淇淋" << 2 << "_"
                                 << "冰_淋";
        QTest::newRow("outside") << "abc" << 4 << "_"
                                 << "abc";
    }
    void jqzmb() {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QCOMPARE(kvt3::jqzmb(pos, text, with), result);
    }

    void readLimit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("number") << "32" << 32;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("zero") << "0" << 0;
    }
    void readLimit() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QCOMPARE(kvt3::readLimit(text), limit);
    }

    void opening() {
        Spelling t;
        kvt3::g().g_cs = true;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(
            list({"One", "two", "three", "four", "five"}, {"/wʌn/ 一", "[tuː] 二"})));
        QCOMPARE(w.windowTitle(), "单词字母选择练习");
        QCOMPARE(w.em_1->cleanText(), "32");
        QCOMPARE(w.st_6->text(), "总数5");
        QCOMPARE(w.st_5->text(), "第1");
        QCOMPARE(w.st_2->text(), "一");
        QCOMPARE(w.st_1->text(), "_ne");
        QCOMPARE(shownChoices(w), (QStringList{"o", "a", "b", "c"}));
        QCOMPARE(w.cb_5->text(), "增学习次数");
        QVERIFY(!w.cb_5->isEnabled());
        QVERIFY(w.st_3->isHidden());
        QVERIFY(w.st_7->text().isEmpty());
        QVERIFY(w.cbx_1->isChecked());
        QCOMPARE(colour(w.st_1), kDarkRed);
        QCOMPARE(colour(w.st_2), kBlue);
        QCOMPARE(w.em_1->minimum(), 0);
        QCOMPARE(w.em_1->maximum(), 9999);
        kvt3::g().g_cs = false;
        kvt3::WDctk other;
        other.opened(QVariant::fromValue(list({"x"}, {})));
        QCOMPARE(other.cb_5->text(), "进入下一组");
        QCOMPARE(other.em_1->value(), 8);
        QVERIFY(other.st_2->text().isEmpty()); // no meaning passed
        // The window timer of one second runs the clock.
        rt::advance(1000);
        QCOMPARE(other.st_7->text(), "1");
    }

    // Ticks driven directly: the time-out comes at the tick that makes the
    // count L + 1; raising the limit counts at the next tick, but only a
    // restart clears a time-out.
    void clock() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {})));
        QCOMPARE(w.em_1->value(), 14);
        w.em_1->setValue(3);
        for (int i = 1; i <= 3; ++i) {
            w.timer();
            QCOMPARE(w.st_7->text(), QString::number(i));
            QVERIFY(w.st_3->isHidden());
        }
        w.timer();
        QCOMPARE(w.st_7->text(), "4");
        QVERIFY(!w.st_3->isHidden());
        QCOMPARE(w.st_3->text(), "已超时");
        QVERIFY(w.run.yts && w.run.caos);
        w.em_1->setValue(100);
        w.timer(); // stopped
        QCOMPARE(w.st_7->text(), "4");
        QVERIFY(w.run.caos);
        // Restart: the clock from 0; the label keeps the old count until the
        // next tick.
        w.cb_1->click();
        QVERIFY(w.st_3->isHidden());
        QCOMPARE(w.run.ygm, 0);
        QCOMPARE(w.st_7->text(), "4");
        w.em_1->setValue(1);
        w.timer();
        QCOMPARE(w.st_7->text(), "1");
        w.em_1->setValue(5); // raised during the run
        w.timer();
        QVERIFY(w.st_3->isHidden());
        w.em_1->setValue(1);
        w.timer();
        QCOMPARE(w.st_3->text(), "已超时");
        // Limit 0, and a box emptied by the user: out at the first tick.
        w.em_1->setValue(0);
        w.cb_1->click();
        w.timer();
        QVERIFY(!w.st_3->isHidden() && w.run.caos);
        QCOMPARE(w.run.ygm, 1);
        w.em_1->setValue(50);
        w.findChild<QLineEdit*>()->setText(QString());
        w.cb_1->click();
        w.timer();
        QVERIFY(!w.st_3->isHidden() && w.run.caos);
    }

    // Unticked, the lines swap colours every tick; ticked, they stay, while
    // the phase still moves on.
    void blink() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat"}, {})));
        w.timer(); // ticked: j 0 -> 1
        QCOMPARE(w.run.j, 1);
        QCOMPARE(colour(w.st_1), kDarkRed);
        w.cbx_1->setChecked(false);
        w.timer(); // phase 1: swapped
        QCOMPARE(colour(w.st_1), kBlue);
        QCOMPARE(colour(w.st_2), kDarkRed);
        w.timer(); // phase 0
        QCOMPARE(colour(w.st_1), kDarkRed);
        QCOMPARE(colour(w.st_2), kBlue);
        w.timer();
        QCOMPARE(colour(w.st_1), kBlue);
        // Stopped by a time-out: the colours stay as they are.
        w.em_1->setValue(0);
        w.timer();
        QVERIFY(w.run.yts);
        w.timer();
        QCOMPARE(colour(w.st_1), kDarkRed);
        w.timer();
        QCOMPARE(colour(w.st_1), kDarkRed);
    }

    // An error-free run within the limit: the pass button closes with 1,
    // whatever its caption, and stops the media.
    void pass() {
        Spelling t;
        kvt3::g().g_cs = false;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"Cat", "dog"}, {"猫", "/dɒg/ 狗"})));
        click(w, true);
        QCOMPARE(w.st_1->text(), "cat"); // the whole word, in lower case
        QCOMPARE(w.st_5->text(), "第1");
        rt::advance(1000);
        QCOMPARE(w.st_1->text(), "_og");
        QCOMPARE(w.st_2->text(), "狗");
        QCOMPARE(w.st_5->text(), "第2");
        pickRight(w);
        QCOMPARE(w.st_1->text(), "dog");
        QCOMPARE(w.st_5->text(), "第2");
        QCOMPARE(w.st_3->text(), "恭喜您，过关了！");
        QVERIFY(!w.st_3->isHidden());
        QVERIFY(w.cb_5->isEnabled());
        const QString counted = w.st_7->text();
        w.timer(); // the clock has stopped
        QCOMPARE(w.st_7->text(), counted);
        QCOMPARE(t.fake.count(kvt::AudioCall::CloseAllMedia), 0);
        w.cb_5->click();
        QVERIFY(w.finished());
        QCOMPARE(w.resultValue(), std::optional<QVariant>(1));
        QCOMPARE(t.fake.count(kvt::AudioCall::CloseAllMedia), 1);
        QCOMPARE(t.fake.count(kvt::AudioCall::Beep), 0);
    }

    // Three wrong picks, then the right ones: each wrong pick beeps five
    // times; the verdict counts them and the pass button stays off.
    void errors() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {})));
        const QStringList choices = shownChoices(w);
        for (int i = 0; i < 3; ++i)
            click(w, false);
        QCOMPARE(w.run.errjs, 3);
        QCOMPARE(shownChoices(w), choices); // the same gap and choices stay
        QCOMPARE(w.st_1->text(), "_at");
        QCOMPARE(t.fake.backend->calls,
                 QList<kvt::AudioCall>(3, {kvt::AudioCall::Beep, QString(), 5}));
        pickRight(w);
        pickRight(w);
        QCOMPARE(w.st_3->text(), "共选错了3次");
        QVERIFY(!w.cb_5->isEnabled());
        w.cb_5_clicked();
        QCOMPARE(t.ui.messages.texts(), QStringList{"出错次数大于0,不能在主表中增加学习次数"});
        QVERIFY(!w.finished());
        w.cb_2->click();
        QVERIFY(w.finished());
        QCOMPARE(w.resultValue(), std::optional<QVariant>(0));
        QCOMPARE(t.fake.count(kvt::AudioCall::CloseAllMedia), 1);
    }

    // An error-free run past the limit: "已超时" at once, then "全对，但超时了！".
    void lateRun() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {})));
        w.em_1->setValue(2);
        for (int i = 0; i < 3; ++i)
            w.timer();
        QCOMPARE(w.st_3->text(), "已超时");
        pickRight(w); // the run goes on after a time-out
        pickRight(w);
        QCOMPARE(w.st_3->text(), "全对，但超时了！");
        QVERIFY(!w.cb_5->isEnabled());
        QCOMPARE(w.st_7->text(), "3");
    }

    // Picks during the one-second pause and after the verdict are ignored;
    // the clock counts through the pause.
    // A double-click on a wrong letter is one wrong pick; Esc ends nothing.
    void doubleClickAndEsc() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {})));
        rt::advance(300);
        for (int s = 1; s <= 4; ++s)
            if (slot(w, s)->text() != w.run.puzzle.answer) {
                // The events as the platform sends them.
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                          QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                          QEvent::MouseButtonRelease}) {
                    QMouseEvent e(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                     : Qt::LeftButton,
                                  Qt::NoModifier);
                    QApplication::sendEvent(slot(w, s), &e);
                }
                break;
            }
        QCOMPARE(w.run.errjs, 1);
        QCOMPARE(t.fake.count(kvt::AudioCall::Beep), 1);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.finished());
    }

    void ignoredPicks() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {})));
        rt::advance(300);
        click(w, true);
        QVERIFY(w.pausing());
        click(w, false);
        click(w, true);
        QCOMPARE(w.run.errjs, 0);
        QCOMPARE(t.fake.count(kvt::AudioCall::Beep), 0);
        QCOMPARE(w.st_1->text(), "cat");
        rt::advance(700); // the clock's first second
        QCOMPARE(w.st_7->text(), "1");
        QVERIFY(w.pausing());
        QCOMPARE(w.st_1->text(), "cat");
        rt::advance(299);
        QVERIFY(w.pausing());
        rt::advance(1);
        QVERIFY(!w.pausing());
        QCOMPARE(w.st_1->text(), "_og");
        QCOMPARE(w.run.dzjs, 2);
        pickRight(w);
        QCOMPARE(w.st_3->text(), "恭喜您，过关了！");
        // After the verdict.
        const QStringList choices = shownChoices(w);
        click(w, false);
        click(w, true);
        QCOMPARE(w.run.errjs, 0);
        QVERIFY(!w.pausing());
        QCOMPARE(w.st_1->text(), "dog");
        QCOMPARE(shownChoices(w), choices);
        QCOMPARE(t.fake.count(kvt::AudioCall::Beep), 0);
        QVERIFY(w.cb_5->isEnabled());
        // Restart after the verdict: word 1 again, the clock from 0.
        w.cb_1->click();
        QVERIFY(w.st_3->isHidden());
        QVERIFY(!w.cb_5->isEnabled());
        QCOMPARE(w.st_5->text(), "第1");
        QCOMPARE(w.st_1->text(), "_at");
        QCOMPARE(w.run.ygm, 0);
        QVERIFY(!w.run.yts);
    }

    // Restart and closing cancel a pending pause.
    void cancelledPause() {
        Spelling t;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"cat", "dog"}, {"猫", "狗"})));
        click(w, true);
        t.random.answers = {2, 3, 1, 1, 1}; // the new puzzle of word 1
        w.cb_1->click();
        QVERIFY(!w.pausing());
        QCOMPARE(w.st_1->text(), "c_t");
        QCOMPARE(w.st_2->text(), "猫");
        rt::advance(2000);
        QCOMPARE(w.run.dzjs, 1);
        QCOMPARE(w.st_1->text(), "c_t");
        QCOMPARE(w.st_5->text(), "第1");
        // Picks count again at once.
        click(w, false);
        QCOMPARE(w.run.errjs, 1);
        // Closed through its title bar in the pause: no value, the media stop,
        // and the pause never ends.
        click(w, true);
        QVERIFY(w.requestClose());
        QVERIFY(w.finished());
        QVERIFY(!w.resultValue().has_value());
        QCOMPARE(t.fake.count(kvt::AudioCall::CloseAllMedia), 1);
        rt::advance(2000);
        QCOMPARE(w.run.dzjs, 1);
        QCOMPARE(w.st_1->text(), "cat");
    }

    // Opened by name, modal, as the learning window opens it.
    void registered() {
        Spelling t;
        rt::windows().removeAll(); // the drills' own registration only
        kvt3::drills::registerWindows();
        QVERIFY(rt::windows().has("w_dctk"));
        rt::windows().scriptModal("w_dctk", [](QWidget* window) {
            auto* w = qobject_cast<kvt3::WDctk*>(window);
            pickRight(*w);
            w->cb_5->click();
            return w->resultValue();
        });
        const std::optional<QVariant> result =
            rt::windows().exec("w_dctk", QVariant::fromValue(list({"a"}, {"一个"})));
        QCOMPARE(result, std::optional<QVariant>(1));
        QCOMPARE(t.fake.count(kvt::AudioCall::CloseAllMedia), 1);
    }

    // A right pick plays the word, in lower case, by the play mode.
    void playModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("1 wav") << 1 << int(kvt::AudioCall::PlayWav) << "wav/cat.wav";
        QTest::newRow("2 mp3") << 2 << int(kvt::AudioCall::PlayMedia) << "mp3/cat.mp3";
        QTest::newRow("3 wav, then mp3") << 3 << int(kvt::AudioCall::PlayMedia) << "wav/cat.wav";
        QTest::newRow("4 speech") << 4 << -1 << "";
    }
    void playModes() {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QString, file);
        kvt3::test::SoundFixture t(kvt3::test::Session::Connect::No);
        ScriptedRandom random;
        kvt3::g().g_plfs = mode;
        kvt3::WDctk w;
        w.opened(QVariant::fromValue(list({"Cat"}, {})));
        t.speech.engine->clearCalls();
        click(w, true);
        if (kind < 0) {
            QCOMPARE(t.speech.engine->spokenTexts(), (QStringList{" ", "cat"}));
            QVERIFY(t.audio->calls.isEmpty());
        } else {
            QCOMPARE(t.audio->calls,
                     (QList<kvt::AudioCall>{{kvt::AudioCall::Kind(kind), t.folder.file(file)}}));
            QVERIFY(t.speech.engine->spokenTexts().isEmpty());
        }
        rt::advance(1000);
        QCOMPARE(w.st_3->text(), "恭喜您，过关了！");
        w.cb_2->click();
        QVERIFY(!t.audio->calls.isEmpty());
        QCOMPARE(t.audio->calls.last().kind, kvt::AudioCall::CloseAllMedia);
    }
};

namespace {
const int kRegistered = kvt::test::registerTest([] { return new TestDctk; });
}

#include "test_dctk.moc"
