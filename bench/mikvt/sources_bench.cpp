// The companion's two database word sources on a generated bank of 100,000
// words in 10,000 groups of 10, 1,000 of them due today (fixed seed): the due
// query, the 1,000 due groups loaded into a word list, and a 100-group range,
// and the study-count raise of the 1,000 due groups (one committed statement
// each), each beside the sqlite3 shell running the same statements on a copy
// of the file with the same pragmas, timed by the shell's own timer. Goals:
// the due query and the raise at most 2 times the shell, the loads at most 3
// times.
#include <db/database.h>
#include <db/statement.h>
#include <mikvt/review/sources.h>
#include <mikvt/review/study_count.h>
#include <mikvt/review/word_list.h>
#include <text/phonetic.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kGroups = 10000;
constexpr int kGroupSize = 10;
constexpr int kDue = 1000;
constexpr int kRepeats = 5;
const QDate kToday = QDate::currentDate();
const kvt::Offsets kFxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));

bool makeBank(const QString& path) {
    QProcess sqlite;
    sqlite.setStandardInputFile(QStringLiteral(KVT_SOURCE_DIR "/resources/schema.sql"));
    sqlite.start(QStringLiteral("sqlite3"), {path});
    if (!sqlite.waitForFinished() || sqlite.exitCode() != 0)
        return false;
    if (!kvt::openDatabaseFile(path).ok)
        return false;
    QSqlDatabase db = kvt::sqlca();
    db.transaction();
    QRandomGenerator rng(20261214);
    std::vector<int> order(kGroups);
    for (int i = 0; i < kGroups; ++i)
        order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), rng);
    QSqlQuery g(db);
    g.prepare(QStringLiteral("INSERT INTO zb (xh, bt, cs, sj) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kGroups; ++i) {
        const int xh = order[i];
        int cs = rng.bounded(9);
        QDate sj;
        if (i < kDue) {
            cs = 1 + rng.bounded(7);
            sj = kToday.addDays(-kFxd[cs]);
        } else {
            // Dates near the offsets, never on them.
            sj = kToday.addDays(-rng.bounded(120));
            if (kvt::isDue(cs, sj, kToday, kFxd))
                sj = sj.addDays(-1);
        }
        g.addBindValue(xh);
        g.addBindValue(QStringLiteral("第%1课").arg(xh));
        g.addBindValue(cs);
        g.addBindValue(kvt::dateValue(sj));
        if (!g.exec())
            return false;
    }
    QSqlQuery w(db);
    w.prepare(QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2) VALUES (?, ?, ?, ?)"));
    // Words come in scattered group order, as a bank grows over years.
    for (int i = 0; i < kGroups * kGroupSize; ++i) {
        const int xh = order[i / kGroupSize];
        QString word;
        for (int k = 0, n = 3 + rng.bounded(10); k < n; ++k)
            word += QChar(u'a' + rng.bounded(26));
        w.addBindValue(xh);
        w.addBindValue(kGroupSize - i % kGroupSize);
        w.addBindValue(word);
        w.addBindValue(i % 4 ? QStringLiteral("/%1/ n. 释义%2").arg(word).arg(i)
                             : QStringLiteral("n. 释义%1").arg(i));
        if (!w.exec())
            return false;
    }
    return db.commit();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one run of f, the median of kRepeats.
double timeIt(const std::function<void()>& f) {
    std::vector<double> ms;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

// The shell's "real" time in milliseconds of each input line; a line holds
// all statements of one run, so one timer covers it.
std::vector<double> shellTimes(const QString& path, const QStringList& lines) {
    QString script = QStringLiteral(
        "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\nPRAGMA busy_timeout=5000;\n"
        ".output /dev/null\n.timer on\n");
    for (const QString& line : lines)
        script += line + u'\n';
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path});
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    std::vector<double> ms;
    const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    auto it = real.globalMatch(QString::fromUtf8(sqlite.readAllStandardOutput()));
    while (it.hasNext())
        ms.push_back(it.next().captured(1).toDouble() * 1000);
    return ms;
}

