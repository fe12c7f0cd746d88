#pragma once
// The colour settings window with its preview, and the modal chooser of one
// palette entry.
#include <rt/windows.h>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mikvt {

// The chooser's grid, row by row, left to right: palette indexes.
constexpr std::array<int, 21> kSwatchOrder{1,  19, 2,  13, 8, 21, 3, 5,  16, 9, 14,
                                           17, 10, 11, 6,  7, 12, 4, 18, 20, 15};

// Returns the chosen index as text by "退出"; 2 when nothing was clicked.
class WColo : public rt::Dialog {
    Q_OBJECT
public:
    explicit WColo(QWidget* parent = nullptr);

    QGroupBox* gb_1 = nullptr;
    std::array<QRadioButton*, 22> rb{}; // rb[1]..rb[21]: the swatch of that index
    QPushButton* cb_1 = nullptr;
    int colo1 = 2;
};

class WCset : public rt::Window {
    Q_OBJECT
public:
    explicit WCset(QWidget* parent = nullptr);
    void opened(const QVariant& param) override;
    void closing() override;

    QGroupBox* gb_1 = nullptr;
    QLabel* st_1 = nullptr;
    QLabel* st_2 = nullptr;
    QLabel* st_3 = nullptr;
    QPushButton* cb_1 = nullptr; // text colour, c1
    QPushButton* cb_3 = nullptr; // text background, c2
    QPushButton* cb_2 = nullptr; // window background, c3
    QPushButton* cb_4 = nullptr;

    void choose(int& index);

private:
    void paintPreview();
};

} // namespace mikvt
