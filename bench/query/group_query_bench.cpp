// The group query on the bench bank: each query from the handler's start to
// the filled list, beside the sqlite3 shell running the same statement.
// Medians; each line ends with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/query/zbcx.h>
#include <rt/messages.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;

constexpr int kRuns = 7;

// The statement the program binds, with its values written in.
QString queryText(const q::dao::GroupQueryValues& v, bool duplicates) {
    // The strings go in through literal() and the numbers cs1, xhq and xhz as plain text, so the
    // shell filters the same rows the program binds; the two dates are written in ISO form and
    // fill %3 and %4 in one call.
    QString sql =
        QStringLiteral("SELECT xh, szbm, bmlx, bt, cs, dq, sj FROM zb WHERE bt LIKE %1 "
                       "AND cs >= %2 AND sj >= %3 AND sj <= %4 AND xh >= %5 AND xh <= %6 ")
            .arg(literal(v.bt1))
            .arg(v.cs1)
            .arg(literal(v.sj1.toString(Qt::ISODate)), literal(v.sj2.toString(Qt::ISODate)))
            .arg(v.xhq)
            .arg(v.xhz);
    // With duplicates, only titles that occur more than once are kept, and the order by bt then xh
    // puts equal titles next to each other; without it the rows come in group order.
    return sql + (duplicates ? QStringLiteral("AND bt IN (SELECT bt FROM zb GROUP BY bt HAVING "
                                              "count(bt) > 1) ORDER BY bt, xh")
                             : QStringLiteral("ORDER BY xh ASC"));
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QApplication start with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::ScriptedMessages messages;
    // Any message the query raises is answered by the scripted service instead of a dialog.
    rt::setMessageService(&messages);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kvt.db"));
    const QString made = makeBank(db);
    if (!made.isEmpty() || !kvt::openDatabaseFile(db).ok) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    std::printf("bench bank: %lld words, groups of %d\n", qlonglong(kBankWords), kGroupSize);

    struct Case {
        const char* name;
        q::GroupConditions c;
        bool duplicates;
    };
    const QList<Case> cases{
        {"group query: all fields empty", {}, false},
        {"group query: title \"复习\"", {QStringLiteral("复习"), {}, {}, {}, {}, {}}, false},
        {"group query: duplicate titles", {}, true},
    };
    for (const Case& c : cases) {
        rt::GridData grid(q::zbcxColumns());
        int found = 0;
        std::vector<double> t;
        for (int i = 0; i < kRuns; ++i)
            t.push_back(elapsedMs([&] {
                // The same grid is used by every run, and found keeps the row count of the last
                // run only.
                found = q::runGroupQuery(kvt::sqlca(), grid, c.c, c.duplicates, rt::boxes());
            }));
        const double ms = median(t);
        // The shell statement is built from the same conditions through groupQueryValues, so both
        // sides run one filter.
        const double shell =
            shellMs(db, {queryText(*q::groupQueryValues(c.c).values, c.duplicates)});
        // The group query has a fixed 50 ms limit, whatever the shell takes.
        const double limit = 50;
        // The ratio is printed as 0 when the shell time is not positive, so there is no division
        // by zero.
        std::printf("%-34s %6d rows %9.2f ms  shell %9.2f ms  ratio %5.2f  limit %6.2f ms  %s\n",
                    c.name, found, ms, shell, shell > 0 ? ms / shell : 0.0, limit,
                    ms <= limit ? "ok" : "OVER");
    }
    return 0;
}
