#pragma once
// The batch renaming window: source files listed in a grid, new names made
// by string operations, then copied, moved or renamed into a target folder.
#include "list_actions.h"

#include <grid/grid_view.h>

#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace rt {
class GridData;
} // namespace rt

namespace kvt {
class UoClose;
}

namespace kvt3::rename {

class WFrn : public rt::Window {
    Q_OBJECT
public:
    explicit WFrn(QWidget* parent = nullptr);
    ~WFrn() override;
    void opened(const QVariant& param) override;

    rt::GridData& rows() { return *m_rows; }

    QString ls_path1;
    QString ls_path2;
    int oldy1 = 0;
    int oldy2 = 0;
    rt::KeySelectClicks clicks; // the heading sort's direction and the selection's anchor

    QLabel* st_5;
    QLineEdit* sle_1;
    QGroupBox* gb_4;
    QRadioButton* rb_3; // 不过滤
    QRadioButton* rb_4; // 过滤
    QPushButton* cb_9;  // 创建文件夹
    QPushButton* cb_12; // 打开资源管理器
    QCheckBox* cbx_1;   // 累加
    QCheckBox* cbx_2;   // 包括子文件夹
    QCheckBox* cbx_4;   // 包括隐藏文件
    QPushButton* cb_1;  // 选择源文件夹
    QPushButton* cb_6;  // 取消选中行
    QPushButton* cb_8;  // 清空
    kvt::UoClose* cb_7;
    rt::GridView* dw_1;
    QProgressBar* vpb_1;
    QGroupBox* gb_1;
    QPushButton* cb_10; // 导入名单筛选源文件
    QPushButton* cb_2;  // 导出源文件名
    QLabel* st_4;
    QLineEdit* em_4;
    QPushButton* cb_4; // 导入新文件名
    QListWidget* lb_1;
    QGroupBox* gb_2;
    QRadioButton* rb_1; // 按源文件名操作
    QRadioButton* rb_2; // 按目标文件名操作
    QComboBox* ddlb_1;
    QLabel* st_1;
    QLineEdit* em_1;
    QLabel* st_2;
    QLineEdit* em_2;
    QLabel* st_3;
    QLineEdit* em_3;
    QPushButton* cb_5; // 预览
    QCheckBox* cbx_3;  // 保留源文件夹子目录结构
    QPushButton* pb_1; // 选择目标文件夹
    QGroupBox* gb_3;
    QRadioButton* rb_5; // 移动
    QRadioButton* rb_6; // 复制
    QGroupBox* gb_5;
    QRadioButton* rb_7; // 是
    QRadioButton* rb_8; // 否
    QPushButton* cb_3;  // 执行
    QPushButton* cb_11; // 另存为
    QPushButton* cb_14; // 删除选中行
    QPushButton* cb_13; // 删除选中文件

public slots:
    void cb_1_clicked();
    void rb_4_clicked();
    void rb_3_clicked();
    void ddlb_1_modified();
    void cb_5_clicked();
    void pb_1_clicked();
    void cb_3_clicked();
    void cb_9_clicked();
    void cb_10_clicked();
    void cb_4_clicked();
    void cb_2_clicked();
    void dw_1_clicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods);
    void dw_1_doubleclicked(int row);
    void cb_14_clicked();
    void cb_6_clicked();
    void cb_8_clicked();
    void cb_13_clicked();
    void cb_11_clicked();
    void cb_12_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char operationCode() const;
    void helpOnFocus(QWidget* w, const QString& text);
    void layOut();

    std::unique_ptr<rt::GridData> m_rows;
    QGridLayout* m_params;
    QHash<QObject*, QString> m_focusHelp;
};

} // namespace kvt3::rename
