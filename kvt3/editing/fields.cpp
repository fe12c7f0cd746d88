/*
 * Helpers the editing windows share: a notice box on the program's shared boxes, a validator that
 * takes digits only, and a check of the new-group number field against the database.
 */
#include "fields.h"

#include "editing_dao.h"
#include "row_tools.h"

#include <db/database.h>
#include <rt/messages.h>

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kvt3 {

void notice(const QString& text) {
    notice(rt::boxes(), text);
}

void allowDigits(QLineEdit* field, int count) {
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(count)), field));
}

void watchGroupNumber(QLineEdit* field, std::function<int()> lsxh) {
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, lsxh] {
        // Only a number the user changed and left.
        if (!field->isModified())
            return;
        // Clearing the flag keeps the next editingFinished, such as Enter followed by leaving the
        // field, from checking the same text again; setText below clears it as well.
        field->setModified(false);
        if (!dao::numberTaken(kvt::sqlca(), field->text().toLongLong()))
            return;
        notice(QStringLiteral("该序号已经存在"));
        field->setFocus();
        field->setText(QString::number(lsxh() + 1));
    });
}

} // namespace kvt3
