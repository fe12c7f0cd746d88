/*
 * Tests for the shared widget helpers using real Qt widgets: each slot builds its widgets, drives
 * them with QTest key, mouse or help events, and checks what a user would see, such as focus,
 * text, font size, grid zoom, tooltips and the status line. ScriptedUi records the messages raised
 * by refused entries so they can be read back. setHintModeSource installs a global callable that
 * decides where help goes (2 to the status line, 1 to a tooltip), and the hint tests reset it with
 * an empty one. rt::statusLine() is shared state, cleared with setMicrohelp({}) before a check
 * depends on it.
 */
#include "scripted.h"

#include <grid/grid_data.h>
#include <grid/grid_view.h>
#include <rt/colours.h>
#include <rt/gbk.h>
#include <rt/statusline.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/faces.h>
#include <ui/form_fields.h>
#include <ui/gbk_limit.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Test window for fResize: 3000 pixels wide so a scaled width is easy to check, with a 12-point
// label, a 9-point button, a grid and a group box whose inner label is also 12 points.
struct Form : QWidget {
    QLabel* label;
    QPushButton* button;
    rt::GridView* grid;
    QGroupBox* box;
    QLabel* inner;
    Form() {
        resize(3000, 1000);
        auto* lay = new QVBoxLayout(this);
        label = new QLabel("标签", this);
        QFont f = label->font();
        f.setPointSize(12);
        label->setFont(f);
        button = new QPushButton("按钮", this);
        f.setPointSize(9);
        button->setFont(f);
        grid = new rt::GridView(this);
        box = new QGroupBox(this);
        // inner is parented to the box and not to the layout, so it sits inside the group box that
        // fResize leaves alone.
        inner = new QLabel("里面", box);
        f.setPointSize(12);
        inner->setFont(f);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(box)})
            lay->addWidget(w);
    }
};
} // namespace

