#pragma once
// The time machine: proposes the oldest missed review day of the last two
// weeks and returns the chosen day offset as text.
#include <rt/windows.h>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kvt3 {

class WSgjq : public rt::Dialog {
    Q_OBJECT
public:
    explicit WSgjq(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    QLabel* st_1;
    QLabel* st_3;
    QSpinBox* em_1;
    QLabel* st_2;
    QPushButton* cb_1;
    QLabel* st_4;

private:
    void showAdjusted();
};

} // namespace kvt3
