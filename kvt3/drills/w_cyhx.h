#pragma once
// Graded meaning recall: the group's words with their meanings held back; a
// row click reveals one, the learner marks each row 对 or 错, and a fully
// right list closes with 1. The list can be read aloud by the shared voice.
#include <kvt3/common/voice_bars.h>

#include <rt/windows.h>

#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt {
struct SpeechResult;
class UoButton;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WCyhx : public rt::Dialog, public VoiceBars {
    Q_OBJECT
public:
    explicit WCyhx(QWidget* parent = nullptr);
    ~WCyhx() override;
    void opened(const QVariant& param) override;
    void closing() override;

    int ri = 0;          // rows after loading; they never change
    QStringList lx2;     // the meanings, held back until a row is clicked
    bool readjz = false; // a reading was started and not stopped

    rt::GridView* dw_1;
    QLabel* st_1;
    QCheckBox* cbx_1;    // 点击发声
    QPushButton* cb_2;   // 重新开始
    kvt::UoClose* cb_1;  // 取消
    QPushButton* cb_3;   // 另存为
    QPushButton* cb_4;   // 统计
    kvt::UoButton* cb_5; // pass
    QGroupBox* gb_1;     // 合成语音
    QLabel* st_3;
    QSpinBox* em_1;       // 次数
    QPushButton* cb_14;   // 朗读句子
    QPushButton* cb_stop; // 暂停 / 继续
    QPushButton* cb_10;   // 停止朗读

    rt::GridData& rows() { return *m_rows; }

public slots:
    void rowClicked(int row); // reveal, and play the word
    void cb_2_clicked();      // restart
    void cb_4_clicked();      // statistics
    void cb_5_clicked();      // pass
    void cb_14_clicked();     // read the list aloud
    void cb_stop_clicked();   // pause and resume
    void cb_10_clicked();     // stop reading

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // False after a failure, which has gone to the error handler.
    bool speechOk(const kvt::SpeechResult& r, const QString& control);
    bool applyVolumeAndRate(const QString& control);

    std::unique_ptr<rt::GridData> m_rows;
};

} // namespace kvt3
