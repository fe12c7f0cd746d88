#pragma once
// The volume and rate track bars of the read-aloud windows, with their
// captions and scale labels: 音量 0 to 100 and 速度 -10 to 10. A window takes
// them as members by deriving from VoiceBars.
#include <QString>

class QGridLayout;
class QLabel;
class QSlider;
class QWidget;

namespace kvt3 {

struct VoiceBarsLook {
    int volume = 100;                   // where the volume bar starts
    int volumeStep = 1;                 // one arrow key on the volume bar
    int rateStep = 1;                   // one arrow key on the rate bar
    int pageStep = 10;                  // a click beside the handle
    QString zero = QStringLiteral("0"); // the zero marks of the scales
};

struct VoiceBars {
    QLabel* st_4 = nullptr; // 音量
    QSlider* htb_1 = nullptr;
    QLabel *st_5 = nullptr, *st_6 = nullptr, *st_7 = nullptr;
    QLabel* st_8 = nullptr; // 速度
    QSlider* htb_2 = nullptr;
    QLabel *st_10 = nullptr, *st_9 = nullptr, *st_11 = nullptr;

    void makeVoiceBars(QWidget* parent, const VoiceBarsLook& look);
    // Six rows of three columns from row on: caption, bar, scale, twice.
    void addVoiceBars(QGridLayout* grid, int& row) const;
};

} // namespace kvt3
