#include "gbk_limit.h"

#include "gbk.h"

#include <QLineEdit>

namespace rt {

GbkLimitValidator::GbkLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), m_max(maxBytes) {}

QValidator::State GbkLimitValidator::validate(QString& input, int&) const {
    return rt::gbkLength(input) <= m_max ? Acceptable : Invalid;
}

void GbkLimitValidator::fixup(QString& input) const { input = rt::gbkLeft(input, m_max); }

void limitGbk(QLineEdit* edit, int maxBytes) {
    edit->setValidator(new GbkLimitValidator(maxBytes, edit));
}

} // namespace rt
