/*
 * A larger editor for one text field of a word record. opened takes a string whose first three
 * characters are a tag and the rest the text; the tag sets the title and the typing limit. 保存
 * closes the dialog with the box's plain text.
 */
#include "w_lr1.h"

#include "scale.h"

#include <ui/controls.h>
#include <ui/gbk_limit.h>
#include <ui/text_box.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// The controls in the order they are made.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {{.name = "mle_1", .kind = K::MultiLine, .face = "Arial", .points = 12},
            {.name = "cb_19", .kind = K::Button, .caption = "保存", .face = "宋体", .points = 12}};
}
} // namespace

WLr1::WLr1(QWidget* parent) : rt::Dialog(parent) {
    const kvt::Controls c(this, controlTable());
    mle_1 = c.get<QPlainTextEdit>("mle_1");
    cb_19 = c.get<QPushButton>("cb_19");
    mle_1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mle_1->setTabChangesFocus(true);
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
    // 保存 is the only way this dialog hands text back.
    connect(cb_19, &QPushButton::clicked, this, [this] { closeWith(kvt::multiLineText(mle_1)); });
}

// Any tag other than the four listed, lx2 among them, gets the meaning title.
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
    // lx3, the remarks, is unlimited; every other tag allows 50.
    return tag == QLatin1String("lx3") ? 0 : 50;
}

void WLr1::opened(const QVariant& param) {
    scaleToScreen(this);
    const QString s = param.toString();
    // For "qbfhello" the tag is "qbf" and the text "hello". A string shorter than three characters
    // is all tag, leaving empty text and the fallback title.
    const QString tag = s.left(3);
    setWindowTitle(titleOf(tag));
    // The text first: what the opener hands over is never cut, only typing is.
    mle_1->setPlainText(s.mid(3));
    kvt::limitGbk(mle_1, limitOf(tag));
    // The cursor goes to the end so that typing continues the text.
    mle_1->moveCursor(QTextCursor::End);
}

} // namespace kvt3
