// The self-test count and its error rate.
#include "fake_speech.h"
#include "grid_columns.h"
#include "kvt3_session.h"

#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/selftest/display.h>
#include <kvt3/selftest/w_dccs.h>
#include <kvt3/selftest/w_pdxx.h>
#include <media/audio.h>
#include <review/schedule.h>
#include <rt/gbk.h>
#include <rt/process.h>
#include <rt/timing.h>
#include <rt/windows.h>
#include <sound/sound.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>
#include <ui/faces.h>

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

#include <grid/grid_view.h>
#include <ui/buttons.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <kvt3/common/statistics.h>
#include <rt/environment.h>

#include <QTest>

class TestSelfTest : public QObject {
    Q_OBJECT
private slots:
    void errorRate_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("thirds") << 1 << 3 << "33.33";
        QTest::newRow("two thirds, up") << 2 << 3 << "66.67";
        QTest::newRow("a half of a hundredth, up") << 1 << 32 << "3.13";
        QTest::newRow("whole") << 1 << 2 << "50";
        QTest::newRow("one decimal") << 1 << 8 << "12.5";
        QTest::newRow("all wrong") << 7 << 7 << "100";
        QTest::newRow("small") << 1 << 30000 << "0";
        QTest::newRow("just rounds up") << 1 << 20000 << "0.01";
    }
    void errorRate() {
        QFETCH(int, wrong);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(kvt3::errorRateText(wrong, total), text);
    }

    // Rows past the grid's end count as unmarked; only 对 and 错 count.
    void statistics_data() {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("ri");
        QTest::addColumn<QString>("text");
        QTest::newRow("all right") << QStringList{"对", "对"} << 2 << "全对。恭喜了！";
        QTest::newRow("all marked, some wrong")
            << QStringList{"对", "错", "对"} << 3 << "出错次数:1;出错率:33.33%";
        QTest::newRow("not finished")
            << QStringList{"对", "", "错"} << 3 << "出错次数:1;正确次数:1";
        QTest::newRow("rows removed since the fill")
            << QStringList{"对"} << 3 << "出错次数:0;正确次数:1";
        QTest::newRow("rows added after it")
            << QStringList{"错", "对", ""} << 2 << "出错次数:1;出错率:50%";
        QTest::newRow("empty list") << QStringList{} << 0 << "全对。恭喜了！";
    }
    void filters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("word") << "don't-stop."
                              << "dontstop"
                              << "'-.";
        QTest::newRow("letters only in 50 bytes")
            << QString(48, 'x') + "abc"
            << "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxab"
            << "";
        QTest::newRow("one leading mark goes") << "n. 书桌"
                                               << "n"
                                               << " 书桌";
        QTest::newRow("only one") << "//ab 桌"
                                  << "ab"
                                  << "/ 桌";
        QTest::newRow("a Chinese character whose second byte is A") << "丄b"
                                                                    << "b"
                                                                    << "丄";
        QTest::newRow("a tab stays at the end") << "v.\t走 \t"
                                                << "v"
                                                << "\t走 \t";
    }
    void filters() {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(QString, chinese);
        text.replace("\\t", "\t");
        QCOMPARE(kvt3::fhen(text), letters);
        QCOMPARE(kvt3::fhch(text), chinese.replace("\\t", "\t"));
    }

    void displayModes() {
        QCOMPARE(kvt3::shownMeaning(u'1', "/desk/ n. 书桌"),
                 std::optional<QString>("/desk/ n. 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'2', "/desk/ n. 书桌"), std::optional<QString>("n. 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'3', "/desk/ n. 书桌"), std::optional<QString>(" 书桌"));
        QCOMPARE(kvt3::shownMeaning(u'4', "x"), std::nullopt);
    }

    void statistics() {
        QFETCH(QStringList, marks);
        QFETCH(int, ri);
        QFETCH(QString, text);
        rt::GridData rows(kvt3::cyhx1Columns());
        for (const QString& m : marks) {
            const int row = rows.insertRow(0);
            rows.setItem(row, "da", "w");
            rows.setItem(row, "dc", m);
        }
        const kvt3::MarkCount c = kvt3::countMarks(rows, ri);
        QCOMPARE(kvt3::statisticsText(c, ri), text);
    }
};

namespace {
kvt3::DccsSt list(const QStringList& words, const QStringList& meanings) {
    kvt3::DccsSt st;
    st.dz = words;
    st.zw = meanings;
    return st;
}
QStringList column(const rt::GridData& rows, const char* name) {
    return kvt::test::column(rows, name, "<null>");
}
} // namespace

