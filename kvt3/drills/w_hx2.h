#pragma once
// Shuffled meaning recall: the words of a group one at a time in a random
// order; an error-free run closes with 1, 退出 with 0.
#include "recall_queue.h"

#include <rt/windows.h>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kvt {
class UoButton;
}

namespace kvt3 {

class WHx2 : public rt::Dialog {
    Q_OBJECT
public:
    explicit WHx2(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void closing() override;
    // No cancel button: Esc does not end the drill.
    void reject() override {}

    int cccs = 0; // presses of 不记得 since the opening or the last restart
    RecallQueue queue;

    QCheckBox* cbx_1;    // 点击发声
    QPushButton* cb_4;   // 退出
    kvt::UoButton* cb_5; // pass
    QPushButton* cb_3;   // 重新开始
    QLabel* st_4;        // the meaning box
    QPushButton* cb_2;   // 不记得
    QPushButton* cb_1;   // 记得
    QPushButton* pb_1;   // plays the word
    QLabel* st_3;        // transcription
    QLabel* st_2;        // word
    QLabel* st_1;        // count line

public slots:
    void st_4_clicked(); // reveal
    void cb_1_clicked(); // remembered
    void cb_2_clicked(); // forgotten
    void cb_3_clicked(); // restart
    void cb_5_clicked();
    void pb_1_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void setAsking(bool asking);
};

} // namespace kvt3
