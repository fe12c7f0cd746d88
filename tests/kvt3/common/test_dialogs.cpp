// The word record dialog against a real database file, the single-field
// text dialog, the phonetic display window and reading a text aloud.
#include "fake_speech.h"
#include "kvt3_session.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/player.h>
#include <kvt3/common/w_fbxs.h>
#include <kvt3/common/w_lr1.h>
#include <kvt3/common/w_yb.h>
#include <kvt3/common/w_yblr.h>
#include <ui/faces.h>

#include <db/database.h>
#include <rt/gbk.h>
#include <rt/windows.h>
#include <speech/fake_speech_engine.h>
#include <speech/speech.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using kvt::test::execSql;
using kvt3::WFbxs;

namespace {

// A program folder with one word record (id 7) and the dictionary setting
// pointing at dictionary.txt there.
struct Bank : kvt3::test::Session {
    // Fails the test at once when the session has no database.
    Bank() {
        if (!ready)
            QTest::qFail("no database", __FILE__, __LINE__);
        execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) "
                "VALUES (7, 3, 2, 'apple', '/ab/苹果', 'line 1', 'null', 'null')");
        // Tab-separated word and meaning lines; the apple entry's meaning holds a literal
        // backslash-n.
        dictionary(QString::fromUtf8("apple\t/ab/苹果\\n一种水果\n"
                                     "pear\t梨\n"),
                   "dictionary.txt");
        // The program's own phonetic face is on for every dialog of this test.
        kvt3::g().g_zjzt = true;
    }
    QVariantList row(qint64 id = 7) const {
        QSqlQuery q(kvt::sqlca());
        q.prepare("SELECT xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE 编号 = ?");
        q.addBindValue(id);
        // An empty list when the query fails or the row is gone; otherwise the six columns in the
        // order selected.
        if (!q.exec() || !q.next())
            return {};
        QVariantList v;
        for (int i = 0; i < 6; ++i)
            v << q.value(i);
        return v;
    }
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void recordShownAndSavedTrimmed();
    void saveRefusedKeepsTheDialog_data();
    void saveRefusedKeepsTheDialog();
    void unreadableRecordCannotBeOverwritten();
    void deleteAskedAndReported();
    void lookUpFillsTheTickedFields();
    void lookUpFailures_data();
    void lookUpFailures();
    void meaningFaceAndPhoneticInput();

    void textDialogTagTitleAndLimit_data();
    void textDialogTagTitleAndLimit();

    void phoneticDisplay();

    void speakSelectsThenSpeaks();
};

void TestDialogs::recordShownAndSavedTrimmed() {
    Bank b;
    WFbxs d;
    // A number parameter of 7.9 opens record 7.
    d.opened(7.9); // a number parameter, truncated
    QCOMPARE(d.lsxh, 7);
    QCOMPARE(d.em_1->text(), "2");
    QCOMPARE(d.sle_da->text(), "apple");
    QCOMPARE(d.sle_qbf->text(), "null");
    QCOMPARE(d.mle_1->toPlainText(), "line 1");
    // On opening, only the second lookup box is ticked.
    QVERIFY(d.cbx_2->isChecked() && !d.cbx_1->isChecked());
    QVERIFY(d.cb_1->isEnabled());
    // The cleared count is stored as 0 and the cleared back part as an empty string.
    d.em_1->clear();
    // Blanks are cut from both ends but the tab stays: "  apple\t " is stored as "apple\t".
    d.sle_da->setText("  apple\t ");
    d.sle_hbf->clear();
    // The remarks lose their outer blanks, keep those inside, and every LF becomes CR LF.
    d.mle_1->setPlainText(" a\r\n b\n c ");
    d.cb_4->click();
    QVERIFY(d.finished());
    // A saved record leaves the dialog with no result value.
    QVERIFY(!d.resultValue());
    // Line breaks in the remarks are stored as CR LF, as they always were.
    QCOMPARE(b.row(), (QVariantList{0, "apple\t", "/ab/苹果", "a\r\n b\r\n c", "null", ""}));
    QVERIFY(b.ui.messages.shown.isEmpty());
}

