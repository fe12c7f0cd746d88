// The colour settings window and its chooser: the chosen indexes, the
// preview, and the word window and settings file on closing.
#include "companion.h"

#include <mikvt/review/appearance.h>
#include <mikvt/settings/colours.h>

#include <rt/colours.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using mikvt::test::Companion;

namespace {

// Runs the chooser with clicks on the swatches of these indexes, then "退出".
std::optional<QVariant> choose(const QList<int>& clicks) {
    rt::windows().scriptModal("w_colo", [clicks](QWidget* w) -> std::optional<QVariant> {
        auto* d = qobject_cast<mikvt::WColo*>(w);
        for (int n : clicks)
            d->rb[n]->click();
        d->cb_1->click();
        return d->resultValue();
    });
    return rt::windows().exec("w_colo");
}

QColor textColour(QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}
QColor background(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

} // namespace

class TestColours : public QObject {
    Q_OBJECT
private slots:
    void chooserResults_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("result");
        QTest::newRow("nothing clicked") << QList<int>{} << "2";
        QTest::newRow("one") << QList<int>{13} << "13";
        QTest::newRow("the last of several") << QList<int>{7, 18, 4} << "4";
    }
    void chooserResults() {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, result);
        Companion c;
        const std::optional<QVariant> r = choose(clicks);
        QVERIFY(r.has_value());
        QCOMPARE(r->toString(), result);
    }

    // The swatches stand where the grid puts them, each in its palette colour.
    void swatches() {
        Companion c;
        mikvt::WColo d;
        QVERIFY(d.rb[2]->isChecked());
        auto* grid = qobject_cast<QGridLayout*>(d.gb_1->layout());
        QVERIFY(grid);
        for (int place = 0; place < 21; ++place) {
            auto* b =
                qobject_cast<QRadioButton*>(grid->itemAtPosition(place / 3, place % 3)->widget());
            const int n = mikvt::kSwatchOrder[place];
            QCOMPARE(b, d.rb[n]);
            QCOMPARE(b->objectName(), QString("rb_%1").arg(n));
            QCOMPARE(background(b), rt::colourOf(mikvt::colov(n)));
        }
        // What is painted, not only the palette: a corner of each swatch.
        d.show();
        for (int n = 1; n <= 21; ++n) {
            const QImage shot = d.rb[n]->grab().toImage();
            const QColor painted = shot.pixelColor(shot.width() - 3, shot.height() / 2);
            QCOMPARE(painted.rgb(), rt::colourOf(mikvt::colov(n)).rgb());
        }
        QCOMPARE(grid->itemAtPosition(0, 1)->widget(), d.rb[19]);
        QCOMPARE(grid->itemAtPosition(1, 2)->widget(), d.rb[21]);
        QCOMPARE(grid->itemAtPosition(6, 2)->widget(), d.rb[15]);
    }

    // A chooser left by Esc or its close box gives nothing, and the role keeps
    // its index.
    void leftOtherwiseKeepsTheIndex() {
        Companion c;
        QVERIFY(c.start());
        mikvt::g().c1 = 9;
        auto* w = qobject_cast<mikvt::WCset*>(rt::windows().open("w_cset"));
        QVERIFY(w);
        rt::windows().scriptModal("w_colo", [](QWidget* d) -> std::optional<QVariant> {
            auto* colo = qobject_cast<mikvt::WColo*>(d);
            colo->rb[5]->click();
            colo->reject();
            return colo->resultValue();
        });
        w->cb_1->click();
        QCOMPARE(mikvt::g().c1, 9);
    }

    // The choices reach the globals and the preview at once, the word window
    // and the settings file on closing only.
    void choosingAndClosing() {
        Companion c;
        c.set("other", "sftm", "1"); // kept by the write
        QVERIFY(c.start());
        auto* w = qobject_cast<mikvt::WCset*>(rt::windows().open("w_cset"));
        QVERIFY(w);
        // Defaults on opening: 3, 21, 2.
        QCOMPARE(textColour(w->st_1), rt::colourOf(0x08000081));
        QCOMPARE(background(w->st_3), rt::colourOf(0x08000018));
        QCOMPARE(background(w->gb_1), QColor(Qt::white));

        rt::windows().scriptModal("w_colo", [](QWidget* d) -> std::optional<QVariant> {
            auto* colo = qobject_cast<mikvt::WColo*>(d);
            colo->rb[7]->click();
            colo->cb_1->click();
            return colo->resultValue();
        });
        w->cb_1->click(); // text: blue
        w->cb_2->click(); // window: blue too
        QCOMPARE(mikvt::g().c1, 7);
        QCOMPARE(mikvt::g().c3, 7);
        QCOMPARE(mikvt::g().c2, 21);
        QCOMPARE(textColour(w->st_2), QColor(0, 0, 255));
        QCOMPARE(background(w->gb_1), QColor(0, 0, 255));
        QCOMPARE(textColour(c.w->st_2), rt::colourOf(0x08000081)); // not yet

        w->cb_4->click();
        QVERIFY(!rt::windows().isOpen("w_cset"));
        QCOMPARE(textColour(c.w->st_2), QColor(0, 0, 255));
        QCOMPARE(background(c.w), QColor(0, 0, 255));
        const rt::Profile p(c.folder.micfg());
        QCOMPARE(p.readString("other", "c1", ""), QString("7"));
        QCOMPARE(p.readString("other", "c2", ""), QString("21"));
        QCOMPARE(p.readString("other", "c3", ""), QString("7"));
        QCOMPARE(p.readString("other", "sftm", ""), QString("1"));
    }

    // Out-of-range indexes show the defaults and are written back unchanged.
    void handEditedIndexes() {
        Companion c;
        c.set("other", "c1", "0");
        c.set("other", "c3", "99");
        QVERIFY(c.start());
        auto* w = qobject_cast<mikvt::WCset*>(rt::windows().open("w_cset"));
        QVERIFY(w);
        QCOMPARE(textColour(w->st_1), rt::colourOf(0x08000081));
        QCOMPARE(background(w->gb_1), QColor(Qt::white));
        QVERIFY(rt::windows().close("w_cset"));
        const rt::Profile p(c.folder.micfg());
        QCOMPARE(p.readString("other", "c1", ""), QString("0"));
        QCOMPARE(p.readString("other", "c2", ""), QString("21"));
        QCOMPARE(p.readString("other", "c3", ""), QString("99"));
    }
};

KVT_REGISTER_TEST(TestColours)
#include "test_colours.moc"