// The statements of the loaders, with their values written in.
QString dueSql() {
    QString where;
    for (int k = 1; k <= 7; ++k)
        where += QStringLiteral("%1(sj = '%2' AND cs = %3)")
                     .arg(k > 1 ? " OR " : "")
                     .arg(kvt::dateValue(kToday.addDays(-kFxd[k])).toString())
                     .arg(k);
    return QStringLiteral("SELECT xh, cs, sj FROM zb WHERE %1 ORDER BY xh;").arg(where);
}
QString groupSql(int xh) {
    return QStringLiteral("SELECT zb.xh, zb.bt, fb.da, fb.lx2 FROM zb, fb WHERE zb.xh = %1 AND "
                          "zb.xh = fb.xh ORDER BY fb.xh1;")
        .arg(xh);
}
QString rangeSql(int from, int to) {
    return QStringLiteral("SELECT zb.xh, zb.bt, fb.da, fb.lx2 FROM zb, fb WHERE zb.xh BETWEEN %1 "
                          "AND %2 AND zb.xh = fb.xh ORDER BY zb.xh, fb.xh1;")
        .arg(from)
        .arg(to);
}

// Run r raises the counts run r-1 left, so every run raises all groups.
QString raiseSql(const QList<kvt::DueGroup>& due, int r) {
    QString line;
    for (const kvt::DueGroup& g : due)
        line += QStringLiteral("UPDATE zb SET cs = cs + 1 WHERE xh = %1 AND cs = %2 AND sj = '%3';")
                    .arg(g.xh)
                    .arg(g.cs + r)
                    .arg(kvt::dateValue(g.sj).toString());
    return line;
}

