#pragma once
// The spelling speed of the word list: one of three patterns, returned as
// "1", "2" or "3".
#include <rt/windows.h>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kvt3 {

class WPdxx : public rt::Dialog {
    Q_OBJECT
public:
    explicit WPdxx(QWidget* parent = nullptr);
    // Esc does nothing: 确定 is the only way out.
    void reject() override {}

    QGroupBox* gb_1;
    QRadioButton* rb_1; // 一遍正常速度
    QRadioButton* rb_2; // 一遍慢速
    QRadioButton* rb_3; // 第一遍慢速，第二遍正常速度
    QPushButton* cb_1;  // 确定
};

} // namespace kvt3
