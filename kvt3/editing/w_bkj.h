#pragma once
// The rhyme composer: words picked in the word query become a new group with
// the rhyme parts of its lines; opened modally with a BkjSt.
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
class WBkj : public rt::Dialog, public EditingFrames, public GroupHead {
    Q_OBJECT
public:
    explicit WBkj(QWidget* parent = nullptr);
    ~WBkj() override;
    void opened(const QVariant& param) override;

    int lsxh = 0;
    QList<qint64> bh1; // per grid row: the record the save moves, 0 = a new one

    rt::GridView* dw_1;
    QPushButton* cb_8; // 另存为
    QPushButton* cb_7; // 查找
    QPushButton* cb_5; // 加后部分
    QPushButton* cb_2; // 加前部分
    QPushButton* cb_6; // 清空前后
    QPushButton* cb_1; // 添加记录
    QPushButton* cb_4; // 保存
    kvt::UoClose* cb_3;

    rt::GridData& rows() { return *m_rows; }

public slots:
    void cb_1_clicked();
    void cb_7_clicked();
    void cb_4_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<rt::GridData> m_rows;
    std::unique_ptr<kvt::Tooltips> m_tips;
    WordGrid* m_grid;
};

} // namespace kvt3
