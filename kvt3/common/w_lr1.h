#pragma once
// One text field of a word record in a larger box: opened with a three-letter
// tag and the text behind it; returns the edited text from 保存.
#include <rt/windows.h>

class QPlainTextEdit;
class QPushButton;

namespace kvt3 {

class WLr1 : public rt::Dialog {
    Q_OBJECT
public:
    explicit WLr1(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    // The title and typing limit (GBK bytes, 0 = none) of a tag.
    static QString titleOf(const QString& tag);
    static int limitOf(const QString& tag);

    QPlainTextEdit* mle_1;
    QPushButton* cb_19;
};

} // namespace kvt3
