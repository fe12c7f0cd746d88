#pragma once
// Batch change: asks what to change and returns the change instruction
// (count + "c" + date, "zd1_none" or "zd2_none"); it validates nothing.
#include <rt/windows.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt3 {

class WPlxg : public rt::Dialog {
    Q_OBJECT
public:
    explicit WPlxg(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    QString instruction() const;

    QLabel* st_1;
    QLabel* st_2;
    QRadioButton* rb_1;
    QCheckBox* cbx_1;
    QRadioButton* rb_2;
    QLabel* st_6;
    QLineEdit* em_sj;
    QLabel* st_5;
    QLineEdit* em_2;
    QPushButton* cb_1;

private:
    void autoToggled(bool on);
};

} // namespace kvt3
