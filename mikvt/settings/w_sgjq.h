#pragma once
// The companion's time machine: proposes the earliest missed review day of
// the last two weeks and makes the word window review that day.
#include <rt/windows.h>
#include <ui/tooltips.h>

#include <QDate>

class QLabel;
class QPushButton;
class QSpinBox;

namespace mikvt {

class WSgjq : public rt::Dialog {
    Q_OBJECT
public:
    explicit WSgjq(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void closing() override;

    QLabel* st_1 = nullptr;
    QLabel* st_3 = nullptr;
    QSpinBox* em_1 = nullptr;
    QLabel* st_2 = nullptr;
    QLabel* st_4 = nullptr;
    QPushButton* cb_1 = nullptr;
    QPushButton* cb_2 = nullptr;
    QPushButton* cb_3 = nullptr;

    QDate lsdqsj; // the adjusted day
    kvt::Tooltips invo_tooltip;

    void confirm();
    void restartCompanion();

private:
    void adjust();
};

} // namespace mikvt
