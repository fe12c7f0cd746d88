/*
 * Builds menus whose item hints go to the status line, finds items by caption and shows popups
 * through a replaceable PopupService. popup asks popups(), which gives the override or the Qt
 * service; ScriptedPopups records each popup's captions and triggers a queued pick by caption.
 */
#include "menus.h"

#include "statusline.h"
#include "windows.h"

#include <QAction>
#include <QCursor>

namespace rt {

namespace {
PopupService* g_popups = nullptr;
}

void routeHints(QMenu* menu) {
    // Items without a status tip leave the current hint in place.
    QObject::connect(menu, &QMenu::hovered, menu, [](QAction* a) {
        if (!a->statusTip().isEmpty())
            statusLine().showHint(a->statusTip());
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { statusLine().clearHint(); });
}

QMenu* addMenu(QMenuBar* bar, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    routeHints(m);
    return m;
}

QMenu* addMenu(QMenu* menu, const QString& caption) {
    QMenu* m = menu->addMenu(caption);
    routeHints(m);
    return m;
}

QMenu* newPopup(QWidget* owner, const QString& name) {
    auto* m = new QMenu(owner);
    m->setObjectName(name);
    routeHints(m);
    return m;
}

std::function<void()> eventOn(std::function<QObject*()> target, const char* event) {
    const QByteArray name(event);
    // The event name is copied, so the char pointer need not outlive this call; target is asked
    // again on every run.
    return [target = std::move(target), name] { trigger(target(), name.constData()); };
}

QAction* findItem(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* a : actions) {
        // Depth first: an item with a submenu never matches itself, but its cascade is searched
        // before the next sibling.
        if (a->text() == caption && !a->menu())
            return a;
        if (a->menu())
            if (QAction* inner = findItem(a->menu()->actions(), caption))
                return inner;
    }
    return nullptr;
}

PopupService& popups() {
    static QtPopups qt;
    return g_popups ? *g_popups : qt;
}

void setPopupService(PopupService* service) {
    g_popups = service;
}

void popup(QMenu* menu) {
    popups().popup(menu, QCursor::pos());
}

void QtPopups::popup(QMenu* menu, const QPoint& at) {
    menu->exec(at);
}

void ScriptedPopups::popup(QMenu* menu, const QPoint&) {
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    shown << captions;
    const QString pick = picks.isEmpty() ? QString() : picks.takeFirst();
    QAction* item = pick.isEmpty() ? nullptr : findItem(menu->actions(), pick);
    // Emitted by hand so routeHints clears the hint, as a real closing menu would.
    emit menu->aboutToHide();
    // A picked item that is disabled is not run, like a greyed item the user clicks.
    if (item && item->isEnabled())
        item->trigger();
}

} // namespace rt
