// The two word-list dialogs: what each hands back (its return button and
// its close box), their imports with the custom order's thresholds, Esc and
// refused close, the batch filter's limit, and the word query reading both.
#include "query_fixture.h"

#include <kvt3/query/w_fbcx.h>
#include <kvt3/query/w_plgl.h>
#include <rt/busy.h>
#include <ui/buttons.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace querytest;
namespace q = kvt3::query;

namespace {

// Builds a file-dialog answer with status Chosen for the given path. The tests push these onto
// b.ui.dialogs.answers before clicking an import button. A click with nothing queued counts as a
// cancelled choice, as importsThatFail shows.
rt::FileChoice chosen(const QString& path) {
    rt::FileChoice c;
    c.status = rt::FileChoice::Status::Chosen;
    c.path = path;
    return c;
}

// Counts the times a widget is shown.
struct ShowCounter : QObject {
    int shows = 0;
    // Only Show events are counted, so hiding the widget again later leaves shows unchanged.
    // customOrderImport reads shows > 0 as "the hint line appeared at some point during the
    // import".
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show)
            ++shows;
        // Returning false passes each event on, so the counter never alters how the watched widget
        // behaves.
        return false;
    }
};

// n words "w1", "w2", ... one a line, or all on one line.
QString wordsFile(kvt::test::ProgramFolder& folder, int n, bool oneLine = false) {
    QString text;
    for (int i = 1; i <= n; ++i) {
        QString w;
        // Each word is the number i written in base 26, lowest digit first, with 'a' for digit 0.
        // So 1 gives "b", 2 gives "c" and 25 gives "z". For 26, 26 % 26 = 0 gives 'a', then 1
        // gives 'b', so the word is "ab". This is why the first imported word checked in the tests
        // is "b".
        for (int k = i; k > 0; k /= 26)
            w += QChar(u'a' + k % 26);
        // With oneLine, each word is followed by " 1 " instead of a CRLF. The whole list then sits
        // on a single line with a number between the words.
        text += w + (oneLine ? QStringLiteral(" 1 ") : QStringLiteral("\r\n"));
    }
    // The file name carries n, so files of different sizes can sit side by side in one folder, as
    // the 100-word and 99-word files in batchFilterImportLimit do.
    const QString path = folder.file(QStringLiteral("words%1.txt").arg(n));
    // The text is stored as GBK bytes through rt::toGbk.
    kvt::test::writeFile(path, rt::toGbk(text));
    return path;
}

struct DialogBank : Bank {
    // Registers the three dialogs under their window names, so rt::windows().open and scriptModal
    // can create them by name.
    DialogBank() {
        rt::windows().add(QStringLiteral("w_plgl1"), [] { return new q::WPlgl1; });
        rt::windows().add(QStringLiteral("w_plgl"), [] { return new q::WPlgl; });
        rt::windows().add(QStringLiteral("w_fbcx"), [] { return new q::WFbcx; });
    }
    // Every text the status line reports after recordStatus is called, in order, including the
    // empty ones that clear it.
    QStringList statuses;
    // Declared after statuses, so it is destroyed first (members go in reverse order). Its
    // connection therefore cannot append to a list that is already gone.
    QObject recording; // ends the recording before the bank goes
    // Call this once the set-up whose statuses should be left out is done; customOrderImport calls
    // it after showing the dialog. Each call adds another connection, so two calls would record
    // every text twice.
    void recordStatus() {
        QObject::connect(&rt::statusLine(), &rt::StatusLine::changed, &recording,
                         [this](const QString& s) { statuses << s; });
    }
};

} // namespace

