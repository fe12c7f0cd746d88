#pragma once
// Typing limits counted in GBK bytes (QLineEdit::setMaxLength counts UTF-16).
#include <QValidator>

class QLineEdit;

namespace rt {

class GbkLimitValidator : public QValidator {
    Q_OBJECT
public:
    GbkLimitValidator(int maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int m_max;
};

void limitGbk(QLineEdit* edit, int maxBytes);

} // namespace rt
