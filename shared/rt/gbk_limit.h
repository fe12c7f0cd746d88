#pragma once
// Typing limits counted in GBK bytes (QLineEdit::setMaxLength counts UTF-16).
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

namespace rt {

class GbkLimitValidator : public QValidator {
    Q_OBJECT
public:
    GbkLimitValidator(int maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int maxBytes() const { return m_max; }

private:
    int m_max;
};

void limitGbk(QLineEdit* edit, int maxBytes);
// A multi-line box: a change past the limit is undone, caret and all.
// 0 removes the limit.
void limitGbk(QPlainTextEdit* edit, int maxBytes);

} // namespace rt
