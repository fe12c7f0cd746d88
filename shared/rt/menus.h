#pragma once
// Menus of every window: items with a caption, a status hint, an enabled and
// a checked state and an action; popups that run the chosen item before they
// return, through one seam so tests pick items by caption.
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QStringList>
#include <functional>

class QObject;

namespace rt {

// Routes the status hints of a menu's items to the status line while an
// item is highlighted; closing the menu gives the line back.
void routeHints(QMenu* menu);

// A menu or cascade that routes its hints.
QMenu* addMenu(QMenuBar* bar, const QString& caption);
QMenu* addMenu(QMenu* menu, const QString& caption);
QMenu* newPopup(QWidget* owner, const QString& name);

struct ItemState {
    QString hint;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// An item that runs action when chosen; owner ends the connection with it.
template <class Menu>
QAction* addItem(Menu* menu, QObject* owner, const QString& caption, std::function<void()> action,
                 const ItemState& state = {}) {
    QAction* a = menu->addAction(caption);
    a->setStatusTip(state.hint);
    a->setEnabled(state.enabled);
    a->setCheckable(state.checkable);
    a->setChecked(state.checked);
    QObject::connect(a, &QAction::triggered, owner, [action = std::move(action)] { action(); });
    return a;
}

// The action that runs a user event by name on the object target() gives
// when the item is chosen (nothing when it gives none).
std::function<void()> eventOn(std::function<QObject*()> target, const char* event);

// The item with this caption, in cascades too; nullptr when none.
QAction* findItem(const QList<QAction*>& actions, const QString& caption);

class PopupService {
public:
    virtual ~PopupService() = default;
    // Shows the menu and runs the chosen item before returning.
    virtual void popup(QMenu* menu, const QPoint& at) = 0;
};

PopupService& popups();
// nullptr restores the Qt popups; the caller keeps ownership.
void setPopupService(PopupService* service);
// At the pointer.
void popup(QMenu* menu);

class QtPopups : public PopupService {
public:
    void popup(QMenu* menu, const QPoint& at) override;
};

// Records the captions of every popup and chooses from a queue of captions;
// an empty or missing pick dismisses the menu, as Esc does.
class ScriptedPopups : public PopupService {
public:
    QList<QStringList> shown;
    QStringList picks;
    void popup(QMenu* menu, const QPoint& at) override;
};

} // namespace rt
