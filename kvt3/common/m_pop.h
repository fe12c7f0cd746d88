#pragma once
// The popup menu of a word grid: each item runs a user event of the grid
// that pops it (anyobject) by name; a grid without that event ignores it.
#include <QMenu>
#include <QPointer>

class QObject;
class QWidget;

namespace kvt3 {

class MPop {
public:
    explicit MPop(QWidget* owner);
    ~MPop();
    MPop(const MPop&) = delete;
    MPop& operator=(const MPop&) = delete;

    QPointer<QObject> anyobject; // the grid the items act on
    QMenu* menu() const { return m_menu.data(); }
    // Pops the menu up at the pointer and runs the chosen item.
    void popup();

private:
    QPointer<QMenu> m_menu; // the owner may have taken it down first
};

} // namespace kvt3