void report(const char* what, double ours, double shell, double goal) {
    const double ratio = shell > 0 ? ours / shell : 0;
    std::printf("%-34s %10.3f ms  shell %10.3f ms  ratio %5.2f  goal <= %.0fx  %s\n", what, ours,
                shell, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvt.db"));
    const QString copy = dir.filePath(QStringLiteral("shell.db"));
    QElapsedTimer made;
    made.start();
    if (!makeBank(path)) {
        std::fprintf(stderr, "cannot make the word bank\n");
        return 1;
    }
    kvt::disconnectDatabase(); // the last close folds the log into the file
    if (!QFile::copy(path, copy) || !kvt::openDatabaseFile(path).ok) {
        std::fprintf(stderr, "cannot copy or open the word bank\n");
        return 1;
    }
    std::printf("bank: %d words in %d groups, %d due on %s (made in %.1f s)\n",
                kGroups * kGroupSize, kGroups, kDue, qPrintable(kToday.toString(Qt::ISODate)),
                made.elapsed() / 1000.0);
    QSqlDatabase db = kvt::sqlca();

    // The due query is short: each run repeats it this often.
    constexpr int kDueRuns = 20;
    mikvt::DueRead due;
    const double dueMs = timeIt([&] {
                             for (int i = 0; i < kDueRuns; ++i)
                                 due = mikvt::wfxzq(db, kToday, kFxd);
                         }) /
                         kDueRuns;
    if (!due.result.ok || due.groups.size() != kDue) {
        std::fprintf(stderr, "due query: %lld groups, %s\n", qint64(due.groups.size()),
                     qPrintable(due.result.text));
        return 1;
    }

    int rows = 0;
    const double loadMs = timeIt([&] {
        const auto list = mikvt::makeWordList();
        mikvt::fxsjload(db, due.groups, int(due.groups.size()), *list);
        rows = list->rowCount();
    });

    constexpr int kRangeRuns = 10;
    int rangeRows = 0;
    QList<int> zxh;
    const double rangeMs = timeIt([&] {
                               for (int i = 0; i < kRangeRuns; ++i) {
                                   const auto list = mikvt::makeWordList();
                                   zxh.clear();
                                   mikvt::gtfzload(db, QStringLiteral("5001-5100"), *list, zxh);
                                   rangeRows = list->rowCount();
                               }
                           }) /
                           kRangeRuns;

    // What the shared helpers take of those: the date read of each due group
    // and the transcription split of each word, on the same values.
    QVariantList dates;
    for (const kvt::DueGroup& g : due.groups)
        dates << kvt::dateValue(g.sj);
    const double dateMs = timeIt([&] {
        for (const QVariant& d : dates)
            kvt::dateFromValue(d);
    });
    QStringList texts;
    for (const kvt::DueGroup& g : due.groups)
        mikvt::readGroupWords(
            db, g.xh,
            [&texts](int, const QString&, const QString&, const QString& lx2) { texts << lx2; });
    const auto split = [](const QStringList& all, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            if (!kvt::jqyb(all.at(i)).isEmpty())
                kvt::qcyb(all.at(i));
    };
    const double splitMs = timeIt([&] { split(texts, texts.size()); });
    const double rangeSplitMs = timeIt([&] { split(texts, 1000); });

    // Last, as it changes the bank: each run starts from the counts the one
    // before it left.
    int raised = 0;
    int raiseRun = 0;
    const double raiseMs = timeIt([&] {
        QList<kvt::DueGroup> pending = due.groups;
        for (kvt::DueGroup& g : pending)
            g.cs += raiseRun;
        ++raiseRun;
        const mikvt::CountRaise run = mikvt::raiseStudyCounts(db, pending);
        raised = run.ok() ? run.raised : -1;
    });

    QStringList lines;
    const QString dueLine = dueSql().repeated(kDueRuns);
    QString loadLine;
    for (const kvt::DueGroup& g : due.groups)
        loadLine += groupSql(g.xh);
    const QString rangeLine = rangeSql(5001, 5100).repeated(kRangeRuns);
    for (int i = 0; i < kRepeats; ++i)
        lines << dueLine;
    for (int i = 0; i < kRepeats; ++i)
        lines << loadLine;
    for (int i = 0; i < kRepeats; ++i)
        lines << rangeLine;
    for (int i = 0; i < kRepeats; ++i)
        lines << raiseSql(due.groups, i);
    const std::vector<double> shell = shellTimes(copy, lines);
    if (shell.size() != size_t(4 * kRepeats)) {
        std::fprintf(stderr, "the shell gave %zu timings\n", shell.size());
        return 1;
    }
    const auto part = [&](int n) {
        return median({shell.begin() + n * kRepeats, shell.begin() + (n + 1) * kRepeats});
    };

    std::printf("median of %d runs; the shell's timer reads whole milliseconds\n", kRepeats);
    report("due query (1 of 20 in a run)", dueMs, part(0) / kDueRuns, 2);
    std::printf("  -> %lld due groups\n", qint64(due.groups.size()));
    report("1,000 due groups into a word list", loadMs, part(1), 3);
    std::printf("  -> %d rows\n", rows);
    report("range 5001-5100 (1 of 10 in a run)", rangeMs, part(2) / kRangeRuns, 3);
    std::printf("  -> %d rows, %lld groups\n", rangeRows, qint64(zxh.size()));
    report("raise of the 1,000 due groups", raiseMs, part(3), 2);
    // Both files took the same raises: the same count total.
    const auto total = [](QSqlDatabase on) {
        return kvt::count(on, QStringLiteral("SELECT sum(cs) FROM zb")).value_or(-1);
    };
    const qint64 ours = total(db);
    qint64 theirs = -1;
    if (kvt::openDatabaseFile(copy, QStringLiteral("shell")).ok) {
        theirs = total(QSqlDatabase::database(QStringLiteral("shell")));
        QSqlDatabase::database(QStringLiteral("shell")).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shell"));
    std::printf("  -> %d raised in the last run; count totals %lld here, %lld in the shell's "
                "copy\n",
                raised, ours, theirs);
    std::printf("of which in shared helpers: date reads %.3f ms a due query, transcription split "
                "%.3f ms the 1,000 groups, %.3f ms 1,000 words of a range\n",
                dateMs, splitMs, rangeSplitMs);
    std::printf("without them: due query ratio %.2f, due loads %.2f, range %.2f\n",
                (dueMs - dateMs) / (part(0) / kDueRuns), (loadMs - splitMs) / part(1),
                (rangeMs - rangeSplitMs) / (part(2) / kRangeRuns));
    return 0;
}
