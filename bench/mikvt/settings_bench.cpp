// The companion's settings statements on a generated bank of 10,000 groups
// (fixed seed), each beside the sqlite3 shell running the same statements on
// a copy of the file with the same pragmas, timed by the shell's own timer:
// the time machine's 16 day counts, and the marking of the never-studied
// groups of the whole bank as learned (one committed statement; each round on
// a fresh copy, since a second run matches nothing). Goal: at most 2 times
// the shell each.
#include <mikvt/settings/settings_dao.h>

#include <db/database.h>
#include <db/statement.h>
#include <review/schedule.h>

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
#include <vector>

namespace {

constexpr int kGroups = 10000;
constexpr int kRepeats = 5;
const QDate kToday = QDate::currentDate();
const kvt::Offsets kFxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));

// Counts 0 to 8 over the last 120 days; about one group in nine never studied.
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
    QRandomGenerator rng(20261215);
    QSqlQuery g(db);
    g.prepare(QStringLiteral("INSERT INTO zb (xh, bt, cs, sj) VALUES (?, ?, ?, ?)"));
    for (int xh = 1; xh <= kGroups; ++xh) {
        const int cs = rng.bounded(9);
        g.addBindValue(xh);
        g.addBindValue(QStringLiteral("第%1课").arg(xh));
        g.addBindValue(cs);
        g.addBindValue(cs == 0 ? kvt::dateValue(QDate())
                               : kvt::dateValue(kToday.addDays(-rng.bounded(120))));
        if (!g.exec())
            return false;
    }
    const bool ok = db.commit();
    kvt::disconnectDatabase(); // the last close folds the log into the file
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shell's "real" time in milliseconds of each input line.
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

// The count statement with its values written in.
QString countSql(const QDate& day) {
    QString where;
    for (int k = 1; k <= 7; ++k)
        where += QStringLiteral("%1(sj = '%2' AND cs = %3)")
                     .arg(k > 1 ? " OR " : "")
                     .arg(kvt::dateValue(day.addDays(-kFxd[k])).toString())
                     .arg(k);
    return QStringLiteral("SELECT count(dq) FROM zb WHERE %1;").arg(where);
}

QString markSql() {
    return QStringLiteral("UPDATE zb SET sj = '%1', cs = 1 WHERE xh > 0 AND xh < %2 AND cs = 0;")
        .arg(kvt::dateValue(kToday).toString())
        .arg(kGroups + 1);
}

void report(const char* what, double ours, double shell) {
    const double ratio = shell > 0 ? ours / shell : 0;
    std::printf("%-34s %10.3f ms  shell %10.3f ms  ratio %5.2f  goal <= 2x  %s\n", what, ours,
                shell, ratio, ratio <= 2 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db"));
    if (!makeBank(bank)) {
        std::fprintf(stderr, "cannot make the word bank\n");
        return 1;
    }
    const auto fresh = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        return QFile::copy(bank, path) ? path : QString();
    };
    const QString ours = fresh(QStringLiteral("kvt.db"));
    const QString shellCopy = fresh(QStringLiteral("shell.db"));
    if (ours.isEmpty() || shellCopy.isEmpty() || !kvt::openDatabaseFile(ours).ok) {
        std::fprintf(stderr, "cannot copy or open the word bank\n");
        return 1;
    }

    // The 16 counts of one opening of the time machine, days -15 to 0.
    std::vector<double> countMs;
    std::vector<int> counts;
    for (int r = 0; r < kRepeats; ++r) {
        counts.clear();
        QElapsedTimer t;
        t.start();
        for (int i = -15; i <= 0; ++i)
            counts.push_back(kvt::dueGroupCount(kvt::sqlca(), kToday.addDays(i), kFxd));
        countMs.push_back(t.nsecsElapsed() / 1e6);
    }
    kvt::disconnectDatabase();
    QString countLine;
    for (int i = -15; i <= 0; ++i)
        countLine += countSql(kToday.addDays(i));
    const std::vector<double> shellCounts = shellTimes(shellCopy, QStringList(kRepeats, countLine));

    // The marking, each round on a fresh copy for both.
    std::vector<double> markMs, shellMark;
    int marked = 0;
    for (int r = 0; r < kRepeats; ++r) {
        const QString path = fresh(QStringLiteral("mark.db"));
        if (path.isEmpty() || !kvt::openDatabaseFile(path).ok) {
            std::fprintf(stderr, "cannot copy the word bank\n");
            return 1;
        }
        QElapsedTimer t;
        t.start();
        const QString error = mikvt::markLearned(kvt::sqlca(), 1, kGroups, kToday);
        markMs.push_back(t.nsecsElapsed() / 1e6);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "marking: %s\n", qPrintable(error));
            return 1;
        }
        marked = int(kvt::count(kvt::sqlca(),
                                QStringLiteral("SELECT count(*) FROM zb WHERE cs = 1 "
                                               "AND sj = ?"),
                                {kvt::dateValue(kToday)})
                         .value_or(-1));
        kvt::disconnectDatabase();
        const std::vector<double> one =
            shellTimes(fresh(QStringLiteral("shell_mark.db")), {markSql()});
        if (one.size() != 1) {
            std::fprintf(stderr, "the shell gave %zu timings\n", one.size());
            return 1;
        }
        shellMark.push_back(one[0]);
    }
    if (shellCounts.size() != size_t(kRepeats)) {
        std::fprintf(stderr, "the shell gave %zu timings\n", shellCounts.size());
        return 1;
    }

    std::printf("bank: %d groups; median of %d runs; the shell's timer reads whole milliseconds\n",
                kGroups, kRepeats);
    report("time machine: 16 day counts", median(countMs), median(shellCounts));
    std::printf("  -> counts, day -15 to 0:");
    for (int n : counts)
        std::printf(" %d", n);
    std::printf("\n");
    report("marked as learned, whole bank", median(markMs), median(shellMark));
    std::printf("  -> %d groups now learned today\n", marked);
    return 0;
}
