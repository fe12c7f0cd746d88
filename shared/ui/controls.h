#pragma once
// A window's controls declared as one table, in the order the window lists
// them: each row names a control, its kind, caption and first state, and the
// table hands back the controls by name. Radio buttons are put in their
// groups before any of them is checked, so a later move into a group box
// cannot uncheck them.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QObject;
class QWidget;

namespace kvt {

enum class ControlKind {
    Button,     // QPushButton
    HelpButton, // UoButton: shows its tag as the pointer passes
    Ok,         // UoOk
    Close,      // UoClose: closes its window, Esc presses it
    Label,      // QLabel
    Edit,       // QLineEdit
    MultiLine,  // QPlainTextEdit
    Check,      // QCheckBox
    Radio,      // QRadioButton, in the exclusive group named by `group`
    Combo,      // QComboBox with `items`
    Spin,       // QSpinBox from `minimum` to `maximum` at `value`
    Group,      // QGroupBox titled `caption`
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QString caption = {};
    QStringList items = {};
    QString face = {}; // font family; empty: the window's
    int points = 0;    // font size; 0: the window's
    bool bold = false;
    int limit = 0;     // an edit's limit in GBK bytes, as the bank stores text
    int maxLength = 0; // an edit's limit in characters
    QString tag = {};  // help text shown as the pointer passes
    bool checked = false;
    QString group = {}; // a radio button's group
    int minimum = 0, maximum = 99, value = 0;
    bool enabled = true;
};

// The property that holds a control's help text ("tag").
inline constexpr const char* kTagProperty = "tag";
// The help text of a control made by a table, or set by hand the same way.
QString tagOf(const QObject* control);

class Controls {
public:
    // Makes the controls as children of the window.
    Controls(QWidget* window, const QList<Control>& table);

    QWidget* widget(const QString& name) const;
    template <class T> T* get(const QString& name) const;
    QButtonGroup* group(const QString& name) const { return m_groups.value(name); }
    QStringList names() const { return m_names; }

private:
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QButtonGroup*> m_groups;
    QStringList m_names;
};

// A name the table does not have is a fault of the window: it stops here.
void missingControl(const QString& name);

template <class T> T* Controls::get(const QString& name) const {
    T* control = qobject_cast<T*>(widget(name));
    if (!control)
        missingControl(name);
    return control;
}

} // namespace kvt
