// Single-cell writes, row after row, on a grid whose footer counts a
// column's non-empty cells, as a view refreshes it after every write: 50,000
// rows beside 5,000, median of 5 runs each, and the same writes in one batch.
#include <grid/grid_data.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWrites = 20000;

double timeWrites(int rows, bool batched) {
    rt::GridData grid({{.name = "xh", .type = rt::ColumnType::Long}, {.name = "da"}});
    QList<QVariantList> cells;
    cells.reserve(rows);
    for (int r = 1; r <= rows; ++r)
        cells << QVariantList{r, r % 3 ? QVariant("w") : QVariant()};
    grid.fill(cells);
    QString footer;
    auto refresh = [&grid, &footer] {
        footer = QStringLiteral("总计:%1").arg(grid.nonNullCount(2));
    };
    QObject::connect(&grid, &QAbstractItemModel::dataChanged, refresh);
    QObject::connect(&grid, &QAbstractItemModel::modelReset, refresh);
    refresh();
    QElapsedTimer t;
    t.start();
    if (batched)
        grid.beginBatch();
    // Row after row, as a window's loop over its rows writes them.
    for (int i = 0; i < kWrites; ++i)
        grid.setItem(i % rows + 1, 2, i % 2 ? QVariant() : QVariant("x"));
    if (batched)
        grid.endBatch();
    return double(t.nsecsElapsed()) / 1e6;
}

double median(int rows, bool batched) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(timeWrites(rows, batched));
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double small = median(5000, false);
    const double large = median(50000, false);
    std::printf("%d single-cell writes, footer counting a column after each, median of 5\n",
                kWrites);
    std::printf("  5,000 rows:  %8.2f ms   batched: %8.2f ms\n", small, median(5000, true));
    std::printf("  50,000 rows: %8.2f ms   batched: %8.2f ms\n", large, median(50000, true));
    std::printf("  50,000 / 5,000: %.2f   goal: at most 2.00\n", large / small);
    return 0;
}
