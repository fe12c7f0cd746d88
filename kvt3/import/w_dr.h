#pragma once
// The rhyme import window: a rhyme text gathered one line per row from a
// file or the clipboard, corrected in the grid and stored as word groups.
#include <rt/windows.h>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt3::import {

class WDr : public rt::Window {
    Q_OBJECT
public:
    explicit WDr(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;

    rt::GridData& rows() const { return *m_rows; }

    rt::GridView* dw_1;
    QLabel* st_1;
    QPlainTextEdit* mle_1;
    QGroupBox* gb_1;
    QRadioButton* rb_1;
    QRadioButton* rb_2;
    QPushButton* cb_1;
    QPushButton* cb_10;
    QPushButton* cb_2;
    QPushButton* cb_6;
    QPushButton* cb_3;

    void cb_1_clicked();
    void cb_10_clicked();
    void cb_2_clicked();
    void cb_6_clicked();

private:
    rt::GridData* m_rows;
};

} // namespace kvt3::import