class TestPlgl : public QObject {
    Q_OBJECT
private slots:
    // rows is what the list holds before the return button is pressed, and da is the word list the
    // dialog hands back. Blank rows between words come back as empty strings. Blank or valueless
    // rows after the last word are dropped, so an all-blank list gives an empty result.
    void customOrderReturn_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("valueless"); // a row without a value before it, 0 none
        QTest::addColumn<QStringList>("da");
        QTest::newRow("a blank row inside")
            << QStringList{"apple", "", "pear"} << 0 << QStringList{"apple", "", "pear"};
        QTest::newRow("a row without a value inside")
            << QStringList{"apple", "pear"} << 2 << QStringList{"apple", "", "pear"};
        QTest::newRow("blank rows at the end")
            << QStringList{"apple", "pear", " ", ""} << 0 << QStringList{"apple", "pear"};
        QTest::newRow("trimmed, blanks inside kept") << QStringList{"  ice cream ", "   ", "dog"}
                                                     << 0 << QStringList{"ice cream", "", "dog"};
        QTest::newRow("all blank") << QStringList{"", "  "} << 1 << QStringList{};
        QTest::newRow("empty") << QStringList{} << 0 << QStringList{};
    }
    // Pressing cb_2, the return button, must finish the dialog. It must also leave a kvt3::PpSt in
    // resultValue whose da holds the trimmed words in list order.
    void customOrderReturn() {
        QFETCH(QStringList, rows);
        QFETCH(int, valueless);
        QFETCH(QStringList, da);
        DialogBank b;
        q::WPlgl1 d;
        d.dw_1->setWords(rows);
        if (valueless > 0)
            d.dw_1->rows().insertRow(valueless);
        d.cb_2->click();
        QVERIFY(d.finished());
        QCOMPARE(d.resultValue()->value<kvt3::PpSt>().da, da);
    }

    // A close-box close is accepted even with words in the list, and it hands back nothing. For
    // the custom order that is an empty da; for the batch filter it is an empty optional with no
    // BatchFilter at all.
    void closeBoxesGiveNothing() {
        DialogBank b;
        {
            q::WPlgl1 d;
            d.dw_1->setWords({"apple"});
            QVERIFY(d.requestClose());
            QVERIFY(d.resultValue()->value<kvt3::PpSt>().da.isEmpty());
        }
        {
            q::WPlgl d;
            d.dw_1->setWords({"apple"});
            QVERIFY(d.requestClose());
            QVERIFY(!d.resultValue()->value<std::optional<q::BatchFilter>>().has_value());
        }
    }

    // From 100 imported words the hint line is shown. With 5000 or more words the status also
    // carries the Esc hint, which 100 words do not. Esc held stops the import once 5000 words are
    // in, so 5100 words with Esc give 5000 rows. The last status counter is one past the word
    // count: 99 words end on "...100".
    void customOrderImport_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("rows");    // after the three already there
        QTest::addColumn<bool>("hinted"); // the hint line was shown
        QTest::addColumn<QString>("lastStatus");
        QTest::newRow("99 words") << 99 << false << 99 << false << "正在导入...100";
        QTest::newRow("100 words") << 100 << false << 100 << true << "正在导入...101";
        QTest::newRow("5000 words, Esc held")
            << 5000 << true << 5000 << true << "按Esc键可中止导入。正在导入...5001";
        QTest::newRow("5100 words, Esc held")
            << 5100 << true << 5000 << true << "按Esc键可中止导入。正在导入...5001";
        QTest::newRow("5100 words")
            << 5100 << false << 5100 << true << "按Esc键可中止导入。正在导入...5101";
    }
    void customOrderImport() {
        QFETCH(int, words);
        QFETCH(bool, escape);
        QFETCH(int, rows);
        QFETCH(bool, hinted);
        QFETCH(QString, lastStatus);
        DialogBank b;
        q::WPlgl1 d;
        // The three words already in the list show that an import appends. They stay as rows 1 to
        // 3, and the file's first word "b" becomes row 4.
        d.dw_1->setWords({"x", "y", "z"});
        ShowCounter shown;
        // The hint line is watched for Show events so that it counts as shown even though it is
        // hidden again by the end.
        d.st_1->installEventFilter(&shown);
        d.show();
        b.recordStatus();
        // Esc is held through the whole import via rt::KeyState, not sent as a key event. clear()
        // afterwards ensures no later test starts with it down.
        rt::KeyState::setDown(Qt::Key_Escape, escape);
        b.ui.dialogs.answers << chosen(wordsFile(b.folder, words));
        d.cb_1->click();
        rt::KeyState::clear();
        QCOMPARE(d.dw_1->rows().rowCount(), 3 + rows);
        QCOMPARE(d.dw_1->word(3), QString("z"));
        QCOMPARE(d.dw_1->word(4), QString("b"));
        QCOMPARE(shown.shows > 0, hinted);
        QVERIFY(d.st_1->isHidden());
        // The status is cleared when the import ends, as checked just below. Empty texts are
        // removed first so that last() reaches the final progress text.
        b.statuses.removeAll(QString());
        QCOMPARE(b.statuses.last(), lastStatus);
        QVERIFY(rt::statusLine().text().isEmpty());
        // xhjs() is down while an import runs (see closeRefusedWhileImporting) and must be up
        // again afterwards.
        QVERIFY(kvt3::g().xhjs());
        QCOMPARE(b.ui.dialogs.requests.last().title, QString("打开文件"));
    }

    // A close and a press of the return button during an import are both refused with a message,
    // and the import carries on to the end. Only a later press of the return button finishes the
    // dialog, and it hands back every word.
    void closeRefusedWhileImporting() {
        DialogBank b;
        q::WPlgl1 d;
        d.show();
        bool flagDown = false;
        bool refused = false;
        // At the first yield, past word 5000: a close, and the return button.
        QTimer::singleShot(0, &d, [&] {
            // Read inside the timer, which fires only when the import lets the event loop run, so
            // it sees the flag while the import is under way.
            flagDown = !kvt3::g().xhjs();
            refused = !d.requestClose();
            d.cb_2->click();
        });
        b.ui.dialogs.answers << chosen(wordsFile(b.folder, 5010));
        d.cb_1->click();
        QVERIFY(flagDown);
        QVERIFY(refused);
        // Two identical messages: one from the refused close, one from the return button pressed
        // while importing.
        QCOMPARE(b.ui.messages.texts(),
                 QStringList({"导入未结束，不能关闭窗口。", "导入未结束，不能关闭窗口。"}));
        QVERIFY(!d.finished());
        QCOMPARE(d.dw_1->rows().rowCount(), 5010); // the import went on
        QVERIFY(kvt3::g().xhjs());
        d.cb_2->click();
        QVERIFY(d.finished());
        QCOMPARE(d.resultValue()->value<kvt3::PpSt>().da.size(), 5010);
    }

    // Esc is no close in either dialog: outside an import it leaves the
    // list, during one it neither asks to close nor ends the dialog.
    void escapeLeavesTheList() {
        DialogBank b;
        q::WPlgl1 order;
        order.dw_1->setWords({"apple", "pear"});
        order.show();
        // Outside an import, Esc neither finishes the dialog nor clears its list.
        QTest::keyClick(&order, Qt::Key_Escape);
        QVERIFY(!order.finished());
        QCOMPARE(order.dw_1->rows().rowCount(), 2);
        q::WPlgl filter;
        filter.dw_1->setWords({"ing"});
        filter.show();
        QTest::keyClick(&filter, Qt::Key_Escape);
        QVERIFY(!filter.finished());
        QCOMPARE(filter.dw_1->rows().rowCount(), 1);
        // Tapped during an import past 5000 words.
        QTimer::singleShot(0, &order, [&order] { QTest::keyClick(&order, Qt::Key_Escape); });
        b.ui.dialogs.answers << chosen(wordsFile(b.folder, 5010));
        order.cb_1->click();
        // No message is shown, unlike a close request during an import.
        QVERIFY(b.ui.messages.shown.isEmpty());
        QVERIFY(!order.finished());
        QCOMPARE(order.dw_1->rows().rowCount(), 2 + 5010);
    }

    void importsThatFail() {
        DialogBank b;
        q::WPlgl1 d;
        d.dw_1->setWords({"x"});
        // No answer is queued, so the file choice counts as cancelled: no message and no change.
        d.cb_1->click(); // cancelled
        QVERIFY(b.ui.messages.shown.isEmpty());
        // A path in a folder that does not exist cannot be opened. The result is one message, the
        // flag and status line restored, and the list left as it was.
        b.ui.dialogs.answers << chosen("/no/such/folder/words.txt");
        d.cb_1->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"文件不能打开"}));
        QVERIFY(kvt3::g().xhjs());
        QVERIFY(rt::statusLine().text().isEmpty());
        QCOMPARE(d.dw_1->words(), QStringList({"x"}));
        q::WPlgl f;
        b.ui.dialogs.answers << chosen("/no/such/folder/words.txt");
        f.cb_1->click();
        QCOMPARE(b.ui.messages.texts().last(), QString("文件不能打开"));
        QCOMPARE(f.dw_1->rows().rowCount(), 0);
        // The custom order takes an apostrophe into its words, the filter not.
        const QString path = b.folder.file(QStringLiteral("line.txt"));
        kvt::test::writeFile(
            path, rt::toGbk(QStringLiteral("  don't stop 1. apple n. 苹果abc123def\r\n")));
        // Two answers, one per import, taken in order by the two clicks.
        b.ui.dialogs.answers << chosen(path) << chosen(path);
        d.cb_1->click();
        f.cb_1->click();
        QCOMPARE(d.dw_1->words(), QStringList({"x", "don't", "stop", "apple", "n", "abc", "def"}));
        QCOMPARE(f.dw_1->words(), QStringList({"don", "t", "stop", "apple", "n", "abc", "def"}));
    }

    // Each row names the radio button to click and the BatchFilter::Mode the result must then
    // carry.
    void batchFilterReturn_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("expected");
        QTest::newRow("词首") << "rb_1" << int(q::BatchFilter::Mode::Head);
        QTest::newRow("词尾") << "rb_2" << int(q::BatchFilter::Mode::Tail);
        QTest::newRow("全匹配") << "rb_3" << int(q::BatchFilter::Mode::Contains);
    }
    void batchFilterReturn() {
        QFETCH(QString, mode);
        QFETCH(int, expected);
        DialogBank b;
        q::WPlgl d;
        // rb_1 starts checked, so head is the mode when no other button is clicked.
        QVERIFY(d.rb_1->isChecked());
        // findChild looks the radio button up by its object name.
        d.findChild<QRadioButton*>(mode)->click();
        d.dw_1->setWords({" rock'n'roll ", "", "a%b_", "   ", "ice cream"});
        // Adds a row with no value to the list alongside the words.
        d.dw_1->rows().insertRow(0);
        d.cb_2->click();
        QVERIFY(d.finished());
        const auto filter = d.resultValue()->value<std::optional<q::BatchFilter>>();
        QVERIFY(filter.has_value());
        QCOMPARE(int(filter->mode), expected);
        // The words are trimmed, and blank or valueless rows are dropped wherever they sit, unlike
        // the custom order's kept inner blanks. Quotes, % and _ pass through unchanged, and so do
        // blanks inside a word.
        QCOMPARE(filter->words, QStringList({"rock'n'roll", "a%b_", "ice cream"}));
    }

    // The batch filter takes at most 100 words per import; more are cut at 100 with a message. The
    // limit counts per import, not in total, and exactly 100 words also show the message.
    void batchFilterImportLimit() {
        DialogBank b;
        q::WPlgl d;
        d.dw_1->setWords({"x", "y", "z"});
        // 150 words on one line: the limit holds inside a line.
        const QString path = wordsFile(b.folder, 150, true);
        b.ui.dialogs.answers << chosen(path);
        d.cb_1->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"最多只能导入100个单词"}));
        // 3 + 100 = 103. The second import of the same file adds another 100, giving 203.
        QCOMPARE(d.dw_1->rows().rowCount(), 103);
        QCOMPARE(d.dw_1->word(4), QString("b"));
        b.ui.dialogs.answers << chosen(path);
        d.cb_1->click();
        QCOMPARE(d.dw_1->rows().rowCount(), 203);
        // Exactly 100 words still tell the limit; 99 do not.
        b.ui.messages.clear();
        // The 100-word file shows the message and brings the list to 303 rows. The 99-word file
        // shows none and adds 99, giving 402.
        b.ui.dialogs.answers << chosen(wordsFile(b.folder, 100)) << chosen(wordsFile(b.folder, 99));
        d.cb_1->click();
        d.cb_1->click();
        QCOMPARE(b.ui.messages.texts(), QStringList({"最多只能导入100个单词"}));
        QCOMPARE(d.dw_1->rows().rowCount(), 402);
        QVERIFY(rt::statusLine().text().isEmpty());
    }

    // The query window opens each dialog modally. Here scriptModal runs the given function on the
    // opened dialog, and the function's return value becomes that dialog's answer to the window.
    void wordQueryReadsBoth() {
        DialogBank b;
        QVERIFY(b.ready);
        auto* w = qobject_cast<q::WFbcx*>(rt::windows().open(QStringLiteral("w_fbcx")));
        QVERIFY(w);
        // The custom order of an imported file.
        const QString path = b.folder.file(QStringLiteral("order.txt"));
        // A comma splits words too, so "dog, cat" gives two words.
        kvt::test::writeFile(path, rt::toGbk(QStringLiteral("dog, cat\r\napple\r\n")));
        rt::windows().scriptModal(QStringLiteral("w_plgl1"), [&](QWidget* win) {
            auto* d = qobject_cast<q::WPlgl1*>(win);
            b.ui.dialogs.answers << chosen(path);
            d->cb_1->click();
            d->cb_2->click();
            return d->resultValue();
        });
        // cb_17 opens the custom order dialog, and its words fill the rows in the order given.
        w->cb_17->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"dog", "cat", "apple"}));
        // A batch filter on the rows, in the mode chosen.
        fillWords(w->rows(), {"banana", "band", "urban", "cab"});
        rt::windows().scriptModal(QStringLiteral("w_plgl"), [](QWidget* win) {
            auto* d = qobject_cast<q::WPlgl*>(win);
            d->rb_3->click();
            d->dw_1->setWords({"ban"});
            d->cb_2->click();
            return d->resultValue();
        });
        // cb_8 opens the batch filter. The Contains mode keeps every row with "ban" anywhere in
        // it, so only "cab" is hidden.
        w->cb_8->click();
        QCOMPARE(column(w->rows(), "da"), QStringList({"banana", "band", "urban"}));
        // Closed by its close box: answered as an empty list.
        rt::windows().scriptModal(QStringLiteral("w_plgl"), [](QWidget* win) {
            auto* d = qobject_cast<q::WPlgl*>(win);
            d->dw_1->setWords({"ban"});
            d->requestClose();
            return d->resultValue();
        });
        w->cb_8->click();
        // This is the same refusal batchFilter gives for an empty optional in filterRefusals.
        QCOMPARE(b.ui.messages.texts().last(), QString("过滤条件为空不能过滤"));
    }
};

KVT_REGISTER_TEST(TestPlgl)
#include "test_plgl.moc"
