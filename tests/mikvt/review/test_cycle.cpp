/*
 * Drives the review display cycle on small word lists and checks every state it leaves. Bench
 * builds a list, sets the cycle's flags from a Start, and runs ticks ("t"), nplay ("n") or nplay1
 * on a row. state() then snapshots reci, xxs, the three texts, which are visible, what was
 * pronounced, and optionally heights and the group. describe turns both the snapshot and the
 * expected Step into one line, so a mismatch prints every field. Further tests cover empty lists,
 * pausing, when fitting happens, meaning band heights, player choice, the mwgs letter count and
 * autowidth's measured widths.
 */
#include "scripted.h"

#include <grid/grid_data.h>
#include <mikvt/review/cycle.h>
#include <mikvt/review/fitting.h>
#include <mikvt/review/word_list.h>

#include <QTest>

using mikvt::DisplayCycle;
using mikvt::Player;
using mikvt::WordView;

namespace {

using Rows = QList<QStringList>;
// A cell spelled this way becomes a null QVariant, so a missing cell can be told from an empty
// string.
const QString kNull = QStringLiteral("<null>");

// Each row is appended in the order word, meaning, phonetic, as in kSea.
std::unique_ptr<rt::GridData> listOf(const Rows& rows) {
    auto list = mikvt::makeWordList();
    for (const QStringList& r : rows) {
        QVariantList cells;
        for (const QString& c : r)
            cells << (c == kNull ? QVariant() : QVariant(c));
        list->appendRow(cells);
    }
    return list;
}

// Defaults: row 1, xxs 1, no pending first tick, fit mode on, pronouncing on, not muted.
struct Start {
    int reci = 1;
    int xxs = 1;
    bool gopen = false;
    bool autow = true;
    bool pfsy = true;
    bool muted = false;
};

// What one call leaves; -1 leaves a number unchecked.
struct Step {
    // "1:r" sets reci to r before nplay1; r is read from the third character on.
    QString op; // "t" tick, "n" nplay, "1:r" nplay1 on row r
    int reci;
    int xxs;
    QString st2, st3, st4;
    // Built in the order 2, 3, 4, so "234" means word, phonetic and meaning are all visible.
    QString shown;  // the visible texts: "2", "3", "4"
    QString spoken; // each pronounced text in brackets
    // height, st4Height and fzxh stay -1 when unchecked, and state() then copies -1 instead of the
    // real value.
    int height = -1;
    int st4Height = -1;
    int fzxh = -1;
};

// Both sides go through the same formatting, so one QCOMPARE checks every field and prints the
// step index on failure.
QString describe(int i, const Step& s) {
    QString d =
        QStringLiteral("#%1 %2 reci=%3 xxs=%4 st2=[%5] st3=[%6] st4=[%7] shown=%8 spoken=%9")
            .arg(i)
            .arg(s.op)
            .arg(s.reci)
            .arg(s.xxs)
            .arg(s.st2, s.st3, s.st4, s.shown, s.spoken);
    if (s.height >= 0)
        d += QStringLiteral(" h=%1").arg(s.height);
    if (s.st4Height >= 0)
        d += QStringLiteral(" h4=%1").arg(s.st4Height);
    if (s.fzxh >= 0)
        d += QStringLiteral(" fzxh=%1").arg(s.fzxh);
    return d;
}

// The cycle as the window holds it, with what it pronounced.
struct Bench {
    // list is declared before cycle, so it exists when cycle is built from *list; reordering the
    // members would hand cycle a null list. The very wide screen keeps the fitting from shrinking
    // the type.
    explicit Bench(const Rows& rows) : list(listOf(rows)), cycle(*list) {
        cycle.screenWidth = 100000;
        // Each pronounced text is recorded in brackets, so an empty word shows as "[]" and silence
        // as "".
        cycle.pronounce = [this](const QString& text) { spoken += '[' + text + ']'; };
    }

