/*
 * Builds a frameless dialog that asks for one of three spelling speed patterns. The controls are
 * made from a table by kvt::Controls and fetched back by name, and the three radio buttons are put
 * into the group box's own layout. Clicking 确定 checks which button is ticked and closes the dialog
 * with its number.
 */
#include "w_pdxx.h"

#include <ui/controls.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {

// The controls in the order they are made; the choices go into the group box
// as it is laid out.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // rb_1 starts ticked and all three choices share the "speed" group.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "单选", .face = "Arial", .points = 12},
        {.name = "rb_1",
         .kind = K::Radio,
         .caption = "一遍正常速度",
         .checked = true,
         .group = "speed"},
        {.name = "rb_2", .kind = K::Radio, .caption = "一遍慢速", .group = "speed"},
        {.name = "rb_3",
         .kind = K::Radio,
         .caption = "第一遍慢速，第二遍正常速度",
         .group = "speed"},
        {.name = "cb_1", .kind = K::Button, .caption = "确定", .face = "宋体", .points = 12},
    };
}

} // namespace

WPdxx::WPdxx(QWidget* parent) : rt::Dialog(parent) {
    // No title bar: 确定 is the way out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Each name passed to get below must match a name in the table.
    const kvt::Controls c(this, controlTable());
    gb_1 = c.get<QGroupBox>("gb_1");
    rb_1 = c.get<QRadioButton>("rb_1");
    rb_2 = c.get<QRadioButton>("rb_2");
    rb_3 = c.get<QRadioButton>("rb_3");
    cb_1 = c.get<QPushButton>("cb_1");
    // Keeps 确定 from becoming the default button when it takes focus.
    cb_1->setAutoDefault(false);
    auto* options = new QVBoxLayout(gb_1);
    for (QRadioButton* r : {rb_1, rb_2, rb_3})
        options->addWidget(r);
    auto* top = new QVBoxLayout(this);
    top->addWidget(gb_1);
    top->addWidget(cb_1, 0, Qt::AlignHCenter);
    // The checks run in order and a later one overrides an earlier one. If none is ticked,
    // closeWith receives an empty pattern.
    connect(cb_1, &QPushButton::clicked, this, [this] {
        QString pattern;
        if (rb_1->isChecked())
            pattern = QStringLiteral("1");
        if (rb_2->isChecked())
            pattern = QStringLiteral("2");
        if (rb_3->isChecked())
            pattern = QStringLiteral("3");
        closeWith(pattern);
    });
}

} // namespace kvt3
