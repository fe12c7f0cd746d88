#include "menus.h"

#include "statusline.h"

#include <QAction>
#include <QMenu>

namespace rt {

void routeHints(QMenu* menu) {
    QObject::connect(menu, &QMenu::hovered, menu, [](QAction* a) {
        if (!a->statusTip().isEmpty())
            statusLine().showHint(a->statusTip());
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { statusLine().clearHint(); });
}

} // namespace rt
