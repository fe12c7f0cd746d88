/*
 * Tests the review window's appearance helpers. It covers the palette index table (colov), how an
 * index becomes a text, background and window colour (wordColours), enlarging the view to a screen
 * (winbig), toggling between enlarged and design views (switchView), and which action each mouse
 * event on each target triggers. initTestCase installs a palette with distinctive colours first,
 * so a colour that comes from the desktop palette can be told apart from a fixed RGB value. Each
 * test reads its cases from the matching _data table.
 */
#include "scripted.h"

#include <mikvt/review/appearance.h>

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using mikvt::MouseAction;
using mikvt::MouseEvent;
using mikvt::MouseTarget;
using mikvt::ViewPlaces;
using mikvt::WordView;

// Registered so these enums can serve as QTest data columns in clickRules_data.
Q_DECLARE_METATYPE(MouseTarget)
Q_DECLARE_METATYPE(MouseEvent)
Q_DECLARE_METATYPE(MouseAction)

namespace {

// Desktop colours no palette entry has, so a system code shows which one it
// went through.
const QColor kTipText(0x12, 0x34, 0x56);
const QColor kTipBase(0x65, 0x43, 0x21);
// Installed as the active Highlight colour; the "system" row expects it for index 19.
const QColor kCaption(0x0A, 0x0B, 0x0C);

// A view after a fitting left it with these widths and type sizes.
WordView fitted(int points) {
    // Height is left at the WordView default, 284 in these tests. winbig replaces these widths,
    // e.g. st2Width 400 becomes 1802 on the double screen.
    WordView v;
    v.st2Width = 400;
    v.st3X = 500;
    v.st3Width = 300;
    v.st4Width = 700;
    v.width = 900;
    v.wordPoints = points;
    v.meaningPoints = points;
    return v;
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    // Must run before any colour test: the expected defaults compare against these colours, and
    // only the Active group is changed.
    void initTestCase() {
        QPalette p = QGuiApplication::palette();
        p.setColor(QPalette::Active, QPalette::ToolTipText, kTipText);
        p.setColor(QPalette::Active, QPalette::ToolTipBase, kTipBase);
        p.setColor(QPalette::Active, QPalette::Highlight, kCaption);
        QGuiApplication::setPalette(p);
    }

    void colov_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("value");
        // Index i maps to table[i - 1], so index 1 is 0x000000 and index 21 is 0x8000018.
        const qint64 table[] = {0x000000,  0xFFFFFF,  0x8000081, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                0xFF0000,  0xFFFF00,  0x000080,  0x800080, 0x008000, 0x008080,
                                0x800000,  0x808000,  0x808080,  0xC0DCC0, 0xF0CAA6, 0x8000001,
                                0x8000002, 0x8000003, 0x8000018};
        for (int i = 1; i <= 21; ++i)
            QTest::addRow("%d", i) << i << table[i - 1];
        // Zero, negatives, 22 and both 16-bit extremes all fall outside the table and must give
        // -1.
        for (int i : {0, -1, 22, -32768, 32767})
            QTest::addRow("outside %d", i) << i << qint64(-1);
    }
    void colov() {
        QFETCH(int, index);
        QFETCH(qint64, value);
        QCOMPARE(mikvt::colov(index), value);
    }

