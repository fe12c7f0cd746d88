/*
 * Shows today's date, proposes a day offset in a spin box limited to -30..7, and shows today moved
 * by that offset. The button closes the dialog with the offset as text. On opening, the day found
 * by earliestMissedDay becomes the offset. When no day is found, the offset is 0 and the notice
 * st_4 is shown.
 */
#include "w_sgjq.h"

#include <kvt3/base/globals.h>

#include <db/database.h>
#include <review/schedule.h>
#include <rt/clock.h>

#include <ui/controls.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace kvt3 {

namespace {

QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // QSpinBox clamps setValue to this range, so an earlier day found by the search would show as
    // -30.
    return {{.name = "st_1", .kind = K::Label},
            {.name = "st_3", .kind = K::Label, .caption = "调整值(天):"},
            {.name = "em_1", .kind = K::Spin, .minimum = -30, .maximum = 7, .value = -1},
            {.name = "st_2", .kind = K::Label},
            {.name = "cb_1", .kind = K::Button, .caption = "确定"},
            {.name = "st_4", .kind = K::Label, .caption = "前1至15天内没有需要复习的单词分组"}};
}

} // namespace

WSgjq::WSgjq(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("时光机器"));
    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    st_3 = c.get<QLabel>("st_3");
    em_1 = c.get<QSpinBox>("em_1");
    st_2 = c.get<QLabel>("st_2");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_1->setAutoDefault(false);
    st_4 = c.get<QLabel>("st_4");
    st_4->setStyleSheet(QStringLiteral("color: blue"));
    st_4->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0, 1, 2);
    grid->addWidget(st_3, 1, 0);
    grid->addWidget(em_1, 1, 1);
    grid->addWidget(st_2, 2, 0, 1, 2);
    grid->addWidget(cb_1, 3, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(st_4, 4, 0, 1, 2);

    // opened() still calls showAdjusted itself, since setValue with the value already shown emits
    // no valueChanged.
    connect(em_1, &QSpinBox::valueChanged, this, &WSgjq::showAdjusted);
    connect(cb_1, &QPushButton::clicked, this,
            [this] { closeWith(QString::number(em_1->value())); });
}

void WSgjq::opened(const QVariant&) {
    const QDate today = rt::Clock::today();
    st_1->setText(QStringLiteral("今天日期：") + rt::dateText(today));
    // The search is against today, whatever the present offset; only past
    // days are proposed.
    const std::optional<int> found = kvt::earliestMissedDay(kvt::sqlca(), today, g().fxd, -1);
    // For example, a missed day three days back gives -3, and the label shows today minus three
    // days; with none found, the label shows today.
    st_4->setVisible(!found);
    em_1->setValue(found.value_or(0));
    showAdjusted();
}

// Like the search, the label counts from rt::Clock::today(), whatever offset is already in force.
void WSgjq::showAdjusted() {
    st_2->setText(QStringLiteral("调整后日期：") +
                  rt::dateText(rt::Clock::today().addDays(em_1->value())));
}

} // namespace kvt3
