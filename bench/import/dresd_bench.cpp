// The spreadsheet import window's three long runs on the bench bank:
// a 100,000-row GBK CSV into the grid beside reading, decoding and splitting
// the same file and filling a grid with the rows; the store run beside the
// sqlite3 shell importing the rows into a staging table and doing the same
// work set-based; the dictionary look-up at 10,000 and at 100,000. Medians;
// each line ends with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <kvt3/import/dresd.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/messages.h>
#include <sheet/sheet_reader.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;
namespace imp = kvt3::import;

constexpr int kRows = 100000;
constexpr int kRuns = 3;

template <class F> double timed(F run, int runs = kRuns) {
    return medianMs(run, runs);
}

// Every other row a word of the bank (its remark appended), the others new.
QString importRows(const QStringList& bank) {
    QString text;
    for (int i = 0; i < kRows; ++i) {
        const QString word =
            i % 2 == 0 ? bank[(i / 2 * 7) % bank.size()] : QStringLiteral("nw%1x").arg(i);
        text += word + QStringLiteral(",ph") + QString::number(i % 97) +
                QStringLiteral(",中文释义第") + QString::number(i) + QStringLiteral("条,备注") +
                QString::number(i) + QStringLiteral("\r\n");
    }
    return text;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

imp::SheetMapping mapping() {
    imp::SheetMapping m;
    m.columns[3] = 4;
    return m;
}

// The window's file import without the window: the sheet, the row loop with
// its Esc test, the grid filled.
void fileToGrid(const QString& path, rt::GridData& grid) {
    kvt::SheetReader reader;
    if (!reader.open(path) || !reader.sheet(kvt::SheetReader::Sheet::Active))
        std::fprintf(stderr, "sheet: %s\n", qPrintable(reader.errorString()));
    QList<QVariantList> rows = imp::readSheetRows(
        [&reader](int r, int c) { return reader.cell(r, c); }, mapping(),
        imp::stopOnEscape([](int) {}, [] { return rt::KeyState::isDown(Qt::Key_Escape); }));
    rt::GridBatch quiet(grid);
    grid.reset();
    grid.appendRows(std::move(rows), rt::RowOrigin::Imported);
}

// The shell's wall time for a script on a fresh copy of the bank.
double shellScriptMs(const QString& bank, const QString& copy, const QString& script) {
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    if (!QFile::copy(bank, copy))
        return -1;
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {copy});
    if (!shell.waitForStarted())
        return -1;
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000))
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = shell.readAll();
    if (!out.trimmed().isEmpty() && !out.trimmed().endsWith("wal"))
        std::fprintf(stderr, "sqlite3: %s\n", out.constData());
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages;
    rt::setMessageService(&messages);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("kvt.db"));
    const QString made = makeBank(bank);
    if (!made.isEmpty()) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    const QStringList words = bankWords();
    const QString text = importRows(words);
    const QString gbkCsv = dir.filePath(QStringLiteral("words.csv"));
    const QString utf8Csv = dir.filePath(QStringLiteral("words-utf8.csv"));
    if (!writeBytes(gbkCsv, rt::toGbk(text)) || !writeBytes(utf8Csv, text.toUtf8()))
        return 1;
    std::printf("bench bank: %lld words; import file: %d rows, half of them in the bank\n",
                qlonglong(words.size()), kRows);

    // "store" alone: the store run only, for a profiler.
    const bool storeOnly = app.arguments().contains(QStringLiteral("store"));
    rt::GridData grid(imp::dresdColumns());
    if (!storeOnly) {
        // --- file to grid
        const double fileMs = timed([&] { fileToGrid(gbkCsv, grid); });
        const int imported = grid.rowCount();
        const double splitMs = timed([&] {
            QFile f(gbkCsv);
            f.open(QIODevice::ReadOnly);
            const QString decoded = rt::decodeText(f.readAll());
            QList<QVariantList> rows;
            for (const QStringList& fields :
                 rt::gridio::parseFields(decoded, rt::gridio::Format::Csv)) {
                QVariantList cells;
                for (const QString& v : fields)
                    cells << v;
                while (cells.size() < 6)
                    cells << QVariant();
                rows << cells;
            }
            rt::GridData plain(imp::dresdColumns());
            plain.fill(std::move(rows));
        });
        std::printf("grid rows: %d\n", imported);
        printFigure("file to grid", fileMs, splitMs, "read+decode+split+fill", 3 * splitMs);
    }

    // --- the store run: new words inserted, known words' remarks appended
    const QString copy = dir.filePath(QStringLiteral("run.db"));
    std::vector<double> stores;
    imp::StoreRun run;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        QFile::remove(copy + QStringLiteral("-shm"));
        if (!QFile::copy(bank, copy) || !kvt::openDatabaseFile(copy).ok)
            return 1;
        fileToGrid(gbkCsv, grid);
        imp::StoreOptions o;
        o.replaceMeaning = false;
        stores.push_back(
            elapsedMs([&] { run = imp::storeRows(kvt::sqlca(), grid, o, [](int) {}); }));
    }
    const double storeMs = median(stores);
    std::printf("store run: %d rows left, %d invalid, %d refusals\n", grid.selectedCount(),
                run.invalid, run.refusals);
    const QString noRemark =
        QStringLiteral("(fb.lx3 is null or fb.lx3 = '' or fb.lx3 = 'null' COLLATE BINARY)");
    const QString script =
        QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\n"
                       "CREATE TEMP TABLE staging (px, yb, zwjs, bz1);\n"
                       ".import --csv ") +
        utf8Csv +
        QStringLiteral(" staging\n"
                       "BEGIN;\n"
                       "UPDATE fb SET lx3 = trim(lx3) || char(13, 10) || s.bz1 FROM staging s "
                       "WHERE fb.da = s.px AND NOT ") +
        noRemark +
        QStringLiteral(";\n"
                       "UPDATE fb SET lx3 = s.bz1 FROM staging s WHERE fb.da = s.px AND ") +
        noRemark +
        QStringLiteral(";\n"
                       "INSERT INTO fb (da, lx2, lx3, qbf, hbf) SELECT px, '/ ' || yb || '/' || "
                       "zwjs, bz1, 'null', 'null' FROM staging s WHERE NOT EXISTS (SELECT 1 FROM "
                       "fb WHERE fb.da = s.px);\n"
                       "COMMIT;\n");
    std::vector<double> shells;
    if (storeOnly)
        std::printf("store run: %.2f ms\n", storeMs);
    const QString shellCopy = dir.filePath(QStringLiteral("shell.db"));
    for (int i = 0; i < kRuns; ++i)
        shells.push_back(shellScriptMs(bank, shellCopy, script));
    const double shellMs = median(shells);
    printFigure("store run", storeMs, shellMs, "sqlite3 .import + set", 4 * shellMs);
    if (storeOnly)
        return 0;

    // --- the look-up, the dictionary load included
    const auto lookUpMs = [&](int n) {
        const QString path = dir.filePath(QStringLiteral("zd%1.txt").arg(n));
        if (!writeDictionary(path, n))
            return -1.0;
        // Half the words are in the dictionary (it starts with the bank's).
        rt::GridData rows(imp::dresdColumns());
        QList<QVariantList> cells;
        for (int i = 0; i < n; ++i)
            cells << QVariantList{i % 2 == 0 ? words[i / 2] : QStringLiteral("zz%1").arg(i)};
        rows.appendRows(std::move(cells));
        return timed([&] {
            rt::DictionaryTable dictionary;
            dictionary.load(path);
            imp::lookUpRows(rows, dictionary, {}, [](int) {});
        });
    };
    const double small = lookUpMs(10000);
    const double large = lookUpMs(100000);
    printFigure("look-up 100,000 in 100,000", large, small, "10,000 in 10,000", 15 * small);
    return 0;
}
