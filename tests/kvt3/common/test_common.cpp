/*
 * Qt tests of the batch-change instruction parser, the phonetic split and join, the phonetic input
 * dialog, playing a word by play mode and counting sound devices. Each data-driven slot pairs a
 * _data table with a checker that fetches the row's columns in order and compares the parser's or
 * splitter's result. The dialog and player tests open a Session without a database connection and
 * set fields of the global settings object before acting; the sound and speech fakes record what
 * was played or spoken, and the session records the messages shown.
 */
#include "fake_speech.h"
#include "kvt3_session.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/batch_change.h>
#include <kvt3/common/phonetic_input.h>
#include <kvt3/common/player.h>
#include <kvt3/common/w_yblr.h>
#include <media/media.h>

#include <rt/environment.h>
#include <rt/profile.h>
#include <sound/sound.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void batchInstructions_data() {
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        using K = kvt3::BatchChange::Kind;
        // Each instruction is a count, the letter c and a date or none; a count of -1 leaves the
        // count as it is.
        QTest::newRow("defaults") << "-1cnone" << int(K::Nothing) << 0 << "";
        QTest::newRow("both") << "3c2013-02-23" << int(K::CountAndDate) << 3 << "";
        QTest::newRow("date only") << "-1c2013-02-23" << int(K::DateOnly) << 0 << "";
        QTest::newRow("count only") << "5cnone" << int(K::CountOnly) << 5 << "";
        // An empty count reads as 0 and still changes the count.
        QTest::newRow("empty count is 0") << "cnone" << int(K::CountOnly) << 0 << "";
        QTest::newRow("auto today") << "zd1_none" << int(K::AutoToday) << 0 << "";
        QTest::newRow("auto program day") << "zd2_none" << int(K::AutoProgramDay) << 0 << "";
        // February 30 is no date: nothing changes and the error names the text.
        QTest::newRow("bad date") << "3c2013-02-30" << int(K::Nothing) << 0
                                  << "日期输入错误2013-02-30";
        // 999999 is above 32767, so nothing changes and the count stays 0.
        QTest::newRow("too large")
            << "999999cnone" << int(K::Nothing) << 0 << "学习次数超出范围(0至32767):999999";
    }
    void batchInstructions() {
        QFETCH(QString, s);
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QString, error);
        const kvt3::BatchChange c = kvt3::parseBatchChange(s);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.count, count);
        QCOMPARE(c.error, error);
    }

    void split_data() {
        QTest::addColumn<QString>("lx2");
        QTest::addColumn<QString>("transcription");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("saved");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        // The stored form is a slash and a blank, the transcription, a slash, then the meaning.
        QTest::newRow("stored form") << "/ abc/单词"
                                     << "abc"
                                     << "单词"
                                     << "/ abc/单词";
        // A bracketed transcription is saved in the slash form.
        QTest::newRow("brackets") << "[abc]单词"
                                  << "abc"
                                  << "单词"
                                  << "/ abc/单词";
        // The join wraps the transcription as it stands, so its own leading slash stays inside:
        // "/abc" is saved as "/ /abc/单词".
        QTest::newRow("lone slash kept") << "/abc/ 单词"
                                         << "/abc"
                                         << "单词"
                                         << "/ /abc/单词";
        QTest::newRow("meaning only") << "单词"
                                      << ""
                                      << "单词"
                                      << "单词";
        QTest::newRow("no meaning") << "/ abc/"
                                    << "abc"
                                    << ""
                                    << "/ abc/";
        // A transcription without a letter is none: the whole text is the meaning.
        QTest::newRow("no letter") << "/ 5/单词"
                                   << ""
                                   << "/ 5/单词"
                                   << "/ 5/单词";
        // A slash or bracket after the start belongs to the meaning.
        QTest::newRow("slash in meaning") << "n. 和/与"
                                          << ""
                                          << "n. 和/与"
                                          << "n. 和/与";
        QTest::newRow("bracket in meaning") << "[口] 嘴"
                                            << ""
                                            << "[口] 嘴"
                                            << "[口] 嘴";
        QTest::newRow("blanks trimmed") << "  单词 "
                                        << ""
                                        << "单词"
                                        << "单词";
    }
    void split() {
        QFETCH(QString, lx2);
        QFETCH(QString, transcription);
        QFETCH(QString, meaning);
        QFETCH(QString, saved);
        const kvt3::PhoneticParts p = kvt3::splitPhonetic(lx2);
        QCOMPARE(p.transcription, transcription);
        QCOMPARE(p.meaning, meaning);
        // The join of the split parts must give the saved form.
        QCOMPARE(kvt3::joinPhonetic(p.transcription, p.meaning), saved);
    }

    void dialogFieldsAndButtons() {
        kvt3::test::Session s(kvt3::test::Session::Connect::No);
        // g_zjzt on means the program's own phonetic face is used and the first radio button is
        // offered.
        kvt3::g().g_zjzt = true;
        kvt3::WYblr d;
        d.opened(QString("[kat] 猫"));
        QCOMPARE(d.sle_1->text(), QString("kat"));
        QCOMPARE(d.sle_2->text(), QString("猫"));
        QVERIFY(d.rb_1->isChecked() && d.rb_1->isEnabled());
        QCOMPARE(d.sle_1->font().family(), QString("HMPhone KVT"));
        QCOMPARE(d.symbolButton(8)->text(), QString("I"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.sle_1->setFocus();
        d.sle_1->setSelection(1, 1); // "a"
        // A real click: the field keeps its selection and caret.
        QTest::mouseClick(d.symbolButton(8), Qt::LeftButton); // inserts M for the selection
        // Button 8 replaced the selected a with M, then button 1 inserted its symbol at the caret:
        // kat becomes kMAt.
        QTest::mouseClick(d.symbolButton(1), Qt::LeftButton);
        QCOMPARE(d.sle_1->text(), QString("kMAt"));
        // Switching faces changes the field and the symbol buttons but not the OK button.
        d.rb_2->click();
        QCOMPARE(d.sle_1->font().family(), QString("Kingsoft Phonetic Plain"));
        QCOMPARE(d.symbolButton(1)->font().family(), QString("Kingsoft Phonetic Plain"));
        QCOMPARE(d.cb_19->font().family(), QString("宋体"));
        QCOMPARE(d.symbolButton(4)->font().bold(), false);
        QCOMPARE(d.symbolButton(1)->font().bold(), true);
        d.cb_19->click();
        QVERIFY(d.finished());
        QCOMPARE(d.resultValue()->toString(), QString("/ kMAt/猫"));
    }

    void fiftyBytes() {
        kvt3::test::Session s(kvt3::test::Session::Connect::No);
        kvt3::WYblr d;
        d.opened({});
        // Typed with setText, so the typing limit is not in play here and the total check at
        // saving decides.
        d.sle_1->setText(QString(27, 'a'));
        d.sle_2->setText(QString(10, QChar(0x8BCD)));
        // The sum counts the slash and blank before, 27 letters, the closing slash and 10
        // characters at 2 GBK bytes each.
        d.cb_19->click(); // 2 + 27 + 1 + 20 = 50: saved
        QVERIFY(d.finished());
        kvt3::WYblr e;
        e.opened({});
        // One more letter makes 51: the save is refused, the dialog stays open and the message
        // says why.
        e.sle_1->setText(QString(28, 'a'));
        e.sle_2->setText(QString(10, QChar(0x8BCD)));
        e.cb_19->click();
        QVERIFY(!e.finished());
        QCOMPARE(s.ui.messages.texts(), QStringList{"音标和释义的字符总数已超过50个，不能保存。"});
        // Neither field takes more than 50 bytes when typed.
        kvt3::WYblr f;
        QTest::keyClicks(f.sle_1, QString(55, 'a'));
        QCOMPARE(f.sle_1->text().size(), 50);
    }

    void withoutOwnFont() {
        kvt3::test::Session s(kvt3::test::Session::Connect::No);
        kvt3::g().g_zjzt = false;
        kvt3::WYblr d;
        d.opened(QString("单词"));
        // Without the own face the first radio button is off and the second one chosen.
        QVERIFY(!d.rb_1->isChecked() && !d.rb_1->isEnabled() && d.rb_2->isChecked());
        QCOMPARE(d.sle_1->font().family(), QString("Kingsoft Phonetic Plain"));
        QCOMPARE(d.cb_19->font().family(), QString("宋体"));
    }

    void playByModeWithSpeechErrors() {
        kvt3::test::Session s(kvt3::test::Session::Connect::No);
        kvt::test::FakeSound sound;
        kvt::FakeAudioBackend* backend = sound.backend;
        kvt3::test::FakeSpeech speech;
        kvt::FakeSpeechEngine* engine = speech.engine;
        kvt3::Globals& G = kvt3::g();
        G.index1 = 1;
        G.index2 = 1;
        // One sound device, with index1 and index2 set to 1.
        G.lui_numdevs = 1;
        // An empty wave file for cat under wav/c.
        QDir(s.folder.path()).mkpath("wav/c");
        QFile wav(s.folder.file("wav/c/cat.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();

        // Play mode 1 hands that file to the audio backend exactly once.
        G.g_plfs = 1;
        kvt3::playWord("cat");
        QCOMPARE(backend->calls.size(), 1);
        QCOMPARE(backend->calls[0].path, s.folder.file("wav/c/cat.wav"));
        // Play mode 4 speaks the word.
        G.g_plfs = 4;
        kvt3::playWord("dog");
        QVERIFY(engine->spokenTexts().contains("dog"));
        // A failed speech call turns speech off and stores it.
        engine->failNextCall(kvt::SpeechResult::Kind::CallFailed);
        G.g_plfs = 2;
        kvt3::playWord("bird");
        // The failure sets index1 to -4 and writes it to the TTS section of the ini file.
        QCOMPARE(G.index1, -4);
        QCOMPARE(rt::Profile(s.folder.ini()).readString("TTS", "index1"), QString("-4"));
        QCOMPARE(s.ui.messages.titles(), QStringList{"系统消息 "});
    }

    // The main window opens before the sound stack has loaded.
    void devicesCountedAtAPlayBeforeTheSoundStackArrived() {
        kvt3::test::Session s(kvt3::test::Session::Connect::No);
        kvt::test::FakeSound sound(2);
        // -1 means not counted yet: the next play context counts the fake's two devices and stores
        // them.
        kvt3::g().lui_numdevs = -1;
        QCOMPARE(kvt3::playContext().numDevs, 2);
        QCOMPARE(kvt3::g().lui_numdevs, 2);
        // 0 set by hand is taken as counted and not counted again.
        kvt3::g().lui_numdevs = 0; // counted: a device plugged in later is not seen
        QCOMPARE(kvt3::playContext().numDevs, 0);
    }
};

KVT_TEST_MAIN(TestCommon)
#include "test_common.moc"