    // The opening's state: word of row reci on screen, meaning hidden.
    void open(const Start& s) {
        cycle.reci = s.reci;
        cycle.xxs = s.xxs;
        cycle.gopen = s.gopen;
        cycle.autow = s.autow;
        cycle.pfsy = s.pfsy;
        cycle.muted = s.muted;
        // With a first tick pending, the opening's screen is already up: a numeric word shows as
        // "第N组". The phonetic is visible only when non-empty, and the meaning stays hidden.
        if (s.gopen) {
            const QString da = list->item(s.reci, mikvt::Da).toString();
            cycle.view.st2 = mikvt::readsAsNumber(da) ? "第" + da + "组" : da;
            cycle.view.st3 = list->item(s.reci, mikvt::Yb).toString();
            cycle.view.st3Visible = !cycle.view.st3.isEmpty();
        }
    }

    void run(const QString& op) {
        // Cleared first, so each step's spoken field holds only that call's speech.
        spoken.clear();
        if (op == "t")
            cycle.tick();
        else if (op == "n")
            cycle.nplay();
        else {
            cycle.reci = op.mid(2).toInt();
            cycle.nplay1();
        }
    }

    // Optional fields are copied only when the expectation checks them, keeping unchecked ones at
    // -1 on both sides.
    Step state(const Step& want) const {
        const WordView& v = cycle.view;
        QString shown;
        if (v.st2Visible)
            shown += '2';
        if (v.st3Visible)
            shown += '3';
        if (v.st4Visible)
            shown += '4';
        return {want.op,
                cycle.reci,
                cycle.xxs,
                v.st2,
                v.st3,
                v.st4,
                shown,
                spoken,
                want.height < 0 ? -1 : v.height,
                want.st4Height < 0 ? -1 : v.st4Height,
                want.fzxh < 0 ? -1 : cycle.fzxh};
    }

    std::unique_ptr<rt::GridData> list;
    DisplayCycle cycle;
    QString spoken;
};

// Word, meaning, phonetic.
const QStringList kSea{"sea", "n. 海", "/si:/"};
const QStringList kWarm{"warm", "adj. 温暖的", "/wo:m/"};

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Player)
Q_DECLARE_METATYPE(QList<Step>)

class TestCycle : public QObject {
    Q_OBJECT
private slots:
    // Each row of the list in two steps, word then meaning, from the given
    // start; every call checked against what the window would show.
    void steps_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Start>("start");
        QTest::addColumn<QList<Step>>("steps");

