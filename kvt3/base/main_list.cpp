/*
 * Finds the open main window by name, then its child dw_1, and fires the named event on that
 * child.
 */
#include "main_list.h"

#include <rt/windows.h>

#include <QWidget>

namespace kvt3 {

bool triggerMainList(const char* event) {
    QWidget* main = rt::windows().find(QStringLiteral("w_main"));
    QObject* list = main ? main->findChild<QObject*>(QStringLiteral("dw_1")) : nullptr;
    return list && rt::trigger(list, event);
}

} // namespace kvt3