// A save that changes no row or fails stays open with what was typed.
void TestDialogs::saveRefusedKeepsTheDialog_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("trigger");
    QTest::newRow("record gone") << qint64(7) << false;
    QTest::newRow("database refuses") << qint64(7) << true;
}

void TestDialogs::saveRefusedKeepsTheDialog() {
    QFETCH(qint64, id);
    QFETCH(bool, trigger);
    Bank b;
    WFbxs d;
    d.opened(id);
    // The change comes after opening, so the load itself has succeeded.
    if (trigger)
        execSql(
            "CREATE TRIGGER no_fb BEFORE UPDATE ON fb BEGIN SELECT RAISE(ABORT, 'locked'); END");
    else
        execSql("DELETE FROM fb WHERE 编号 = 7");
    // The typed word must survive the refused save.
    d.sle_da->setText("typed");
    d.cb_4->click();
    QVERIFY(!d.finished());
    QCOMPARE(d.sle_da->text(), "typed");
    QCOMPARE(b.ui.messages.titles(), QStringList{"分表更新错误"});
    QVERIFY(b.ui.messages.texts()[0].startsWith("出错信息:"));
    if (trigger) {
        QVERIFY(b.ui.messages.texts()[0].contains("locked"));
        // The trigger aborted the update, so the stored word is still apple.
        QCOMPARE(b.row().value(1), "apple");
    }
}

void TestDialogs::unreadableRecordCannotBeOverwritten() {
    Bank b;
    // With the table renamed the load fails, and save and delete are turned off rather than
    // writing over an unread record.
    execSql("ALTER TABLE fb RENAME TO fb_old");
    WFbxs d;
    d.opened(7);
    QCOMPARE(b.ui.messages.titles(), QStringList{"提示"});
    QVERIFY(b.ui.messages.texts()[0].startsWith("出错信息:"));
    QVERIFY(!d.cb_4->isEnabled());
    QVERIFY(!d.cb_5->isEnabled());
    // The count field shows 0 when nothing was read.
    QCOMPARE(d.em_1->text(), "0");
}

void TestDialogs::deleteAskedAndReported() {
    Bank b;
    // Cancel: nothing happens.
    b.ui.messages.answers = {rt::Answer::Second, rt::Answer::First, rt::Answer::First};
    rt::windows().scriptModal("w_fbxs", [](QWidget* w) {
        auto* d = static_cast<WFbxs*>(w);
        d->cb_5->click();
        if (d->finished())
            return d->resultValue();
        d->cb_5->click();
        return d->resultValue();
    });
    const std::optional<QVariant> result = rt::windows().exec("w_fbxs", qint64(7));
    // A completed delete returns 1 from the modal run.
    QCOMPARE(result, std::optional<QVariant>(1));
    QCOMPARE(b.ui.messages.texts(),
             (QStringList{"按确定将删除分表中相同编号的记录", "按确定将删除分表中相同编号的记录"}));
    // The prompt's default is its second button.
    QCOMPARE(b.ui.messages.shown[0].defaultButton, 2);
    QVERIFY(b.row().isEmpty());
    // The record is gone now: a second delete says so and returns nothing.
    WFbxs d;
    d.opened(7);
    d.cb_5->click();
    QVERIFY(!d.finished());
    QCOMPARE(b.ui.messages.titles().last(), "删除失败");
    QCOMPARE(b.ui.messages.texts().last(), "出错信息:记录不存在或已改变");
    // A record that holds another word by now stays.
    execSql("INSERT INTO fb (编号, xh, xh1, da, lx2, lx3, qbf, hbf) "
            "VALUES (8, 3, 3, 'pear', '梨', '', 'null', 'null')");
    WFbxs e;
    e.opened(8);
    // The word changes after opening, so the delete finds the record no longer matching and
    // refuses.
    execSql("UPDATE fb SET da = 'plum' WHERE 编号 = 8");
    b.ui.messages.answers = {rt::Answer::First};
    e.cb_5->click();
    QVERIFY(!e.finished());
    QCOMPARE(b.ui.messages.texts().last(), "出错信息:记录不存在或已改变");
    QCOMPARE(b.row(8).value(1), QVariant("plum"));
}

