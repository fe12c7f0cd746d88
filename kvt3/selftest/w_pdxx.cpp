#include "w_pdxx.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3 {

WPdxx::WPdxx(QWidget* parent) : rt::Dialog(parent) {
    // No title bar: 确定 is the way out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    gb_1 = new QGroupBox(QStringLiteral("单选"), this);
    gb_1->setFont(arial);
    rb_1 = new QRadioButton(QStringLiteral("一遍正常速度"), gb_1);
    rb_2 = new QRadioButton(QStringLiteral("一遍慢速"), gb_1);
    rb_3 = new QRadioButton(QStringLiteral("第一遍慢速，第二遍正常速度"), gb_1);
    rb_1->setChecked(true);
    cb_1 = new QPushButton(QStringLiteral("确定"), this);
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(12);
    cb_1->setFont(song);
    cb_1->setAutoDefault(false);
    auto* options = new QVBoxLayout(gb_1);
    for (QRadioButton* r : {rb_1, rb_2, rb_3})
        options->addWidget(r);
    auto* top = new QVBoxLayout(this);
    top->addWidget(gb_1);
    top->addWidget(cb_1, 0, Qt::AlignHCenter);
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
