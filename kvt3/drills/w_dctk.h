#pragma once
// Letter-choice spelling test: each word of a group with one character
// blanked and four characters to pick from, against a clock. An error-free
// run within the limit closes with 1 through the pass button, 取消 with 0.
#include "spelling.h"

#include <rt/windows.h>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kvt {
class UoButton;
}

namespace rt {
class Timer;
}

namespace kvt3 {

class WDctk : public rt::Dialog {
    Q_OBJECT
public:
    explicit WDctk(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void timer() override;
    void closing() override;
    // No cancel button: Esc does not end the drill.
    void reject() override {}

    // Whether the pause after a right pick is still running.
    bool pausing() const { return run.pausing; }

    SpellingTest run;

    QCheckBox* cbx_1;    // 不闪烁
    QLabel* st_7;        // seconds counted
    QLabel* st_6;        // 总数
    QLabel* st_5;        // 第 n
    QLabel* st_4;        // 秒
    QSpinBox* em_1;      // the time limit
    kvt::UoButton* cb_5; // pass
    QPushButton* cb_2;   // 取消
    QLabel* st_3;        // verdict or time-out
    QLabel* stx_4;
    QLabel* stx_3;
    QLabel* stx_2;
    QLabel* stx_1;
    QLabel* st_2;      // meaning
    QLabel* st_1;      // word with its gap
    QPushButton* cb_1; // 重新开始
    QGroupBox* gb_1;   // 供选字母

public slots:
    void pick(int slot); // a click on stx_<slot>
    void cb_1_clicked(); // restart
    void cb_5_clicked(); // pass

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_doubleClick = false; // the next release ends a double-click
    QLabel* choice(int slot) const;
    void showPuzzle();
    void showRunStart();
    void afterPause();
    void setColours(int phase);
    // The buttons close without the close checks, so they stop the media
    // themselves.

    rt::Timer* m_pause;
};

} // namespace kvt3
