#pragma once
// The word-list window: a list of words to test oneself on, read aloud,
// record and play back. One instance; a reopen hands it the new list.
#include "word_run.h"

#include <kvt3/base/structs.h>
#include <kvt3/common/voice_bars.h>

#include <rt/windows.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt {
struct SpeechResult;
class Tooltips;
class UoButton;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WDccs : public rt::Window, public VoiceBars {
    Q_OBJECT
public:
    explicit WDccs(QWidget* parent = nullptr);
    ~WDccs() override;
    void opened(const QVariant& param) override;
    void reopened(const QVariant& param) override;
    void activated() override;
    bool closeQuery() override;
    void closing() override;

    int ri = 0;           // rows after the last fill
    int zdi = 0;          // words passed
    bool reacti = false;  // activations no longer fill the list
    bool readjz = false;  // a sentence was handed to the speech engine
    bool readstop = true; // asks the interval read-aloud to end
    int yyyz = 1;         // recording quality

    rt::GridView* dw_1;
    QLabel* st_1;
    kvt::UoButton* cb_6; // 重新开始
    QPushButton* cb_4;   // 统计
    QComboBox* ddlb_1;   // display mode
    QPushButton* cb_15;  // 确认显示
    QCheckBox* cbx_1;    // 点击发声
    QPushButton* cb_11;  // 粘贴导入
    QPushButton* cb_12;  // 向上插入
    QPushButton* cb_13;  // 向下插入
    QPushButton* cb_8;   // 清空
    QLabel* st_12;
    QSpinBox* em_3;    // text size
    QPushButton* cb_3; // 另存为
    kvt::UoClose* cb_1;
    QCheckBox* cbx_2;  // 连播wav
    QCheckBox* cbx_6;  // 拼读
    QPushButton* cb_5; // recording pattern
    QCheckBox* cbx_3;  // 朗读(连播)2列
    QLabel* st_3;
    QSpinBox* em_1; // 次数
    QLabel* st_2;
    QSpinBox* em_2; // 间隔
    QProgressBar* vpb_1;
    QGroupBox* gb_1;
    QPushButton* cb_9;    // 间隔连播
    QPushButton* cb_14;   // 朗读句子
    QPushButton* cb_stop; // 暂停
    QPushButton* cb_10;   // 停止朗读
    QGroupBox* gb_2;
    QCheckBox* cbx_4;   // 录成单个文件
    QCheckBox* cbx_5;   // 录音2列
    QRadioButton* rb_1; // 混合语音
    QRadioButton* rb_2; // 合成语音
    QLabel* st_13;
    QComboBox* ddlb_2;  // quality
    QPushButton* cb_ly; // 开始录音

    rt::GridData& rows() { return *m_rows; }
    const DccsSt& list() const { return m_st; }

public slots:
    void cb_15_clicked(); // show the meanings in the chosen form
    void cb_6_clicked();  // restart the test
    void cb_4_clicked();  // statistics
    void cb_8_clicked();  // clear
    void cb_11_clicked(); // paste
    void em_3_modified();
    void cb_5_clicked(); // the spelling speed dialog
    void rowClicked(int row);
    void cb_9_clicked();             // interval read-aloud
    void cb_14_clicked();            // the list as one sentence
    void cb_stop_clicked();          // pause and resume
    void cb_10_clicked();            // stop
    void cbx_2_clicked(bool ticked); // continuous wav playback
    void cb_ly_clicked();            // recording to wav files

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool speechOk(const kvt::SpeechResult& r, const QString& control);
    // The controls and speech settings as a run reads them.
    WordRunInputs runInputs(bool recording) const;
    // What every run of the list shows and how it reports a failure.
    WordRunHooks runHooks();
    void layOut();

    // While a recording runs, speech failures go to it instead of the error
    // handler, which would restart the program.
    WordRun* m_recording = nullptr;
    // 清空 emptied the list: activations leave it empty until a new list comes.
    bool m_cleared = false;

    DccsSt m_st;
    std::unique_ptr<rt::GridData> m_rows;
    std::unique_ptr<kvt::Tooltips> m_tips;
};

} // namespace kvt3
