/*
 * Builds a window's widgets from a table of Control rows and keeps them by name. make picks the
 * widget class by kind, and setFace applies only the font parts a row sets. The constructor then
 * names each widget, stores its tag, disables it and files radio buttons into their groups, and a
 * second pass checks buttons. Failed lookups by name or type end the program through
 * missingControl.
 */
#include "controls.h"

#include "buttons.h"
#include "gbk_limit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace kvt {

namespace {

// Each widget gets the window as parent, so Qt deletes it along with the window.
QWidget* make(const Control& c, QWidget* window) {
    switch (c.kind) {
    case ControlKind::Button:
        return new QPushButton(c.caption, window);
    case ControlKind::HelpButton: {
        auto* b = new UoButton(c.caption, window);
        b->setTag(c.tag);
        return b;
    }
    case ControlKind::Ok:
        return new UoOk(window);
    case ControlKind::Close:
        return new UoClose(window);
    case ControlKind::Label:
        return new QLabel(c.caption, window);
    case ControlKind::Edit: {
        auto* e = new QLineEdit(window);
        // limit counts GBK bytes and maxLength counts characters; both may apply, and 0 leaves
        // either off.
        if (c.limit > 0)
            limitGbk(e, c.limit);
        if (c.maxLength > 0)
            e->setMaxLength(c.maxLength);
        return e;
    }
    case ControlKind::MultiLine: {
        auto* box = new QPlainTextEdit(window);
        if (c.limit > 0)
            limitGbk(box, c.limit);
        return box;
    }
    case ControlKind::Check:
        return new QCheckBox(c.caption, window);
    case ControlKind::Radio:
        return new QRadioButton(c.caption, window);
    case ControlKind::Combo: {
        auto* box = new QComboBox(window);
        box->addItems(c.items);
        return box;
    }
    case ControlKind::Spin: {
        auto* spin = new QSpinBox(window);
        spin->setRange(c.minimum, c.maximum);
        spin->setValue(c.value);
        return spin;
    }
    case ControlKind::Group:
        return new QGroupBox(c.caption, window);
    }
    return nullptr;
}

// Returns early when the row sets no face, size or bold, so such a widget gets no font set of its
// own.
void setFace(QWidget* w, const Control& c) {
    if (c.face.isEmpty() && c.points <= 0 && !c.bold)
        return;
    QFont f = w->font();
    if (!c.face.isEmpty())
        f.setFamily(c.face);
    if (c.points > 0)
        f.setPointSize(c.points);
    if (c.bold)
        f.setBold(true);
    w->setFont(f);
}

} // namespace

// A UoButton keeps its tag in a member rather than the property, so it is asked first; other
// controls read the tag property, empty when unset.
QString tagOf(const QObject* control) {
    if (const auto* b = qobject_cast<const UoButton*>(control))
        return b->tag();
    return control->property(kTagProperty).toString();
}

void missingControl(const QString& name) {
    qFatal("the window has no control %s of that kind", qPrintable(name));
}

Controls::Controls(QWidget* window, const QList<Control>& table) {
    for (const Control& c : table) {
        QWidget* w = make(c, window);
        w->setObjectName(c.name);
        setFace(w, c);
        if (!c.tag.isEmpty()) {
            w->setProperty(kTagProperty, c.tag);
            w->setMouseTracking(true);
        }
        if (!c.enabled)
            w->setEnabled(false);
        // Each group name gets one QButtonGroup, made for its first radio button; rows with an
        // empty group name all share one group.
        if (c.kind == ControlKind::Radio) {
            QButtonGroup*& group = m_groups[c.group];
            if (!group)
                group = new QButtonGroup(window);
            group->addButton(static_cast<QRadioButton*>(w));
        }
        m_controls.insert(c.name, w);
        m_names << c.name;
    }
    // Checked only now that every radio button is in its group.
    for (const Control& c : table)
        if (c.checked)
            if (auto* b = qobject_cast<QAbstractButton*>(m_controls.value(c.name)))
                b->setChecked(true);
}

QWidget* Controls::widget(const QString& name) const {
    QWidget* w = m_controls.value(name);
    if (!w)
        missingControl(name);
    return w;
}

} // namespace kvt