class TestUi : public QObject {
    Q_OBJECT
private slots:
    // The companion's form takes the same pieces: a field left with a refused
    // entry keeps the focus and its text and shows the rule's message; Enter
    // moves on as Tab, also from a code list; a load sets values unchecked.
    void formFields() {
        kvt::test::ScriptedUi ui;
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        // The rules are looked up by field name, so "t1" and "udsn" here choose which check and
        // message apply.
        kvt::FormFields form(kvt::settingsFieldRules());
        QList<QWidget*> order;
        for (const char* name : {"t1", "udsn"}) {
            auto* e = new QLineEdit(&w);
            e->setObjectName(name);
            lay->addWidget(e);
            form.addEdit(name, e);
            order << e;
        }
        auto* codes = new QComboBox(&w);
        lay->addWidget(codes);
        form.addCodes("tsfs", codes, {{"提示框", "1"}, {"状态栏", "2"}});
        auto* last = new QLineEdit(&w);
        lay->addWidget(last);
        // setValue stores "0" without running the rule, though the same value typed in would be
        // refused.
        form.setValue("t1", "0"); // unchecked
        form.setValue("tsfs", "2");
        QCOMPARE(codes->currentText(), QString("状态栏"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* t1 = static_cast<QLineEdit*>(order[0]);
        t1->setFocus();
        // An empty entry confirmed with Return is refused: the message is recorded, focus stays
        // and the stored value remains "0".
        t1->setText("");
        QTest::keyClick(t1, Qt::Key_Return);
        QCOMPARE(ui.messages.texts(), QStringList{"天数不能小于1天!"});
        QCOMPARE(QApplication::focusWidget(), t1);
        QCOMPARE(form.value("t1"), QString("0"));
        t1->setText("7");
        // The keypad Enter key is handled like Return: the entry is accepted, stored and focus
        // moves on.
        QTest::keyClick(t1, Qt::Key_Enter);
        QCOMPARE(form.value("t1"), QString("7"));
        QCOMPARE(QApplication::focusWidget(), order[1]);
        QTest::keyClick(order[1], Qt::Key_Return); // unchanged: not checked again
        QCOMPARE(QApplication::focusWidget(), codes);
        QTest::keyClick(codes, Qt::Key_Return);
        // last is not registered with the form, yet Enter from the combo still reaches it, because
        // Enter moves along the focus chain like Tab.
        QCOMPARE(QApplication::focusWidget(), last);
        // A pending entry is checked on request.
        static_cast<QLineEdit*>(order[1])->setText("a=b");
        order[1]->setFocus();
        // acceptText checks the focused field's pending text and returns false on refusal, raising
        // the rule's message.
        QVERIFY(!form.acceptText());
        QCOMPARE(ui.messages.texts().last(), QString("用户数据源名称无效!"));
        // fieldNumber ignores surrounding blanks but gives 0 for text with any non-digit.
        QCOMPARE(kvt::fieldNumber(" 12 "), 12);
        QCOMPARE(kvt::fieldNumber("1x"), 0);
    }

    // The factor rows fit the smaller of width/1280 and height/768: 1920x1080 gives min(1.5,
    // 1.40625) = 1.40625. Points and zoom are truncated: 12 × 0.625 = 7.5 gives 7, and 100 ×
    // 1.40625 gives 140.
    void factor_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("pt12");
        QTest::addColumn<int>("pt9");
        QTest::addColumn<int>("zoom");
        QTest::newRow("800x600") << 800 << 600 << 0.625 << 7 << 5 << 62;
        QTest::newRow("1024x768") << 1024 << 768 << 0.8 << 9 << 7 << 80;
        QTest::newRow("1280x768") << 1280 << 768 << 1.0 << 12 << 9 << 100;
        QTest::newRow("1280x1024") << 1280 << 1024 << 1.0 << 12 << 9 << 100;
        QTest::newRow("1366x768") << 1366 << 768 << 1.0 << 12 << 9 << 100;
        QTest::newRow("1440x900") << 1440 << 900 << 1.125 << 13 << 10 << 112;
        QTest::newRow("1920x1080") << 1920 << 1080 << 1.40625 << 16 << 12 << 140;
    }
    void factor() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, factor);
        QFETCH(int, pt12);
        QFETCH(int, pt9);
        QFETCH(int, zoom);
        const double f = kvt::resizeFactor(w, h);
        QCOMPARE(f, factor);
        QCOMPARE(kvt::scaledPoints(12, f), pt12);
        QCOMPARE(kvt::scaledPoints(9, f), pt9);
        QCOMPARE(kvt::gridZoom(f), zoom);
    }

    void resizesWindow() {
        Form form;
        // At 1280x1024 the factor is 1, so fResize returns 0 and leaves sizes and fonts as they
        // are.
        QCOMPARE(kvt::fResize(&form, QSize(1280, 1024)), 0);
        QCOMPARE(form.width(), 3000); // factor 1: nothing changes
        QCOMPARE(form.label->font().pointSize(), 12);
        QCOMPARE(kvt::fResize(&form, QSize(1024, 768)), 0);
        // At factor 0.8 the width goes 3000 to 2400, the 12-point label to 9 (9.6 truncated) and
        // the 9-point button to 7 (7.2 truncated).
        QCOMPARE(form.width(), 2400);
        QCOMPARE(form.label->font().pointSize(), 9);
        QCOMPARE(form.button->font().pointSize(), 7);
        QCOMPARE(form.grid->zoom(), 80);
        QCOMPARE(form.inner->font().pointSize(), 12); // inside a group box: kept
        kvt::fResize(&form, QSize(1024, 768));
        QCOMPARE(form.grid->zoom(), 80); // absolute, never compounded
        // Updates are enabled once fResize has returned.
        QVERIFY(form.updatesEnabled());
    }

    void tooltips() {
        // Mode 1 routes help to tooltips, which these holders serve.
        kvt::setHintModeSource([] { return 1; });
        kvt::Tooltips tips;
        QLabel a, b;
        // addTool returns a 1-based index for each new widget and the same index when the widget
        // is added again.
        QCOMPARE(tips.addTool(&a, "a"), 1);
        QCOMPARE(tips.addTool(&b, "b"), 2);
        QCOMPARE(tips.addTool(&a, "a again"), 1); // updated, not added
        QCOMPARE(tips.toolCount(), 2);
        QCOMPARE(tips.tipText(&a), QString("a again"));
        // addTool keeps at most 120 GBK bytes: 200 ASCII characters become 120, and 80 two-byte
        // characters become 60.
        tips.addTool(&a, QString(200, 'x'));
        QCOMPARE(tips.tipText(&a).size(), 120);
        tips.addTool(&a, QString(80, QChar(0x8BCD))); // 词: two bytes each
        QCOMPARE(tips.tipText(&a).size(), 60);
        // A four-byte character over the limit is dropped whole, never split.
        tips.addTool(&a, QString(119, 'x') + "😀");
        QCOMPARE(tips.tipText(&a), QString(119, 'x'));
        // setTipText allows 255 bytes instead: 253 plus a four-byte character would be 257, so
        // that character is dropped whole.
        tips.setTipText(&a, QString(253, 'x') + "𠀀");
        QCOMPARE(tips.tipText(&a), QString(253, 'x'));
        tips.setTipText(&a, QString(200, 'x'));
        QCOMPARE(tips.tipText(&a).size(), 200);
        tips.setTipText(&a, QString(300, 'x'));
        QCOMPARE(tips.tipText(&a).size(), 255);
        // A tip that must be seen whole (a long path, then counts) is not cut.
        kvt::Tooltips whole(kvt::Tooltips::Cut::None);
        QLabel counts;
        whole.addTool(&counts, QString(200, 'x') + "3/9");
        QCOMPARE(whole.tipText(&counts), QString(200, 'x') + "3/9");
        kvt::Tooltips other;
        QCOMPARE(other.addTool(&a, "own"), 1); // holders never share tools
        // A tool limited to a rectangle shows its tip only there.
        b.resize(100, 40);
        // A tool's tip rectangle starts as the widget's whole rect until updateTipRect narrows it.
        QCOMPARE(tips.tipRect(&b), QRect(0, 0, 100, 40));
        tips.updateTipRect(&b, QRect(0, 0, 50, 40));
        // A help event at x 70 falls outside the 50-pixel rect: it is delivered but left
        // unaccepted, so no tip shows there.
        QHelpEvent outside(QEvent::ToolTip, QPoint(70, 5), QPoint(70, 5));
        QVERIFY(QCoreApplication::sendEvent(&b, &outside));
        QVERIFY(!outside.isAccepted());
        QCOMPARE(tips.tipRect(&b), QRect(0, 0, 50, 40));
        tips.addTool(&b, "<b>R&D</b>");
        // The tip is escaped before display, so tags and ampersands appear as the user typed them.
        QVERIFY(b.toolTip().contains("&lt;b&gt;R&amp;D")); // shown as typed, never as markup

        // A withheld tip keeps its text but does not show, until released.
        QWidget c;
        c.resize(100, 40);
        tips.addTool(&c, "kept");
        tips.withhold(&c, true);
        QHelpEvent held(QEvent::ToolTip, QPoint(5, 5), QPoint(5, 5));
        QVERIFY(QCoreApplication::sendEvent(&c, &held));
        QVERIFY(!held.isAccepted());
        QCOMPARE(tips.tipText(&c), QString("kept"));
        tips.withhold(&c, false);
        QVERIFY(!tips.isWithheld(&c));
        QHelpEvent shown(QEvent::ToolTip, QPoint(5, 5), QPoint(5, 5));
        QCoreApplication::sendEvent(&c, &shown);
        QVERIFY(shown.isAccepted());
    }

    // The typing limit counts GBK bytes and keeps surrogate pairs whole.
    void typingLimit() {
        QLineEdit e;
        // The limit counts GBK bytes, not characters: typing seven letters into a 5-byte limit
        // keeps five.
        kvt::limitGbk(&e, 5);
        QTest::keyClicks(&e, "abcdefg");
        QCOMPARE(e.text(), QString("abcde"));
        e.clear();
        e.insert("a");
        // "a" plus a four-byte emoji fills the 5 bytes exactly, so one more byte is refused.
        e.insert("😀");
        QCOMPARE(e.text(), QString("a😀"));
        e.insert("b");
        QCOMPARE(e.text(), QString("a😀")); // 6 bytes: refused
        QString over = "ab😀";
        // fixup trims over-long text by dropping the whole emoji rather than half of its surrogate
        // pair, leaving 2 bytes.
        e.validator()->fixup(over);
        QCOMPARE(over, QString("ab"));
    }

    void hintRule() {
        kvt::UoButton button("查询");
        button.setTag("帮助文字");
        int mode = 2;
        kvt::setHintModeSource([&mode] { return mode; });
        // The shared status line is cleared first so its text after the move can only come from
        // the button.
        rt::statusLine().setMicrohelp({});
        QTest::mouseMove(&button);
        // A move at (3, 3) is sent straight to the button so that its move handler runs with the
        // current mode.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &move);
        QCOMPARE(rt::statusLine().text(), QString("帮助文字"));
        QVERIFY(button.toolTip().isEmpty());
        // With mode 1 the help goes to the button's tooltip, and the cleared status line must stay
        // empty.
        mode = 1;
        rt::statusLine().setMicrohelp({});
        QCoreApplication::sendEvent(&button, &move);
        QVERIFY(button.toolTip().contains("帮助文字"));
        QVERIFY(rt::statusLine().text().isEmpty()); // never clears or writes the line
        // The empty source is put back so later tests do not inherit this mode.
        kvt::setHintModeSource({});
    }

    // The button's help stays in the line: the move is not passed on to a
    // window whose background writes the line too.
    void hintOverWindowHelp() {
        struct Window : QWidget {
            void mouseMoveEvent(QMouseEvent*) override { rt::statusLine().setMicrohelp("窗口"); }
        } window;
        // Mouse tracking lets the window receive moves with no button held, so its handler writes
        // the line.
        window.setMouseTracking(true);
        window.resize(300, 200);
        auto* button = new kvt::UoButton("查询", &window);
        button->setGeometry(100, 100, 120, 40);
        button->setTag("帮助文字");
        kvt::setHintModeSource([] { return 2; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(&window, QPoint(10, 10));
        QCOMPARE(rt::statusLine().text(), QString("窗口"));
        // (150, 120) lies inside the button's 100..220 by 100..140 geometry, so its help must not
        // be overwritten by the window.
        QTest::mouseMove(&window, QPoint(150, 120));
        QCOMPARE(rt::statusLine().text(), QString("帮助文字"));
        kvt::setHintModeSource({});
    }

    void standardButtons() {
        QWidget window;
        auto* ok = new kvt::UoOk(&window);
        auto* cancel = new kvt::UoClose(&window);
        // The standard buttons carry fixed captions with an ampersand mnemonic.
        QCOMPARE(ok->text(), QString("确定(&Y)"));
        QCOMPARE(cancel->text(), QString("取消(&Q)"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Escape on the window holding the close button hides it; QTRY_VERIFY polls because the
        // hide may not be immediate.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }
    // The phonetic state follows the caller's word on the own face, and the
    // switch back keeps the size that the switch changed nothing of.
    // Radio buttons of a table stay one checked per group when the layout
    // later moves them into their group boxes, and a check in one group
    // leaves the other alone.
    void controlTableGroups() {
        using K = kvt::ControlKind;
        QWidget window;
        // Radios sharing a .group string stay exclusive as one set; rb_1 and rb_4 start checked,
        // one in each group.
        const kvt::Controls c(
            &window,
            {{.name = "gb_1", .kind = K::Group, .caption = "一"},
             {.name = "gb_2", .kind = K::Group, .caption = "二"},
             {.name = "rb_1", .kind = K::Radio, .caption = "甲", .checked = true, .group = "1"},
             {.name = "rb_2", .kind = K::Radio, .caption = "乙", .group = "1"},
             {.name = "rb_3", .kind = K::Radio, .caption = "丙", .group = "2"},
             {.name = "rb_4", .kind = K::Radio, .caption = "丁", .checked = true, .group = "2"}});
        for (const auto& [box, radios] : {std::pair{"gb_1", QStringList{"rb_1", "rb_2"}},
                                          std::pair{"gb_2", QStringList{"rb_3", "rb_4"}}}) {
            // Adding a radio to the box's layout moves it into that group box, which must not
            // break the grouping set by the table.
            auto* layout = new QVBoxLayout(c.get<QGroupBox>(box));
            for (const QString& r : radios)
                layout->addWidget(c.get<QRadioButton>(r));
        }
        window.show();
        const auto checked = [&] {
            QStringList on;
            for (const QString& r : {"rb_1", "rb_2", "rb_3", "rb_4"})
                if (c.get<QRadioButton>(r)->isChecked())
                    on << r;
            return on;
        };
        QCOMPARE(checked(), QStringList({"rb_1", "rb_4"}));
        // Clicking rb_2 unchecks rb_1 in its own group and leaves rb_4 checked.
        c.get<QRadioButton>("rb_2")->click();
        QCOMPARE(checked(), QStringList({"rb_2", "rb_4"}));
    }

    // What a row asks for: caption, face, limits, help text and first state.
    void controlTableRows() {
        using K = kvt::ControlKind;
        QWidget window;
        // Each row names its control and kind; fields it omits keep their defaults, for example
        // enabled unless set false.
        const kvt::Controls c(
            &window,
            {{.name = "sle_1", .kind = K::Edit, .limit = 4, .tag = "帮助", .enabled = false},
             {.name = "cb_1", .kind = K::HelpButton, .caption = "查询", .tag = "按钮帮助"},
             {.name = "st_1",
              .kind = K::Label,
              .caption = "标题",
              .face = "Arial",
              .points = 14,
              .bold = true},
             {.name = "ddlb_1", .kind = K::Combo, .items = {"1.甲", "2.乙"}},
             {.name = "em_1", .kind = K::Spin, .minimum = -3, .maximum = 7, .value = 2},
             {.name = "cbx_1", .kind = K::Check, .caption = "选", .checked = true}});
        // names() lists the controls in table order, and get<T>(name) returns each one as the
        // requested widget type.
        QCOMPARE(c.names(), QStringList({"sle_1", "cb_1", "st_1", "ddlb_1", "em_1", "cbx_1"}));
        auto* edit = c.get<QLineEdit>("sle_1");
        QCOMPARE(edit->objectName(), QString("sle_1"));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(kvt::tagOf(edit), QString("帮助"));
        edit->setEnabled(true);
        // limit 4 counts GBK bytes: the two characters of 中文 use all four, so 字 is refused.
        edit->insert("中文");
        edit->insert("字");
        QCOMPARE(edit->text(), QString("中文")); // four GBK bytes
        QCOMPARE(kvt::tagOf(c.get<kvt::UoButton>("cb_1")), QString("按钮帮助"));
        const QFont f = c.get<QLabel>("st_1")->font();
        QCOMPARE(f.family(), QString("Arial"));
        QCOMPARE(f.pointSize(), 14);
        QVERIFY(f.bold());
        QCOMPARE(c.get<QComboBox>("ddlb_1")->itemText(1), QString("2.乙"));
        auto* spin = c.get<QSpinBox>("em_1");
        QCOMPARE(std::tuple(spin->minimum(), spin->maximum(), spin->value()), std::tuple(-3, 7, 2));
        QVERIFY(c.get<QCheckBox>("cbx_1")->isChecked());
        // Tab goes through them in the order of the table.
        QCOMPARE(edit->nextInFocusChain()->objectName(), QString("cb_1"));
    }

    void phoneticFlag_data() {
        QTest::addColumn<bool>("ownRegistered");
        QTest::addColumn<QString>("face");
        // When the own face is registered, togglePhonetic switches to it; otherwise it falls back
        // to the outside face.
        QTest::newRow("own face registered") << true << kvt::kOwnPhoneticFace;
        QTest::newRow("own face missing") << false << kvt::kOutsidePhoneticFace;
    }
    void phoneticFlag() {
        QFETCH(bool, ownRegistered);
        QFETCH(QString, face);
        QLineEdit field;
        QFont f("Arial", 17);
        f.setBold(true);
        field.setFont(f);
        QVERIFY(!kvt::isPhonetic(&field));
        // The toggle changes only the family: point size 17 and bold are kept, and the base colour
        // becomes system colour 24.
        kvt::togglePhonetic(&field, ownRegistered);
        QVERIFY(kvt::isPhonetic(&field));
        QCOMPARE(field.font().family(), face);
        QCOMPARE(field.font().pointSize(), 17);
        QVERIFY(field.font().bold());
        QCOMPARE(field.palette().color(QPalette::Base), rt::systemColour(24));
        // Toggling back sets kPlainFace rather than the Arial set earlier, and the base colour
        // returns to system colour 5.
        kvt::togglePhonetic(&field, ownRegistered);
        QVERIFY(!kvt::isPhonetic(&field));
        QCOMPARE(field.font().family(), kvt::kPlainFace);
        QCOMPARE(field.palette().color(QPalette::Base), rt::systemColour(5));
    }
};

KVT_TEST_MAIN(TestUi)
#include "test_ui.moc"
