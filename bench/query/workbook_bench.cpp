// The group workbook on the bench bank: the export of the groups holding
// the first 10,000 words beside libxlsxwriter alone writing the same cells
// after one SELECT of those words; the reading of the whole bank's workbook
// beside unzipping its sheet and shared texts with one XML pass that keeps
// nothing; its rows stored into an empty bank beside the sqlite3 shell's
// .import of the same rows with the same pragmas. Medians; each line ends
// with the limit (3×).
#include "bench_bank.h"

#include <db/database.h>
#include <db/statement.h>
#include <grid/grid_data.h>
#include <kvt3/query/zbcx.h>
#include <kvt3/query/zbcx_files.h>
#include <rt/messages.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <unzip.h>
#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;

constexpr int kRuns = 5;
// Rounds up to whole groups: with groups of 12, (10000 + 11) / 12 gives 834.
constexpr int kExportGroups = (10000 + kGroupSize - 1) / kGroupSize;

// The limit is always 3× the base figure, and the line ends with ok or OVER against it.
void line(const char* what, double ours, const char* baseName, double base) {
    std::printf("%-38s %9.2f ms  %-22s %9.2f ms  ratio %5.2f  limit %8.2f ms  %s\n", what, ours,
                baseName, base, ours / base, 3 * base, ours <= 3 * base ? "ok" : "OVER");
}

// Sets the zbcx columns and fills the grid with one row per group whose xh is at most upTo, in xh
// order.
void listGroups(rt::GridData& grid, qint64 upTo) {
    grid.setColumns(q::zbcxColumns());
    QSqlQuery sql(kvt::sqlca());
    sql.prepare(QStringLiteral("SELECT xh, szbm, bmlx, bt, cs, dq, sj FROM zb WHERE xh <= ? "
                               "ORDER BY xh"));
    sql.addBindValue(upTo);
    sql.exec();
    QList<QVariantList> rows;
    while (sql.next())
        rows.append({sql.value(0), sql.value(1), sql.value(2), sql.value(3), sql.value(4),
                     sql.value(5), sql.value(6)});
    grid.fill(std::move(rows));
}

