/*
 * Two windows share the colour settings. WCset previews the word colours held in the globals c1,
 * c2 and c3, and each of its three colour buttons runs the modal chooser named w_colo; the index
 * that chooser returns replaces that global, and then the preview is repainted. WColo builds a
 * grid of 21 exclusive swatch radio buttons and returns the last checked palette index as text.
 * Closing WCset signals an open w_transp window and stores the three indexes.
 */
#include "colours.h"

#include <mikvt/base/globals.h>
#include <mikvt/review/appearance.h>

#include <rt/colours.h>
#include <rt/environment.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <ui/controls.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mikvt {

namespace {

// The palette's Window colour shows only when the widget fills its own background, which is why
// setAutoFillBackground is called.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The swatches in the order they are made (Tab follows it), the second
// checked. They are the box's own, so that its palette is theirs.
QList<kvt::Control> swatchTable() {
    using K = kvt::ControlKind;
    // The indexes come in kSwatchOrder, so creation order and Tab order follow the grid. Only
    // index 2 starts checked, which matches colo1's start value, and the shared group name puts
    // every swatch in one button group.
    QList<kvt::Control> rows;
    for (const int n : kSwatchOrder)
        rows += {.name = QStringLiteral("rb_%1").arg(n),
                 .kind = K::Radio,
                 .checked = n == 2,
                 .group = "swatches"};
    return rows;
}

QList<kvt::Control> csetTable() {
    using K = kvt::ControlKind;
    const QString arial = QStringLiteral("Arial");
    return {{.name = "gb_1", .kind = K::Group, .caption = "结果预览"},
            {.name = "st_1",
             .kind = K::Label,
             .caption = "sea",
             .face = arial,
             .points = 12,
             .bold = true},
            {.name = "st_2",
             .kind = K::Label,
             .caption = "/ si:/",
             .face = arial,
             .points = 12,
             .bold = true},
            {.name = "st_3",
             .kind = K::Label,
             .caption = "n. 海；海洋；许多；大量",
             .face = arial,
             .points = 12,
             .bold = true},
            {.name = "cb_1", .kind = K::Button, .caption = "文本颜色", .face = arial, .points = 10},
            {.name = "cb_3", .kind = K::Button, .caption = "文本背景", .face = arial, .points = 10},
            {.name = "cb_2", .kind = K::Button, .caption = "窗口背景", .face = arial, .points = 10},
            {.name = "cb_4", .kind = K::Button, .caption = "退出", .face = arial, .points = 10}};
}

} // namespace

