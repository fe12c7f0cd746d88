#pragma once
// The combined query window: two column conditions joined into one search
// of the word bank, a condition saved to a text file and loaded again.
#include "condition.h"
#include "xscx.h"

#include <grid/grid_view.h>
#include <rt/windows.h>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt {
class UoButton;
} // namespace kvt

namespace kvt3::query {

class WChooseReceiver : public rt::Window {
    Q_OBJECT
public:
    explicit WChooseReceiver(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    rt::GridData& rows() { return *m_rows; }
    // The condition of the last query or load, as shown and saved.
    const QString& lookforcondition() const { return m_condition; }

    QCheckBox* cbx_2;     // 显示音标
    kvt::UoButton* cb_19; // 重复过滤
    kvt::UoButton* cb_6;  // 导入条件查询
    kvt::UoButton* cb_2;  // 导出条件
    QPushButton* cb_11;   // 清空查询
    QComboBox* ddlb_4;    // row 2 match kind
    QComboBox* ddlb_2;    // row 2 column
    kvt::UoButton* cb_5;  // 复制
    QPushButton* cb_4;    // 取消
    QPushButton* cb_3;    // 另存为
    rt::GridView* dw_1;
    QComboBox* ddlb_5; // combiner
    QComboBox* ddlb_3; // row 1 match kind
    QComboBox* ddlb_1; // row 1 column
    QLineEdit* sle_2;
    QLineEdit* sle_1;
    QPushButton* cb_1; // 查询
    QLabel* st_4;
    QLabel* st_3;
    QLabel* st_2;
    QLabel* st_1;
    QGroupBox* gb_1;

public slots:
    void cb_1_clicked();
    void cb_11_clicked();
    void cb_2_clicked();
    void cb_6_clicked();
    void cb_19_clicked();
    void cb_3_clicked();
    void cbx_2_clicked(bool checked);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // The statement of the condition into the grid; a failure is shown.
    void apply(const cond::Node& condition);
    void layOut();

    rt::GridData* m_rows;
    ResultOrder m_order;
    QString m_condition;
    bool m_sorted = false; // by a heading or by hiding repeats
};

} // namespace kvt3::query
