/*
 * Builds the batch-change dialog from a control table, lays it out on a grid, and closes it when
 * the exit button is pressed. It closes with the instruction that batchInstruction makes from the
 * checkbox, the first radio button, the count text and the date text. Ticking the checkbox swaps
 * the note in st_1 and shows the reference date with its two radio buttons; unticking hides them
 * again.
 */
#include "w_plxg.h"

#include "review_list.h"

#include <kvt3/base/globals.h>

#include <rt/clock.h>

#include <ui/controls.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kvt3 {

namespace {
const QString kManual = QStringLiteral("说明：学习次数为负时才不修改学习次数。");
const QString kAuto = QStringLiteral("说明：按学习次数对应的复习点调整学习日期。");

// c.get in the constructor finds each control by these names; rb_1 starts checked and st_1 starts
// with the manual note, matching the unticked checkbox.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {{.name = "st_1", .kind = K::Label, .caption = kManual},
            {.name = "st_2", .kind = K::Label, .caption = "参照日期为："},
            {.name = "rb_1", .kind = K::Radio, .caption = "按当前日期", .checked = true},
            {.name = "cbx_1", .kind = K::Check, .caption = "自动调整"},
            {.name = "rb_2", .kind = K::Radio, .caption = "按参照日期"},
            {.name = "st_6", .kind = K::Label, .caption = "学习日期"},
            {.name = "em_sj", .kind = K::Edit},
            {.name = "st_5", .kind = K::Label, .caption = "学习次数"},
            {.name = "em_2", .kind = K::Edit},
            {.name = "cb_1", .kind = K::Button, .caption = "退出"}};
}

} // namespace

WPlxg::WPlxg(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("批量修改"));
    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    st_1->setStyleSheet(QStringLiteral("color: blue"));
    st_2 = c.get<QLabel>("st_2");
    st_2->setStyleSheet(QStringLiteral("color: purple"));
    rb_1 = c.get<QRadioButton>("rb_1");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    st_6 = c.get<QLabel>("st_6");
    em_sj = c.get<QLineEdit>("em_sj");
    // The mask only shapes the text as digits in yyyy-MM-dd form; it does not check that the date
    // exists.
    em_sj->setInputMask(QStringLiteral("0000-00-00;_"));
    st_5 = c.get<QLabel>("st_5");
    em_2 = c.get<QLineEdit>("em_2");
    em_2->setText(QStringLiteral("-1"));
    // The pattern also accepts an empty text or a lone minus, so instruction() can receive either.
    em_2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,6}")), em_2));
    cb_1 = c.get<QPushButton>("cb_1");
    // Keeps the exit button from becoming the default button when it takes focus.
    cb_1->setAutoDefault(false);

    // Row 0 holds the note, row 1 the reference date, row 2 the checkbox and radios, rows 3 and 4
    // the date and count edits, with the exit button spanning both.
    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0, 1, 4);
    grid->addWidget(st_2, 1, 0, 1, 4);
    grid->addWidget(cbx_1, 2, 0);
    grid->addWidget(rb_1, 2, 1);
    grid->addWidget(rb_2, 2, 2);
    grid->addWidget(st_6, 3, 0);
    grid->addWidget(em_sj, 3, 1, 1, 2);
    grid->addWidget(cb_1, 3, 3, 2, 1);
    grid->addWidget(st_5, 4, 0);
    grid->addWidget(em_2, 4, 1, 1, 2);

    connect(cbx_1, &QCheckBox::toggled, this, &WPlxg::autoToggled);
    connect(cb_1, &QPushButton::clicked, this, [this] { closeWith(instruction()); });
}

// The reference controls start hidden because autoToggled only runs when the checkbox changes.
void WPlxg::opened(const QVariant&) {
    st_2->hide();
    rb_1->hide();
    rb_2->hide();
}

void WPlxg::autoToggled(bool on) {
    st_1->setText(on ? kAuto : kManual);
    if (on)
        st_2->setText(QStringLiteral("参照日期为：") + rt::dateText(g().dqsj));
    st_2->setVisible(on);
    rb_1->setVisible(on);
    rb_2->setVisible(on);
}

// rb_1 is read even while hidden, where it keeps its last state; it starts checked.
QString WPlxg::instruction() const {
    return batchInstruction(cbx_1->isChecked(), rb_1->isChecked(), em_2->text(), em_sj->text());
}

} // namespace kvt3