    // Red sits in the lowest byte; codes go through the desktop palette;
    // indexes outside the palette take the window's own colours.
    void wordColours_data() {
        // The three indexes are passed in order as text, text background and window.
        QTest::addColumn<QList<int>>("c");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("window");
        QTest::newRow("defaults") << QList<int>{3, 21, 2} << kTipText << kTipBase
                                  << QColor(Qt::white);
        QTest::newRow("outside") << QList<int>{0, 22, -1} << kTipText << kTipBase
                                 << QColor(Qt::white);
        // Worked example: index 7 is 0xFF0000, and with red in the low byte that is pure blue;
        // index 17 is 0xF0CAA6, giving red A6, green CA, blue F0.
        QTest::newRow("bytes") << QList<int>{7, 9, 17} << QColor(0, 0, 0xFF) << QColor(0x80, 0, 0)
                               << QColor(0xA6, 0xCA, 0xF0);
        // Index 19 resolves through the palette to kCaption, while index 1 (0x000000) is plain
        // black.
        QTest::newRow("system") << QList<int>{19, 1, 1} << kCaption << QColor(Qt::black)
                                << QColor(Qt::black);
        // Nothing stops text and background being the same colour, and window index 22 falls back
        // to white.
        QTest::newRow("white on white")
            << QList<int>{2, 2, 22} << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::white);
    }
    void wordColours() {
        QFETCH(QList<int>, c);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(QColor, window);
        const mikvt::WordColours got = mikvt::wordColours(c[0], c[1], c[2]);
        QCOMPARE(got.text, text);
        QCOMPARE(got.textBackground, background);
        QCOMPARE(got.window, window);
    }

    // The two screens: twice the design size, and a smaller one whose mean
    // ratio shrinks the type.
    void winbig_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("points");
        QTest::addColumn<QList<int>>("window"); // x, width, height
        QTest::addColumn<QList<int>>("texts");  // st3 x, widths 2 3 4, y 2 3 4, heights 2 3 4
        QTest::addColumn<int>("scaled");        // type after
        // 3274 is twice the design width 1637 and 568 twice the design height 284; st3 x 2048 is
        // twice 1024. The type grows from 12 to 16 and from 9 to 12.
        QTest::newRow("double, 12")
            << QSize(3274, 1136) << 12 << QList<int>{0, 3274, 568}
            << QList<int>{2048, 1802, 1403, 3205, 64, 64, 280, 192, 192, 192} << 16;
        QTest::newRow("double, 9")
            << QSize(3274, 1136) << 9 << QList<int>{0, 3274, 568}
            << QList<int>{2048, 1802, 1403, 3205, 64, 64, 280, 192, 192, 192} << 12;
        // rw 1.4001, rh 397 / 284 = 1.3979, rm 1.399
        QTest::newRow("smaller, 12")
            << QSize(2292, 795) << 12 << QList<int>{0, 2292, 397}
            << QList<int>{1433, 1261, 962, 2223, 44, 44, 195, 134, 134, 134} << 11;
    }
    void winbig() {
        QFETCH(QSize, screen);
        QFETCH(int, points);
        QFETCH(QList<int>, window);
        QFETCH(QList<int>, texts);
        QFETCH(int, scaled);
        WordView v = fitted(points);
        const ViewPlaces at = mikvt::winbig(v, screen);
        // value_or(-1) makes a missing window x fail against the expected 0.
        QCOMPARE((QList<int>{at.windowX.value_or(-1), v.width, v.height}), window);
        QCOMPARE((QList<int>{v.st3X, v.st2Width, v.st3Width, v.st4Width, at.st2Y, at.st3Y, at.st4Y,
                             at.st2Height, at.st3Height, v.st4Height}),
                 texts);
        // The left edge of st2 and st4 is 69 on both screens; it does not scale.
        QCOMPARE(at.st2X, 69);
        QCOMPARE(at.st4X, 69);
        QCOMPARE(v.wordPoints, scaled);
        QCOMPARE(v.meaningPoints, scaled);
    }

    // Two double-clicks: enlarged, then the design size and places with
    // 12-point type, the window left where the enlarged view put it and the
    // widths for the next fitting to set.
    void switchBackAndForth() {
        WordView v = fitted(9);
        bool autow = true;
        // The first call enlarges and switches fit mode off. The window moves to x 0 and spans the
        // whole screen width.
        const ViewPlaces big = mikvt::switchView(autow, v, QSize(3274, 1136));
        QVERIFY(!autow);
        QCOMPARE(big.windowX, std::optional<int>(0));
        QCOMPARE(v.width, 3274);

        // The second call restores fit mode and returns an empty ViewPlaces. With windowX unset,
        // the caller leaves the window where it is.
        const ViewPlaces back = mikvt::switchView(autow, v, QSize(3274, 1136));
        QVERIFY(autow);
        QCOMPARE(back, ViewPlaces{});
        QVERIFY(!back.windowX);
        QCOMPARE(
            (QList<int>{v.width, v.height, v.st3X, v.st4Height, v.wordPoints, v.meaningPoints}),
            (QList<int>{1637, 284, 1024, 96, 12, 12}));
        // The widths stay at their enlarged values; the next fitting overwrites them.
        QCOMPARE((QList<int>{v.st2Width, v.st3Width, v.st4Width}), (QList<int>{1802, 1403, 3205}));

        // Again enlarged: from 12-point type now.
        mikvt::switchView(autow, v, QSize(3274, 1136));
        QCOMPARE(v.wordPoints, 16);
    }

    void clickRules_data() {
        QTest::addColumn<MouseTarget>("target");
        QTest::addColumn<MouseEvent>("event");
        QTest::addColumn<MouseAction>("paused");
        QTest::addColumn<MouseAction>("running");
        using T = MouseTarget;
        using E = MouseEvent;
        using A = MouseAction;
        // A click on the word advances only while paused; a double-click switches the view only
        // while running.
        QTest::newRow("word click") << T::Word << E::Click << A::NextStep << A::None;
        QTest::newRow("word double") << T::Word << E::DoubleClick << A::None << A::SwitchView;
        QTest::newRow("word right") << T::Word << E::RightPress << A::Popup << A::Popup;
        QTest::newRow("word press") << T::Word << E::Press << A::None << A::None;
        QTest::newRow("phonetic click") << T::Phonetic << E::Click << A::None << A::None;
        QTest::newRow("phonetic double")
            << T::Phonetic << E::DoubleClick << A::SwitchView << A::SwitchView;
        QTest::newRow("phonetic right") << T::Phonetic << E::RightPress << A::None << A::None;
        QTest::newRow("meaning click") << T::Meaning << E::Click << A::None << A::None;
        QTest::newRow("meaning double")
            << T::Meaning << E::DoubleClick << A::SwitchView << A::SwitchView;
        QTest::newRow("meaning right") << T::Meaning << E::RightPress << A::Popup << A::Popup;
        QTest::newRow("window press") << T::Window << E::Press << A::Drag << A::Drag;
        QTest::newRow("window click") << T::Window << E::Click << A::None << A::None;
        QTest::newRow("window double")
            << T::Window << E::DoubleClick << A::SwitchView << A::SwitchView;
        QTest::newRow("window right") << T::Window << E::RightPress << A::Popup << A::Popup;
    }
    void clickRules() {
        QFETCH(MouseTarget, target);
        QFETCH(MouseEvent, event);
        QFETCH(MouseAction, paused);
        QFETCH(MouseAction, running);
        // The third argument is the paused flag: true checks the paused column, false the running
        // one.
        QCOMPARE(mikvt::mouseAction(target, event, true), paused);
        QCOMPARE(mikvt::mouseAction(target, event, false), running);
    }
};

KVT_REGISTER_TEST(TestAppearance)
#include "test_appearance.moc"
