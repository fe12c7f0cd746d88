/*
 * Builds the volume and rate sliders with their caption and scale labels as children of the
 * parent, then places them in a grid. makeVoiceBars must run before addVoiceBars, because
 * addVoiceBars only reads the pointers that makeVoiceBars sets. The volume bar starts at
 * look.volume, while the rate bar always starts at 0.
 */
#include "voice_bars.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace kvt3 {

namespace {
// The value is set last so it is checked against the new range; set first, a volume of 100 would
// be clamped to the slider's default maximum of 99.
QSlider* track(int low, int high, int tick, int step, int page, int value, QWidget* parent) {
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setRange(low, high);
    t->setTickInterval(tick);
    t->setTickPosition(QSlider::TicksBelow);
    t->setSingleStep(step);
    t->setPageStep(page);
    t->setValue(value);
    return t;
}
} // namespace

void VoiceBars::makeVoiceBars(QWidget* parent, const VoiceBarsLook& look) {
    st_4 = new QLabel(QStringLiteral("音量"), parent);
    htb_1 = track(0, 100, 10, look.volumeStep, look.pageStep, look.volume, parent);
    st_5 = new QLabel(look.zero, parent);
    st_6 = new QLabel(QStringLiteral("50"), parent);
    st_7 = new QLabel(QStringLiteral("100"), parent);
    st_8 = new QLabel(QStringLiteral("速度"), parent);
    // Ticks every 2 give eleven marks from -10 to 10; look.volume does not apply here.
    htb_2 = track(-10, 10, 2, look.rateStep, look.pageStep, 0, parent);
    st_10 = new QLabel(QStringLiteral("-10"), parent);
    st_9 = new QLabel(look.zero, parent);
    st_11 = new QLabel(QStringLiteral("10"), parent);
}

void VoiceBars::addVoiceBars(QGridLayout* grid, int& row) const {
    // Each bar takes three rows, and row advances through the caller's reference: starting at 0,
    // volume fills rows 0–2, rate fills 3–5, and row ends at 6.
    const auto bar = [&](QLabel* caption, QSlider* slider, QLabel* low, QLabel* mid, QLabel* high) {
        grid->addWidget(caption, row++, 0, 1, 3);
        grid->addWidget(slider, row++, 0, 1, 3);
        grid->addWidget(low, row, 0);
        grid->addWidget(mid, row, 1, Qt::AlignHCenter);
        grid->addWidget(high, row++, 2, Qt::AlignRight);
    };
    bar(st_4, htb_1, st_5, st_6, st_7);
    bar(st_8, htb_2, st_10, st_9, st_11);
}

} // namespace kvt3
