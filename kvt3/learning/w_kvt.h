#pragma once
// The learning window: a group at a time, typed word by word from its hints,
// heard, drilled, and its pass recorded on the review schedule.
#include <kvt3/base/structs.h>

#include <rt/windows.h>

#include <QRect>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace rt {
class GridData;
class GridView;
struct GridHit;
} // namespace rt

namespace kvt {
class Tooltips;
class UoButton;
} // namespace kvt

namespace kvt3 {

namespace learning {
class Session;
}

class MPop;
class NeighbourGrid;

class WKvt : public rt::Window {
    Q_OBJECT
public:
    explicit WKvt(QWidget* parent = nullptr);
    ~WKvt() override;
    void opened(const QVariant& param) override;
    void timer() override;
    bool closeQuery() override;
    void closing() override;

    // --- loading and navigation
    int kvtini(); // 1 loaded, 0 the window closed (or no group number)
    // --- the pass
    void zxxcs(int ncccs);
    // --- hints
    void iclean();
    void xskj(int zxh1);
    // --- sound
    int qdbf(int row2);
    void lxplay();
    void lpmp3();
    int play1(int pfile);
    // --- pictures
    void xspic(int dqrow);

    learning::Session& session() { return *m_session; }
    rt::GridData& typed();
    NeighbourGrid* queryGrid() const { return dw_2; }

    // The play button's turn (wav, then mp3) and the external player's settings.
    bool cl2 = false;
    QString plsj, plgs1, plgs2, plcs, pic, fwmv, fjpg;

    // Controls.
    kvt::UoButton* cb_29; // 重复过滤
    QPushButton* cb_28;   // 下一组
    QPushButton* cb_25;   // 回想2
    QLabel* p_1;          // picture hint
    QCheckBox* cbx_4;     // 图片提示方式
    QPushButton* cb_3;    // 字母选择
    kvt::UoButton* cb_24; // 数字编码
    kvt::UoButton* cb_26; // 粘贴
    QPushButton* cb_27;   // 近似查询
    QPushButton* cb_23;   // 取消过滤
    QCheckBox* cbx_3;     // 读字母
    kvt::UoButton* pb_2;  // read the hint box aloud
    QCheckBox* cbx_2;     // 点击发声
    QCheckBox* cbx_1;     // 显示音标
    kvt::UoButton* cb_22; // hint mode
    QPushButton* cb_21;   // 清空输入
    QPushButton* cb_20;   // 回想1
    QLabel* st_2;         // 间隔
    QSpinBox* em_2;       // interval in seconds
    QComboBox* ddlb_1;    // playback mode
    QProgressBar* vpb_1;
    kvt::UoButton* pb_1;   // play the current word
    QPushButton* cb_19;    // 另存为
    QPushButton* cb_18;    // 词尾匹配过滤
    QPushButton* cb_17;    // 词首匹配过滤
    QPushButton* cb_16;    // 显示图片
    QPushButton* cb_15;    // 连连看
    QPushButton* cb_14;    // 播放视频
    QPushButton* cb_13;    // 播放音频
    NeighbourGrid* dw_2;   // query results
    QLabel* st_1;          // 主序号:
    QPushButton* cb_12;    // 后部分
    QPushButton* cb_11;    // 前部分
    QPushButton* cb_10;    // 清空提示
    QPushButton* cb_9;     // 解释
    QPushButton* cb_8;     // 中文
    QPushButton* cb_7;     // 单词
    QPushButton* cb_6;     // 本组口诀
    QPushButton* cb_5;     // 标题
    QPushButton* cb_4;     // 标题联想
    QPlainTextEdit* mle_1; // hint box
    QPushButton* cb_2;     // 确定
    QSpinBox* em_1;        // group number
    rt::GridView* dw_1;    // typing grid
    QPushButton* cb_1;     // 关闭窗口
    QGroupBox* gb_1;
    QGroupBox* gb_2;
    QGroupBox* gb_3;
    QGroupBox* gb_4;

public slots:
    void cb_2_clicked();
    void cb_28_clicked();
    void cb_1_clicked();
    void cb_22_clicked();
    void cb_21_clicked();
    void cb_24_clicked();
    void hintButton(const char* which);
    void use_sj(); // double-click on the hint box
    void ddlb_1_modified(int index);
    void pb_1_clicked();
    void pb_2_clicked();
    void cb_13_clicked();
    void cb_14_clicked();
    void cbx_4_clicked(bool ticked);
    void cb_16_clicked();
    // Query pane.
    void cb_29_clicked();
    void cb_17_clicked();
    void cb_18_clicked();
    void cb_23_clicked();
    void cb_26_clicked();
    void cb_19_clicked();
    void cb_27_clicked();
    void cbx_1_clicked(bool ticked);
    // Drills.
    void drill(const QString& window);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Typing grid events.
    void rowFocusChanging(int currentrow, int newrow);
    void rowFocusChanged(int currentrow);
    void loseFocus();
    void typingClicked(int row);
    void typingRightClicked(int row);
    void typingDoubleClicked(int row);
    void readzm();
    // Query pane events.
    void queryClicked(int row, const rt::GridHit& hit);
    void queryDoubleClicked();
    void queryRightClicked();

    void showRowHint(int row);
    void setGroupNumber(qint64 xh); // within the number box's range
    void continuousPlay(bool mp3);
    void wordFilter(bool prefix);
    int interval() const;
    void connectControls();
    void layOut();

    std::unique_ptr<learning::Session> m_session;
    kvt::Tooltips* m_tips;
    std::unique_ptr<MPop> m_new;
};

// The picture window: one picture at its own size.
class WTpxs : public rt::Window {
    Q_OBJECT
public:
    explicit WTpxs(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void reopened(const QVariant& param) override;
    QLabel* p_1;

private:
    void load(const QString& path);
};

} // namespace kvt3
