#pragma once
// The matching game: each prompt of a group (the front part of its rhyme
// line, or its meaning) is paired with its word. An error-free game closes
// with 1, 取消 with 0.
#include "matching_game.h"

#include <rt/windows.h>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace rt {
class GridView;
struct GridHit;
} // namespace rt

namespace kvt {
class UoButton;
}

namespace kvt3 {

class WLlk : public rt::Dialog {
    Q_OBJECT
public:
    explicit WLlk(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void closing() override;
    // No cancel button: Esc does not end the drill.
    void reject() override {}

    int zxh = 0; // the group
    MatchingGame game;

    rt::GridView* dw_1;  // the board
    QGroupBox* gb_1;     // 选择
    QRadioButton* rb_1;  // 口诀
    QRadioButton* rb_2;  // 单词
    QCheckBox* cbx_1;    // 发声
    QPushButton* cb_1;   // 重新开始
    QPushButton* cb_2;   // 取消
    QPushButton* cb_4;   // 统计
    kvt::UoButton* cb_5; // pass
    QLabel* st_1;

public slots:
    void dw_1_clicked(int row, const rt::GridHit& hit);
    void rb_1_clicked();
    void rb_2_clicked();
    void cb_1_clicked(); // restart
    void cb_4_clicked(); // statistics
    void cb_5_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setMode(bool wordMode);
    void showHeadings();
};

} // namespace kvt3
