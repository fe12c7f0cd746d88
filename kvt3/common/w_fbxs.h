#pragma once
// The word record dialog: one fb record by its id, to correct, fill from
// the dictionary file or delete. Returns 1 after a delete, else nothing.
#include <rt/windows.h>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvt {
class Tooltips;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WFbxs : public rt::Dialog {
    Q_OBJECT
public:
    explicit WFbxs(QWidget* parent = nullptr);
    ~WFbxs() override;
    void opened(const QVariant& param) override;

    int lsxh = 0;
    QString storedDa; // the word as read: a delete goes only while the record holds it

    QPushButton* cb_1; // 查询
    QCheckBox* cbx_2;  // 至解释
    QCheckBox* cbx_1;  // 至中文
    QLabel* st_7;
    QLabel* st_6;
    QPlainTextEdit* mle_1;
    QLineEdit* sle_hbf;
    QLabel* st_5;
    QPushButton* cb_5; // 删除
    QPushButton* cb_4; // 修改
    kvt::UoClose* cb_3;
    QLineEdit* sle_qbf;
    QLabel* st_4;
    QLineEdit* sle_lx2;
    QLabel* st_3;
    QLineEdit* sle_da;
    QLabel* st_2;
    QLabel* st_1;
    QLineEdit* em_1;
    QGroupBox* gb_1;
    QGroupBox* gb_2;

public slots:
    void cb_1_clicked();
    void cb_4_clicked();
    void cb_5_clicked();
    void use_sj();      // double-click on the meaning: switch its face
    void rbuttondown(); // right-click on the meaning: the phonetic input dialog

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<kvt::Tooltips> m_tips;
};

} // namespace kvt3
