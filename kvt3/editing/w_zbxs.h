#pragma once
// The group editor: one word group and its words, to correct, renumber and
// save; opened modally with the group number.
#include "editing_dao.h"

#include "group_head.h"

#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class DictionaryTable;
class GridData;
class GridView;
} // namespace rt

namespace kvt {
class Tooltips;
class UoButton;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WordGrid;

// The frames (gb_1, gb_2) and the group header's controls (st_1, em_1 …
// sle_bt) come from EditingFrames and GroupHead.
class WZbxs : public rt::Dialog, public EditingFrames, public GroupHead {
    Q_OBJECT
public:
    explicit WZbxs(QWidget* parent = nullptr);
    ~WZbxs() override;
    void opened(const QVariant& param) override;
    bool closeQuery() override;

    int lsxh = 0;
    bool cczd = false;        // the dictionary file existed at opening
    dao::StudyCount m_loaded; // the stored study count and day the save may replace

    kvt::UoButton* cb_13; // 调整日期
    kvt::UoButton* cb_11; // 重新复习
    kvt::UoButton* cb_12; // 复制
    QCheckBox* cbx_2;     // 点击发声
    QPushButton* cb_10;   // 编分序号
    QCheckBox* cbx_1;     // 显示音标
    QPushButton* cb_9;    // 清空前后
    QPushButton* cb_8;    // 向下插入
    QPushButton* cb_7;    // 查找
    QPushButton* cb_6;    // 删除分组
    QPushButton* cb_1;    // 向上插入
    QPushButton* cb_2;    // 删除记录
    QPushButton* cb_5;    // 删除数据
    QPushButton* cb_4;    // 保存修改
    kvt::UoClose* cb_3;
    QLineEdit* em_sj;
    QLabel* st_6;
    QLineEdit* em_2;
    QLabel* st_5;
    rt::GridView* dw_1;

    rt::GridData& rows() { return *m_rows; }
    WordGrid& wordGrid() { return *m_grid; }

public slots:
    void cb_13_clicked();
    void cb_11_clicked();
    void cb_4_clicked();
    void cb_7_clicked();                // look-up
    void cb_2_clicked();                // release the current word
    void groupDeletion(bool withWords); // cb_6, cb_5

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<rt::GridData> m_rows;
    std::unique_ptr<kvt::Tooltips> m_tips;
    std::unique_ptr<rt::DictionaryTable> m_dictionary; // loaded at the first need
    int newrec = -1; // rows of the last dictionary load; negative: not loaded
    WordGrid* m_grid;
};

} // namespace kvt3
