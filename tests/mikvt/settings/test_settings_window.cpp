// The companion's settings window over a started companion: what opening
// shows, the checks while typing, the save and its keys, marking groups as
// learned, the text-file chooser, the speech lists and the media tests.
#include "companion.h"

#include <mikvt/settings/settings_save.h>
#include <mikvt/settings/w_fxzq.h>

#include <db/statement.h>
#include <media/speech_setup.h>
#include <rt/timing.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using mikvt::test::Companion;
using mikvt::test::kToday;

namespace {

// Group 1 due today with two words; groups 4..9 for the marking, 6 studied.
bool startWithBank(Companion& c) {
    // The && chain stops at the first failing step, so start runs only after both inserts succeed.
    // Group 6 alone has cs 2 and a day; groups 4, 5, 7, 8 and 9 have cs 0 and no day.
    return c.sql("INSERT INTO zb (xh, bt, cs, sj) VALUES (1, '水果', 1, '2026-12-13'), "
                 "(4, '', 0, NULL), (5, '', 0, NULL), (6, '', 2, '2026-01-01'), "
                 "(7, '', 0, NULL), (8, '', 0, NULL), (9, '', 0, NULL)") &&
           c.sql("INSERT INTO fb (xh, xh1, da, lx2) VALUES (1, 1, 'apple', '苹果'), "
                 "(1, 2, 'pear', '梨')") &&
           c.start();
}

mikvt::WFxzq* openSettings() {
    // qobject_cast gives null when the opened window is not a WFxzq or none opened, and QVERIFY(w)
    // catches both.
    return qobject_cast<mikvt::WFxzq*>(rt::windows().open("w_fxzq"));
}

// Types into a form field as the user does: the old text replaced key by key.
void type(QLineEdit* e, const QString& text) {
    // Focus and select-all make the first key replace the old text. An empty text needs a
    // Backspace, since keyClicks with no text sends no key.
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text); // the first key replaces the selection
}

// Renders writes as "section/key=value" in the order planned, so the file order can be compared.
QStringList lines(const QList<rt::ProfileEntry>& writes) {
    QStringList out;
    for (const rt::ProfileEntry& k : writes)
        out << k.section + "/" + k.key + "=" + k.value;
    return out;
}