// The export's cells written by libxlsxwriter from one SELECT of the words.
bool baseExport(const QByteArray& path, const std::vector<std::array<QByteArray, 3>>& groups) {
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // Column 3 is set to width 50.
    worksheet_set_column(ws, 3, 3, 50, nullptr);
    QSqlQuery sql(kvt::sqlca());
    sql.setForwardOnly(true);
    sql.prepare(QStringLiteral("SELECT xh, xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE xh >= 1 "
                               "AND xh <= ? ORDER BY xh, xh1"));
    // The group count becomes the upper xh bound, since groups[xh - 1] is read for groups numbered
    // from 1.
    sql.addBindValue(qint64(groups.size()));
    sql.exec();
    lxw_row_t row = 0;
    qint64 group = 0;
    const auto put = [&](lxw_col_t c, const QByteArray& text) {
        worksheet_write_string(ws, row, c, text.constData(), nullptr);
    };
    const auto groupRow = [&](qint64 xh) {
        const auto& g = groups[size_t(xh - 1)];
        put(0, "#");
        put(1, g[0]);
        put(4, g[1]);
        put(5, g[2]);
        ++row;
    };
    while (sql.next()) {
        const qint64 xh = sql.value(0).toLongLong();
        // The headers of every group up to this word's xh are written first, so groups with no
        // words still get their header in order.
        while (group < xh)
            groupRow(++group);
        put(0, sql.value(1).toString().toUtf8());
        for (int c = 2; c <= 6; ++c)
            put(lxw_col_t(c - 1), sql.value(c).toString().toUtf8());
        ++row;
    }
    // Writes the headers of any groups after the last word's group.
    while (group < qint64(groups.size()))
        groupRow(++group);
    // libxlsxwriter writes the file at close, so the close result is the export's result.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// Unzips the sheet and the shared texts and runs one XML pass over each.
bool baseRead(const QString& path) {
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    bool ok = true;
    // A missing entry sets ok to false, but the other entry is still read.
    for (const char* name : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        QByteArray xml;
        // The 1 asks for a case-sensitive name match.
        if (unzLocateFile(zip, name, 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            continue;
        }
        char buf[65536];
        int n;
        // Reads in 64 KiB chunks until the reader returns 0 at the end or a negative value on
        // error.
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            xml.append(buf, n);
        unzCloseCurrentFile(zip);
        QXmlStreamReader r(xml);
        // Every token is read and none is kept; only the reader's error state counts.
        while (!r.atEnd())
            r.readNext();
        ok = ok && !r.hasError();
    }
    unzClose(zip);
    return ok;
}

// Every field is quoted and inner quotes are doubled, so commas and quotes survive .import; a
// missing cell becomes an empty quoted field.
QByteArray csvField(const std::optional<QString>& v) {
    QString t = v.value_or(QString());
    return '"' + t.replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
}

// The workbook's rows as the import stores them, as CSV files of the two
// tables for the shell.
bool writeCsv(const kvt::SheetReader& sheet, const QString& groups, const QString& words) {
    // Rows are read from 1 until the first cell is missing or blank. A # row becomes a zb row
    // numbered 1, 2, … from cells 5, 6 and 2 with two zeros and an empty last field. Any other row
    // becomes an fb row with a running id, the current group number, the trimmed first cell
    // unquoted, then cells 2 to 6: a # row followed by two words gives zb row 1 and fb rows 1 and
    // 2 with group 1.
    QFile zb(groups), fb(words);
    if (!zb.open(QIODevice::WriteOnly) || !fb.open(QIODevice::WriteOnly))
        return false;
    qint64 xh = 0, id = 0;
    for (int row = 1;; ++row) {
        const std::optional<QString> first = sheet.cell(row, 1);
        if (!first || first->trimmed().isEmpty())
            break;
        if (first->trimmed() == u'#') {
            zb.write(QByteArray::number(++xh) + ',' + csvField(sheet.cell(row, 5)) + ',' +
                     csvField(sheet.cell(row, 6)) + ',' + csvField(sheet.cell(row, 2)) + ",0,0,\n");
            continue;
        }
        QByteArray out = QByteArray::number(++id) + ',' + QByteArray::number(xh) + ',' +
                         first->trimmed().toUtf8();
        for (int c = 2; c <= 6; ++c)
            out += ',' + csvField(sheet.cell(row, c));
        fb.write(out + '\n');
    }
    return true;
}

double shellImportMs(const QString& empty, const QString& zbCsv, const QString& fbCsv,
                     const QString& folder) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        // Each run copies the empty bank again, so every import starts from the same empty tables.
        const QString db = folder + QStringLiteral("/shell.db");
        QFile::remove(db);
        QFile::copy(empty, db);
        const QByteArray script = QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA "
                                                 "synchronous=FULL;\n.import --csv %1 zb\n"
                                                 ".import --csv %2 fb\n")
                                      .arg(zbCsv, fbCsv)
                                      .toUtf8();
        // The timing includes starting sqlite3; the script goes in on stdin, closing the write
        // channel lets the shell end after the last command, and it may wait up to 600,000 ms.
        QProcess shell;
        times.push_back(elapsedMs([&] {
            shell.start(QStringLiteral("sqlite3"), {db});
            shell.waitForStarted();
            shell.write(script);
            shell.closeWriteChannel();
            shell.waitForFinished(600000);
        }));
        // A non-zero exit makes the whole figure -1.
        if (shell.exitCode() != 0)
            return -1;
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages; // the count at the end is answered OK
    rt::setMessageService(&messages);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("kvt.db"));
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    if (const QString made = makeBank(bank); !made.isEmpty()) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    if (const QString made = makeBank(empty); !made.isEmpty()) {
        std::fprintf(stderr, "empty bank: %s\n", qPrintable(made));
        return 1;
    }
    {
        // The empty bank is made like the full one and then emptied. Clearing sqlite_sequence
        // restarts the autoincrement counters, and VACUUM shrinks the file. The named connection
        // leaves the default one alone, and the block ends it before removeDatabase.
        QSqlDatabase e = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "empty");
        e.setDatabaseName(empty);
        e.open();
        QSqlQuery sql(e);
        for (const char* s :
             {"DELETE FROM zb", "DELETE FROM fb", "DELETE FROM sqlite_sequence", "VACUUM"})
            sql.exec(QString::fromLatin1(s));
        e.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empty"));
    if (!kvt::openDatabaseFile(bank).ok) {
        std::fprintf(stderr, "bench bank not opened\n");
        return 1;
    }
    std::printf("bench bank: %lld words, groups of %d\n", qlonglong(kBankWords), kGroupSize);

    // Export of the groups holding the first 10,000 words.
    rt::GridData grid;
    listGroups(grid, kExportGroups);
    std::vector<std::array<QByteArray, 3>> groupCells;
    // groupCells is filled in grid row order, and baseExport reads groups[xh - 1], so group xh
    // values must run from 1 without gaps.
    for (int r = 1; r <= grid.rowCount(); ++r)
        groupCells.push_back({grid.item(r, QStringLiteral("bt")).toString().toUtf8(),
                              grid.item(r, QStringLiteral("szbm")).toString().toUtf8(),
                              grid.item(r, QStringLiteral("bmlx")).toString().toUtf8()});
    const QString ours = dir.filePath(QStringLiteral("groups.xlsx"));
    const QByteArray base = dir.filePath(QStringLiteral("base.xlsx")).toUtf8();
    std::vector<double> oursMs, baseMs;
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
        oursMs.push_back(elapsedMs([&] {
            kvt::SheetWriter sheet;
            // Once ok is false, the later runs skip their work through the && chains, and the
            // check below stops the bench.
            ok = ok && q::fillGroupSheet(kvt::sqlca(), sheet, grid, true).ok && sheet.save(ours).ok;
        }));
        baseMs.push_back(elapsedMs([&] { ok = ok && baseExport(base, groupCells); }));
    }
    if (!ok) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }
    line("group workbook export, 834 groups", median(oursMs), "SELECT + libxlsxwriter",
         median(baseMs));

    // The whole bank's workbook read back.
    const QString all = dir.filePath(QStringLiteral("all.xlsx"));
    // 1 << 30 as the bound takes every group.
    listGroups(grid, 1 << 30);
    {
        kvt::SheetWriter sheet;
        if (!q::fillGroupSheet(kvt::sqlca(), sheet, grid, true).ok || !sheet.save(all).ok) {
            std::fprintf(stderr, "the bank's workbook was not written\n");
            return 1;
        }
    }
    oursMs.clear();
    baseMs.clear();
    for (int i = 0; i < kRuns; ++i) {
        oursMs.push_back(elapsedMs([&] {
            kvt::SheetReader r;
            ok = ok && r.open(all) && r.sheet(kvt::SheetReader::Sheet::Active);
        }));
        baseMs.push_back(elapsedMs([&] { ok = ok && baseRead(all); }));
    }
    line("workbook read, 108,334 rows", median(oursMs), "unzip + XML pass", median(baseMs));

    // Its rows into an empty bank.
    kvt::SheetReader sheet;
    // One reader serves both the CSV files and every import run.
    if (!sheet.open(all) || !sheet.sheet(kvt::SheetReader::Sheet::Active)) {
        std::fprintf(stderr, "the bank's workbook was not read\n");
        return 1;
    }
    const QString zbCsv = dir.filePath(QStringLiteral("zb.csv"));
    const QString fbCsv = dir.filePath(QStringLiteral("fb.csv"));
    if (!writeCsv(sheet, zbCsv, fbCsv))
        return 1;
    oursMs.clear();
    int stored = 0;
    for (int i = 0; i < kRuns; ++i) {
        const QString db = dir.filePath(QStringLiteral("import.db"));
        // The previous run's bank is closed before its files are removed; -wal and -shm are the
        // files SQLite keeps beside a WAL database.
        kvt::disconnectDatabase();
        for (const char* part : {"", "-wal", "-shm"})
            QFile::remove(db + QLatin1String(part));
        QFile::copy(empty, db);
        if (!kvt::openDatabaseFile(db).ok)
            return 1;
        oursMs.push_back(
            elapsedMs([&] { stored = q::importGroupRows(kvt::sqlca(), sheet, rt::boxes()); }));
    }
    const double shell = shellImportMs(empty, zbCsv, fbCsv, dir.path());
    std::printf("groups stored: %d\n", stored);
    line("workbook import into an empty bank", median(oursMs), "sqlite3 .import", shell);
    return 0;
}
