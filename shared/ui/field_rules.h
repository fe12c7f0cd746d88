#pragma once
// The checks of the settings forms' entries, by field name, without the form.
#include <QList>
#include <QString>

#include <functional>

namespace kvt {

// One check, chosen by the field's name.
struct FieldRule {
    std::function<bool(const QString& field)> applies;
    std::function<bool(const QString& text)> accepts;
    QString message;
};

// An entry as a whole number: empty or not a number counts as 0.
qint32 fieldNumber(const QString& text);

// The rules both settings forms share: the total, the repeat counts, the
// day counts and the data-source name.
const QList<FieldRule>& settingsFieldRules();

// The message of the first rule that the entry breaks; empty when it passes.
QString fieldRejection(const QList<FieldRule>& rules, const QString& field, const QString& text);

} // namespace kvt
