#pragma once
// The word-bank entry window: a new group typed with its words, saved one
// group after another.
#include "group_head.h"

#include <rt/windows.h>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt {
class Tooltips;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WordGrid;

// The frames (gb_1, gb_2) and the group header's controls (st_1, em_1 …
// sle_bt) come from EditingFrames and GroupHead.
class WLr : public rt::Window, public EditingFrames, public GroupHead {
    Q_OBJECT
public:
    explicit WLr(QWidget* parent = nullptr);
    ~WLr() override;
    void opened(const QVariant& param) override;

    int lsxh = 0; // the number the next group is proposed after

    QLabel* st_5;
    QLineEdit* em_2;
    QLabel* st_6;
    QLineEdit* em_sj;
    rt::GridView* dw_1;
    QPushButton* cb_7; // 查找
    QPushButton* cb_5; // 加前部分
    QPushButton* cb_6; // 加后部分
    QPushButton* cb_1; // 添加记录
    QPushButton* cb_2; // 删除记录
    QPushButton* cb_4; // 保存
    kvt::UoClose* cb_3;

    rt::GridData& rows() { return *m_rows; }

public slots:
    void cb_7_clicked();
    void cb_5_clicked();
    void cb_6_clicked();
    void cb_4_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<rt::GridData> m_rows;
    std::unique_ptr<kvt::Tooltips> m_tips;
    WordGrid* m_grid;
};

} // namespace kvt3
