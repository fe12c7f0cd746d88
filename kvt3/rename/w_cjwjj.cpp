/*
 * Builds the new-folder dialog from a control table. When opened, it shows the parent folder it
 * was given in st_1. On 创建 it passes that text and the typed name to makeNewFolder and reports the
 * outcome in a message box. Beyond its controls, it keeps no state.
 */
#include "w_cjwjj.h"

#include "new_folder.h"

#include <rt/messages.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvt3::rename {

namespace {

// The controls in the order they are made.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Each name here must match a get call in the constructor. mle_1 takes at most 50 characters.
    return {
        {.name = "st_2", .kind = K::Label, .caption = "路径:"},
        {.name = "st_1", .kind = K::Label},
        {.name = "st_3", .kind = K::Label, .caption = "文件夹名:"},
        {.name = "mle_1", .kind = K::MultiLine, .limit = 50},
        {.name = "cb_1", .kind = K::Button, .caption = "创建"},
        {.name = "cb_2", .kind = K::Close},
    };
}

} // namespace

WCjwjj::WCjwjj(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("创建新文件夹"));
    const kvt::Controls c(this, controlTable());
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    st_3 = c.get<QLabel>("st_3");
    mle_1 = c.get<QPlainTextEdit>("mle_1");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<kvt::UoClose>("cb_2");
    auto* grid = new QGridLayout(this);
    grid->addWidget(st_2, 0, 0, Qt::AlignRight);
    grid->addWidget(st_1, 0, 1, 1, 2);
    grid->addWidget(st_3, 1, 0, Qt::AlignRight);
    grid->addWidget(mle_1, 1, 1, 2, 1);
    grid->addWidget(cb_1, 1, 2);
    grid->addWidget(cb_2, 2, 2);
    resize(420, 180);
    // opened puts focus on 创建, so Tab from there goes to the name field.
    setTabOrder(cb_1, mle_1);
    connect(cb_1, &QPushButton::clicked, this, &WCjwjj::cb_1_clicked);
}

void WCjwjj::opened(const QVariant& param) {
    st_1->setText(param.toString());
    cb_1->setFocus();
}

// Each outcome has its own message. Nothing here closes the dialog, so another name can be tried.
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
