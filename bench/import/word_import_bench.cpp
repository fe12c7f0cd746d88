// The word import on the bench bank, with a TAB file of 100,000 lines of
// which one in ten holds a word the bank has: the load into the preview
// beside reading, decoding and splitting the file and filling a grid with
// the split rows; the meaning commit beside the sqlite3 shell importing the
// file into a staging table and inserting the unknown words from it.
// Medians; each line ends with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <kvt3/import/word_commit.h>
#include <kvt3/import/word_import.h>
#include <rt/gbk.h>
#include <rt/messages.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;

constexpr int kLines = 100000;
constexpr int kRuns = 5;

void line(const char* what, double ms, double base, const char* baseName, double factor) {
    const double limit = base * factor;
    std::printf("%-34s %9.2f ms  %-16s %9.2f ms  ratio %5.2f  limit %8.2f ms  %s\n", what, ms,
                baseName, base, base > 0 ? ms / base : 0.0, limit, ms <= limit ? "ok" : "OVER");
}

// One line in ten is a word of the bank.
QString wordText(const QStringList& bank) {
    QString text;
    for (int i = 0; i < kLines; ++i) {
        const QString word =
            i % 10 == 0 ? bank[(i * 7) % bank.size()] : QStringLiteral("neu%1word").arg(i);
        text += word + u'\t' + QStringLiteral("新的释义%1").arg(i % 977) + QStringLiteral("\r\n");
    }
    return text;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The wall time of the shell running a script on a fresh copy of the bank,
// less that of an empty script: what the statements and imports cost.
double shellScriptMs(const QString& bank, const QString& script) {
    auto run = [&](const QString& text) {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("bank.db"));
        if (!QFile::copy(bank, copy))
            return -1.0;
        QProcess shell;
        return elapsedMs([&] {
            shell.start(QStringLiteral("sqlite3"), {copy});
            shell.waitForStarted();
            shell.write(text.toUtf8());
            shell.closeWriteChannel();
            shell.waitForFinished(600000);
        });
    };
    const QString pragmas =
        QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\n.output /dev/null\n");
    std::vector<double> full, empty;
    for (int i = 0; i < kRuns; ++i) {
        full.push_back(run(pragmas + script));
        empty.push_back(run(pragmas));
    }
    return median(full) - median(empty);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages;
    rt::setMessageService(&messages);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db"));
    const QString made = makeBank(bank);
    if (!made.isEmpty()) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    const QString text = wordText(bankWords());
    const QString gbkFile = dir.filePath(QStringLiteral("words.txt"));
    const QString utf8File = dir.filePath(QStringLiteral("words_utf8.txt"));
    if (!write(gbkFile, rt::toGbk(text)) || !write(utf8File, text.toUtf8()))
        return 1;
    std::printf("bench bank: %d words; TAB file: %d lines, one in ten known\n", kBankWords, kLines);

    // --- the load into the preview
    std::vector<double> load, plain;
    for (int i = 0; i < kRuns; ++i) {
        rt::GridData grid(kvt3::import::wordColumns());
        load.push_back(elapsedMs([&] { rt::gridio::importFile(grid, gbkFile); }));
        rt::GridData bare(kvt3::import::wordColumns());
        plain.push_back(elapsedMs([&] {
            QFile f(gbkFile);
            f.open(QIODevice::ReadOnly);
            const QString decoded = rt::decodeText(f.readAll());
            QList<QVariantList> rows;
            rows.reserve(kLines);
            for (QStringView l : QStringView(decoded).split(u'\n')) {
                if (l.endsWith(u'\r'))
                    l.chop(1);
                if (l.isEmpty())
                    continue;
                const qsizetype tab = l.indexOf(u'\t');
                rows.append({l.left(tab).toString(), l.mid(tab + 1).toString()});
            }
            bare.fill(std::move(rows));
        }));
        if (grid.rowCount() != kLines || bare.rowCount() != kLines) {
            std::fprintf(stderr, "rows: %d, %d\n", grid.rowCount(), bare.rowCount());
            return 1;
        }
    }
    line("load into the preview", median(load), median(plain), "read+split+fill", 3);

    // --- the meaning commit on a fresh copy of the bank each run
    std::vector<double> commit;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir runDir;
        const QString copy = runDir.filePath(QStringLiteral("bank.db"));
        QFile::copy(bank, copy);
        if (!kvt::openDatabaseFile(copy).ok)
            return 1;
        rt::GridData grid(kvt3::import::wordColumns());
        rt::gridio::importFile(grid, gbkFile);
        kvt3::import::CommitHooks hooks;
        int failures = 0;
        commit.push_back(elapsedMs([&] {
            failures = kvt3::import::commitMeanings(kvt::sqlca(), grid, true, hooks).failures;
        }));
        kvt::disconnectDatabase();
        if (failures)
            std::fprintf(stderr, "commit: %d rows failed\n", failures);
    }
    const QString script =
        QStringLiteral("CREATE TEMP TABLE staging (da TEXT, lx2 TEXT);\n.mode tabs\n.import ") +
        utf8File +
        QStringLiteral(" staging\nINSERT INTO fb (da, lx2, qbf, hbf) SELECT s.da, s.lx2, 'null', "
                       "'null' FROM staging s WHERE NOT EXISTS (SELECT 1 FROM fb WHERE fb.da = "
                       "s.da);\n");
    line("meaning commit", median(commit), shellScriptMs(bank, script), "sqlite3 .import", 4);
    return 0;
}
