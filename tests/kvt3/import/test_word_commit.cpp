// The word commit: new words with meanings, explanations added to stored
// words, failures that leave their rows, Esc, F5 and the missing words.
#include "word_fixture.h"

#include <kvt3/import/word_commit.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace importtest;
using kvt::test::execSql;

namespace {

QStringList storedExplanations() {
    return lines(QStringLiteral("select da, coalesce(lx3, '<null>') from fb order by 编号"));
}

} // namespace

class TestWordCommit : public QObject {
    Q_OBJECT
private slots:
    void meaningsStoreNewWordsOnly() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (xh, xh1, da, lx2) values (3, 1, 'pear', '梨')");
        // 49 bytes, then a character on the 50th and 51st
        const QString longMeaning = QString(24, QChar(0x82f9)) + QStringLiteral("m苹");
        t.put({" apple | 苹果 ", "pear|别的", "apple|again", "  |x", "kiwi|  ",
               "plum|" + longMeaning});
        t.w->cb_14->click();
        QCOMPARE(words(),
                 QStringList({"1|3|1|pear|梨||", "2|0|0|apple|苹果|null|null",
                              "3|0|0|plum|" + QString(24, QChar(0x82f9)) + "m|null|null"}));
        QCOMPARE(t.grid().rowCount(), 0);
        // The two rows passed over are named.
        QCOMPARE(t.ui.messages.texts(), QStringList({"单词或中文为空的2行未导入"}));
        QVERIFY(!t.w->st_2->isVisible());
        QVERIFY(t.w->dw_1->isEnabled());
    }

    void emptyGridIsRefused() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->cb_14->click();
        QCOMPARE(t.ui.messages.texts(), QStringList({"行数不够,不符合导入条件"}));
    }

    // A row that fails is undone alone and stays with what it sent; rows
    // before and after it are stored; a row selected beforehand that the
    // loop left alone stays too.
    void failedRowsStay() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("create trigger no_bad before insert on fb when new.da = 'bad' "
                "begin select raise(abort, 'refused'); end");
        t.put({"one|1", "bad|  " + QString(30, QLatin1Char('b')) + QString(30, QLatin1Char('c')),
               "skip|", "two|2"});
        t.grid().setSelected(3);
        t.w->cb_14->click();
        QCOMPARE(lines("select da from fb order by 编号"), QStringList({"one", "two"}));
        QCOMPARE(t.shown(), QStringList({"bad|" + QString(30, QLatin1Char('b')) +
                                             QString(20, QLatin1Char('c')),
                                         "skip|"}));
        QCOMPARE(t.grid().selectedCount(), 0);
        QCOMPARE(t.ui.messages.texts(),
                 QStringList({"数据窗口中留下的是因出错而未导入的数据\r\n出错信息:refused\r\n"
                              "单词或中文为空的1行未导入"}));
    }

    // A commit that fails takes back its rows: they all stay, failed.
    void failedCommitFailsItsRows() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        // Deferred: the check fires at COMMIT, not at the insert.
        execSql("create table parent (id integer primary key)");
        execSql("create table guard (n integer references parent(id) "
                "deferrable initially deferred)");
        execSql("pragma foreign_keys = on");
        execSql("create trigger late after insert on fb when new.da = 'late' "
                "begin insert into guard values (1); end");
        t.put({"early|1", "late|2"});
        t.w->cb_14->click();
        execSql("pragma foreign_keys = off");
        QCOMPARE(lines("select da from fb"), QStringList());
        QCOMPARE(t.shown(), QStringList({"early|1", "late|2"}));
        QCOMPARE(t.ui.messages.texts(),
                 QStringList({"数据窗口中留下的是因出错而未导入的数据\r\n出错信息:FOREIGN KEY "
                              "constraint failed"}));
    }

    void escapeStopsBeforeTheNextRow() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.put({"one|1", "two|2", "three|3"});
        rt::KeyState::setDown(Qt::Key_Escape, true);
        t.w->cb_14->click();
        QCOMPARE(lines("select da from fb"), QStringList());
        // The rows never reached stay, and are named.
        QCOMPARE(t.shown(), QStringList({"one|1", "two|2", "three|3"}));
        QCOMPARE(t.ui.messages.texts(), QStringList({"按Esc键中止，未处理的3行留在数据窗口中"}));
    }

    // Esc at the third row: the rows before it stay stored (the pauses
    // come at every row here).
    void escapeKeepsEarlierRows() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.put({"one|1", "two|2", "three|3"});
        kvt3::import::CommitHooks hooks;
        hooks.pauseMs = 0;
        hooks.pause = [](int row) {
            if (row == 3)
                rt::KeyState::setDown(Qt::Key_Escape, true);
        };
        hooks.escapeHeld = [] { return rt::KeyState::isDown(Qt::Key_Escape); };
        const auto out = kvt3::import::commitMeanings(kvt::sqlca(), t.grid(), false, hooks);
        QCOMPARE(out.failures, 0);
        QCOMPARE(lines("select da from fb order by 编号"), QStringList({"one", "two"}));
    }

    // Records without an explanation get the text, records with one get
    // CR LF and the text, after the question; "null" in lower case only is
    // none; "NULL" and blanks are present.
    void explanations_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("answer"); // 0 no question, 1 OK, 2 Cancel
        QTest::addColumn<QStringList>("after");
        QTest::newRow("none") << QStringList{"<null>", "", "null"} << 0
                              << QStringList{"w|T", "w|T", "w|T"};
        QTest::newRow("present, OK") << QStringList{"  old  ", "NULL", "   "} << 1
                                     << QStringList{"w|old\r\nT", "w|NULL\r\nT", "w|\r\nT"};
        QTest::newRow("two records, one empty, OK")
            << QStringList{"old", "<null>"} << 1 << QStringList{"w|old\r\nT", "w|T"};
        QTest::newRow("two records, one empty, Cancel")
            << QStringList{"old", "<null>"} << 2 << QStringList{"w|old", "w|<null>"};
    }
    void explanations() {
        QFETCH(QStringList, stored);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        for (const QString& s : stored) {
            if (s == "<null>")
                execSql("insert into fb (da, lx2) values ('w', 'm')");
            else
                execSql("insert into fb (da, lx2, lx3) values ('w', 'm', '" + s + "')");
        }
        if (answer)
            t.ui.messages.answers << (answer == 1 ? rt::Answer::First : rt::Answer::Second);
        t.w->rb_5->click();
        t.put({" w |T"});
        t.w->cb_14->click();
        QCOMPARE(storedExplanations(), after);
        if (answer) {
            QCOMPARE(t.ui.messages.shown.size(), 1);
            QCOMPARE(t.ui.messages.shown[0].text, QString("w解释中已有信息，按确定将添加信息。"));
            QCOMPARE(t.ui.messages.shown[0].defaultButton, 2);
        } else {
            QVERIFY(t.ui.messages.shown.isEmpty());
        }
    }

    // An explanation whose update fails leaves every record of its word as
    // it was, and its row in the grid.
    void failedExplanationStays() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2, lx3) values ('w', 'm', 'old'), ('w', 'm', null), "
                "('v', 'm', null)");
        execSql("create trigger no_bad before update of lx3 on fb when new.lx3 like '%BAD%' "
                "and old.lx3 is null begin select raise(abort, 'refused'); end");
        t.w->rb_5->click();
        t.w->cbx_1->setChecked(true);
        t.put({"w|BAD", "v|good"});
        t.w->cb_14->click();
        QCOMPARE(storedExplanations(), QStringList({"w|old", "w|<null>", "v|good"}));
        QCOMPARE(t.shown(), QStringList({"w|BAD"}));
    }

    // F5 ticks "no question" from the row it is seen on; the words the
    // bank does not hold are offered for saving, and saved as GBK.
    void f5AndMissingWords() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2, lx3) values ('a', 'm', 'x'), ('b', 'm', 'y')");
        t.w->rb_2->click();
        const QString rare = QString::fromUcs4(U"\U00020000"); // none in GBK
        t.put({"a|1", rare + "|欧元 ", "b|2", "nope|不"});
        rt::KeyState::setDown(Qt::Key_F5, true);
        const QString path = t.folder.file("missing.txt");
        t.choose(path);
        t.w->cb_14->click();
        QVERIFY(t.w->cbx_1->isChecked());
        QCOMPARE(storedExplanations(), QStringList({"a|x\r\n1", "b|y\r\n2"}));
        QCOMPARE(t.ui.dialogs.requests.size(), 1);
        QCOMPARE(t.ui.dialogs.requests[0].initialName, QString("库中无单词.txt"));
        const QByteArray saved = kvt::test::readFile(path);
        QVERIFY(!saved.contains('?'));
        QCOMPARE(rt::decodeText(saved), rare + "\t欧元 \r\nnope\t不\r\n");
        QVERIFY(t.ui.messages.shown.isEmpty());
    }

    // While the commit waits on its question, the window's commands wait
    // and a close is put off until the commit ends.
    void commandsWaitForTheCommit() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        execSql("insert into fb (da, lx2, lx3) values ('w', 'm', 'old')");
        t.w->rb_5->click();
        t.put({"w|T", "x|y"});
        int rowsMeanwhile = -1, selectedMeanwhile = -1;
        bool closedMeanwhile = true;
        t.ui.messages.onShow = [&](const rt::MessageRequest&) {
            t.w->cb_8->click();
            t.w->cb_13->click();
            rowsMeanwhile = t.grid().rowCount();
            selectedMeanwhile = t.grid().selectedCount();
            closedMeanwhile = rt::windows().close("w_drwb");
        };
        t.ui.messages.answers << rt::Answer::First;
        t.ui.dialogs.answers << rt::FileChoice{}; // the missing word: cancelled
        QPointer<QWidget> w = t.w;
        t.w->cb_14->click();
        QCOMPARE(rowsMeanwhile, 2);
        QCOMPARE(selectedMeanwhile, 0);
        QVERIFY(!closedMeanwhile);
        QCOMPARE(storedExplanations(), QStringList({"w|old\r\nT"}));
        QApplication::processEvents();
        QVERIFY(!rt::windows().isOpen("w_drwb"));
    }

    void missingWordsWriteFailureIsShown() {
        WordWindow t;
        QVERIFY(t.ready);
        QVERIFY(t.open());
        t.w->rb_5->click();
        t.put({"nope|x"});
        t.choose(t.folder.file("no/such/folder/x.txt"));
        t.w->cb_14->click();
        QCOMPARE(t.ui.messages.shown.size(), 1);
        QVERIFY(t.ui.messages.shown[0].text.startsWith("文件不能保存:"));
    }
};

KVT_REGISTER_TEST(TestWordCommit)
#include "test_word_commit.moc"
