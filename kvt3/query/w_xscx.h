#pragma once
// The approximate query window: a list of words, each queried by a
// double-click for words spelled like it, inside it or made of its letters.
#include "word_list.h"
#include "xscx.h"

#include <grid/grid_view.h>
#include <kvt3/base/structs.h>
#include <rt/busy.h>
#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kvt {
class Tooltips;
class UoButton;
} // namespace kvt

namespace kvt3::query {

class WXscx : public rt::Window {
    Q_OBJECT
public:
    explicit WXscx(QWidget* parent = nullptr);
    ~WXscx() override;
    void opened(const QVariant& param) override;
    void activated() override;
    bool closeQuery() override;

    rt::GridData& rows() { return *m_rows; }
    const CandidateLookup& lookup() const { return m_lookup; }
    bool running() const { return rt::isBusy(this); }
    RunOptions options() const;
    Source source() const;

    QComboBox* ddlb_1; // data source
    QLabel* st_7;
    QLabel* st_6;
    QSpinBox* em_4; // 最大排列数
    QCheckBox* cbx_7;
    QCheckBox* cbx_6;
    QCheckBox* cbx_5;
    kvt::UoButton* cb_12; // 复制全部
    QCheckBox* cbx_4;
    QSpinBox* em_3;
    QLabel* st_5;
    QSpinBox* em_2;
    QLabel* st_4;
    QCheckBox* cbx_3; // 点击发声
    QCheckBox* cbx_2; // 显示音标
    QCheckBox* cbx_1; // 不显重词
    QLabel* st_3;
    QSpinBox* em_1;     // 近似度
    QPushButton* cb_11; // 排序
    QPushButton* cb_10; // 清空
    QPushButton* cb_7;  // 取消选中行
    QPushButton* cb_8;  // 向下插入
    QPushButton* cb_6;  // 向上插入
    QPushButton* cb_2;  // 复制
    QPushButton* cb_1;  // 导入
    QPushButton* cb_9;  // 粘贴
    QLabel* st_2;
    QLabel* st_1;
    WordList* dw_2;
    QPushButton* cb_3;    // 另存为
    QPushButton* cb_4;    // 取消
    kvt::UoButton* cb_5;  // 复制答案
    kvt::UoButton* cb_19; // 重复过滤
    rt::GridView* dw_1;
    QGroupBox* gb_1;

public slots:
    void query(int row); // dw_2 double-clicked
    void modeClicked(QCheckBox* box);
    void cb_1_clicked();
    void cb_19_clicked();
    void cbx_1_clicked(bool checked);
    void cbx_2_clicked(bool checked);
    void cb_12_clicked();
    void cb_5_clicked();
    void cb_3_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void gridClicked(int row, const rt::GridHit& hit);
    void gridDoubleClicked(int row);
    void layOut();

    rt::GridData* m_rows;
    CandidateLookup m_lookup;
    ResultOrder m_order;
    PpSt m_param;
    bool m_filled = false; // reacti
    std::unique_ptr<kvt::Tooltips> m_tips;
};

} // namespace kvt3::query
