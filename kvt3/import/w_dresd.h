#pragma once
// The spreadsheet import and dictionary window: words from a spreadsheet, a
// CSV file or the clipboard, completed from the dictionary, cleaned, grouped,
// exported for the companion and stored in the word bank.
#include <grid/click_rules.h>
#include <grid/dictionary.h>
#include <rt/windows.h>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kvt {
class Tooltips;
class UoButton;
} // namespace kvt

namespace rt {
class GridData;
class GridView;
} // namespace rt

namespace kvt3::import {

struct SheetMapping;

class WDresd : public rt::Window {
    Q_OBJECT
public:
    explicit WDresd(QWidget* parent = nullptr);
    ~WDresd() override;
    void opened(const QVariant& param) override;

    rt::GridData& rows() const { return *m_rows; }
    const rt::ClickSelection& clicks() const { return m_clicks; }
    SheetMapping mapping() const;

    kvt::UoButton* cb_14;
    kvt::UoButton* cb_15;
    kvt::UoButton* cb_1;
    kvt::UoButton* cb_2;
    kvt::UoButton* cb_16;
    QSpinBox* em_8;
    kvt::UoButton* cb_25;
    QCheckBox* cbx_6;
    QPushButton* cb_12;
    QCheckBox* cbx_5;
    QCheckBox* cbx_4;
    QSpinBox* em_7;
    QSpinBox* em_6;
    QSpinBox* em_5;
    QSpinBox* em_4;
    QSpinBox* em_3;
    QSpinBox* em_2;
    QSpinBox* em_1;
    QLabel* st_6;
    QLabel* st_5;
    QLabel* st_4;
    QLabel* st_3;
    QLabel* st_2;
    QLabel* st_1;
    QCheckBox* cbx_3;
    QPushButton* cb_9;
    QCheckBox* cbx_1;
    kvt::UoButton* cb_19;
    QCheckBox* cbx_2;
    QComboBox* ddlb_1;
    QPushButton* cb_11;
    QCheckBox* cbx_bcyb;
    QPushButton* cb_10;
    QPushButton* cb_7;
    QPushButton* cb_5;
    QPushButton* cb_4;
    QCheckBox* cbx_bz1;
    QCheckBox* cbx_bz3;
    QCheckBox* cbx_zwjs;
    QCheckBox* cbx_bz2;
    QPushButton* cb_3;
    QPushButton* cb_6;
    QPushButton* cb_8;
    rt::GridView* dw_1;
    QGroupBox* gb_1;
    QGroupBox* gb_2;
    QGroupBox* gb_3;
    QGroupBox* gb_4;
    QGroupBox* gb_5;

public slots:
    void cb_2_clicked();
    void cb_10_clicked();
    void cb_16_clicked();
    void cb_11_clicked();
    void cb_9_clicked();
    void cb_14_clicked();
    void cb_15_clicked();
    void cb_1_clicked();
    void cb_7_clicked();
    void cb_5_clicked();
    void cb_6_clicked();
    void cb_8_clicked();
    void cb_25_clicked();
    void cb_12_clicked();
    void cb_19_clicked();
    void cb_4_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void connectCommands();
    void layOut();
    void storeClicked(QCheckBox* box);
    void storeEnded(bool supplement, int invalid, int refusals);

    rt::GridData* m_rows;
    rt::ClickSelection m_clicks{rt::ClickSelection::Plain::SelectAlone};
    std::unique_ptr<kvt::Tooltips> m_tips;
    // The dictionary, loaded at the first look-up; below 0 until it is.
    std::optional<rt::DictionaryTable> m_dictionary;
    qint64 m_newrec = -1;
    // A file import runs: the window's commands wait.
};

} // namespace kvt3::import
