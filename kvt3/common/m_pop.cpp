/*
 * Builds a grid's popup menu once per owner. When an item is chosen, it fires its named user event
 * on whatever anyobject points to at that moment.
 */
#include "m_pop.h"

#include <rt/menus.h>

#include <QMenu>

namespace kvt3 {

MPop::MPop(QWidget* owner) : m_menu(rt::newPopup(owner, QStringLiteral("m_pop"))) {
    // Read at choice time, so one menu serves whichever grid set anyobject last; a destroyed grid
    // reads as null.
    const auto target = [this]() -> QObject* { return anyobject.data(); };
    const struct {
        const char* caption;
        const char* event;
        const char* hint;
    } items[] = {
        {"单词发音", "ue_item5", ""},
        {"显示分组", "ue_item1", "显示该行记录所在的分组信息"},
        {"显示音标", "ue_item2", "打开音标显示窗口"},
        {"单词测试等", "ue_item6", ""},
        {"确认入库", "ue_qrrk", ""},
        {"不显示", "ue_item3", "从数字窗口中删除该记录。分表中该记录不会被删除。"},
        {"删除", "ue_item4", "从分表中删除该记录"},
    };
    for (const auto& item : items)
        rt::addItem(m_menu.data(), m_menu.data(), QString::fromUtf8(item.caption),
                    rt::eventOn(target, item.event), {.hint = QString::fromUtf8(item.hint)});
}

MPop::~MPop() {
    // If the owner has already destroyed the menu, data() is null and the delete does nothing.
    delete m_menu.data();
}

void MPop::popup() {
    if (m_menu)
        rt::popup(m_menu);
}

} // namespace kvt3