QString stored(const Companion& c, const char* section, const char* key) {
    return rt::Profile(c.folder.micfg()).readString(section, key, "<none>");
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void opening_data() {
        QTest::addColumn<int>("sjms");
        QTest::addColumn<QString>("gtfz");
        QTest::addColumn<int>("sftm");
        QTest::addColumn<int>("index1");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("source");     // entry selected, -1 none
        QTest::addColumn<int>("reci");       // em_1
        QTest::addColumn<QString>("status"); // empty: hidden
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("voice"); // entry shown
        // Source s is selected as entry s-1. A positive index1 shows voice entry index1-1 with no
        // status. Indexes -1, -2 and -3 show a status and empty lists, while -4 shows a status but
        // keeps the lists with entry 0. Index 5 shows entry 0, and source 4 selects nothing with
        // reci 0. Muted leaves the lists empty even with a valid voice.
        QTest::newRow("range") << 2 << "3-12" << 0 << 2 << false << 1 << 37 << "" << true << 1;
        QTest::newRow("no engine")
            << 1 << "3-12" << 1 << -1 << false << 0 << 11 << "您可能还未安装语音库" << false << -1;
        QTest::newRow("no voice") << 3 << "3-12" << 1 << -2 << false << 2 << 5 << "取得引擎失败"
                                  << false << -1;
        QTest::newRow("no output") << 2 << "3-12" << 1 << -3 << false << 1 << 37
                                   << "取得音频设备失败(可能未安装声卡)" << false << -1;
        QTest::newRow("speak failed") << 1 << "3-12" << 1 << -4 << false << 0 << 11
                                      << "调运speak函数失败,请重新进行TTS配制。" << true << 0;
        QTest::newRow("out of range voice")
            << 4 << "3-12" << 1 << 5 << false << -1 << 0 << "" << true << 0;
        QTest::newRow("muted") << 2 << "3-12" << 1 << 1 << true << 1 << 37 << "" << false << -1;
    }
    void opening() {
        QFETCH(int, sjms);
        QFETCH(QString, gtfz);
        QFETCH(int, sftm);
        QFETCH(int, index1);
        QFETCH(bool, muted);
        QFETCH(int, source);
        QFETCH(int, reci);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        QFETCH(int, voice);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::Globals& G = mikvt::g();
        G.sjms = sjms;
        G.gtfz = gtfz;
        G.sftm = sftm;
        G.index1 = index1;
        G.index2 = 1;
        G.g_jy = muted;
        G.reci1 = 11;
        G.reci2 = 37;
        G.reci3 = 5;
        G.jg = 9;
        G.wbwj = "words.txt";
        G.dns_name1 = "kvtdsn";
        G.fxd = {0, 1, 2, 4, 7, 15, 30, 60};
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        QCOMPARE(w->ddlb_1->currentIndex(), source);
        QCOMPARE(w->em_1->value(), reci);
        // Both range boxes come from "3-12": 3 and 12.
        QCOMPARE(w->em_3->value(), 3);
        QCOMPARE(w->em_4->value(), 12);
        // rb_1 is checked only for sftm 1; the other values check rb_2.
        QCOMPARE(w->rb_1->isChecked(), sftm == 1);
        QCOMPARE(w->rb_2->isChecked(), sftm != 1);
        QCOMPARE(w->cbx_1->isChecked(), muted);
        QCOMPARE(w->sle_2->text(), QString("words.txt"));
        QCOMPARE(w->em_2->value(), 9);
        w->em_2->setValue(1); // the shortest interval shows as a number
        QCOMPARE(w->em_2->text(), QString("1"));
        w->em_2->setValue(9);
        // Marking stays enabled for every source except 3, as in the form test.
        QCOMPARE(w->cb_6->isEnabled(), sjms != 3);
        // t7 shows the last period, fxd[7] = 60.
        QCOMPARE(w->field("t7")->text(), QString("60"));
        QCOMPARE(w->field("udsn")->text(), QString("kvtdsn"));
        // No test code sets test_1, so "sea" is what the window puts there itself.
        QCOMPARE(w->field("test_1")->text(), QString("sea"));
        QCOMPARE(w->st_3->isHidden(), status.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(w->st_3->text(), status);
        QCOMPARE(w->ddlb_voice->count() > 0, listed);
        QCOMPARE(w->ddlb_audio_out->count() > 0, listed);
        QCOMPARE(w->ddlb_voice->currentIndex(), voice);
        QCOMPARE(G.index1, index1); // selected from code: no choice made
    }

    // A settings file gone since the start: one chosen replaces it, none
    // leaves the window half filled.
    void missingSettingsFile_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void missingSettingsFile() {
        QFETCH(bool, chosen);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::Globals& G = mikvt::g();
        // A file never created, standing in for one removed after the start.
        G.profile = c.folder.file("gone.ini");
        G.sjms = 2;
        G.jg = 9;
        G.gtfz = "4-8";
        // Another file, holding other values.
        const QString other = c.folder.file("other.ini");
        // CRLF endings and values that differ from G (3 against 9, "1-2" against "4-8") show which
        // side the window reads.
        kvt::test::writeFile(other, "[timer]\r\njg=3\r\n[sjly]\r\ngtfz=1-2\r\n");
        if (chosen) {
            rt::FileChoice choice;
            choice.status = rt::FileChoice::Status::Chosen;
            choice.path = other;
            // With no answer queued, the dialog returns no choice, as a cancel does.
            c.ui.dialogs.answers << choice;
        }
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // The open dialog is asked in both rows.
        QCOMPARE(c.ui.dialogs.requests.value(0).title, QString("打开文件"));
        QCOMPARE(G.profile, chosen ? other : c.folder.file("gone.ini"));
        QCOMPARE(c.ui.messages.texts(), chosen ? QStringList{} : QStringList{"无法打开初始化文件"});
        // Only a chosen file fills the window, selecting source 2 as entry 1; a cancel leaves no
        // source selected.
        QCOMPARE(w->ddlb_1->currentIndex(), chosen ? 1 : -1);
        QCOMPARE(w->ddlb_voice->count() > 0, chosen);
        QCOMPARE(w->st_3->text(), QString("提示："));
        // The chosen file gets every value shown; a half-filled window
        // writes only what the user then enters.
        c.ui.messages.clear();
        // The user's own entries, then a save through cb_1.
        w->em_4->setValue(12);
        w->em_1->setValue(6);
        w->cb_1->click();
        QCOMPARE(c.ui.messages.texts(), QStringList());
        const rt::Profile file(G.profile);
        // Chosen: jg is 9 from G, not 3 from the file. Cancelled: jg is never written, and the
        // range is written as "0-12" because the first box was never filled. Chosen gives "4-12",
        // first from G's "4-8" and last as typed.
        QCOMPARE(file.readString("timer", "jg", "<none>"), QString(chosen ? "9" : "<none>"));
        QCOMPARE(file.readString("sjly", "gtfz", "<none>"), QString(chosen ? "4-12" : "0-12"));
        QCOMPARE(file.readString("sjly", "sjms", "<none>"), QString(chosen ? "2" : "<none>"));
        // A 记录号 entered with no source shown stays unsaved, as before.
        QCOMPARE(file.readString("timer", "reci2", "<none>"), QString(chosen ? "6" : "<none>"));
        // Neither row changes the name, so no DSN key is written.
        QCOMPARE(file.readString("ODBC", "DSN_Name", "<none>"), QString("<none>"));
    }

    void sourceChoice() {
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::Globals& G = mikvt::g();
        G.sjms = 2;
        G.reci1 = 11;
        G.reci2 = 37;
        G.reci3 = 5;
        G.gtfz = "3-12";
        // Read before opening so the cancel can be checked against the file as it was.
        const QString saved = stored(c, "sjly", "sjms");
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // Entry 0 is source 1: em_1 switches to reci1, 11, and the range stays 3-12.
        w->ddlb_1->activated(0);
        QCOMPARE(w->entries().source, 1);
        QCOMPARE(w->em_1->value(), 11);
        QCOMPARE(w->em_3->value(), 3);
        QCOMPARE(w->em_4->value(), 12);
        // Entry 2 is source 3: em_1 shows reci3, 5, and marking turns off.
        w->ddlb_1->activated(2);
        QCOMPARE(w->entries().source, 3);
        QCOMPARE(w->em_1->value(), 5);
        QVERIFY(!w->cb_6->isEnabled());
        QCOMPARE(G.sjms, 2); // in force only once saved
        w->ddlb_1->activated(1);
        QVERIFY(w->cb_6->isEnabled());
        // Cancel keeps the choice neither for the run nor in the file.
        w->cb_3->click();
        QVERIFY(!rt::windows().isOpen("w_fxzq"));
        QCOMPARE(G.sjms, 2);
        QCOMPARE(stored(c, "sjly", "sjms"), saved);
    }

    void checksWhileTyping_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        // Each row types into one field; the message must appear, and value() keeps the last
        // accepted value. An emptied t3 keeps 4, and a zeroed t7 keeps 60.
        QTest::newRow("period emptied") << "t3"
                                        << ""
                                        << "天数不能小于1天!"
                                        << "4";
        QTest::newRow("period zero") << "t7"
                                     << "0"
                                     << "天数不能小于1天!"
                                     << "60";
        QTest::newRow("name emptied") << "udsn"
                                      << ""
                                      << "用户数据源名称不能为空!"
                                      << "kvtdsn";
        // Checked per key: "a" is accepted, then ";" is refused, so "a" is kept while the field
        // still reads "a;b".
        QTest::newRow("name the store refuses") << "udsn"
                                                << "a;b"
                                                << "用户数据源名称无效!"
                                                << "a";
    }
    void checksWhileTyping() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::g().dns_name1 = "kvtdsn";
        mikvt::g().fxd = {0, 1, 2, 4, 7, 15, 30, 60};
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        type(w->field(field), typed);
        QVERIFY(c.ui.messages.texts().contains(message));
        QCOMPARE(c.ui.messages.titles().value(0), QString("提示信息"));
        // The text is not reverted; only value() returns to the last accepted entry.
        QCOMPARE(w->field(field)->text(), typed);
        QCOMPARE(w->value(field), kept);
    }

    // The keys in the file's order and form: only what changed from what
    // opening showed, and the speech choices in force.
    void plannedKeys_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("udsn");
        QTest::addColumn<int>("index1");
        QTest::addColumn<QStringList>("keys");
        // Periods are written with a "t" after each one. The folders differ from what was shown,
        // so both are written, and sfjy=1 follows e.muted.
        const QStringList head{"YWQX/XXTS=1t2t4t7t15t30t60t", "MTLJ/wav=/w", "MTLJ/mp3=/m",
                               "MTLJ/sfjy=1"};
        // The range keeps its given order "30-20", the file name is trimmed, and sftm=0 because
        // e.transparent is unset while shown.transparent was true.
        const QStringList tail{"timer/jg=7", "sjly/gtfz=30-20", "sjly/wbwj=my words.txt",
                               "other/sftm=0"};
        // Source 2 differs from the shown 1, so reci goes under reci2; a positive index1 writes
        // both TTS keys.
        QTest::newRow("range, same name")
            << 2 << "kvtdsn" << 2
            << head + QStringList{"TTS/index1=2", "TTS/index2=1", "sjly/sjms=2"} + tail +
                   QStringList{"timer/reci2=8"};
        // index1 -3 leaves out TTS/index1 but keeps index2. The new name adds DSN_Name and
        // Start/First=true, between the TTS keys and sjms.
        QTest::newRow("text file, new name, no output")
            << 3 << "other" << -3
            << head +
                   QStringList{"TTS/index2=1", "ODBC/DSN_Name=other", "Start/First=true",
                               "sjly/sjms=3"} +
                   tail + QStringList{"timer/reci3=8"};
        // Source 0 writes no reci key; index1 -4 is still written.
        QTest::newRow("no source, failed voice")
            << 0 << "kvtdsn" << -4
            << head + QStringList{"TTS/index1=-4", "TTS/index2=1", "sjly/sjms=0"} + tail;
    }
    void plannedKeys() {
        QFETCH(int, source);
        QFETCH(QString, udsn);
        QFETCH(int, index1);
        QFETCH(QStringList, keys);
        mikvt::Globals G;
        G.index1 = index1;
        G.index2 = 1;
        mikvt::SettingsEntries shown;
        shown.periods = QStringList{"1", "2", "4", "7", "15"};
        shown.udsn = "kvtdsn";
        // Differs from e.fwav, so the wav folder is written as entered.
        shown.fwav = "\"D:\\rec\"";
        shown.source = 1;
        shown.reci = 3;
        shown.first = 2;
        shown.last = 7;
        shown.textFile = "New_Word.txt";
        shown.interval = 3;
        shown.transparent = true;
        mikvt::SettingsEntries e;
        e.periods = QStringList{"1", "2", "4", "7", "15", "30", "60"};
        e.udsn = udsn;
        e.fwav = "/w";
        e.fmp3 = "/m";
        e.source = source;
        e.reci = 8;
        e.first = 30;
        e.last = 20;
        e.textFile = "  my words.txt ";
        e.interval = 7;
        e.muted = true;
        const mikvt::SavePlan plan = mikvt::planSave(shown, e, G);
        QCOMPARE(lines(plan.writes), keys);
        QCOMPARE(plan.dsnChanged, udsn != "kvtdsn");
        // Planning the entries against themselves leaves only the speech-choice writes.
        QCOMPARE(lines(mikvt::planSave(e, e, G).writes),
                 lines(kvt::speechChoiceWrites({index1, 1})));
        // applySave puts the entries in force in G.
        mikvt::applySave(shown, e, G);
        QCOMPARE(G.gtfz, QString("30-20"));
        QCOMPARE(G.wbwj, QString("my words.txt"));
        // The seventh period lands in fxd[7]; fxd[0] takes none of them.
        QCOMPARE(G.fxd[7], 60);
        QVERIFY(G.g_jy);
        QCOMPARE(G.sftm, 0);
        QCOMPARE(G.sjms, source);
    }

    // A save that changes nothing leaves every byte of the file: quoted
    // folders, a range with decimals, numbers beyond what the entries show.
    void untouchedValuesStayAsStored() {
        Companion c;
        // The wav folder is stored with doubled quotes, a form the entries would not write back as
        // is.
        c.set("MTLJ", "wav", "\"\"D:\\rec\"\"");
        c.set("sjly", "gtfz", "2.5-7");
        c.set("sjly", "sjms", "2");
        // Values outside what the entries show must still survive a save that changes nothing.
        c.set("timer", "reci2", "150000");
        c.set("timer", "jg", "100");
        c.set("YWQX", "XXTS", "1t2t4t");
        QVERIFY(startWithBank(c));
        // A byte snapshot, compared after the save.
        const QByteArray before = kvt::test::readFile(c.folder.micfg());
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        QCOMPARE(w->em_3->value(), 2); // as the word window reads the range
        QCOMPARE(w->em_4->value(), 7);
        w->ddlb_1->activated(2); // looked at another source, and back
        w->ddlb_1->activated(1);
        w->cb_1->click();
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(!rt::windows().isOpen("w_fxzq"));
        // The file is byte for byte as before.
        QCOMPARE(kvt::test::readFile(c.folder.micfg()), before);
        // The values in force keep the stored strings, e.g. "2.5-7" and not the shown 2-7.
        QCOMPARE(mikvt::g().gtfz, QString("2.5-7"));
        QCOMPARE(mikvt::g().jg, 100);
    }

    // The save through the window: other lines of the file stay, the keys of
    // other sources keep their values, the window closes.
    void saveWritesTheFile() {
        Companion c;
        // Keys of the other sources, set first, must keep their values when only source 2's key is
        // saved.
        c.set("timer", "reci1", "4");
        c.set("timer", "reci3", "6");
        // An unrelated section that must survive the save.
        c.set("other", "c1", "7");
        QVERIFY(startWithBank(c));
        mikvt::g().sjms = 2;
        // Taken before the save so the unchanged name and first-start flag can be compared.
        const QString dsn = stored(c, "ODBC", "DSN_Name"), first = stored(c, "Start", "First");
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        w->em_1->setValue(12);
        w->em_3->setValue(30);
        w->em_4->setValue(20);
        // Padded to show the file name is trimmed before it is stored and put in force.
        w->sle_2->setText("  list.txt ");
        w->em_2->setValue(7);
        // Ticked mute is saved as sfjy=1 and put in force as g_jy.
        w->cbx_1->setChecked(true);
        w->cb_1->click();
        QVERIFY(c.ui.messages.titles().isEmpty()); // unchanged name: no message
        QVERIFY(!rt::windows().isOpen("w_fxzq"));
        QCOMPARE(stored(c, "timer", "reci2"), QString("12"));
        QCOMPARE(stored(c, "timer", "reci1"), QString("4"));
        QCOMPARE(stored(c, "timer", "reci3"), QString("6"));
        QCOMPARE(stored(c, "sjly", "gtfz"), QString("30-20"));
        QCOMPARE(stored(c, "sjly", "wbwj"), QString("list.txt"));
        QCOMPARE(stored(c, "MTLJ", "sfjy"), QString("1"));
        QCOMPARE(stored(c, "other", "c1"), QString("7"));
        QCOMPARE(stored(c, "ODBC", "DSN_Name"), dsn);
        QCOMPARE(stored(c, "Start", "First"), first);
        QVERIFY(mikvt::g().g_jy);
        QCOMPARE(mikvt::g().jg, 7);
    }

    // A file that cannot be written loses nothing unseen: the window stays
    // with its entries, after the name's message, and the program goes on
    // as it was: no restart, no quit, nothing new in force.
    void failedWrite_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "cb_1";
        QTest::newRow("save and restart") << "cb_2";
        QTest::newRow("save and quit") << "cb_7";
    }
    void failedWrite() {
        QFETCH(QString, button);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // Below a file: no one, root included, can make it.
        mikvt::g().profile = c.folder.file("micfg.ini/micfg.ini");
        // A changed name makes its notice come before the failure text.
        type(w->field("udsn"), "newdsn");
        w->em_2->setValue(7);
        w->cbx_1->setChecked(true);
        const QString before = mikvt::g().dns_name1;
        const int jg = mikvt::g().jg;
        // A successful restart or quit would throw; catching both lets the test assert neither
        // happened.
        bool restarted = false, halted = false;
        try {
            if (button == "cb_1")
                w->cb_1->click();
            else if (button == "cb_2")
                w->cb_2->click();
            else
                w->cb_7->click();
        } catch (const kvt::test::Restarted&) {
            restarted = true;
        } catch (const rt::Halted&) {
            halted = true;
        }
        // Exactly these two texts, in this order.
        QCOMPARE(c.ui.messages.texts(),
                 (QStringList{"重新进入本软件后新的用户DSN才生效", "保存失败"}));
        QCOMPARE(mikvt::g().dns_name1, before);
        QCOMPARE(mikvt::g().jg, jg);
        QVERIFY(!mikvt::g().g_jy);
        QVERIFY(!restarted);
        QVERIFY(!halted);
        QVERIFY(rt::windows().isOpen("w_fxzq"));
        // w_transp also stays open after the failed save.
        QVERIFY(rt::windows().isOpen("w_transp"));
        QCOMPARE(w->field("udsn")->text(), QString("newdsn"));
    }

    // After a save a running word window steps at the new interval; a paused
    // one stays paused.
    void wordTimerAfterSave_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void wordTimerAfterSave() {
        QFETCH(bool, paused);
        Companion c;
        // The interval starts at 30, so any step near 2 s can only come from the saved value.
        c.set("timer", "jg", "30");
        QVERIFY(startWithBank(c));
        if (paused)
            c.w->ue_pause();
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        w->em_2->setValue(2);
        w->cb_1->click();
        QVERIFY(!rt::windows().isOpen("w_fxzq"));
        // The save does not change the pause flag.
        QCOMPARE(c.w->cycle().ypause, paused);
        // The two labels together show whether a step happened.
        const QString shown = c.w->st_2->text() + c.w->st_4->text();
        // At 1900 ms nothing has stepped yet; at 2100 ms a running window has stepped and a paused
        // one has not.
        rt::advance(1900);
        QCOMPARE(c.w->st_2->text() + c.w->st_4->text(), shown);
        rt::advance(200);
        QCOMPARE(c.w->st_2->text() + c.w->st_4->text() == shown, paused);
    }

    void markLearned_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("learned"); // the groups 4..9 with count 1 today
        QTest::newRow("5 to 8") << 5 << 8 << "5,7,8";
        QTest::newRow("reversed") << 8 << 5 << "";
    }
    void markLearned() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, learned);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::g().dqsj = kToday.addDays(-3); // the program date is not the day written
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // Marking sets cs 1 and the real day on groups in range that have cs 0; group 6, with cs
        // 2, is left alone. A reversed range marks nothing.
        w->em_3->setValue(first);
        w->em_4->setValue(last);
        w->cb_6->click();
        // Marking turns its own button off once done.
        QVERIFY(!w->cb_6->isEnabled());
        // Marking leaves the database closed, so the test connects again to check the rows.
        QVERIFY(!kvt::sqlca().isOpen());
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(c.folder.connect());
        kvt::Statement rows(kvt::sqlca(),
                            "SELECT xh FROM zb WHERE xh BETWEEN 4 AND 9 AND cs = 1 AND sj = ? "
                            "ORDER BY xh",
                            {kvt::dateValue(kToday)});
        QStringList found;
        while (rows.next())
            found << rows.value(0).toString();
        QCOMPARE(found.join(","), learned);
        // Group 6 keeps cs 2 whatever the range.
        QCOMPARE(kvt::count(kvt::sqlca(), "SELECT count(*) FROM zb WHERE xh = 6 AND cs = 2"),
                 std::optional<qint64>(1));
        kvt::disconnectDatabase();
    }

    void textFileChooser_data() {
        QTest::addColumn<QString>("chosen"); // below the program folder
        QTest::addColumn<bool>("byName");
        // A file directly in data is stored by name; one deeper or elsewhere is stored by full
        // path.
        QTest::newRow("in data") << "data/list.txt" << true;
        QTest::newRow("below data") << "data/sub/list.txt" << false;
        QTest::newRow("elsewhere") << "list.txt" << false;
    }
    void textFileChooser() {
        QFETCH(QString, chosen);
        QFETCH(bool, byName);
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        const QString path = c.folder.file(chosen);
        rt::FileChoice choice;
        choice.status = rt::FileChoice::Status::Chosen;
        choice.path = path;
        choice.name = QFileInfo(path).fileName();
        // Only one answer is queued, so the second click gets no choice.
        c.ui.dialogs.answers << choice;
        w->cb_5->click();
        QCOMPARE(c.ui.dialogs.requests.value(0).title, QString("选择文件"));
        const QString expected = byName ? QString("list.txt") : path;
        QCOMPARE(w->sle_2->text(), expected);
        // A cancel changes nothing.
        w->cb_5->click();
        QCOMPARE(w->sle_2->text(), expected);
        // The save puts the chosen text both in force and in the file.
        w->cb_1->click();
        QCOMPARE(mikvt::g().wbwj, expected);
        QCOMPARE(stored(c, "sjly", "wbwj"), expected);
    }

    void speechListsRefilled() {
        Companion c;
        QVERIFY(startWithBank(c));
        // Muted at opening, so the lists start empty.
        mikvt::g().g_jy = true;
        mikvt::g().index1 = 1;
        mikvt::g().index2 = 1;
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        QCOMPARE(w->ddlb_voice->count(), 0);
        const int voices = int(kvt::currentSpeech()->voiceNames().size());
        QVERIFY(voices > 0);
        for (int round = 0; round < 2; ++round) {
            // Each clear of mute fills the lists again with the same counts, so a second round
            // does not double them.
            w->cbx_1->click(); // cleared
            QCOMPARE(w->ddlb_voice->count(), voices);
            QCOMPARE(w->ddlb_audio_out->count(), int(kvt::currentSpeech()->outputNames().size()));
            w->cbx_1->click(); // ticked: nothing at once
        }
        // A choice in the lists takes effect at once.
        w->ddlb_voice->activated(voices - 1);
        QCOMPARE(mikvt::g().index1, voices);
        w->ddlb_audio_out->activated(0);
        QCOMPARE(mikvt::g().index2, 1);
    }

    // The voice test speaks the trimmed text with the chosen voice and
    // waits for it; the speak failure note goes.
    void voiceTest() {
        Companion c;
        QVERIFY(startWithBank(c));
        // -4 is the speak-failure state, which shows the status line at opening.
        mikvt::g().index1 = -4;
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        QVERIFY(!w->st_3->isHidden());
        // Entry 0 sets index1 1, so the test speaks with a real voice.
        w->ddlb_voice->activated(0);
        QCOMPARE(mikvt::g().index1, 1);
        // Cleared so only the test's own calls are checked.
        c.speech.engine->clearCalls();
        w->sle_1->setText("  sky ");
        w->cb_4->click();
        QCOMPARE(c.speech.engine->spokenTexts(), QStringList{"sky"});
        QVERIFY(w->st_3->isHidden());
    }

    // With no engine, voice or output there is nothing to test: no box, and
    // the stored voice stays.
    void voiceTestWithoutAVoice_data() {
        QTest::addColumn<int>("index1");
        QTest::newRow("no voice") << -2;
        QTest::newRow("no output") << -3;
    }
    void voiceTestWithoutAVoice() {
        QFETCH(int, index1);
        Companion c;
        // The file holds 2 while G holds a negative value; neither may change.
        c.set("TTS", "index1", "2");
        QVERIFY(startWithBank(c));
        mikvt::g().index1 = index1;
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        c.speech.engine->clearCalls();
        w->cb_4->click();
        QVERIFY(c.ui.messages.titles().isEmpty());
        QVERIFY(c.speech.engine->calls().isEmpty());
        QCOMPARE(mikvt::g().index1, index1);
        QCOMPARE(stored(c, "TTS", "index1"), QString("2"));
    }

    // A source saved while the word window shows another keeps the row saved
    // for it when the word window closes.
    void savedSourceKeepsItsRow() {
        Companion c;
        QVERIFY(startWithBank(c)); // source 1, due groups
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // Source 2 is picked and saved with row 12, while the shown source stays 1.
        w->ddlb_1->activated(1);
        w->em_1->setValue(12);
        w->cb_1->click();
        QCOMPARE(stored(c, "timer", "reci2"), QString("12"));
        // A different row in cycle; closing must not write it over the saved reci2.
        c.w->cycle().reci = 2;
        c.w->closing();
        QCOMPARE(stored(c, "timer", "reci2"), QString("12"));
    }

    void buttonTips() {
        Companion c;
        QVERIFY(startWithBank(c));
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        // cb_1's tip is checked in full, the longer ones by their start.
        QCOMPARE(w->invo_tooltip1.tipText(w->cb_1),
                 QString("定时间隔时间、静音选项、wav及mp3路径保存即生效。"));
        QVERIFY(w->invo_tooltip1.tipText(w->cb_5).startsWith("单击会出现选择文件窗口"));
        QVERIFY(w->invo_tooltip1.tipText(w->cb_6).startsWith("把分组起到分组止的记录中"));
    }

    // The test words play by path through the player.
    void mediaTests() {
        Companion c;
        QVERIFY(startWithBank(c));
        // One folder serves as both wav and mp3 folder: sea.wav sits in the letter folder s,
        // tea.mp3 directly in it.
        QDir(c.folder.path()).mkpath("snd/s");
        kvt::test::writeFile(c.folder.file("snd/s/sea.wav"), "RIFF");
        kvt::test::writeFile(c.folder.file("snd/tea.mp3"), "ID3");
        mikvt::WFxzq* w = openSettings();
        QVERIFY(w);
        type(w->field("fwav"), c.folder.file("snd"));
        type(w->field("fmp3"), c.folder.file("snd"));
        // The wav button plays "sea", then the mp3 button plays "tea", both from the test fields'
        // own text; a third press asks for the missing "sky".
        w->buttons["b_6"]->click();
        w->buttons["b_3"]->click();
        type(w->field("test_2"), "sky");
        w->buttons["b_3"]->click();
        QCOMPARE(c.ui.messages.texts(),
                 QStringList{"没找到文件:" + c.folder.file("snd/s/sky.mp3")});
        // Only two plays: the missing file made no call.
        QCOMPARE(c.sound.backend->calls.size(), 2);
        QCOMPARE(c.sound.backend->calls[0].path, c.folder.file("snd/s/sea.wav"));
        QCOMPARE(c.sound.backend->calls[0].kind, kvt::AudioCall::PlayWav);
        QCOMPARE(c.sound.backend->calls[1].path, c.folder.file("snd/tea.mp3"));
        QCOMPARE(c.sound.backend->calls[1].kind, kvt::AudioCall::PlayMedia);
        // Cancel closes all media once.
        w->cb_3->click();
        QCOMPARE(c.sound.count(kvt::AudioCall::CloseAllMedia), 1);
    }
};

KVT_REGISTER_TEST(TestSettingsWindow)
#include "test_settings_window.moc"
