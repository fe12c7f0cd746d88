// The combined query on the bench bank: a query of two condition rows and a
// loaded condition of five terms (read, parsed and run) beside the sqlite3
// shell running the same statements, and the custom-order dialog's import
// of a 100,000-line file beside reading and decoding that file. Medians;
// each line ends with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/base/structs.h>
#include <kvt3/query/condition.h>
#include <kvt3/query/plgl.h>
#include <kvt3/query/query.h>
#include <kvt3/query/query_dao.h>
#include <kvt3/query/w_plgl.h>
#include <kvt3/query/word_list.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/textfile.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;
namespace c = kvt3::query::cond;

constexpr int kRuns = 5;

template <class F> double timed(F run, int runs = kRuns) {
    return medianMs(run, runs);
}

const QString kColumns = QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb ");

// The program's statement with its values written in, for the shell.
QString shellText(const c::Node& condition) {
    const rt::SqlSource s = q::dao::rowsWhere(condition);
    QString sql;
    qsizetype v = 0;
    for (QChar ch : s.sql()) {
        if (ch != u'?') {
            sql += ch;
            continue;
        }
        const QVariant value = s.values().value(v++);
        sql += value.typeId() == QMetaType::QString ? literal(value.toString())
                                                    : QString::number(value.toLongLong());
    }
    return sql;
}

class ScriptedImport : public rt::FileDialogService {
public:
    QString path;
    rt::FileChoice openFile(const rt::FileRequest&) override { return choice(); }
    rt::FileChoice saveFile(const rt::FileRequest&) override { return choice(); }
    rt::FileChoice chooseFolder(const QString&, const QString&) override { return {}; }

private:
    rt::FileChoice choice() const {
        rt::FileChoice c;
        c.status = rt::FileChoice::Status::Chosen;
        c.path = path;
        return c;
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages;
    rt::setMessageService(&messages);
    ScriptedImport dialogs;
    rt::setFileDialogService(&dialogs);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kvt.db"));
    const QString made = makeBank(db);
    if (!made.isEmpty() || !kvt::openDatabaseFile(db).ok) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    const QStringList words = bankWords();
    std::printf("bench bank: %lld words\n", qlonglong(words.size()));

    // --- two condition rows
    const c::Built two =
        c::build({1, 3, QStringLiteral("ab")}, c::Combiner::Or, {6, 5, QStringLiteral("8000")});
    if (!two.ok())
        return 1;
    rt::GridData grid(q::fbcxColumns());
    const double twoShell = shellMs(db, {shellText(two.condition)});
    const double twoMs =
        timed([&] { q::dao::rowsWhere(two.condition).retrieve(grid, kvt::sqlca()); });
    std::printf("two rows: %s, %d rows\n", qPrintable(c::text(two.condition)), grid.rowCount());
    printFigure("combined query, two rows", twoMs, twoShell, "sqlite3 shell",
                std::max(50.0, 3 * twoShell));

    // --- a saved condition of five terms, read from its file
    const QString saved = dir.filePath(QStringLiteral("条件.txt"));
    {
        rt::TextWriter w;
        w.open(saved, rt::TextWriter::Mode::Replace);
        w.writeLine(QStringLiteral("da like 'a%' and xh>100 or lx2 like '%") + kMeaningMark +
                    QStringLiteral("%'"));
        // Lines join with nothing between: the break falls after a text.
        w.writeLine(QStringLiteral("  and not qbf is null or 编号<500"));
        w.close();
    }
    c::Parsed five;
    const double fiveMs = timed([&] {
        QStringList lines;
        rt::TextReader(saved).readAll(lines);
        QString joined;
        for (const QString& l : lines)
            joined += rt::trimBlanks(l);
        five = c::parse(joined);
        if (five.ok())
            q::dao::rowsWhere(five.condition).retrieve(grid, kvt::sqlca());
    });
    if (!five.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(five.refusal));
        return 1;
    }
    const double fiveShell = shellMs(db, {shellText(five.condition)});
    std::printf("five terms: %s, %d rows\n", qPrintable(c::text(five.condition)), grid.rowCount());
    printFigure("loaded condition, five terms", fiveMs, fiveShell, "sqlite3 shell",
                std::max(50.0, 3 * fiveShell));

    // --- the custom order's import of 100,000 lines
    const QString list = dir.filePath(QStringLiteral("words.txt"));
    {
        rt::TextWriter w;
        w.open(list, rt::TextWriter::Mode::Replace);
        for (const QString& word : words)
            w.writeLine(word);
        w.close();
    }
    dialogs.path = list;
    const double readMs = timed([&] {
        QFile f(list);
        if (f.open(QIODevice::ReadOnly))
            rt::decodeText(f.readAll());
    });
    // Where the import's time goes: the lines read, their words cut out,
    // rows appended to a list, the counter written.
    {
        const double reader = timed([&] {
            rt::TextReader r(list);
            QString l;
            while (r.readLine(l) == rt::TextReader::Status::Line) {
            }
        });
        const double cut = timed([&] {
            rt::TextReader r(list);
            QString l;
            qsizetype n = 0;
            while (r.readLine(l) == rt::TextReader::Status::Line)
                n += q::extractWords(l, true).size();
        });
        const double append = timed([&] {
            rt::GridData rows({{.name = QStringLiteral("da")}});
            const rt::GridBatch batch(rows);
            for (const QString& w : words)
                rows.appendRow({w});
        });
        const double counter = timed([&] {
            for (int i = 1; i <= kBankWords; ++i)
                rt::statusLine().setMicrohelp(QStringLiteral("正在导入...") + QString::number(i));
        });
        std::printf("parts: lines read %.2f ms, words cut %.2f ms, rows appended %.2f ms, "
                    "counter %.2f ms\n",
                    reader, cut, append, counter);
    }
    // The import's own work: words into the list, the counter on the line.
    const double loopMs = timed([&] {
        q::WPlgl1 d;
        rt::GridData& rows = d.dw_1->rows();
        const rt::GridBatch batch(rows);
        q::importWords(
            list, true, 0, [&rows](const QString& w) { rows.appendRow({w}); },
            [](int counter) {
                rt::statusLine().setMicrohelp(QStringLiteral("正在导入...") +
                                              QString::number(counter));
                return true;
            });
    });
    // The dialog's button, its yields after word 5000 included.
    int imported = 0;
    const double windowMs = timed([&] {
        q::WPlgl1 d;
        d.cb_1->click();
        imported = d.dw_1->rows().rowCount();
    });
    std::printf("custom order import: %d words\n", imported);
    printFigure("import, without yields", loopMs, readMs, "read+decode", 3 * readMs);
    printFigure("import by the dialog, yields in", windowMs, readMs, "read+decode", 3 * readMs);
    return 0;
}