WColo::WColo(QWidget* parent) : rt::Dialog(parent) {
    rt::setTitleBar(this, false);
    // One system colour serves as the face of both the dialog and its group box.
    const QColor face = rt::colourOf(rt::kSystemColourBase + 19);
    setBackground(this, face);
    using K = kvt::ControlKind;
    gb_1 = kvt::Controls(this, {{.name = "gb_1", .kind = K::Group, .caption = "颜色选项"}})
               .get<QGroupBox>("gb_1");
    setBackground(gb_1, face);
    auto* swatches = new QGridLayout(gb_1);
    const kvt::Controls c(gb_1, swatchTable());
    QButtonGroup* group = c.group("swatches");
    // The grid has seven rows of three, so place 4 holds index 8 at row 1, column 1.
    for (int place = 0; place < int(kSwatchOrder.size()); ++place) {
        const int n = kSwatchOrder[place];
        auto* b = c.get<QRadioButton>(QStringLiteral("rb_%1").arg(n));
        b->setMinimumSize(48, 24);
        // The palette says the colour; a radio button does not paint its
        // palette's background itself, so a style sheet paints it.
        const QColor colour = rt::colourOf(colov(n));
        setBackground(b, colour);
        b->setStyleSheet(
            QStringLiteral("QRadioButton { background-color: %1; }").arg(colour.name()));
        // Each button's id is its palette index, so idClicked hands the lambda an index into rb.
        group->setId(b, n);
        swatches->addWidget(b, place / 3, place % 3);
        rb[n] = b;
    }
    // colo1 takes the index only when the clicked swatch ends up checked; it stays 2 if no swatch
    // is ever clicked.
    connect(group, &QButtonGroup::idClicked, this, [this](int n) {
        if (rb[n]->isChecked())
            colo1 = n;
    });
    cb_1 = kvt::Controls(this, {{.name = "cb_1", .kind = K::Button, .caption = "退出"}})
               .get<QPushButton>("cb_1");
    // This keeps the button from becoming the dialog's default button when it takes focus.
    cb_1->setAutoDefault(false);
    // The index goes back as text, and WCset::choose reads it with toInt.
    connect(cb_1, &QPushButton::clicked, this, [this] { closeWith(QString::number(colo1)); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gb_1);
    layout->addWidget(cb_1, 0, Qt::AlignRight);
}

WCset::WCset(QWidget* parent) : rt::Window(parent) {
    // Makes this a top-level window even when it is given a parent.
    setWindowFlag(Qt::Window);
    rt::setTitleBar(this, false);
    const kvt::Controls c(this, csetTable());
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    st_1 = c.get<QLabel>("st_1");
    st_2 = c.get<QLabel>("st_2");
    st_3 = c.get<QLabel>("st_3");
    auto* preview = new QGridLayout(gb_1);
    preview->addWidget(st_1, 0, 0);
    preview->addWidget(st_2, 0, 1);
    // st_3, the meaning line, spans both columns below the word and its phonetic.
    preview->addWidget(st_3, 1, 0, 1, 2);
    cb_1 = c.get<QPushButton>("cb_1");
    cb_3 = c.get<QPushButton>("cb_3");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_4 = c.get<QPushButton>("cb_4");
    auto* layout = new QGridLayout(this);
    layout->addWidget(gb_1, 0, 0, 1, 3);
    layout->addWidget(cb_1, 1, 0);
    layout->addWidget(cb_3, 1, 1);
    layout->addWidget(cb_2, 1, 2);
    layout->addWidget(cb_4, 2, 0, 1, 3);
    // cb_1 sets c1 (text), cb_3 sets c2 (text background) and cb_2 sets c3 (window background);
    // the grid places them in that order, left to right.
    connect(cb_1, &QPushButton::clicked, this, [this] { choose(g().c1); });
    connect(cb_3, &QPushButton::clicked, this, [this] { choose(g().c2); });
    connect(cb_2, &QPushButton::clicked, this, [this] { choose(g().c3); });
    connect(cb_4, &QPushButton::clicked, this,
            [] { rt::windows().close(QStringLiteral("w_cset")); });
}

void WCset::opened(const QVariant&) {
    rt::centre(this);
    // Each opening repaints the preview from the globals in force.
    paintPreview();
}

void WCset::paintPreview() {
    const Globals& G = g();
    // The three indexes become the text and text-background colours of every label, and the window
    // colour of the group box.
    const WordColours c = wordColours(G.c1, G.c2, G.c3);
    for (QLabel* l : {st_1, st_2, st_3}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c.text);
        p.setColor(QPalette::Window, c.textBackground);
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    setBackground(gb_1, c.window);
}

// A chooser left other than by its button returns nothing: the role keeps
// its index.
void WCset::choose(int& index) {
    const std::optional<QVariant> chosen = rt::windows().exec(QStringLiteral("w_colo"));
    if (!chosen)
        return;
    // A returned text that is not a number sets the index to 0, since that is what toInt gives.
    index = chosen->toString().toInt();
    paintPreview();
}

void WCset::closing() {
    const Globals& G = g();
    // An open w_transp window gets its ue_colo event before the indexes are stored.
    if (QWidget* w = rt::windows().find(QStringLiteral("w_transp")))
        rt::trigger(w, "ue_colo");
    // No box: the colours stay applied for the run either way; a failed
    // write goes to the error log, as every settings write does.
    rt::writeSettingsOrLog(G.profile, rt::programFolder(),
                           {{QStringLiteral("other"), QStringLiteral("c1"), QString::number(G.c1)},
                            {QStringLiteral("other"), QStringLiteral("c2"), QString::number(G.c2)},
                            {QStringLiteral("other"), QStringLiteral("c3"), QString::number(G.c3)}},
                           QStringLiteral("w_cset"));
}

} // namespace mikvt
