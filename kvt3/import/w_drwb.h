#pragma once
// The word import window: word lists read from text files into a preview
// grid, corrected and committed to the word bank; and the word bank's
// checks and repairs, listed in the same grid.
#include "word_import.h"

#include <grid/grid_clicks.h>
#include <rt/busy.h>
#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt {
class Tooltips;
class UoButton;
} // namespace kvt

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt3::import {

class WDrwb : public rt::Window {
    Q_OBJECT
public:
    // What the grid holds; a double-click opens the record whose id column
    // this names.
    enum class Holds { Words = 0, Duplicates = 1, Findings = 2 };

    explicit WDrwb(QWidget* parent = nullptr);
    ~WDrwb() override;
    void opened(const QVariant& param) override;

    rt::GridData& rows() const { return *m_rows; }
    Holds holds() const { return m_holds; }
    WordStyle style() const;
    ImportOptions options() const;

    QLabel* st_1;
    QLineEdit* sle_1;
    QCheckBox* cbx_1;
    rt::GridView* dw_1;
    QLabel* st_2;
    QGroupBox* gb_1;
    QLabel* st_3;
    QRadioButton* rb_1;
    QRadioButton* rb_3;
    QRadioButton* rb_6;
    QRadioButton* rb_7;
    QRadioButton* rb_8;
    QLabel* st_4;
    QRadioButton* rb_2;
    QRadioButton* rb_4;
    QRadioButton* rb_5;
    QCheckBox* cbx_2;
    kvt::UoButton* cb_2;  // 粘贴导入
    QPushButton* cb_1;    // 文件导入
    kvt::UoButton* cb_14; // 确认入库
    QPushButton* cb_3;    // 取消
    kvt::UoButton* cb_25; // 复制
    QGroupBox* gb_2;
    QComboBox* ddlb_1;
    QCheckBox* cbx_3;
    QPushButton* cb_15;   // 处理
    kvt::UoButton* cb_4;  // 检查重词
    kvt::UoButton* cb_5;  // 删除重词
    QPushButton* cb_11;   // 另存为
    QPushButton* cb_8;    // 清空
    kvt::UoButton* cb_12; // 检查错误
    kvt::UoButton* cb_7;  // 检查[音标]
    kvt::UoButton* cb_9;  // 结果预览
    kvt::UoButton* cb_10; // 换成/音标/
    QPushButton* cb_6;    // 删除选中行
    QPushButton* cb_13;   // 反向选择

    void cb_1_clicked();
    void cb_2_clicked();
    void cb_14_clicked();
    void cb_25_clicked();
    void cb_13_clicked();
    void cb_6_clicked();
    void cb_11_clicked();
    void cb_8_clicked();
    void cb_15_clicked();
    void cb_4_clicked();
    void cb_5_clicked();
    void cb_12_clicked();
    void cb_7_clicked();
    void cb_9_clicked();
    void cb_10_clicked();
    void styleClicked(QRadioButton* button);
    void gridClicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers modifiers);
    void gridDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();
    // The grid was refilled, cleared or pasted into: the bracket listing
    // is no longer there to preview or write back.
    void contentReplaced();
    // A commit runs: every other command waits for it.
    bool busy() const { return rt::isBusy(this); }
    void offerMissingWords(const QList<WordRow>& missing);

    rt::GridData* m_rows;
    std::unique_ptr<kvt::Tooltips> m_tips;
    Holds m_holds = Holds::Words;
    rt::KeySelectClicks m_clicks;
};

} // namespace kvt3::import
