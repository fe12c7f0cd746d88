#include "menus.h"

#include "../common/structs.h"
#include "w_main.h"

#include <rt/menus.h>
#include <rt/windows.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace kvt3 {

namespace {

QMenu* popup(WMain* main, const char* name) {
    auto* m = new QMenu(main);
    m->setObjectName(QLatin1String(name));
    rt::routeHints(m);
    return m;
}

QMenu* cascade(QMenuBar* bar, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    rt::routeHints(m);
    return m;
}

// An item that opens a window by name; disabled while the window does not exist.
// The menu bar and the menus both add items this way.
template <class Menu>
QAction* windowItem(QWidget* owner, Menu* menu, const QString& caption, const QString& window,
                    const QVariant& param = {}) {
    QAction* a = menu->addAction(caption);
    a->setEnabled(rt::windows().has(window));
    QObject::connect(a, &QAction::triggered, owner,
                     [window, param] { rt::windows().open(window, param); });
    return a;
}

QVariant newPpSt() { return QVariant::fromValue(PpSt{}); }
QVariant newDccsSt() { return QVariant::fromValue(DccsSt{}); }

QAction* learnItem(WMain* main, QAction* a) {
    a->setEnabled(rt::windows().has(QStringLiteral("w_kvt")));
    QObject::connect(a, &QAction::triggered, main, &WMain::doubleclicked);
    return a;
}

QAction* listItem(WMain* main, QMenu* menu, const QString& caption, const char* event,
                  const QString& tip = {}) {
    QAction* a = menu->addAction(caption);
    a->setStatusTip(tip);
    const QByteArray name(event);
    // Reached through the main window's name, not through the menu's owner.
    QObject::connect(a, &QAction::triggered, main, [name] { triggerMainList(name.constData()); });
    return a;
}

} // namespace

void buildMainMenu(WMain* main, QMenuBar* bar, QToolBar* toolbar) {
    learnItem(main, bar->addAction(QStringLiteral("背单词")));

    QMenu* query = cascade(bar, QStringLiteral("查询与维护"));
    windowItem(main, query, QStringLiteral("主表"), QStringLiteral("w_zbcaxun"));
    windowItem(main, query, QStringLiteral("分表"), QStringLiteral("w_fbcx"));
    QMenu* combined = query->addMenu(QStringLiteral("综合"));
    rt::routeHints(combined);
    windowItem(main, combined, QStringLiteral("近似查询"), QStringLiteral("w_xscx"), newPpSt());
    windowItem(main, combined, QStringLiteral("组合查询"), QStringLiteral("w_choose_receiver"));
    windowItem(main, combined, QStringLiteral("字典查询"), QStringLiteral("w_dresd"));
    windowItem(main, query, QStringLiteral("设置"), QStringLiteral("w_fxzq"));

    QMenu* input = cascade(bar, QStringLiteral("词库输入"));
    windowItem(main, input, QStringLiteral("词库录入"), QStringLiteral("w_lr"));
    windowItem(main, input, QStringLiteral("口诀导入"), QStringLiteral("w_dr"));
    windowItem(main, input, QStringLiteral("从文本文件导入"), QStringLiteral("w_drwb"));
    windowItem(main, input, QStringLiteral("从EXCEL文件导入"), QStringLiteral("w_dresd"));

    windowItem(main, bar, QStringLiteral("录制wav"), QStringLiteral("w_dccs"), newDccsSt());
    windowItem(main, bar, QStringLiteral("批量更名"), QStringLiteral("w_frn"));
    QAction* pw = bar->addAction(QStringLiteral("用户与密码修改"));
    pw->setEnabled(rt::windows().has(QStringLiteral("w_chpwd")));
    QObject::connect(pw, &QAction::triggered, main,
                     [] { rt::windows().exec(QStringLiteral("w_chpwd")); });
    QAction* help = bar->addAction(QStringLiteral("帮助"));
    QObject::connect(help, &QAction::triggered, main, &WMain::showHelp);
    QAction* quit = bar->addAction(QStringLiteral("退出"));
    QObject::connect(quit, &QAction::triggered, main, &QWidget::close);

    QAction* exitButton = toolbar->addAction(
        main->style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出"));
    QObject::connect(exitButton, &QAction::triggered, main, &QWidget::close);
}

QMenu* makeBackgroundMenu(WMain* main) {
    QMenu* m = popup(main, "m_pop2");
    windowItem(main, m, QStringLiteral("近似查询"), QStringLiteral("w_xscx"), newPpSt());
    windowItem(main, m, QStringLiteral("组合查询"), QStringLiteral("w_choose_receiver"));
    windowItem(main, m, QStringLiteral("主表查询"), QStringLiteral("w_zbcaxun"));
    windowItem(main, m, QStringLiteral("分表查询"), QStringLiteral("w_fbcx"));
    windowItem(main, m, QStringLiteral("单词测试等"), QStringLiteral("w_dccs"), newDccsSt());
    learnItem(main, m->addAction(QStringLiteral("背单词")));
    return m;
}

QMenu* makeListMenu(WMain* main) {
    QMenu* m = popup(main, "m_pop1");
    listItem(main, m, QStringLiteral("本组单词测试"), "ue_item1")
        ->setEnabled(rt::windows().has(QStringLiteral("w_dccs")));
    listItem(main, m, QStringLiteral("多组单词测试"), "ue_item2")
        ->setEnabled(rt::windows().has(QStringLiteral("w_dccs")));
    listItem(main, m, QStringLiteral("本组单词修改"), "ue_item3")
        ->setEnabled(rt::windows().has(QStringLiteral("w_zbxs")));
    listItem(main, m, QStringLiteral("批量修改"), "us_plxg",
             QStringLiteral("操作范围为显示的全部记录"));
    listItem(main, m, QStringLiteral("时光机器"), "us_sgjq",
             QStringLiteral("调整本软件日期，查询出已错过复习点的单词分组。"));
    listItem(main, m, QStringLiteral("回到今天"), "us_zz",
             QStringLiteral("使本软件日期和操作系统日期一致"));
    return m;
}

} // namespace kvt3
