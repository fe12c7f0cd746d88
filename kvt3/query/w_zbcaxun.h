#pragma once
// The group query window: the groups found by title, count, dates and
// number, and the study records of the groups listed or chosen.
#include "zbcx.h"
#include "zbcx_files.h"

#include <grid/grid_view.h>
#include <rt/windows.h>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt {
class UoButton;
} // namespace kvt

namespace kvt3::query {

class WZbcaxun : public rt::Window {
    Q_OBJECT
public:
    explicit WZbcaxun(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    bool closeQuery() override;

    rt::GridData& rows() { return *m_rows; }
    const rt::KeySelectClicks& clicks() const { return m_clicks; }
    GroupConditions conditions() const;

    QGroupBox* gb_1;
    QLineEdit* sle_1;    // 标题
    QLineEdit* em_srsq1; // 日期起
    QLineEdit* em_srsq2; // 日期止
    QLineEdit* em_2;     // 序号起
    QLineEdit* em_3;     // 序号止
    QLineEdit* em_1;     // 次数
    QGroupBox* gb_2;
    rt::GridView* dw_1;
    QPushButton* cb_1;    // 查询
    QPushButton* cb_11;   // 清空查询条件
    QPushButton* cb_12;   // 全选
    kvt::UoButton* cb_17; // 批量修改
    QPushButton* cb_2;    // 另存为
    kvt::UoButton* cb_8;  // 导出dat文件
    kvt::UoButton* cb_4;  // 导出lrc文件
    kvt::UoButton* cb_7;  // 导出分组(单排)
    kvt::UoButton* cb_5;  // 导出分组(双排)
    kvt::UoButton* cb_9;  // 导出分组数据
    kvt::UoButton* cb_10; // 导入分组数据
    kvt::UoButton* cb_6;  // 录制wav文件
    QPushButton* cb_3;    // 取消
    QCheckBox* cbx_1;     // 查重复标题
    kvt::UoButton* cb_13; // 导出日志
    QPushButton* cb_16;   // 导入日志
    kvt::UoButton* cb_14; // 检查序号

public slots:
    void cb_1_clicked();
    void cb_11_clicked();
    void cb_12_clicked();
    void cb_17_clicked();
    void cb_2_clicked();
    void cb_6_clicked();
    void cb_8_clicked();
    void cb_4_clicked();
    void cb_7_clicked();
    void cb_5_clicked();
    void cb_9_clicked();
    void cb_10_clicked();
    void cb_13_clicked();
    void cb_16_clicked();
    void cb_14_clicked();
    void cbx_1_clicked(bool checked);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void layOut(const QList<QLabel*>& labels);
    ExportScope exportScope();
    GroupHooks hooks();

    rt::GridData* m_rows;
    rt::KeySelectClicks m_clicks;
};

} // namespace kvt3::query
