// The word list on 10,000 and 100,000 rows, side by side: the fill, each
// display mode and the statistics. Goal: no step takes more than 15 times
// as long on ten times the rows.
#include <kvt3/base/globals.h>
#include <kvt3/selftest/w_dccs.h>

#include <grid/grid_data.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

namespace {

// Milliseconds for one run of one list size: the fill, the three display modes in combo-index
// order, and the statistics.
struct Times {
    double fill = 0, modes[3] = {0, 0, 0}, statistics = 0;
};

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Builds a list of rows words with meanings, opens the window on it, and times activation as the
// fill. Each mode is timed from its click only, because the combo index is set before the timer
// restarts.
Times run(int rows) {
    kvt3::DccsSt st;
    for (int i = 0; i < rows; ++i) {
        st.dz << QStringLiteral("word%1").arg(i);
        st.zw << QStringLiteral("/wɜːd/ n. 单词%1").arg(i);
    }
    kvt3::WDccs w;
    w.opened(QVariant::fromValue(st));
    Times t;
    QElapsedTimer timer;
    timer.start();
    w.activated();
    t.fill = ms(timer);
    for (int mode = 0; mode < 3; ++mode) {
        w.ddlb_1->setCurrentIndex(mode);
        timer.restart();
        w.cb_15->click();
        t.modes[mode] = ms(timer);
    }
    // Marks every odd row, alternating the two values (rows 1, 5, 9 get the first, rows 3, 7, 11
    // the second), so the statistics have both kinds to count; even rows stay unmarked.
    for (int r = 1; r <= rows; r += 2)
        w.rows().setItem(r, "dc", r % 4 == 1 ? "对" : "错");
    timer.restart();
    w.cb_4->click();
    t.statistics = ms(timer);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvt3::resetGlobals();
    const Times small = run(10000);
    const Times large = run(100000);
    std::printf("word list, 10,000 rows beside 100,000 (ms), goal: ratio at most 15\n");
    auto line = [](const char* what, double a, double b) {
        // The divisor is floored at 0.001 ms, so a step too quick to measure on the small list
        // gives a large ratio instead of a division by zero.
        std::printf("  %-12s %9.1f %9.1f   ratio %.1f\n", what, a, b, b / std::max(a, 0.001));
    };
    line("fill", small.fill, large.fill);
    line("mode 1", small.modes[0], large.modes[0]);
    line("mode 2", small.modes[1], large.modes[1]);
    line("mode 3", small.modes[2], large.modes[2]);
    line("statistics", small.statistics, large.statistics);
    return 0;
}