void TestDialogs::lookUpFillsTheTickedFields() {
    Bank b;
    WFbxs d;
    d.opened(7);
    // The padded word is trimmed before the lookup, so apple is still found.
    d.sle_da->setText("  apple ");
    // Both boxes ticked: the first replaces the meaning field, the second appends the meaning to
    // the remarks on a new line.
    d.cbx_1->setChecked(true);
    d.cb_1->click();
    // The dictionary's literal backslash-n is gone from the meaning.
    QCOMPARE(d.sle_lx2->text(), QString::fromUtf8("/ab/苹果一种水果"));
    QCOMPARE(d.mle_1->toPlainText(), QString::fromUtf8("line 1\n/ab/苹果一种水果"));
    d.cb_4->click();
    // The appended line is stored with CR LF.
    QCOMPARE(b.row().value(3), QString::fromUtf8("line 1\r\n/ab/苹果一种水果"));
    // Read afresh at each press; a long meaning is not cut.
    const QString longMeaning = QString(40, QChar(0x8BCD));
    // The dictionary is rewritten in GBK at the path the settings hold.
    kvt::test::writeFile(kvt3::g().zdwj, rt::toGbk("apple\t" + longMeaning + "\n"));
    // Only the first box now: the meaning field gets the 40-character meaning whole.
    d.cbx_2->setChecked(false);
    d.cb_1->click();
    QCOMPARE(d.sle_lx2->text(), longMeaning);
    QVERIFY(b.ui.messages.shown.isEmpty());
}

void TestDialogs::lookUpFailures_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("text");
    // Rows: nothing ticked, a word whose case differs from the dictionary's, and a dictionary file
    // removed after opening.
    QTest::newRow("nothing ticked") << "apple" << false << false << "二个复选框至少要选择一个";
    QTest::newRow("other case") << "Apple" << true << false << "字典中找不到";
    QTest::newRow("file gone") << "apple" << true << true << "导入文件出错，不能进行查询,出错号:-1";
}

void TestDialogs::lookUpFailures() {
    QFETCH(QString, word);
    QFETCH(bool, ticked);
    QFETCH(bool, removeFile);
    QFETCH(QString, text);
    Bank b;
    WFbxs d;
    d.opened(7);
    d.sle_da->setText(word);
    d.cbx_2->setChecked(ticked);
    if (removeFile)
        QFile::remove(kvt3::g().zdwj);
    d.cb_1->click();
    QCOMPARE(b.ui.messages.texts(), QStringList{text});
    // On any failure both fields keep what they held.
    QCOMPARE(d.mle_1->toPlainText(), "line 1");
    QCOMPARE(d.sle_lx2->text(), QString::fromUtf8("/ab/苹果"));
    // Without a dictionary file the button is off from the start.
    kvt3::g().zdwj.clear();
    WFbxs e;
    e.opened(7);
    QVERIFY(!e.cb_1->isEnabled());
}

