// The grid's save-as to a spreadsheet: 100,000 rows of the bench bank's
// words in eight columns, from the grid to the saved .xlsx file, beside
// libxlsxwriter alone writing the same cells from ready UTF-8 strings.
// Medians, both sides taken in turn; the line ends with the limit (3×).
#include "bench_bank.h"

#include <grid/grid_data.h>
#include <grid/grid_io.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

using namespace kvt::bench;

// Each of the five rounds times both sides one after the other, so a busy moment of the machine
// weighs on both.
constexpr int kRuns = 5;

QList<rt::GridColumn> columns() {
    using rt::ColumnType;
    // The names are the bank's field names, and the headings become the header row on both sides;
    // the first three columns hold whole numbers.
    return {{.name = "编号", .type = ColumnType::Long, .heading = "编号"},
            {.name = "xh", .type = ColumnType::Long, .heading = "序号"},
            {.name = "xh1", .type = ColumnType::Long, .heading = "组内序号"},
            {.name = "da", .heading = "单词"},
            {.name = "yb", .heading = "音标"},
            {.name = "lx2", .heading = "释义"},
            {.name = "qbf", .heading = "前半句"},
            {.name = "hbf", .heading = "后半句"}};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList words = bankWords();
    rt::GridData grid(columns());
    QList<QVariantList> rows;
    rows.reserve(words.size());
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        // Row i gets 编号 i + 1, group i / kGroupSize + 1 and place i % kGroupSize + 1; the two
        // sentence columns repeat with periods 97 and 89.
        rows.append({i + 1, i / kGroupSize + 1, i % kGroupSize + 1, w,
                     QStringLiteral("/") + w + u'/',
                     QStringLiteral("n. %1的释义，第%2条").arg(w).arg(i + 1),
                     QStringLiteral("前面一句话 %1").arg(i % 97),
                     QStringLiteral("后面半句 %1").arg(i % 89)});
    }
    grid.fill(std::move(rows));
    // The baseline's cells: the same texts, ready as UTF-8, heading row first.
    std::vector<std::vector<QByteArray>> cells;
    // One row more than the grid holds, for the heading row.
    cells.reserve(grid.rowCount() + 1);
    std::vector<QByteArray> head;
    for (int c = 1; c <= grid.columnCount(); ++c)
        head.push_back(grid.columnAt(c).headingText().toUtf8());
    cells.push_back(std::move(head));
    for (int r = 1; r <= grid.rowCount(); ++r) {
        std::vector<QByteArray> row;
        for (int c = 1; c <= grid.columnCount(); ++c)
            row.push_back(grid.item(r, c).toString().toUtf8());
        cells.push_back(std::move(row));
    }
    const QByteArray basePath = dir.filePath(QStringLiteral("base.xlsx")).toUtf8();
    const QString ourPath = dir.filePath(QStringLiteral("grid.xlsx"));

    std::vector<double> ours, base;
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
        ours.push_back(elapsedMs([&] {
            // Because of ok &&, saves after a failure are skipped but still timed, and the failure
            // is reported once the loop ends.
            ok = ok && rt::gridio::saveAs(grid, ourPath, rt::gridio::Format::Xlsx, true).ok;
        }));
        base.push_back(elapsedMs([&] {
            // Every round creates a new workbook at the same path, with one worksheet under the
            // default name.
            lxw_workbook* wb = workbook_new(basePath.constData());
            lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
            for (size_t r = 0; r < cells.size(); ++r)
                for (size_t c = 0; c < cells[r].size(); ++c)
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cells[r][c].constData(),
                                           nullptr);
            // The close writes the file, so the baseline's time includes writing it to disk.
            ok = ok && workbook_close(wb) == LXW_NO_ERROR;
        }));
    }
    if (!ok) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    const double m = median(ours), b = median(base);
    // The line ends with the limit, three times the baseline, and OVER when our save takes longer
    // than that.
    std::printf("%-38s %9.2f ms  %-14s %9.2f ms  ratio %5.2f  limit %8.2f ms  %s\n",
                "xlsx save-as, 100,000 rows", m, "libxlsxwriter", b, m / b, 3 * b,
                m <= 3 * b ? "ok" : "OVER");
    return 0;
}
