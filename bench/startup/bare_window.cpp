// The yardstick: a bare Qt window with a 100-row table, maximised.
#include "idle_probe.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char** argv) {
    bench::markPhase("main");
    QApplication app(argc, argv);
    bench::markPhase("application");
    bench::watchFirstFrame();
    QTableWidget table(100, 4);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 4; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number(r * 4 + c)));
    bench::markPhase("list filled");
    table.showMaximized();
    // The window getter always returns the table and usability is always true, so the default
    // finished() prints as soon as the table is exposed and the loop is about to wait.
    bench::printWhenIdle([&table] { return &table; }, [] { return true; });
    return app.exec();
}
