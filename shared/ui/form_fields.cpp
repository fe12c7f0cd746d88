/*
 * Keeps a form's fields by name, each holding the value it last accepted, and checks a text
 * field's new entry against the rule table when the user leaves it. Adding a control records it in
 * the name list, the control map and the value map, and puts it under the shared Enter filter; a
 * line edit also gets this object's own filter, which sees Tab, Backtab and focus loss. A refusal
 * shows a message box, then returns the focus to the field. Code tables take whatever is picked
 * and never go through the rules.
 */
#include "form_fields.h"

#include <db/database.h>
#include <rt/messages.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace kvt {

// Qt runs the filter installed last first, so Enter is turned into Tab before earlier filters see
// the key; the Tab sent back then passes through every filter of the control again.
void EnterAsTab::watch(QWidget* control) {
    control->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // Returning true drops the original Enter, so the control never receives it.
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

FormFields::FormFields(QList<FieldRule> rules, QObject* parent)
    : QObject(parent), m_rules(std::move(rules)) {}

void FormFields::addEdit(const QString& name, QLineEdit* edit) {
    m_names << name;
    m_controls.insert(name, edit);
    // The starting text counts as accepted, so leaving the field unchanged runs no check.
    m_values.insert(name, edit->text());
    // The check sees Tab before Enter is turned into it.
    edit->installEventFilter(this);
    m_enter.watch(edit);
}

void FormFields::addCodes(const QString& name, QComboBox* box,
                          const QList<std::pair<QString, QString>>& codes) {
    m_names << name;
    m_controls.insert(name, box);
    m_codes.insert(name, codes);
    for (const auto& [shown, code] : codes)
        box->addItem(shown, code);
    box->setCurrentIndex(-1);
    m_values.insert(name, QString());
    // activated fires only for the user's choices, not for setCurrentIndex, so the index change in
    // setValue does not overwrite the value it has just stored.
    connect(box, &QComboBox::activated, this,
            [this, name, box] { m_values[name] = box->currentData().toString(); });
    m_enter.watch(box);
}

QWidget* FormFields::control(const QString& name) const {
    return m_controls.value(name);
}

QString FormFields::value(const QString& name) const {
    return m_values.value(name);
}

// Unknown names are ignored; no rule is run, as a load needs.
void FormFields::setValue(const QString& name, const QString& value) {
    QWidget* c = m_controls.value(name);
    if (!c)
        return;
    m_values[name] = value;
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setText(value);
    else if (auto* box = qobject_cast<QComboBox*>(c))
        box->setCurrentIndex(box->findData(value)); // an unknown code shows nothing
}

// A linear search; an unregistered or null control gives an empty name, which acceptText treats as
// nothing to check.
QString FormFields::nameOf(const QObject* control) const {
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        if (it.value() == control)
            return it.key();
    return {};
}

bool FormFields::accept(const QString& name) {
    auto* edit = qobject_cast<QLineEdit*>(m_controls.value(name));
    // Example: a field holding 10 with text 10 passes at once; text 12 runs the rules and, if none
    // objects, 12 becomes the value.
    if (!edit || edit->text() == m_values.value(name))
        return true;
    const QString refused = fieldRejection(m_rules, name, edit->text());
    if (refused.isEmpty()) {
        m_values[name] = edit->text();
        return true;
    }
    // While the message box runs, eventFilter passes every event through, so the focus moves the
    // box causes start no second check.
    m_checking = true;
    rt::messageBox(QStringLiteral("提示信息"), refused, rt::Icon::Information);
    m_checking = false;
    // The text stays as typed while m_values keeps the old value.
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool FormFields::acceptText() {
    const QString name = nameOf(QApplication::focusWidget());
    return name.isEmpty() || accept(name);
}

bool FormFields::eventFilter(QObject* watched, QEvent* event) {
    if (m_checking)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !accept(nameOf(watched)))
            return true; // refused: the focus stays
    } else if (event->type() == QEvent::FocusOut) {
        // A click elsewhere cannot be held back: the focus comes back after it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QString name = nameOf(watched);
            auto* edit = qobject_cast<QLineEdit*>(m_controls.value(name));
            // accept's own setFocus runs while the focus is still leaving; the queued call returns
            // it once that move has finished.
            if (edit && edit->text() != m_values.value(name) && !accept(name))
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvt
