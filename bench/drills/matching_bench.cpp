// The matching game's group query on generated word banks of 1,000 and
// 100,000 words (groups of 20, fixed seed), side by side: the median time of
// reading 500 random groups, and the plan SQLite chooses. Goal: the large
// bank at most 3 times the small one, which needs the (xh, xh1) index.
#include <db/database.h>
#include <kvt3/drills/drills_dao.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ties the bank layout to the read check: makeBank puts word i in group i / 20 + 1 at place i % 20
// + 1, so every group holds exactly 20 rows, and timeReads treats any other row count as a
// failure.
constexpr int kGroupSize = 20;
constexpr int kReads = 500;

// Builds the schema by piping schema.sql into the sqlite3 shell, then opens the file and inserts
// every word in one transaction; returns false if the shell fails, the open fails or any insert
// fails.
bool makeBank(const QString& path, int words) {
    QProcess sqlite;
    sqlite.setStandardInputFile(QStringLiteral(KVT_SOURCE_DIR "/resources/schema.sql"));
    sqlite.start(QStringLiteral("sqlite3"), {path});
    if (!sqlite.waitForFinished() || sqlite.exitCode() != 0)
        return false;
    if (!kvt::openDatabaseFile(path).ok)
        return false;
    QSqlDatabase db = kvt::sqlca();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO fb (xh, xh1, da, lx2, qbf, hbf) VALUES (?, ?, ?, ?, ?, 'null')"));
    // A fixed seed gives the same shuffle and the same words on every run, so timings can be
    // compared between runs.
    QRandomGenerator rng(20260411);
    // Groups are entered in a scattered order, as a bank grows over years.
    std::vector<int> order(words);
    for (int i = 0; i < words; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) {
        QString word;
        // bounded(10) yields 0 to 9, so words run from 3 to 12 letters.
        for (int k = 0, n = 3 + rng.bounded(10); k < n; ++k)
            word += QChar(u'a' + rng.bounded(26));
        // For example, i = 45 goes to xh 3, xh1 6.
        q.addBindValue(i / kGroupSize + 1);
        q.addBindValue(i % kGroupSize + 1);
        q.addBindValue(word);
        q.addBindValue(QStringLiteral("/%1/ n. 释义%2").arg(word).arg(i));
        q.addBindValue(QStringLiteral("front %1").arg(i));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

QString plan() {
    QSqlQuery q(kvt::sqlca());
    q.prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT da, lx2, qbf FROM fb WHERE xh = ? ORDER BY xh1"));
    q.addBindValue(1);
    QStringList steps;
    if (q.exec())
        while (q.next())
            steps << q.value(3).toString();
    return steps.join(QStringLiteral("; "));
}

// Microseconds for one group, median of 5 rounds of kReads reads.
double timeReads(int words) {
    // For 1,000 words this gives 50 groups, so 1 + rng.bounded(50) picks a group from 1 to 50.
    const int groups = words / kGroupSize;
    std::vector<double> rounds;
    QRandomGenerator rng(7);
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kReads; ++i) {
            const auto rows = kvt3::dao::matchRows(kvt::sqlca(), 1 + rng.bounded(groups));
            // A failed read or a group that does not have 20 rows ends the timing with -1, which
            // main reports as an error.
            if (!rows || rows->size() != kGroupSize)
                return -1;
        }
        // Round time in nanoseconds / 1e3 / 500 reads gives microseconds per group.
        rounds.push_back(double(t.nsecsElapsed()) / 1e3 / kReads);
    }
    std::sort(rounds.begin(), rounds.end());
    // With 5 sorted rounds, index 2 is the median.
    return rounds[rounds.size() / 2];
}

struct Result {
    double us = -1;
    QString plan;
};

Result run(const QTemporaryDir& dir, int words) {
    Result r;
    // Each bank gets its own file in dir, for example kvt1000.db; if it cannot be built, us stays
    // -1.
    if (!makeBank(dir.filePath(QStringLiteral("kvt%1.db").arg(words)), words))
        return r;
    r.plan = plan();
    r.us = timeReads(words);
    // Closes the connection after each bank, so the second run works on its own file.
    kvt::disconnectDatabase();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const Result small = run(dir, 1000);
    const Result large = run(dir, 100000);
    if (small.us < 0 || large.us < 0) {
        std::fprintf(stderr, "cannot build or read the word banks (is sqlite3 installed?)\n");
        return 1;
    }
    std::printf("matching game group query, 1,000 words beside 100,000 (us a group of %d), "
                "goal: ratio at most 3\n",
                kGroupSize);
    std::printf("  group query %9.1f %9.1f   ratio %.2f\n", small.us, large.us,
                large.us / std::max(small.us, 0.001));
    std::printf("  plan (1,000):   %s\n  plan (100,000): %s\n", qPrintable(small.plan),
                qPrintable(large.plan));
    return 0;
}
