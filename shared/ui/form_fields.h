#pragma once
// The settings forms of both programs: plain fields by name, each holding
// the value it last accepted, checked by a table of rules as the user leaves
// it; Enter moves on as Tab does.
#include "field_rules.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvt {

// Enter (either key) in a watched control is sent on to it as Tab.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class FormFields : public QObject {
    Q_OBJECT
public:
    explicit FormFields(QList<FieldRule> rules, QObject* parent = nullptr);

    // A text field; its text is checked when left.
    void addEdit(const QString& name, QLineEdit* edit);
    // A code table: shown text and stored code; any choice passes.
    void addCodes(const QString& name, QComboBox* box,
                  const QList<std::pair<QString, QString>>& codes);

    QStringList names() const { return m_names; }
    QWidget* control(const QString& name) const;
    // The accepted value (a code table's code).
    QString value(const QString& name) const;
    // Value and control together, unchecked, as a load sets them.
    void setValue(const QString& name, const QString& value);

    // Checks and takes the entry pending in the focused field. A refused
    // entry shows its message, stays typed in its field with the focus, and
    // the field keeps its value; false then.
    bool acceptText();
    // The same for the named field, focused or not (a form checked as the
    // user types).
    bool accept(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString nameOf(const QObject* control) const;

    QList<FieldRule> m_rules;
    QStringList m_names;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QString> m_values;
    QHash<QString, QList<std::pair<QString, QString>>> m_codes;
    EnterAsTab m_enter;
    bool m_checking = false;
};

} // namespace kvt
