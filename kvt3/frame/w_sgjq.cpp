#include "w_sgjq.h"

#include <kvt3/base/globals.h>

#include <db/database.h>
#include <review/schedule.h>
#include <rt/clock.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace kvt3 {

WSgjq::WSgjq(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("时光机器"));
    st_1 = new QLabel(this);
    st_3 = new QLabel(QStringLiteral("调整值(天):"), this);
    em_1 = new QSpinBox(this);
    em_1->setRange(-30, 7);
    em_1->setSingleStep(1);
    em_1->setValue(-1);
    st_2 = new QLabel(this);
    cb_1 = new QPushButton(QStringLiteral("确定"), this);
    cb_1->setAutoDefault(false);
    st_4 = new QLabel(QStringLiteral("前1至15天内没有需要复习的单词分组"), this);
    st_4->setStyleSheet(QStringLiteral("color: blue"));
    st_4->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0, 1, 2);
    grid->addWidget(st_3, 1, 0);
    grid->addWidget(em_1, 1, 1);
    grid->addWidget(st_2, 2, 0, 1, 2);
    grid->addWidget(cb_1, 3, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(st_4, 4, 0, 1, 2);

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
    st_4->setVisible(!found);
    em_1->setValue(found.value_or(0));
    showAdjusted();
}

void WSgjq::showAdjusted() {
    st_2->setText(QStringLiteral("调整后日期：") +
                  rt::dateText(rt::Clock::today().addDays(em_1->value())));
}

} // namespace kvt3