void TestDialogs::meaningFaceAndPhoneticInput() {
    Bank b;
    WFbxs d;
    d.opened(7);
    // The meaning field is set up for phonetic input and starts in the own face.
    QVERIFY(kvt::isPhonetic(d.sle_lx2));
    QCOMPARE(d.sle_lx2->font().family(), "HMPhone KVT");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Each double-click switches the field's face back and forth.
    QTest::mouseDClick(d.sle_lx2, Qt::LeftButton);
    QCOMPARE(d.sle_lx2->font().family(), "Arial");
    QTest::mouseDClick(d.sle_lx2, Qt::LeftButton);
    QCOMPARE(d.sle_lx2->font().family(), "HMPhone KVT");
    // Right-click: the input dialog's text replaces the field; nothing back keeps it.
    QStringList handed;
    std::optional<QVariant> answer = QVariant("/ kat/猫");
    rt::windows().scriptModal("w_yblr", [&](QWidget* w) {
        // The input dialog receives the meaning part of the field, here the text after the
        // transcription.
        handed << static_cast<kvt3::WYblr*>(w)->sle_2->text();
        return answer;
    });
    QTest::mouseClick(d.sle_lx2, Qt::RightButton);
    QCOMPARE(d.sle_lx2->text(), QString::fromUtf8("/ kat/猫"));
    QCOMPARE(handed, QStringList{QString::fromUtf8("苹果")});
    // A dialog closed without a value leaves the field as it was.
    answer.reset();
    QTest::mouseClick(d.sle_lx2, Qt::RightButton);
    QCOMPARE(d.sle_lx2->text(), QString::fromUtf8("/ kat/猫"));
    // Without our font the switch is between Arial and the outside face.
    kvt3::g().g_zjzt = false;
    WFbxs e;
    e.opened(7);
    QCOMPARE(e.sle_lx2->font().family(), "Arial");
    // Without the own face, the switch goes from the plain face to the outside phonetic face.
    kvt::togglePhonetic(e.sle_lx2, kvt3::g().g_zjzt);
    QCOMPARE(e.sle_lx2->font().family(), "Kingsoft Phonetic Plain");
}

void TestDialogs::textDialogTagTitleAndLimit_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("limited");
    // A known three-letter tag picks the title and the rest is the text; any other parameter gets
    // the default title and loses its first three characters.
    QTest::newRow("front part") << "qbfold"
                                << "前部分录入"
                                << "old" << true;
    QTest::newRow("back part") << "hbf"
                               << "后部分录入"
                               << "" << true;
    QTest::newRow("word") << "da1apple"
                          << "答案（单词）录入"
                          << "apple" << true;
    QTest::newRow("remarks") << "lx3long"
                             << "解释（备注）录入"
                             << "long" << false;
    QTest::newRow("upper case tag") << "QBFx"
                                    << "中文（释义）录入"
                                    << "x" << true;
    // dap is no tag, so dapple shows ple.
    QTest::newRow("two-letter tag") << "dapple"
                                    << "中文（释义）录入"
                                    << "ple" << true;
    // A parameter shorter than three characters leaves nothing to show.
    QTest::newRow("short") << "ab"
                           << "中文（释义）录入"
                           << "" << true;
}

void TestDialogs::textDialogTagTitleAndLimit() {
    QFETCH(QString, param);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, limited);
    kvt3::test::Session s(kvt3::test::Session::Connect::No);
    kvt3::WLr1 d;
    d.opened(param);
    QCOMPARE(d.windowTitle(), title);
    QCOMPARE(d.mle_1->toPlainText(), text);
    d.mle_1->moveCursor(QTextCursor::End);
    QTest::keyClicks(d.mle_1, QString(60, 'a'));
    // Tagged texts stop at 50 GBK bytes; the remarks take all 60 letters after their 4.
    QCOMPARE(rt::gbkLength(d.mle_1->toPlainText()), limited ? 50 : text.size() + 60);
    d.cb_19->click();
    QCOMPARE(d.resultValue()->toString(), d.mle_1->toPlainText());
    kvt3::WLr1 e;
    e.opened(QString("lx3a\r\nb"));
    // The result is the text as handed in, CR LF included.
    e.cb_19->click(); // unchanged, line breaks and all
    QCOMPARE(e.resultValue()->toString(), "a\r\nb");
}

