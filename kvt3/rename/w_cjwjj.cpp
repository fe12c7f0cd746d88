#include "w_cjwjj.h"

#include "new_folder.h"

#include <rt/gbk_limit.h>
#include <rt/messages.h>
#include <ui/buttons.h>

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvt3::rename {

WCjwjj::WCjwjj(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("创建新文件夹"));
    st_2 = new QLabel(QStringLiteral("路径:"), this);
    st_1 = new QLabel(this);
    st_3 = new QLabel(QStringLiteral("文件夹名:"), this);
    mle_1 = new QPlainTextEdit(this);
    rt::limitGbk(mle_1, 50);
    cb_1 = new QPushButton(QStringLiteral("创建"), this);
    cb_2 = new kvt::UoClose(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(st_2, 0, 0, Qt::AlignRight);
    grid->addWidget(st_1, 0, 1, 1, 2);
    grid->addWidget(st_3, 1, 0, Qt::AlignRight);
    grid->addWidget(mle_1, 1, 1, 2, 1);
    grid->addWidget(cb_1, 1, 2);
    grid->addWidget(cb_2, 2, 2);
    resize(420, 180);
    setTabOrder(cb_1, mle_1);
    connect(cb_1, &QPushButton::clicked, this, &WCjwjj::cb_1_clicked);
}

void WCjwjj::opened(const QVariant& param) {
    st_1->setText(param.toString());
    cb_1->setFocus();
}

void WCjwjj::cb_1_clicked() {
    const QString title = QStringLiteral("提示");
    switch (makeNewFolder(st_1->text(), mle_1->toPlainText())) {
    case NewFolder::Exists:
        rt::messageBox(title, QStringLiteral("文件夹已存在"), rt::Icon::Information);
        break;
    case NewFolder::Failed:
        rt::messageBox(title, QStringLiteral("创建失败"), rt::Icon::Information);
        break;
    case NewFolder::Made:
        rt::messageBox(title, QStringLiteral("创建成功"), rt::Icon::Information);
        break;
    }
}

} // namespace kvt3::rename