namespace {

// The word list's session: no bank.
struct Listing : kvt3::test::Session {
    Listing() : Session(Connect::No) {}
};

// A session with no bank whose voice (voice and output 1) speaks on a
// recording engine.
struct Speaking : kvt3::test::Session {
    kvt3::test::FakeSpeech speech;
    Speaking() : Session(Connect::No) {
        kvt3::g().index1 = 1;
        kvt3::g().index2 = 1;
    }
};

// A session with wav files of the given words in its folder, played by a
// fake sound player with one device, for a test of the list's continuous
// playback.
struct PlayingFiles : kvt3::test::Session {
    kvt::test::FakeSound sound;
    kvt::FakeAudioBackend* backend = sound.backend;
    explicit PlayingFiles(const QStringList& words, Connect connect = Connect::No)
        : Session(connect) {
        kvt3::g().lui_numdevs = 1;
        QDir(folder.path()).mkpath("wav");
        for (const QString& word : words)
            kvt::test::writeFile(folder.file("wav/" + word + ".wav"), "RIFF");
    }
};

} // namespace

class TestWordList : public QObject {
    Q_OBJECT
private slots:
    // Under the grid only the count text takes the spare width: the size box
    // and 清空 keep theirs (清空 its design width, scaled), list or no list.
    void sizeBoxAndClearKeepTheirWidth_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("clearWidth");
        QTest::newRow("1280x800, no list") << QSize(1280, 800) << QStringList{} << 101;
        QTest::newRow("1280x800, a list") << QSize(1280, 800) << QStringList{"desk", "pen"} << 101;
        QTest::newRow("1024x768, no list") << QSize(1024, 768) << QStringList{} << 80;
    }
    void sizeBoxAndClearKeepTheirWidth() {
        QFETCH(QSize, screen);
        QFETCH(QStringList, words);
        QFETCH(int, clearWidth);
        Listing t;
        kvt3::g().newwidth1 = screen.width();
        kvt3::g().newheight1 = screen.height();
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list(words, {})));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activated();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(w.st_1->isVisible(), !words.isEmpty());
        QCOMPARE(w.em_3->width(), w.em_3->sizeHint().width());
        QCOMPARE(w.cb_8->width(), clearWidth);
        QVERIFY(w.em_3->x() < w.cb_8->x());
    }

    // Each activation fills the words (meanings held back) until a refused
    // close; a reopen hands over the new list.
    void fillOnActivation() {
        PlayingFiles t({"cat", "dog", "ink"});
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"desk", "pen", "ink"}, {"/desk/ 书桌", "钢笔"})));
        w.activated();
        QCOMPARE(column(w.rows(), "da"), (QStringList{"desk", "pen", "ink"}));
        QCOMPARE(column(w.rows(), "lx2"), (QStringList{"<null>", "<null>", "<null>"}));
        QStringList held; // the meanings held back with their rows
        for (int row = 1; row <= w.rows().rowCount(); ++row)
            held << w.rows().rowKey(row).toString();
        QCOMPARE(held, (QStringList{"/desk/ 书桌", "钢笔", ""}));
        QCOMPARE(w.st_1->text(), "单词总数:3");
        QCOMPARE(w.dw_1->currentRow(), 1);
        QCOMPARE(w.ddlb_1->currentIndex(), 2);
        w.reopened(QVariant::fromValue(list({"cat", "dog"}, {"猫", "狗"})));
        w.activated();
        QCOMPARE(column(w.rows(), "da"), (QStringList{"cat", "dog", "ink"}));
        QCOMPARE(w.zdi, 2);
        QCOMPARE(w.st_1->text(), "单词总数:3");
        // A close refused while 连播wav runs: the box's activation and later
        // ones leave the list, and 清空 waits for the run.
        w.show();
        bool refused = false;
        int kept = 0;
        rt::Timer during(&w, [&] {
            during.stop();
            refused = !w.closeQuery();
            w.cb_8->click();
            kept = w.rows().rowCount();
            w.cbx_2->setChecked(false);
        });
        during.start(1000);
        w.cbx_2->click();
        QVERIFY(refused);
        QCOMPARE(kept, 3);
        QCOMPARE(
            t.ui.messages.texts(),
            (QStringList{
                "录音或连播wav未结束(使连播wav复选框处于未选状态，就能结束连播)，不能关闭窗口。",
                "录音或连播wav未结束(使连播wav复选框处于未选状态，就能结束连播)"
                "，不能清空数据窗口内容。"}));
        w.reopened(QVariant::fromValue(list({"x"}, {})));
        w.activated();
        QCOMPARE(column(w.rows(), "da"), (QStringList{"cat", "dog", "ink"}));
        w.cb_8->click();
        QCOMPARE(w.rows().rowCount(), 0);
        QVERIFY(w.closeQuery());
    }

    // However 连播wav ends, it is unticked, so the read-aloud works again.
    void playbackEndsUnticked_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("an empty list") << true;
        QTest::newRow("a speech failure") << false;
    }
    void playbackEndsUnticked() {
        QFETCH(bool, empty);
        PlayingFiles t({"ab"});
        kvt3::test::FakeSpeech speech;
        kvt3::g().index1 = 1;
        kvt3::g().index2 = 1;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"ab"}, {})));
        w.show();
        w.activated();
        if (empty)
            w.rows().reset();
        else
            speech.engine->failNextCall(kvt::SpeechResult::Kind::PropertyFailed);
        w.cbx_2->click();
        QVERIFY(!w.cbx_2->isChecked());
        QVERIFY(kvt3::g().xhjs());
        kvt3::g().index1 = 1; // a failure stores its code; a new start reads it back
        w.rows().reset();
        w.rows().setItem(w.rows().insertRow(0), "da", "cd");
        speech.engine->clearCalls();
        w.cb_9->click();
        QCOMPARE(speech.engine->spokenTexts(), QStringList{"cd"});
    }

    void insertTextSizeAndSaveAs() {
        Listing t;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"a", "b"}, {"甲", "乙"})));
        w.activated();
        w.dw_1->setCurrentRow(2);
        w.cb_13->click(); // below the last row: appended
        w.dw_1->setCurrentRow(1);
        w.cb_12->click(); // above the first
        QCOMPARE(column(w.rows(), "da"), (QStringList{"<null>", "a", "b", "<null>"}));
        QCOMPARE(w.ri, 2); // inserted rows are not counted
        w.em_3->setValue(30);
        QCOMPARE(w.rows().columnAt(1).font->pointSize(), 30);
        QCOMPARE(w.rows().columnAt(2).font->pointSize(), 30);
        QVERIFY(!w.rows().columnAt(3).font);
        QTemporaryDir dir;
        t.ui.dialogs.answers << rt::FileChoice{rt::FileChoice::Status::Chosen,
                                               dir.filePath("list.txt"), "list.txt", 0};
        w.cb_3->click();
        QCOMPARE(rt::decodeText(kvt::test::readFile(dir.filePath("list.txt"))),
                 "\t\t\r\na\t\t\r\nb\t\t\r\n\t\t\r\n");
    }

    // 清空 empties the list for good: a later activation (a message box, a
    // return from another program) does not bring the old list back, and the
    // buttons and the count stay; a new list fills again.
    void clearOutlastsActivations() {
        Listing t;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"desk", "pen"}, {"书桌", "钢笔"})));
        w.activated();
        w.cb_8->click();
        w.cb_11->click(); // empty clipboard: a message box
        w.activated();
        QCOMPARE(t.ui.messages.texts(), QStringList{"剪贴板中没有内容或不能粘贴"});
        QCOMPARE(w.rows().rowCount(), 0);
        QCOMPARE(w.st_1->text(), "单词总数:2");
        QVERIFY(w.cb_6->isEnabled() && w.cb_4->isEnabled() && !w.st_1->isHidden());
        w.reopened(QVariant::fromValue(list({"cat"}, {"猫"})));
        w.activated();
        QCOMPARE(column(w.rows(), "da"), QStringList{"cat"});
        QCOMPARE(w.st_1->text(), "单词总数:1");
        w.cbx_1->setChecked(false);
        w.rowClicked(1);
        QCOMPARE(w.rows().itemText(1, "lx2"), "猫");
    }

    // A click reveals the meaning the row was filled with, wherever inserts
    // have moved it; inserted and pasted rows have none to reveal.
    // A run of the list holds the program open: the main window's close is
    // refused and the list keeps its rows and marks; after the run, the
    // main window closes the program.
    void runsHoldTheProgramOpen_data() {
        QTest::addColumn<bool>("recording");
        QTest::newRow("连播wav") << false;
        QTest::newRow("录音") << true;
    }
    void runsHoldTheProgramOpen() {
        QFETCH(bool, recording);
        PlayingFiles t({"cat", "dog"}, PlayingFiles::Connect::Yes);
        QVERIFY(t.ready);
        kvt3::test::FakeSpeech speech;
        kvt3::Globals& G = kvt3::g();
        G.xxcs1 = "9";
        G.fxd = kvt::parseReviewCycle("1t2t4t7t15t30t60t");
        G.dqsj = QDate::currentDate();
        QWidget* main = rt::windows().open("w_main");
        QVERIFY(main);
        QVERIFY(QTest::qWaitFor(
            [&] { return G.index1 == 1; })); // the main window's speech set-up has run
        G.index3 = G.index4 = 1;
        kvt3::DccsSt st;
        st.dz = QStringList{"cat", "dog"};
        st.zw = QStringList{"猫", "狗"};
        auto* list =
            qobject_cast<kvt3::WDccs*>(rt::windows().open("w_dccs", QVariant::fromValue(st)));
        QVERIFY(list);
        list->activated();
        list->rows().setItem(1, "dc", "对");
        list->rows().setItem(2, "dc", "错");
        auto tryClose = [main] {
            try {
                return rt::hooksOf(main)->closeQuery();
            } catch (const rt::Halted&) {
                return true;
            }
        };
        bool asked = false, closed = true;
        auto during = [&] {
            if (asked)
                return;
            asked = true;
            closed = tryClose();
            list->cbx_2->setChecked(false);
        };
        rt::Timer timer(list, during);
        if (recording) {
            list->cbx_4->setChecked(false);
            t.ui.dialogs.answers << rt::FileChoice{
                rt::FileChoice::Status::Chosen, t.folder.path(), {}, 0};
            speech.engine->onCall = [&](const kvt::FakeSpeechCall& c) {
                if (c.call == "waitUntilDone")
                    during();
            };
            list->cb_ly->click();
            speech.engine->onCall = {};
        } else {
            timer.start(1000);
            list->cbx_2->click();
        }
        QVERIFY(asked);
        QVERIFY(!closed);
        QVERIFY(t.ui.messages.texts().first().startsWith("录音或连播wav未结束"));
        QVERIFY(rt::windows().isOpen("w_dccs"));
        QCOMPARE(list->rows().rowCount(), 2);
        QCOMPARE(list->rows().itemText(1, "dc"), QString("对"));
        QCOMPARE(list->rows().itemText(2, "dc"), QString("错"));
        QVERIFY(G.xhjs());
        QVERIFY(tryClose());
    }

    void revealFollowsTheRow_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("向上插入") << 0 << QStringList{"/desk/ n. 书桌", "<null>", "钢笔", "墨水"};
        QTest::newRow("向下插入") << 1 << QStringList{"/desk/ n. 书桌", "<null>", "钢笔", "墨水"};
        QTest::newRow("pasted after 清空") << 2 << QStringList{"<null>", "狗的"};
    }
    void revealFollowsTheRow() {
        QFETCH(int, change);
        QFETCH(QStringList, shown);
        Listing t;
        kvt3::WDccs w;
        w.opened(
            QVariant::fromValue(list({"desk", "pen", "ink"}, {"/desk/ n. 书桌", "钢笔", "墨水"})));
        w.activated();
        w.cbx_1->setChecked(false);
        if (change == 2) {
            w.cb_8->click();
            t.ui.clipboard.setText("cat\r\ndog\t狗的\r\n");
            w.cb_11->click();
        } else {
            w.dw_1->setCurrentRow(change == 0 ? 2 : 1);
            (change == 0 ? w.cb_12 : w.cb_13)->click();
            w.rows().setItem(2, "da", "new");
        }
        for (int row = 1; row <= w.rows().rowCount(); ++row)
            w.rowClicked(row);
        QCOMPARE(column(w.rows(), "lx2"), shown);
        QCOMPARE(w.ri, 3);
    }

    // The display modes take each filled row's own meaning, and an inserted
    // row's own text; a filled row with no meaning stays as it is.
    void displayModesAfterInsert_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("1") << 0 << QStringList{"/desk/ n. 书桌", "自己", "/pen/ 钢笔", "<null>"};
        QTest::newRow("3") << 2 << QStringList{" 书桌", "自己", "钢笔", "<null>"};
    }
    void displayModesAfterInsert() {
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        Listing t;
        kvt3::WDccs w;
        w.opened(
            QVariant::fromValue(list({"desk", "pen", "ink"}, {"/desk/ n. 书桌", "/pen/ 钢笔"})));
        w.activated();
        w.dw_1->setCurrentRow(2);
        w.cb_12->click();
        w.rows().setItem(2, "lx2", " 自己 ");
        w.ddlb_1->setCurrentIndex(mode);
        w.cb_15->click();
        QCOMPARE(column(w.rows(), "lx2"), shown);
    }

    // The volume bar moves by 10 a key, both bars by 1 a page.
    void voiceBarSteps_data() {
        QTest::addColumn<bool>("volume");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("volume, arrow") << true << int(Qt::Key_Left) << 90;
        QTest::newRow("volume, page") << true << int(Qt::Key_PageDown) << 99;
        QTest::newRow("rate, arrow") << false << int(Qt::Key_Right) << 1;
        QTest::newRow("rate, page") << false << int(Qt::Key_PageUp) << 1;
    }
    void voiceBarSteps() {
        QFETCH(bool, volume);
        QFETCH(int, key);
        QFETCH(int, value);
        Listing t;
        kvt3::WDccs w;
        QSlider* bar = volume ? w.htb_1 : w.htb_2;
        QTest::keyClick(bar, Qt::Key(key));
        QCOMPARE(bar->value(), value);
    }

    // The text size changes the size only: the word stays Arial, the meaning
    // keeps the face of the phonetic font or of the display mode.
    void textSizeKeepsFaces() {
        Listing t;
        kvt3::g().g_zjzt = true;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"desk"}, {"/desk/ 书桌"})));
        w.activated();
        const auto look = [&](int column) {
            const QFont f = w.rows().columnAt(column).font.value_or(QFont());
            return f.family() + " " + QString::number(f.pointSize());
        };
        w.em_3->setValue(30);
        QCOMPARE(look(1), "Arial 30");
        QCOMPARE(look(2), kvt::kOwnPhoneticFace + " 30");
        w.ddlb_1->setCurrentIndex(2);
        w.cb_15->click();
        QCOMPARE(look(2), "Arial 30");
        w.em_3->setValue(20);
        QCOMPARE(look(1), "Arial 20");
        QCOMPARE(look(2), "Arial 20");
    }

    void emptyListDisablesTheTest() {
        Listing t;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(kvt3::DccsSt{}));
        w.activated();
        QVERIFY(!w.cb_6->isEnabled() && !w.cb_4->isEnabled());
        QVERIFY(w.st_1->isHidden());
        w.cb_11->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"剪贴板中没有内容或不能粘贴"});
        t.ui.clipboard.setText("cat\t猫\r\ndog\t狗\t错\r\n");
        w.cb_11->click();
        QCOMPARE(column(w.rows(), "dc"), (QStringList{"<null>", "错"}));
        QVERIFY(!w.cb_6->isEnabled());
    }

    // The spelling pattern: the dialog always starts at 1; its answer becomes
    // the button's caption and turns spelling on; the list is not refilled.
    void spellingPattern() {
        Listing t;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"desk"}, {"书桌"})));
        w.activated();
        QStringList started;
        rt::windows().scriptModal("w_pdxx", [&started](QWidget* d) {
            auto* p = static_cast<kvt3::WPdxx*>(d);
            started << (p->rb_1->isChecked() ? "1" : "?");
            p->rb_3->click();
            p->cb_1->click();
            return p->resultValue();
        });
        w.rows().setItem(1, "da", "typed");
        w.cb_5->click();
        QCOMPARE(w.cb_5->text(), "3");
        QVERIFY(w.cbx_6->isChecked());
        w.activated();
        QCOMPARE(w.rows().itemText(1, "da"), "typed");
        w.cbx_6->setChecked(false);
        w.cb_5->click();
        QCOMPARE(started, (QStringList{"1", "1"}));
        QVERIFY(w.cbx_6->isChecked());
        w.ddlb_2->activated(2);
        QCOMPARE(w.yyyz, 3);
    }

    void readAloud() {
        Speaking t;
        kvt::FakeSpeechEngine* engine = t.speech.engine;
        kvt3::g().index3 = 2;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"ab", "", "c-d"}, {"甲", "乙", "丙"})));
        w.show(); // a run ends when its window is gone
        w.activated();
        w.rows().setItem(1, "lx2", " 甲 ");
        w.rows().setItem(2, "lx2", "乙");
        w.rows().setItem(3, "lx2", "");
        // Interval read-aloud, two passes, spelled, with the meanings.
        w.em_1->setValue(2);
        w.cbx_6->setChecked(true);
        w.cbx_3->setChecked(true);
        engine->clearCalls();
        w.cb_9->click();
        QCOMPARE(
            engine->spokenTexts(),
            (QStringList{"ab", "a", "b", "甲", "乙", "c-d", "c", "d", "ab", "<SPELL>ab</SPELL>",
                         "甲", "<SPELL></SPELL>", "乙", "c-d", "<SPELL>cd</SPELL>"}));
        for (const kvt::FakeSpeechCall& c : engine->calls())
            if (c.call == "speak")
                QCOMPARE(c.voice, c.text.contains(QRegularExpression("[甲乙]")) ? 2 : 1);
        QVERIFY(w.vpb_1->isHidden());
        QVERIFY(w.cb_14->isEnabled() && w.cb_stop->isEnabled() && w.cb_ly->isEnabled());
        // The sentence: the list three times, trimmed, at once.
        w.cbx_3->setChecked(false);
        w.em_1->setValue(3);
        engine->clearCalls();
        w.cb_14->click();
        QCOMPARE(engine->spokenTexts(), (QStringList{" ", "ab    c-d  ab    c-d  ab    c-d  "}));
        QVERIFY(w.readjz && w.readstop);
        // Pause and resume only while a sentence runs.
        w.cb_stop->click();
        QCOMPARE(w.cb_stop->text(), "继续");
        w.cb_stop->click();
        QCOMPARE(w.cb_stop->text(), "暂停");
        w.cb_10->click();
        QVERIFY(!w.readjz);
        w.cb_stop->click();
        QVERIFY(!w.cb_stop->isEnabled());
        // A row never filled leaves no sentence.
        w.rows().insertRow(0);
        w.cb_14->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"朗读的句子无效"});
        QVERIFY(w.readjz);
        // Closing with the shared voice paused lets it speak again.
        w.cb_stop->click();
        QVERIFY(kvt::currentSpeech()->isPaused());
        w.closing();
        QVERIFY(!kvt::currentSpeech()->isPaused());
    }

    // Rows removed during a run end it at the last row; a close asked for
    // during a run waits for it, and the run stops at its next pause.
    void readAloudMidRun() {
        Speaking t;
        kvt::FakeSpeechEngine* engine = t.speech.engine;
        auto* w = new kvt3::WDccs;
        w->opened(QVariant::fromValue(list({"a1", "b2", "c3", "d4"}, {})));
        w->show();
        w->activated();
        rt::Timer cut(nullptr, [w] {
            w->rows().deleteRow(4);
            w->rows().deleteRow(3);
        });
        cut.start(1500); // during the pause before the second word
        engine->clearCalls();
        w->cb_9->click();
        cut.stop();
        QCOMPARE(engine->spokenTexts(), (QStringList{"a1", "b2"}));
        QVERIFY(w->vpb_1->isHidden());
        // 停止朗读 pressed mid-run: the row under way is finished, no later one.
        w->rows().setItem(w->rows().insertRow(0), "da", "e5");
        rt::Timer stop(nullptr, [w] { w->cb_10->click(); });
        stop.start(1500);
        engine->clearCalls();
        w->cb_9->click();
        stop.stop();
        QCOMPARE(engine->spokenTexts(), (QStringList{"a1", "b2"}));
        QVERIFY(w->vpb_1->isHidden() && w->readstop);
        QVERIFY(!w->cb_stop->isEnabled()); // only a finished run gives 暂停 back
        QPointer<kvt3::WDccs> alive(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        rt::Timer close(nullptr, [w] { w->close(); });
        close.start(1500);
        engine->clearCalls();
        w->cb_9->click();
        QCOMPARE(engine->spokenTexts(), QStringList{"a1"});
        QTRY_VERIFY(!alive || !alive->isVisible());
    }

    // The list plays round until unticked; meanwhile the window cannot close.
    void continuousPlayback() {
        Speaking t;
        kvt::FakeSpeechEngine* engine = t.speech.engine;
        kvt3::g().lui_numdevs = 1;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"ab", "c-d"}, {"甲", "乙"})));
        w.show();
        w.activated();
        w.cb_5->setText("2"); // spell every character, slowly
        w.cbx_6->setChecked(true);
        bool refused = false;
        rt::Timer stop(&w, [&] {
            refused = !w.closeQuery() && !kvt3::g().xhjs();
            QVERIFY(!w.cb_9->isEnabled() && !w.vpb_1->isHidden());
            w.cbx_2->setChecked(false);
        });
        stop.start(12000); // pauses of 1 s: a little over one round
        engine->clearCalls();
        w.cbx_2->click();
        QVERIFY(refused);
        QStringList heard;
        for (const QString& t : engine->spokenTexts())
            if (!t.trimmed().isEmpty())
                heard << t;
        QCOMPARE(heard.mid(0, 9), (QStringList{"ab", "a", "b", "c-d", "c", "-", "d", "ab", "a"}));
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(w.vpb_1->isHidden() && w.cb_9->isEnabled() && w.cb_ly->isEnabled());
        QVERIFY(w.closeQuery());
    }

    // 拼读's pattern: 1 the letters at rate 0, 2 the word slowly, 3 the
    // letters slowly, a second's pause, then the letters at rate 0.
    void spellingPatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("1") << "1" << QStringList{"rate 0", "a", "b"};
        QTest::newRow("2") << "2" << QStringList{"rate -10", "a", "-", "b", "rate 0"};
        QTest::newRow("3") << "3"
                           << QStringList{"rate -10", "a", "b", "rate 0", "rate 0", "a", "b"};
    }
    void spellingPatterns() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, heard);
        Speaking t;
        kvt3::g().lui_numdevs = 1;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"a-b"}, {"甲"})));
        w.show();
        w.activated();
        w.cb_5->setText(pattern);
        w.cbx_6->setChecked(true);
        rt::Timer stop(&w, [&] { w.cbx_2->setChecked(false); });
        stop.start(2500); // past the first word's spelling
        t.speech.engine->clearCalls();
        w.cbx_2->click();
        QStringList calls;
        bool spelling = false; // from the word itself on
        for (const kvt::FakeSpeechCall& c : t.speech.engine->calls()) {
            if (c.call == "speak" && c.text == "a-b")
                spelling = true;
            else if (spelling && c.call == "setRate")
                calls << "rate " + QString::number(c.flags);
            else if (spelling && c.call == "speak" && !c.text.trimmed().isEmpty())
                calls << c.text;
        }
        QCOMPARE(calls.mid(0, heard.size()), heard);
    }

    void fileNames() {
        QTemporaryDir dir;
        const QString hbly = dir.filePath("hbly.wav");
        QCOMPARE(kvt3::freeWavName(hbly), hbly);
        kvt::test::writeFile(hbly, "x");
        kvt::test::writeFile(dir.filePath("hbly1.wav"), "x");
        QCOMPARE(kvt3::freeWavName(hbly), dir.filePath("hbly2.wav"));
        kvt::test::writeFile(dir.filePath("x.WAV"), "x");
        QCOMPARE(kvt3::freeWavName(dir.filePath("x.WAV")), dir.filePath("x1.wav"));
        QCOMPARE(kvt3::wordWavPath(dir.path(), "go"), dir.filePath("go.wav"));
        QCOMPARE(kvt3::wordWavPath(dir.path(), QString(50, 'a')),
                 dir.filePath(QString(50, 'a') + ".wav"));
        QCOMPARE(kvt3::wordWavPath(dir.path(), QString(51, 'a')), dir.filePath("sentence.wav"));
        // A word never leads the file out of the chosen folder.
        for (const char* word : {"../x", "a/b", "a\\b", "..", "what?"})
            QCOMPARE(kvt3::wordWavPath(dir.path(), word), dir.filePath("sentence.wav"));
    }

    void recording() {
        Speaking t;
        kvt::FakeSpeechEngine* engine = t.speech.engine;
        kvt3::g().index3 = 2;
        kvt3::g().index4 = 3;
        QDir(t.folder.path()).mkpath("wav");
        kvt::test::writeFile(t.folder.file("wav/go.wav"), "RIFF");
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"go", "", "go"}, {"走", "空", "又"})));
        w.activated();
        w.rows().setItem(1, "lx2", "走");
        // Cancelled: nothing happens.
        w.cb_ly->click();
        QCOMPARE(t.ui.messages.texts(), QStringList{"操作被取消"});
        // One file per word: go.wav, then go1.wav; the empty row records nothing.
        w.cbx_4->setChecked(false);
        w.cbx_5->setChecked(true);
        w.em_2->setValue(2);
        t.ui.dialogs.answers << rt::FileChoice{
            rt::FileChoice::Status::Chosen, t.folder.path(), {}, 0};
        engine->clearCalls();
        w.cb_ly->click();
        QCOMPARE(t.ui.messages.texts().last(), "录音结束");
        QStringList files, said;
        for (const kvt::FakeSpeechCall& c : engine->calls()) {
            if (c.call == "beginFile")
                files << QFileInfo(c.text).fileName();
            if (c.call == "speak" || c.call == "speakWavFile")
                said << (c.call == "speak" ? c.text : "wav:" + QFileInfo(c.text).fileName());
        }
        QCOMPARE(files, (QStringList{"go.wav", "go1.wav"}));
        QCOMPARE(said, (QStringList{"<SILENCE MSEC=\"1000\"/>", "wav:go.wav",
                                    "<SILENCE MSEC=\"2000\"/>", "走", "<SILENCE MSEC=\"2000\"/>",
                                    "<SILENCE MSEC=\"1000\"/>", "wav:go.wav",
                                    "<SILENCE MSEC=\"2000\"/>"})); // row 3's meaning is held back
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(w.cb_ly->isEnabled() && w.cb_10->isEnabled() && w.vpb_1->isHidden());
        QCOMPARE(engine->calls().last().call, "selectOutput"); // back to the speakers
        // A failure midway: the file is ended, the speakers are back, the
        // list stays and the program is not restarted.
        w.cbx_4->setChecked(true);
        t.ui.dialogs.answers << rt::FileChoice{
            rt::FileChoice::Status::Chosen, t.folder.file("all.wav"), {}, 0};
        engine->clearCalls();
        engine->failCall("speakWavFile", kvt::SpeechResult::Kind::CallFailed, "disk full");
        w.cb_ly->click();
        QVERIFY(!t.ui.dialogs.requests.last().overwritePrompt); // a taken name gets a new one
        QCOMPARE(t.ui.messages.texts().last(), "录音出错:disk full");
        QCOMPARE(t.ui.restarts, 0);
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(w.cb_ly->isEnabled() && w.cb_10->isEnabled());
        QCOMPARE(w.rows().rowCount(), 3);
        QStringList tail;
        for (const kvt::FakeSpeechCall& c : engine->calls())
            tail << c.call;
        QVERIFY(tail.contains("endFile"));
        QCOMPARE(tail.last(), "selectOutput");
    }

    // Wav files playing: n times each with s seconds after each playing (0
    // counts as 1), round the list; an empty list ends at once.
    void playbackTiming() {
        PlayingFiles t({"ab", "cd"});
        kvt::FakeAudioBackend* backend = t.backend;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"ab", "cd"}, {})));
        w.show();
        w.activated();
        w.em_1->setValue(2);
        w.em_2->setValue(3);
        const qint64 t0 = rt::monotonicMs();
        rt::Timer watch(&w, [&] {
            if (rt::monotonicMs() - t0 >= 15000)
                w.cbx_2->setChecked(false);
        });
        watch.start(500);
        w.cbx_2->click();
        QStringList played;
        for (const kvt::AudioCall& c : backend->calls)
            if (c.kind == kvt::AudioCall::PlayWav)
                played << QFileInfo(c.path).baseName();
        // 3 s after each playing, round the list; unticked at 15 s, the
        // word under way still gets its second playing.
        QCOMPARE(played, (QStringList{"ab", "ab", "cd", "cd", "ab", "ab"}));
        // Interval 0 pauses 1 s; an empty list ends at once.
        watch.stop();
        w.em_2->setValue(0);
        w.em_1->setValue(1);
        backend->calls.clear();
        const qint64 t1 = rt::monotonicMs();
        rt::Timer stop(&w, [&] { w.cbx_2->setChecked(false); });
        stop.start(2500);
        w.cbx_2->click();
        QCOMPARE(backend->calls.size(), 3); // at 0, 1 s and 2 s
        QVERIFY(rt::monotonicMs() - t1 <= 3000);
        w.rows().reset();
        w.cbx_2->setChecked(true);
        w.cbx_2->clicked(true);
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(w.vpb_1->isHidden());
    }

    // Show the meanings in a form, reveal one by a row click, mark, count.
    void selfTest() {
        Listing t;
        kvt3::WDccs w;
        w.opened(QVariant::fromValue(list({"desk", "pen", "ink"}, {"/desk/ n. 书桌", "钢笔", ""})));
        w.activated();
        w.cbx_1->setChecked(false);
        w.ddlb_1->setCurrentIndex(2);
        w.cb_15->click();
        QCOMPARE(column(w.rows(), "lx2"), (QStringList{" 书桌", "钢笔", "<null>"}));
        QVERIFY(w.cbx_5->isChecked() && w.cbx_6->isChecked());
        QCOMPARE(w.em_1->value(), 3);
        QCOMPARE(w.em_2->value(), 3);
        w.cb_6->click(); // restart: all hidden again
        QCOMPARE(column(w.rows(), "lx2"), (QStringList{"", "", ""}));
        w.rowClicked(1); // revealed in full
        QCOMPARE(w.rows().itemText(1, "lx2"), "/desk/ n. 书桌");
        QCOMPARE(w.dw_1->currentRow(), 1);
        w.rows().setItem(1, "dc", "对");
        w.rows().setItem(2, "dc", "错");
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), "出错次数:1;正确次数:1");
        w.rows().setItem(3, "dc", "对");
        w.cb_4->click();
        QCOMPARE(w.st_1->text(), "出错次数:1;出错率:33.33%");
        // A row added after the fill is never revealed from the list.
        const int added = w.rows().insertRow(0);
        w.rows().setItem(added, "da", "new");
        w.rows().setItem(added, "lx2", "typed");
        w.rowClicked(added);
        QCOMPARE(w.rows().itemText(added, "lx2"), "typed");
    }
};

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestSelfTest a;
    TestWordList b;
    return QTest::qExec(&a, argc, argv) + QTest::qExec(&b, argc, argv) +
           kvt::test::runRegisteredTests(argc, argv);
}
#include "test_selftest.moc"