void TestDialogs::phoneticDisplay() {
    Bank b;
    // A transcription: shown, and the window waits for the user.
    rt::windows().scriptModal("w_yb", [](QWidget* w) {
        auto* d = static_cast<kvt3::WYb*>(w);
        const QString shown = d->sle_1->text() + "|" + d->sle_1->font().family();
        d->rb_2->click();
        return std::optional<QVariant>(shown + "|" + d->sle_1->font().family());
    });
    // The brackets are stripped from "[kat]猫" and kat is shown.
    QCOMPARE(rt::windows().exec("w_yb", "[kat]猫")->toString(),
             "kat|HMPhone KVT|Kingsoft Phonetic Plain");
    QVERIFY(b.ui.messages.shown.isEmpty());
    // None: the first activation says so and closes it before the user acts.
    bool scriptRan = false;
    rt::windows().scriptModal("w_yb", [&scriptRan](QWidget*) {
        scriptRan = true;
        return std::optional<QVariant>();
    });
    // No transcription at the start: the message comes and the window closes before the script
    // could run.
    rt::windows().exec("w_yb", "[口] 嘴 /x/");
    QVERIFY(!scriptRan);
    QCOMPARE(b.ui.messages.texts(), QStringList{"音标必须用括号[ ]括起来，或用两条斜线/ /标出来"});
    // Without our font only the outside face can be chosen.
    kvt3::g().g_zjzt = false;
    kvt3::WYb d;
    d.opened(QString("/ab/x"));
    QVERIFY(d.rb_2->isChecked() && !d.rb_1->isEnabled());
    QCOMPARE(d.sle_1->font().family(), "Kingsoft Phonetic Plain");
    // A slash transcription keeps its slashes in the field.
    QCOMPARE(d.sle_1->text(), "/ab/");
}

void TestDialogs::speakSelectsThenSpeaks() {
    kvt3::test::Session s(kvt3::test::Session::Connect::No);
    // Before any speech object exists, speaking does nothing and shows nothing.
    kvt3::speak1("nothing to speak with"); // no speech object: silent
    kvt3::test::FakeSpeech speech;
    kvt::FakeSpeechEngine* engine = speech.engine;
    kvt3::Globals& G = kvt3::g();
    G.index1 = 2;
    G.index2 = 1;
    // Drops the calls the fake's own setup made.
    engine->clearCalls();
    kvt3::speak1("first sentence");
    // An empty text only selects voice and output, so the queued sentence is not purged.
    kvt3::speak1(""); // selects only: the sentence goes on
    QStringList calls;
    for (const kvt::FakeSpeechCall& c : engine->calls())
        calls << c.call;
    // The blank purges and is spoken through; the text is queued.
    QCOMPARE(calls, (QStringList{"selectVoice", "selectOutput", "purge", "speak", "waitUntilDone",
                                 "speak", "selectVoice", "selectOutput"}));
    QCOMPARE(engine->spokenTexts(), (QStringList{" ", "first sentence"}));
    // The sixth call is the queued sentence: asynchronous, with voice 2 from index1 and output 1
    // from index2.
    const kvt::FakeSpeechCall& said = engine->calls()[5];
    QCOMPARE(said.flags, int(kvt::SpeakAsync));
    QCOMPARE(said.voice, 2);
    QCOMPARE(said.output, 1);
    QVERIFY(s.ui.messages.shown.isEmpty());
    // A failing call (35) or property (39) goes to the error handler, and
    // nothing is spoken.
    for (auto kind :
         {kvt::SpeechResult::Kind::CallFailed, kvt::SpeechResult::Kind::PropertyFailed}) {
        G.index1 = 2;
        s.ui.messages.clear();
        engine->clearCalls();
        engine->failNextCall(kind);
        kvt3::speak1("never");
        QVERIFY(engine->spokenTexts().isEmpty());
        QCOMPARE(s.ui.messages.titles(), QStringList{"系统消息 "});
        QVERIFY(s.ui.messages.texts()[0].startsWith(kind == kvt::SpeechResult::Kind::CallFailed
                                                        ? "您选择了声音"
                                                        : "出错后请重新进行TTS配制"));
        // Either failure sets index1 to -4.
        QCOMPARE(G.index1, -4);
    }
}

KVT_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
