// The word query's text export on the bench bank: mode 7 (word, phonetic,
// meaning) of 100,000 shown rows appended to a new file, beside one GBK
// encode and QFile write of the same text. Medians; the line ends with the
// limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/query/fbcx_export.h>
#include <kvt3/query/query.h>
#include <rt/gbk.h>
#include <rt/textfile.h>

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;

constexpr int kRuns = 7;

template <class F> double timed(F run) {
    return medianMs(run, kRuns);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kvt.db"));
    const QString made = makeBank(db);
    if (!made.isEmpty() || !kvt::openDatabaseFile(db).ok) {
        std::fprintf(stderr, "no bench bank: %s\n", qPrintable(made));
        return 1;
    }
    rt::GridData grid(q::fbcxColumns());
    QList<QVariantList> rows;
    QSqlQuery sql(kvt::sqlca());
    sql.exec(QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb"));
    while (sql.next()) {
        QVariantList row;
        for (int c = 0; c < 8; ++c)
            row << sql.value(c);
        rows << row;
    }
    grid.appendRows(rows);
    // Half the meanings get a transcription, so both phonetic paths run.
    for (int row = 1; row <= grid.rowCount(); row += 2)
        grid.setItem(row, QStringLiteral("lx2"),
                     QStringLiteral("/wed/ ") + grid.item(row, QStringLiteral("lx2")).toString());

    const QString path = dir.filePath(QStringLiteral("export.txt"));
    const double exportMs = timed([&] {
        QFile::remove(path);
        rt::TextWriter out;
        if (out.open(path, rt::TextWriter::Mode::Append))
            q::writeExport(grid, u'7', out);
        out.close();
    });
    QString text;
    rt::TextReader(path).readWhole(text);
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    const double baseMs = timed([&] {
        QFile f(plain);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(rt::toGbk(text));
    });
    // For reference: only reading the two cells of every row.
    qint64 chars = 0;
    const double cellsMs = timed([&] {
        for (int row = 1; row <= grid.rowCount(); ++row) {
            const QVariantList cells = grid.rowValues(row);
            chars += cells.at(3).toString().size() + cells.at(4).toString().size();
        }
    });
    const bool same = QFile(plain).size() == QFile(path).size();
    std::printf("%d rows, %lld bytes%s\n", grid.rowCount(), QFile(path).size(),
                same ? "" : " (baseline size differs)");
    printFigure("export mode 7", exportMs, baseMs, "GBK+QFile", 3 * baseMs);
    std::printf("%-40s %9.2f ms  (reading da and lx2 of every row, %lld characters)\n",
                "  cells alone", cellsMs, chars / kRuns);
    return 0;
}
