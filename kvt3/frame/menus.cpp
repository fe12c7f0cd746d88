/*
 * Builds the main window's menu bar, the toolbar exit button and two popup menus. Most items open
 * a registered window by name, passing a fresh PpSt or DccsSt to the query and test windows. Each
 * item's enabled state is read from the registry once, when the item is built. The list popup's
 * items fire named events on the review list, which is found through mainList at the moment an
 * item is chosen.
 */
#include "menus.h"

#include "w_main.h"
#include <kvt3/base/structs.h>

#include <rt/menus.h>
#include <rt/windows.h>

#include <QStyle>
#include <QToolBar>

namespace kvt3 {

namespace {

// An item that opens a window by name; disabled while the window does not exist.
template <class Menu>
QAction* windowItem(QWidget* owner, Menu* menu, const QString& caption, const QString& window,
                    const QVariant& param = {}) {
    // window and param are captured by value, so a later choice opens the window with the same
    // parameter.
    return rt::addItem(menu, owner, caption, [window, param] { rt::windows().open(window, param); },
                       {.enabled = rt::windows().has(window)});
}

QVariant newPpSt() {
    return QVariant::fromValue(PpSt{});
}
QVariant newDccsSt() {
    return QVariant::fromValue(DccsSt{});
}

template <class Menu> QAction* learnItem(WMain* main, Menu* menu) {
    // The item runs the main window's doubleclicked handler. Its enabled state depends on w_kvt,
    // which the item does not open by name.
    return rt::addItem(menu, main, QStringLiteral("背单词"), [main] { main->doubleclicked(); },
                       {.enabled = rt::windows().has(QStringLiteral("w_kvt"))});
}

// An event of the review list, reached through the main window's name when
// chosen, not through the menu's owner.
QAction* listItem(WMain* main, QMenu* menu, const QString& caption, const char* event,
                  const rt::ItemState& state = {}) {
    // The lambda defers the lookup of mainList until the item is chosen.
    return rt::addItem(menu, main, caption, rt::eventOn([] { return mainList(); }, event), state);
}

} // namespace

void buildMainMenu(WMain* main, QMenuBar* bar, QToolBar* toolbar) {
    learnItem(main, bar);

    QMenu* query = rt::addMenu(bar, QStringLiteral("查询与维护"));
    windowItem(main, query, QStringLiteral("主表"), QStringLiteral("w_zbcaxun"));
    windowItem(main, query, QStringLiteral("分表"), QStringLiteral("w_fbcx"));
    QMenu* combined = rt::addMenu(query, QStringLiteral("综合"));
    windowItem(main, combined, QStringLiteral("近似查询"), QStringLiteral("w_xscx"), newPpSt());
    windowItem(main, combined, QStringLiteral("组合查询"), QStringLiteral("w_choose_receiver"));
    windowItem(main, combined, QStringLiteral("字典查询"), QStringLiteral("w_dresd"));
    windowItem(main, query, QStringLiteral("设置"), QStringLiteral("w_fxzq"));

    QMenu* input = rt::addMenu(bar, QStringLiteral("词库输入"));
    windowItem(main, input, QStringLiteral("词库录入"), QStringLiteral("w_lr"));
    windowItem(main, input, QStringLiteral("口诀导入"), QStringLiteral("w_dr"));
    windowItem(main, input, QStringLiteral("从文本文件导入"), QStringLiteral("w_drwb"));
    // The EXCEL import opens w_dresd, the same window as 字典查询 above.
    windowItem(main, input, QStringLiteral("从EXCEL文件导入"), QStringLiteral("w_dresd"));

    windowItem(main, bar, QStringLiteral("录制wav"), QStringLiteral("w_dccs"), newDccsSt());
    windowItem(main, bar, QStringLiteral("批量更名"), QStringLiteral("w_frn"));
    // Unlike the other window items, this one runs w_chpwd through exec, as startUp does with the
    // login.
    rt::addItem(bar, main, QStringLiteral("用户与密码修改"),
                [] { rt::windows().exec(QStringLiteral("w_chpwd")); },
                {.enabled = rt::windows().has(QStringLiteral("w_chpwd"))});
    // Help and exit carry no item state, so they depend on no registered window.
    rt::addItem(bar, main, QStringLiteral("帮助"), [main] { main->showHelp(); });
    rt::addItem(bar, main, QStringLiteral("退出"), [main] { main->close(); });

    // The toolbar button closes the main window, like the 退出 item.
    QAction* exitButton = toolbar->addAction(
        main->style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出"));
    QObject::connect(exitButton, &QAction::triggered, main, &QWidget::close);
}

QMenu* makeBackgroundMenu(WMain* main) {
    QMenu* m = rt::newPopup(main, QStringLiteral("m_pop2"));
    windowItem(main, m, QStringLiteral("近似查询"), QStringLiteral("w_xscx"), newPpSt());
    windowItem(main, m, QStringLiteral("组合查询"), QStringLiteral("w_choose_receiver"));
    windowItem(main, m, QStringLiteral("主表查询"), QStringLiteral("w_zbcaxun"));
    windowItem(main, m, QStringLiteral("分表查询"), QStringLiteral("w_fbcx"));
    windowItem(main, m, QStringLiteral("单词测试等"), QStringLiteral("w_dccs"), newDccsSt());
    learnItem(main, m);
    return m;
}

QMenu* makeListMenu(WMain* main) {
    QMenu* m = rt::newPopup(main, QStringLiteral("m_pop1"));
    // Both test items share a single availability check of w_dccs.
    const bool dccs = rt::windows().has(QStringLiteral("w_dccs"));
    listItem(main, m, QStringLiteral("本组单词测试"), "ue_item1", {.enabled = dccs});
    listItem(main, m, QStringLiteral("多组单词测试"), "ue_item2", {.enabled = dccs});
    listItem(main, m, QStringLiteral("本组单词修改"), "ue_item3",
             {.enabled = rt::windows().has(QStringLiteral("w_zbxs"))});
    // These three items are enabled by default and carry hints instead of a window check.
    listItem(main, m, QStringLiteral("批量修改"), "us_plxg",
             {.hint = QStringLiteral("操作范围为显示的全部记录")});
    listItem(main, m, QStringLiteral("时光机器"), "us_sgjq",
             {.hint = QStringLiteral("调整本软件日期，查询出已错过复习点的单词分组。")});
    listItem(main, m, QStringLiteral("回到今天"), "us_zz",
             {.hint = QStringLiteral("使本软件日期和操作系统日期一致")});
    return m;
}

} // namespace kvt3
