#include "w_lr1.h"

#include "scale.h"

#include <ui/gbk_limit.h>
#include <ui/text_box.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
QFont face(const QString& family, int points) {
    QFont f(family);
    f.setPointSize(points);
    return f;
}
} // namespace

WLr1::WLr1(QWidget* parent) : rt::Dialog(parent) {
    mle_1 = new QPlainTextEdit(this);
    mle_1->setFont(face(QStringLiteral("Arial"), 12));
    mle_1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mle_1->setTabChangesFocus(true);
    cb_19 = new QPushButton(QStringLiteral("保存"), this);
    cb_19->setFont(face(QStringLiteral("宋体"), 12));
    cb_19->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cb_19);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(mle_1, 1);
    top->addLayout(buttons);
    resize(520, 260);
    mle_1->setFocus();
    connect(cb_19, &QPushButton::clicked, this, [this] { closeWith(kvt::multiLineText(mle_1)); });
}

QString WLr1::titleOf(const QString& tag) {
    if (tag == QLatin1String("qbf"))
        return QStringLiteral("前部分录入");
    if (tag == QLatin1String("hbf"))
        return QStringLiteral("后部分录入");
    if (tag == QLatin1String("da1"))
        return QStringLiteral("答案（单词）录入");
    if (tag == QLatin1String("lx3"))
        return QStringLiteral("解释（备注）录入");
    return QStringLiteral("中文（释义）录入");
}

int WLr1::limitOf(const QString& tag) {
    return tag == QLatin1String("lx3") ? 0 : 50;
}

void WLr1::opened(const QVariant& param) {
    scaleToScreen(this);
    const QString s = param.toString();
    const QString tag = s.left(3);
    setWindowTitle(titleOf(tag));
    // The text first: what the opener hands over is never cut, only typing is.
    mle_1->setPlainText(s.mid(3));
    kvt::limitGbk(mle_1, limitOf(tag));
    mle_1->moveCursor(QTextCursor::End);
}

} // namespace kvt3
