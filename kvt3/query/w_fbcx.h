#pragma once
// The word query window: the word bank searched by group range and
// patterns, the result narrowed, sorted, selected, grouped and acted on.
#include "query.h"

#include <grid/grid_view.h>
#include <rt/longloop.h>
#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt {
class Tooltips;
class UoButton;
} // namespace kvt

namespace kvt3 {
class MPop;
}

namespace kvt3::query {

struct SoundFiles;

// The result grid with the user events of its popup menu, each on the
// current row.
class ResultGrid : public rt::GridView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget* parent = nullptr);
    rt::GridData& rows() { return *m_rows; }

public slots:
    void ue_item1(); // the row's group
    void ue_item2(); // its phonetic part
    void ue_item3(); // hide the row
    void ue_item4(); // delete the record
    void ue_item5(); // say the word
    void ue_item6(); // self-test of the row's group
    void ue_qrrk();  // store a dictionary row

private:
    rt::GridData* m_rows;
};

class WFbcx : public rt::Window {
    Q_OBJECT
public:
    explicit WFbcx(QWidget* parent = nullptr);
    ~WFbcx() override;
    void opened(const QVariant& param) override;
    bool closeQuery() override;

    rt::GridData& rows() { return dw_1->rows(); }
    Dictionary& dictionary() { return *m_dictionary; }
    const ResultClicks& clicks() const { return m_clicks; }
    MPop* popupMenu() const { return m_new.get(); }
    Conditions conditions() const;

    // Settings read at opening.
    QString plgs1, m3u, fmp3;
    QString ls_path1; // target folder of the last mp3 copy
    int selen = 1;

    QComboBox* ddlb_3;
    QPushButton* cb_28;   // 取消
    QCheckBox* cbx_3;     // 查重复单词
    QPushButton* cb_27;   // 近似查询
    kvt::UoButton* cb_25; // 复制
    QCheckBox* cbx_2;     // 点击发声
    kvt::UoButton* cb_26; // 粘贴导入
    kvt::UoButton* cb_22; // 组合查询
    kvt::UoButton* cb_23; // 追加分组
    kvt::UoButton* cb_24; // 单词测试
    QPushButton* cb_21;   // 反向选择
    kvt::UoButton* cb_19; // 重复过滤
    QPushButton* cb_5;    // 反向查询
    kvt::UoButton* cb_9;  // 显示空值
    QCheckBox* cbx_1;     // 显示音标
    kvt::UoButton* cb_7;  // 不显重词
    kvt::UoButton* cb_20; // 尾(全)匹配过滤
    QComboBox* ddlb_2;    // export mode
    QComboBox* ddlb_1;    // field of the filters
    QPushButton* cb_18;   // 导出
    QPushButton* cb_17;   // 自定义顺序
    QPushButton* cb_16;   // 综合匹配
    QPushButton* cb_15;   // 按字母数查询
    QPushButton* cb_14;   // 复制mp3文件
    QPushButton* cb_12;   // 选择
    QPushButton* cb_11;   // 清空查询
    QPushButton* cb_10;   // 取消过滤
    QPushButton* cb_8;    // 批量过滤
    QPushButton* cb_6;    // 首匹配过滤
    QPushButton* cb_13;   // 生成m3u
    QPushButton* cb_4;    // 进行分组
    QLineEdit* sle_4;     // meaning
    QLabel* st_6;
    QPushButton* cb_2; // 另存为
    QLineEdit* sle_3;  // back part
    QLabel* st_5;
    QLineEdit* sle_2; // front part
    QLabel* st_4;
    QLineEdit* em_2; // to group (or letters)
    QLabel* st_3;
    QLineEdit* em_1;  // from group (or letters); target group
    QLineEdit* sle_1; // word
    QLabel* st_2;
    QLabel* st_1;
    ResultGrid* dw_1;
    QPushButton* cb_1; // 查询
    QGroupBox* gb_2;
    QGroupBox* gb_1;

public slots:
    void cb_1_clicked();
    void cbx_3_clicked(bool checked);
    void sle_4_rightClicked();
    void cb_28_clicked();
    void cbx_1_clicked(bool checked);
    // Filters.
    void cb_6_clicked();
    void cb_20_clicked();
    void cb_9_clicked();
    void cb_19_clicked();
    void cb_7_clicked();
    void cb_8_clicked();
    void cb_10_clicked();
    // Selection tools.
    void ddlb_3_changed(int index);
    void cb_12_clicked();
    void cb_21_clicked();
    void cb_11_clicked();
    // Further queries and linked windows.
    void cb_5_clicked();
    void cb_16_clicked();
    void cb_15_clicked();
    void cb_17_clicked();
    void cb_27_clicked();
    void cb_22_clicked();
    void cb_24_clicked();
    // Grouping.
    void cb_23_clicked();
    void cb_4_clicked();
    // Exports, clipboard and sound files.
    void cb_18_clicked();
    void cb_25_clicked();
    void cb_26_clicked();
    void cb_2_clicked();
    void cb_13_clicked();
    void cb_14_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void gridClicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods);
    void gridDoubleClicked(int row);
    void gridRightClicked();
    void show(const QString& message); // "提示", when there is one
    // A further query's end: a cursor that could not open ends the program;
    // a window closing meanwhile shows no message.
    void show(const QueryOutcome& outcome, bool closing);
    Step walk(rt::LongLoop& loop, qint64 quietUpTo);
    void layOut();
    SoundFiles soundFiles() const;

    std::unique_ptr<Dictionary> m_dictionary;
    ResultClicks m_clicks;
    std::unique_ptr<MPop> m_new;
    std::unique_ptr<kvt::Tooltips> m_tips;
};

} // namespace kvt3::query
