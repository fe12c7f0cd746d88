// The word query on the bench bank: each query from the handler's start to
// the filled grid beside the sqlite3 shell running the same statements, the
// filters over 100,000 shown rows beside plain loops over the column, the
// reverse query of 100 words and the custom order of 5,000. Medians; each
// line ends with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/query/query.h>
#include <rt/messages.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <unordered_set>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;

constexpr int kRuns = 7;

// Wraps medianMs with kRuns as the default; the query cases pass 5 and the custom order passes 3.
template <class F> double timed(F run, int runs = kRuns) {
    return medianMs(run, runs);
}

// Rebuilds the program's word statement with its values written in, so the shell runs the same
// text; with duplicates, only words in the cfdz view are kept and they are ordered by da so
// repeats sit together.
QString queryText(const kvt3::query::dao::QueryValues& v, bool duplicates) {
    QString sql = QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE xh >= "
                                 "%1 AND xh <= %2 AND da LIKE %3 AND qbf LIKE %4 AND hbf LIKE %5 "
                                 "AND lx2 LIKE %6 ")
                      .arg(v.xhq)
                      .arg(v.xhz)
                      .arg(literal(v.da1), literal(v.qbf1), literal(v.hbf1), literal(v.lx2));
    return sql + (duplicates ? QStringLiteral("AND da IN (SELECT da FROM cfdz) ORDER BY da")
                             : QStringLiteral("ORDER BY xh ASC, xh1 ASC"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages;
    rt::setMessageService(&messages);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kvt.db"));
    const QString made = makeBank(db);
    if (!made.isEmpty() || !kvt::openDatabaseFile(db).ok) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    // The view holds each da that occurs more than once in fb; the duplicate case's shell
    // statement reads it, so it must exist before that case runs, and IF NOT EXISTS leaves an
    // existing view untouched.
    kvt::sqlca().exec(QStringLiteral("CREATE VIEW IF NOT EXISTS cfdz AS SELECT da FROM fb GROUP "
                                     "BY da HAVING count(da) > 1"));
    const QStringList words = bankWords();
    std::printf("bench bank: %lld words, groups of %d\n", qlonglong(words.size()), kGroupSize);

    // --- the query, from the handler's start to the filled grid
    q::Dictionary none{QString()};
    struct Case {
        const char* name;
        q::Conditions c;
        bool duplicates;
        bool groupRange;
    };
    // The bank must hold more than 4,321 words for this index.
    const QString oneWord = words[4321];
    const QList<Case> cases{
        {"query: groups 100-200", {"", "", "", "", "100", "200"}, false, true},
        {"query: word part \"ab\"", {"ab", "", "", "", "", ""}, false, false},
        {"query: meaning (about 1 %)", {"", "", "", kMeaningMark, "", ""}, false, false},
        {"query: duplicate words", {"", "", "", "", "", ""}, true, false},
        {"query: all fields empty", {"", "", "", "", "", ""}, false, false},
    };
    for (const Case& c : cases) {
        rt::GridData grid(q::fbcxColumns());
        const double ms = timed(
            [&] { q::runQuery(kvt::sqlca(), grid, c.c, c.duplicates, none, rt::boxes()); }, 5);
        const double shell = shellMs(db, {queryText(q::queryValues(c.c), c.duplicates)});
        // The case is told apart by its printed name, so renaming the "all fields empty" case
        // changes its limit.
        const bool empty = QString(c.name).contains(QLatin1String("empty"));
        // The group-range case keeps 50 ms, the all-empty case 3× the shell, and any other case
        // the larger of 50 ms and 3× the shell: a 10 ms shell gives 50 ms, a 30 ms shell gives 90
        // ms.
        const double limit = c.groupRange ? 50 : empty ? 3 * shell : std::max(50.0, 3 * shell);
        printFigure(c.name, ms, shell, "shell", limit);
    }
    {
        rt::GridData grid(q::fbcxColumns());
        const double ms = timed([&] {
            // Each run starts from an empty grid, so no run adds to the rows of the one before.
            grid.reset();
            q::letterCountQuery(kvt::sqlca(), grid, "3", "3");
        });
        const double shell = shellMs(db, {"SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb "
                                          "WHERE length(da) BETWEEN 3 AND 3"});
        printFigure("letter count 3-3", ms, shell, "shell", std::max(50.0, 3 * shell));
    }
    {
        rt::GridData grid(q::fbcxColumns());
        const double ms = timed([&] {
            grid.reset();
            // A single selected row carries the word in its fourth cell, da; the predicate accepts
            // every id.
            grid.appendRow({1, 1, 1, oneWord, {}, {}, {}, {}});
            grid.selectAll();
            q::combinedMatch(kvt::sqlca(), grid, [](qint64) { return true; });
        });
        const QString w = oneWord;
        const QString base =
            QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb ");
        // The three statements split the matches into words that start with w, words that end with
        // w but are not w, and words that hold w in the middle only, so no row is counted twice.
        const double shell =
            shellMs(db, {base + "WHERE da LIKE " + literal(w + "%"),
                         base + "WHERE da LIKE " + literal("%" + w) + " AND da <> " + literal(w),
                         base + "WHERE da LIKE " + literal("%" + w + "%") + " AND NOT da LIKE " +
                             literal(w + "%") + " AND NOT da LIKE " + literal("%" + w)});
        printFigure("combined match of one word", ms, shell, "shell", std::max(50.0, 3 * shell));
    }

    // --- filters over the whole bank shown
    rt::GridData all(q::fbcxColumns());
    // The whole bank is loaded once into all, and every filter below works over these rows.
    q::runQuery(kvt::sqlca(), all, {"", "", "", "", "", ""}, false, none, rt::boxes());
    // Grid rows are counted from 1, so the loop runs from 1 to rowCount inclusive.
    const QStringList shown = [&] {
        QStringList w;
        for (int row = 1; row <= all.rowCount(); ++row)
            w << all.item(row, QStringLiteral("da")).toString();
        return w;
    }();
    std::printf("shown rows: %d\n", all.rowCount());
    // Every baseline loop writes into this volatile, so the compiler cannot drop the loops; main
    // returns it at the end.
    volatile qsizetype sink = 0;
    {
        const double ms = timed([&] { q::headFilter(all, q::Field::Word, "ab", ""); });
        const double loop = timed([&] {
            for (const QString& w : shown)
                sink = sink + (rt::likeMatch(w, QStringLiteral("ab%")) ? 1 : 0);
        });
        printFigure("head filter \"ab\"", ms, loop, "likeMatch loop", 3 * loop);
        // Each filter is cancelled before the next one, so every filter starts with all rows
        // shown.
        q::cancelFilter(all);
    }
    {
        const QStringList meanings = [&] {
            QStringList m;
            for (int row = 1; row <= all.rowCount(); ++row)
                m << all.item(row, QStringLiteral("lx2")).toString();
            return m;
        }();
        const double ms = timed([&] { q::tailFilter(all, q::Field::Meaning, "", kMeaningMark); });
        const QString pattern = u'%' + kMeaningMark + u'%';
        const double loop = timed([&] {
            for (const QString& m : meanings)
                sink = sink + (rt::likeMatch(m, pattern) ? 1 : 0);
        });
        printFigure("whole match on the meaning", ms, loop, "likeMatch loop", 3 * loop);
        q::cancelFilter(all);
    }
    {
        // The filter is timed first and cancelled before the baseline, so the loop walks every
        // row.
        const double ms = timed([&] { q::emptyFilter(all, q::Field::Remark); });
        q::cancelFilter(all);
        // The baseline reads the same cells of every row, shown again.
        const double loop = timed([&] {
            for (int row = 1; row <= all.rowCount(); ++row)
                sink = sink + (all.item(row, 6).toString().isEmpty() ? 1 : 0);
        });
        printFigure("empty-value filter", ms, loop, "cell loop", 3 * loop);
        q::cancelFilter(all);
    }
    {
        q::BatchFilter batch;
        // Three-letter prefixes of words 0, 997, …, 98,703, so the bank must hold at least 98,704
        // words.
        for (int i = 0; i < 100; ++i)
            batch.words << words[i * 997].left(3);
        const double ms = timed([&] { q::batchFilter(all, batch); });
        q::cancelFilter(all);
        const double loop = timed([&] {
            for (const QString& w : shown)
                for (const QString& p : batch.words)
                    if (w.startsWith(p, Qt::CaseInsensitive)) {
                        sink = sink + 1;
                        break;
                    }
        });
        printFigure("batch filter of 100 words", ms, loop, "prefix loop", 3 * loop);
        q::cancelFilter(all);
    }
    // Sorting a copy and counting equal neighbours finds every repeat; this one figure is the
    // baseline for both the duplicate filter and the repeat removal.
    const double sortWalk = timed([&] {
        QStringList s = shown;
        std::sort(s.begin(), s.end());
        for (qsizetype i = 1; i < s.size(); ++i)
            sink = sink + (s[i] == s[i - 1] ? 1 : 0);
    });
    {
        const double ms = timed([&] { q::duplicateFilter(all, q::Field::Word); });
        printFigure("duplicate filter", ms, sortWalk, "sort + walk", 3 * sortWalk);
        q::cancelFilter(all);
    }
    {
        std::vector<double> t;
        // removeRepeatedWords changes the grid it is given, so each of the three runs fills a
        // fresh copy and only the removal is inside the timer.
        for (int i = 0; i < 3; ++i) {
            rt::GridData copy(q::fbcxColumns());
            q::runQuery(kvt::sqlca(), copy, {"", "", "", "", "", ""}, false, none, rt::boxes());
            t.push_back(elapsedMs([&] { q::removeRepeatedWords(copy); }));
        }
        printFigure("不显重词", median(t), sortWalk, "sort + walk", 3 * sortWalk);
    }

    // --- word walks
    {
        QStringList hundred;
        for (int i = 0; i < 100; ++i)
            hundred << words[i * 911];
        rt::GridData grid(q::fbcxColumns());
        const double ms = timed([&] {
            grid.reset();
            for (const QString& w : hundred)
                grid.appendRow({1, 1, 1, w, {}, {}, {}, {}});
            grid.selectAll();
            // On the shell side, each of the hundred words is looked up by its reversed form with
            // da =.
            q::reverseQuery(kvt::sqlca(), grid, [](qint64) { return true; });
        });
        QStringList statements;
        for (const QString& w : hundred)
            statements << QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb "
                                         "WHERE da = ") +
                              literal(q::reversedWord(w));
        const double shell = shellMs(db, statements, 3);
        printFigure("reverse query of 100 words", ms, shell, "shell", 3 * shell);
    }
    {
        QStringList list;
        // Words 0, 17, …, 84,983; each even i gets an x appended, so half the list differs from
        // the bank word it came from.
        for (int i = 0; i < 5000; ++i)
            list << (i % 2 ? words[i * 17] : words[i * 17] + QStringLiteral("x"));
        const QString dict = dir.filePath(QStringLiteral("zd.txt"));
        writeDictionary(dict);
        q::Dictionary dictionary(dict);
        // The dictionary is loaded before timing, so the figure leaves its reading out.
        dictionary.ensureLoaded();
        rt::GridData grid(q::fbcxColumns());
        const double ms = timed(
            [&] {
                grid.reset();
                q::customOrder(kvt::sqlca(), grid, list, dictionary, [](qint64) { return true; });
            },
            3);
        QStringList statements;
        // Each look-up takes the row with the largest 编号 among the rows whose da equals the word.
        for (const QString& w : list)
            statements << QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb "
                                         "WHERE 编号 = (SELECT max(编号) FROM fb WHERE da = ") +
                              literal(w) + u')';
        const double shell = shellMs(db, statements, 3);
        printFigure("custom order of 5,000", ms, shell, "shell", 3 * shell);
    }
    // The service is cleared before messages goes out of scope.
    rt::setMessageService(nullptr);
    // sink only counts up from 0, so this returns 0 and keeps sink in use.
    return sink < 0;
}