        // In fit mode, the window is 284 high with the meaning and 188 without: 188 + one 96 band
        // = 284. After a meaning step reci is past the row and xxs is 1; after a word step xxs is
        // 2.
        QTest::newRow("single row alternates")
            << Rows{kSea} << Start{.gopen = true}
            << QList<Step>{
                   {"t", 2, 1, "sea", "/si:/", "n. 海", "234", "[sea]", 284, 96},
                   {"t", 1, 2, "sea", "/si:/", "n. 海", "23", "[sea]", 188, 96},
                   {"t", 2, 1, "sea", "/si:/", "n. 海", "234", "[sea]", 284, 96},
                   {"t", 1, 2, "sea", "/si:/", "n. 海", "23", "[sea]", 188, 96},
               };
        // The word step leaves the previous meaning text in st4, hidden. After warm's meaning,
        // reci 3 is past the end, and the next tick wraps to row 1.
        QTest::newRow("wrap after the last row")
            << Rows{kSea, kWarm} << Start{}
            << QList<Step>{
                   {"t", 1, 2, "sea", "/si:/", "", "23", "[sea]"},
                   {"t", 2, 1, "sea", "/si:/", "n. 海", "234", "[sea]"},
                   {"t", 2, 2, "warm", "/wo:m/", "n. 海", "23", "[warm]"},
                   {"n", 3, 1, "warm", "/wo:m/", "adj. 温暖的", "234", "[warm]"},
                   {"t", 1, 2, "sea", "/si:/", "adj. 温暖的", "23", "[sea]"},
               };
        // The pending first tick shows the meaning of the opened row, even on the last row, and
        // the next tick wraps.
        QTest::newRow("first tick on the last row")
            << Rows{kSea, kWarm} << Start{.reci = 2, .gopen = true}
            << QList<Step>{
                   {"t", 3, 1, "warm", "/wo:m/", "adj. 温暖的", "234", "[warm]"},
                   {"t", 1, 2, "sea", "/si:/", "adj. 温暖的", "23", "[sea]"},
               };
        // A header row shows "第12组" with no phonetic and no speech, then its title as the meaning.
        // The group number lands in fzxh.
        QTest::newRow("group header row")
            << Rows{{"12", "动物", ""}, kSea} << Start{}
            << QList<Step>{
                   {"t", 1, 2, "第12组", "", "", "2", "", -1, -1, 12},
                   {"t", 2, 1, "第12组", "", "动物", "24", "", -1, -1, 12},
                   {"t", 2, 2, "sea", "/si:/", "动物", "23", "[sea]", -1, -1, 12},
               };
        // The number is read despite its blanks, which are kept in the shown header. fzxh stays 0
        // on the first tick and becomes 7 only on the next word step.
        QTest::newRow("header number with blanks, opened on it")
            << Rows{{" 7 ", "无组标题", ""}} << Start{.gopen = true}
            << QList<Step>{
                   {"t", 2, 1, "第 7 组", "", "无组标题", "24", "", -1, -1, 0},
                   {"t", 1, 2, "第 7 组", "", "无组标题", "2", "", -1, -1, 7},
               };
        // A line break makes the meaning two bands: 192 high, window 380 = 284 + 96. The following
        // word step keeps st4Height at 192, and a one-line meaning brings it back to 96.
        QTest::newRow("line break in fit mode")
            << Rows{{"sea", "n. 海\n洋", "/si:/"}, kWarm} << Start{}
            << QList<Step>{
                   {"t", 1, 2, "sea", "/si:/", "", "23", "[sea]", 188, 96},
                   {"t", 2, 1, "sea", "/si:/", "n. 海\n洋", "234", "[sea]", 380, 192},
                   {"t", 2, 2, "warm", "/wo:m/", "n. 海\n洋", "23", "[warm]", 188, 192},
                   {"t", 3, 1, "warm", "/wo:m/", "adj. 温暖的", "234", "[warm]", 284, 96},
               };
        // With fit mode off, st4Height stays 96 even for two lines. The height only drops to 188
        // on word steps and returns to 284 on meaning steps.
        QTest::newRow("fit mode off shrinks and grows by the band")
            << Rows{{"sea", "n. 海\n洋", "/si:/"}, kWarm} << Start{.gopen = true, .autow = false}
            << QList<Step>{
                   {"t", 2, 1, "sea", "/si:/", "n. 海\n洋", "234", "[sea]", 284, 96},
                   {"t", 2, 2, "warm", "/wo:m/", "n. 海\n洋", "23", "[warm]", 188, 96},
                   {"t", 3, 1, "warm", "/wo:m/", "adj. 温暖的", "234", "[warm]", 284, 96},
                   {"t", 1, 2, "sea", "/si:/", "adj. 温暖的", "23", "[sea]", 188, 96},
                   {"t", 2, 1, "sea", "/si:/", "n. 海\n洋", "234", "[sea]", 284, 96},
               };
        const Rows groups{{"12", "动物", ""}, kSea, {"13", "天气", ""}, kWarm};
        QTest::newRow("group jumps with fit mode off")
            << groups << Start{.autow = false}
            << QList<Step>{
                   {"t", 1, 2, "第12组", "", "", "2", "", 188, 96, 12},
                   {"t", 2, 1, "第12组", "", "动物", "24", "", 284, 96, 12},
                   // after a meaning step: the band is on screen already
                   {"1:3", 4, 1, "第13组", "", "天气", "24", "", 284, 96, 13},
                   {"t", 4, 2, "warm", "/wo:m/", "天气", "23", "[warm]", 188, 96, 13},
                   // after a word step: the band comes back
                   {"1:1", 2, 1, "第12组", "", "动物", "234", "", 284, 96, 12},
                   {"t", 2, 2, "sea", "/si:/", "动物", "23", "[sea]", 188, 96, 12},
               };
        // "\r\n" counts as a single line break: two bands, 192 and 380, as with "\n".
        QTest::newRow("group jump in fit mode")
            << Rows{kSea, {"13", "天气\r\n多云", ""}, kWarm} << Start{}
            << QList<Step>{
                   {"t", 1, 2, "sea", "/si:/", "", "23", "[sea]", 188, 96},
                   {"1:2", 3, 1, "第13组", "", "天气\r\n多云", "234", "", 380, 192, 13},
                   {"t", 3, 2, "warm", "/wo:m/", "天气\r\n多云", "23", "[warm]", 188, 192},
               };
        // nplay1 speaks nothing; the tick after it wraps to row 1 and pronounces sea.
        QTest::newRow("jump to the last row, then wrap")
            << Rows{kSea, kWarm} << Start{}
            << QList<Step>{
                   {"1:2", 3, 1, "warm", "/wo:m/", "adj. 温暖的", "234", ""},
                   {"t", 1, 2, "sea", "/si:/", "adj. 温暖的", "23", "[sea]"},
               };
        // The pending first tick speaks the untrimmed word that the opening put on screen. Later
        // steps show and speak trimmed texts.
        QTest::newRow("stored blanks: shown and spoken trimmed")
            << Rows{{" sea ", " n. 海 ", " /si:/ "}} << Start{.gopen = true}
            << QList<Step>{
                   // the first tick speaks what the opening put on screen
                   {"t", 2, 1, " sea ", " /si:/ ", "n. 海", "234", "[ sea ]"},
                   {"t", 1, 2, "sea", "/si:/", "n. 海", "23", "[sea]"},
               };
        // An empty word is pronounced as "[]". A null word is not pronounced at all.
        QTest::newRow("empty and missing word")
            << Rows{{"", "空", ""}, {kNull, "缺", kNull}} << Start{}
            << QList<Step>{
                   {"t", 1, 2, "", "", "", "2", "[]"},
                   {"t", 2, 1, "", "", "空", "24", "[]"},
                   {"t", 2, 2, "", "", "空", "2", ""},
                   {"t", 3, 1, "", "", "缺", "24", ""},
               };
        // pfsy off and muted both keep every step silent while display and state go on as usual.
        QTest::newRow("pronouncing off") << Rows{kSea} << Start{.gopen = true, .pfsy = false}
                                         << QList<Step>{
                                                {"t", 2, 1, "sea", "/si:/", "n. 海", "234", ""},
                                                {"t", 1, 2, "sea", "/si:/", "n. 海", "23", ""},
                                                {"t", 2, 1, "sea", "/si:/", "n. 海", "234", ""},
                                            };
        QTest::newRow("muted") << Rows{kSea} << Start{.gopen = true, .muted = true}
                               << QList<Step>{
                                      {"t", 2, 1, "sea", "/si:/", "n. 海", "234", ""},
                                      {"t", 1, 2, "sea", "/si:/", "n. 海", "23", ""},
                                      {"t", 2, 1, "sea", "/si:/", "n. 海", "234", ""},
                                  };
    }
    void steps() {
        QFETCH(Rows, rows);
        QFETCH(Start, start);
        QFETCH(QList<Step>, steps);
        Bench bench(rows);
        bench.open(start);
        // spoken is cleared inside run, so each step is compared only with its own pronunciation.
        for (int i = 0; i < steps.size(); ++i) {
            bench.run(steps[i].op);
            QCOMPARE(describe(i, bench.state(steps[i])), describe(i, steps[i]));
        }
    }

    // An empty list: no routine touches the screen or the state.
    void emptyList_data() {
        QTest::addColumn<bool>("gopen");
        QTest::newRow("first tick pending") << true;
        QTest::newRow("cycling") << false;
    }
    void emptyList() {
        QFETCH(bool, gopen);
        Bench bench({});
        // xxs 2 is used so that a step, if it ran, would change something observable.
        bench.open({.reci = 1, .xxs = 2, .gopen = gopen});
        const WordView before = bench.cycle.view;
        // Each of tick, nplay, nplay1 and a second tick must leave view, reci, xxs, gopen and
        // speech untouched.
        for (const QString op : {"t", "n", "1:1", "t"}) {
            bench.run(op);
            QVERIFY(bench.cycle.view == before);
            QCOMPARE(bench.cycle.reci, 1);
            QCOMPARE(bench.cycle.xxs, 2);
            QCOMPARE(bench.cycle.gopen, gopen);
            QCOMPARE(bench.spoken, QString());
        }
    }

    // Paused ticks do nothing, the first one included; stepping by hand
    // still works.
    void paused() {
        Bench bench({kSea, kWarm});
        bench.open({.gopen = true});
        // ypause blocks tick only, and so the pending first tick stays pending: gopen is still
        // true afterwards.
        bench.cycle.ypause = true;
        const WordView before = bench.cycle.view;
        for (int i = 0; i < 3; ++i)
            bench.run("t");
        QVERIFY(bench.cycle.view == before);
        QCOMPARE(bench.cycle.reci, 1);
        QVERIFY(bench.cycle.gopen);
        QCOMPARE(bench.spoken, QString());

        // nplay ignores the pause: it shows and speaks row 1's word and sets xxs 2.
        bench.run("n");
        QCOMPARE(bench.cycle.xxs, 2);
        QCOMPARE(bench.spoken, QStringLiteral("[sea]"));
        QVERIFY(!bench.cycle.view.st4Visible);

        bench.cycle.ypause = false;
        // Unpaused, this tick is the first tick: it clears gopen and shows the meaning, reci 2.
        bench.run("t"); // the postponed first tick
        QVERIFY(!bench.cycle.gopen);
        QCOMPARE(bench.cycle.reci, 2);
        QCOMPARE(bench.cycle.view.st4, QStringLiteral("n. 海"));
    }

    // nplay fits the window to the row in fit mode only; the first tick never.
    void fitsBeforeShowing() {
        Bench bench({kSea});
        bench.open({.gopen = true});
        // The first tick leaves the initial st2Width of 901; the next step fits to sea (142, st3
        // at 312).
        bench.run("t");
        QCOMPARE(bench.cycle.view.st2Width, 901);
        bench.run("t");
        QCOMPARE(bench.cycle.view.st2Width, 142);
        QCOMPARE(bench.cycle.view.st3X, 312);

        Bench off({kSea});
        // With fit mode off, neither nplay nor nplay1 fits: st2Width stays 901 and the window
        // width stays 1637.
        off.open({.autow = false});
        off.run("n");
        off.run("1:1");
        QCOMPARE(off.cycle.view.st2Width, 901);
        QCOMPARE(off.cycle.view.width, 1637);
    }

    void meaningBands_data() {
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<int>("band");
        // Line feed, carriage return and form feed each add a band (192, window 380); a tab does
        // not.
        QTest::newRow("one line") << "n. 海" << 96;
        QTest::newRow("line feed") << "a\nb" << 192;
        QTest::newRow("carriage return") << "a\rb" << 192;
        QTest::newRow("form feed") << "a\fb" << 192;
        QTest::newRow("tab") << "a\tb" << 96;
    }
    void meaningBands() {
        QFETCH(QString, meaning);
        QFETCH(int, band);
        Bench bench({{"sea", meaning, ""}});
        bench.open({.xxs = 2});
        bench.run("n");
        QCOMPARE(bench.cycle.view.st4Height, band);
        QCOMPARE(bench.cycle.view.height, band == 96 ? 284 : 380);
    }

    void players_data() {
        QTest::addColumn<QString>("fwav");
        QTest::addColumn<QString>("fmp3");
        QTest::addColumn<Player>("player");
        // A folder counts when its string is non-empty, even a single blank. Wav and mp3 folders
        // together give WavMp3, none gives Tts.
        QTest::newRow("no folders") << ""
                                    << "" << Player::Tts;
        QTest::newRow("wav only") << "/w"
                                  << "" << Player::Wav;
        QTest::newRow("mp3 only") << ""
                                  << "/m" << Player::Mp3;
        QTest::newRow("both") << "/w"
                              << "/m" << Player::WavMp3;
        QTest::newRow("a blank is a folder") << " "
                                             << "" << Player::Wav;
    }
    void players() {
        QFETCH(QString, fwav);
        QFETCH(QString, fmp3);
        QFETCH(Player, player);
        QCOMPARE(mikvt::choosePlayer(fwav, fmp3), player);
    }

    void wideLetters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // Among small letters only m and w count; every capital counts, so "MWmw" gives 4.
        QTest::newRow("warm") << "warm" << 2;
        QTest::newRow("earn") << "earn" << 0;
        QTest::newRow("capitals") << "USA" << 3;
        QTest::newRow("M and W are capitals") << "MWmw" << 4;
        QTest::newRow("no other small letter") << "abnvz" << 0;
        // The text is scanned byte by byte. A second byte that matches a counted letter adds one,
        // per the codes in these comments.
        QTest::newRow("second byte A") << "丄" << 1;    // 81 41
        QTest::newRow("second byte m") << "乵" << 1;    // 81 6D
        QTest::newRow("ordinary Chinese") << "海" << 0; // BA A3
        QTest::newRow("empty") << "" << 0;
    }
    void wideLetters() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(mikvt::mwgs(text), count);
    }

    void widths_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phonetic");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("x");
        // st2 width, st3 width, st3 x, st4 width, word pt, meaning pt, window width
        QTest::addColumn<QList<int>>("want");
        // Each Chinese character here is two bytes: 6 characters plus "n. " and the separators
        // make 23.
        const QString sea = "n. 海；海洋；许多；大量"; // 23 bytes
        // The window width follows the meaning: 985 + 140 = 1125. The word line would need only
        // 312 + 270 + 70 = 652.
        QTest::newRow("sea") << "sea"
                             << "/ si:/" << sea << 100000 << 0
                             << QList<int>{142, 270, 312, 985, 12, 12, 1125};
        // Each byte takes about 47: earn's 4 bytes give 189. Each counted wide letter adds about
        // 24: warm gives 236, USA 213. With no phonetic, st3Width is 0, st3 x is 1024 and the
        // window is st2Width + 240.
        QTest::newRow("warm") << "warm"
                              << ""
                              << "" << 100000 << 0 << QList<int>{236, 0, 1024, 0, 12, 12, 476};
        QTest::newRow("earn") << "earn"
                              << ""
                              << "" << 100000 << 0 << QList<int>{189, 0, 1024, 0, 12, 12, 429};
        QTest::newRow("USA") << "USA"
                             << ""
                             << "" << 100000 << 0 << QList<int>{213, 0, 1024, 0, 12, 12, 453};
        // The header "12" measures 284, a width matching six bytes, e.g. "第12组". Its meaning, 171
        // + 140 = 311, is narrower than 284 + 240 = 524.
        QTest::newRow("header 12")
            << "12"
            << ""
            << "动物" << 100000 << 0 << QList<int>{284, 0, 1024, 171, 12, 12, 524};
        // Even with nothing to show, the window keeps a width of 240.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << 100000 << 0 << QList<int>{0, 0, 1024, 0, 12, 12, 240};
        // A phonetic of blanks measures 0, yet st3 x is still placed after the word at 312.
        QTest::newRow("phonetic of blanks")
            << "sea"
            << "   "
            << "" << 100000 << 0 << QList<int>{142, 0, 312, 0, 12, 12, 382};
        // The leading blank of " sea" is measured (189, like four bytes), but the blanks around
        // the phonetic and meaning are not.
        QTest::newRow("blanks round phonetic and meaning not counted")
            << " sea"
            << "  /si:/ "
            << "  n. " << 100000 << 0 << QList<int>{189, 225, 359, 85, 12, 12, 654};
        // The 13-letter meaning (557) takes over the window width at 557 + 140 = 697. One letter
        // fewer, the word line decides at 312 + 405 + 70 = 787.
        QTest::newRow("meaning equals word line + 10")
            << "sea"
            << "abcdefghi"
            << "abcdefghijklm" << 100000 << 0 << QList<int>{142, 405, 312, 557, 12, 12, 697};
        QTest::newRow("meaning just under word line + 10")
            << "sea"
            << "abcdefghi"
            << "abcdefghijkl" << 100000 << 0 << QList<int>{142, 405, 312, 514, 12, 12, 787};
        // x 100 + width 1125 = 1225 fits exactly. One unit less and only the meaning's type drops
        // to 9; the widths stay the same.
        QTest::newRow("meaning reaches the screen edge")
            << "sea"
            << "/ si:/" << sea << 1225 << 100 << QList<int>{142, 270, 312, 985, 12, 12, 1125};
        QTest::newRow("meaning one unit past the edge")
            << "sea"
            << "/ si:/" << sea << 1224 << 100 << QList<int>{142, 270, 312, 985, 12, 9, 1125};
        // The word line's window width 652 + x 100 = 752 fits. At 751 the word type drops to 9 and
        // the meaning keeps 12.
        QTest::newRow("word line reaches the edge")
            << "sea"
            << "/ si:/"
            << "n." << 752 << 100 << QList<int>{142, 270, 312, 85, 12, 12, 652};
        QTest::newRow("word line one unit past the edge")
            << "sea"
            << "/ si:/"
            << "n." << 751 << 100 << QList<int>{142, 270, 312, 85, 9, 12, 652};
        // A window starting past the screen's right edge shrinks both type sizes.
        QTest::newRow("window beyond the screen")
            << "sea"
            << "/ si:/"
            << "n." << 1000 << 2000 << QList<int>{142, 270, 312, 85, 9, 9, 652};
        // 80 two-byte characters are measured at 6857, too wide for a 1920 screen, so the meaning
        // type drops to 9.
        QTest::newRow("160-byte meaning")
            << "sea"
            << "" << QString(80, u'海') << 1920 << 0 << QList<int>{142, 0, 1024, 6857, 12, 9, 6997};
        // "丄海" is four bytes with one counted second byte, the same 213 as USA.
        QTest::newRow("Chinese word scanned by bytes")
            << "丄海"
            << ""
            << "" << 100000 << 0 << QList<int>{213, 0, 1024, 0, 12, 12, 453};
    }
    void widths() {
        QFETCH(QString, word);
        QFETCH(QString, phonetic);
        QFETCH(QString, meaning);
        QFETCH(int, screen);
        QFETCH(int, x);
        QFETCH(QList<int>, want);
        WordView v;
        mikvt::autowidth(v, word, phonetic, meaning, screen, x);
        QCOMPARE((QList<int>{v.st2Width, v.st3Width, v.st3X, v.st4Width, v.wordPoints,
                             v.meaningPoints, v.width}),
                 want);
        // Heights stay at the WordView defaults, 284 and 96.
        QCOMPARE(v.height, 284); // fitting never touches a height
        QCOMPARE(v.st4Height, 96);
    }

    // From the list: the word as stored, a missing phonetic like an empty one.
    void widthsFromList() {
        // Row 1 measures the same as passing "12" directly. Row 2's null meaning measures as empty
        // and gives st4Width 0.
        Bench bench({{"12", "动物", kNull}, {"warm", kNull, "/wo:m/"}});
        WordView v;
        mikvt::autowidth(v, *bench.list, 1, 100000, 0);
        QCOMPARE(v.st2Width, 284);
        QCOMPARE(v.st3Width, 0);
        QCOMPARE(v.st3X, 1024);
        QCOMPARE(v.st4Width, 171);
        // The fitting resets st4Width to 0 from row 1's 171. The window is st3 x 406 + 270 + 70 =
        // 746.
        mikvt::autowidth(v, *bench.list, 2, 100000, 0);
        QCOMPARE(v.st2Width, 236);
        QCOMPARE(v.st3Width, 270);
        QCOMPARE(v.st3X, 406);
        QCOMPARE(v.st4Width, 0);
        QCOMPARE(v.width, 746);
    }
};

KVT_REGISTER_TEST(TestCycle)
#include "test_cycle.moc"
