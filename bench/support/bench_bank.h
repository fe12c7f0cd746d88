#pragma once
// The bench bank: 100,000 words in groups of 12 (8,334 groups, some titles
// repeated), rhyme parts, repeated words and Chinese meanings, made from a
// fixed seed, so every bench measures the same data. Beside it a GBK
// dictionary, TAB and CSV word files, and the sqlite3 shell timing the same
// statements on a copy of the bank with the program's pragmas.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kvt::bench {

constexpr int kBankWords = 100000;
constexpr int kGroupSize = 12;
// About 1 % of the meanings hold it, for the two-character meaning query.
inline const QString kMeaningMark = QStringLiteral("水果");

// The words of the bank in record order (record id = index + 1).
QStringList bankWords();
// Makes the database file from the schema and fills it; "" or the error.
QString makeBank(const QString& path);
// A GBK dictionary of lines "word TAB meaning": the bank's words first,
// then others, so about half of the look-ups miss the bank.
bool writeDictionary(const QString& path, int lines = kBankWords);
// Word files of n lines: "word TAB meaning" (.txt) or quoted CSV (.csv).
bool writeTabFile(const QString& path, int lines);
bool writeCsvFile(const QString& path, int lines);

// The shell's own time (its .timer, real) for the statements, run on a copy
// of the database with WAL and synchronous=FULL, output thrown away; the
// median of runs in ms, or -1 when the shell cannot be run.
double shellMs(const QString& database, const QStringList& statements, int runs = 5);

inline double median(std::vector<double> t) {
    if (t.empty())
        return -1;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

template <class F> double elapsedMs(F run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of runs timings of run, in ms.
template <class F> double medianMs(F run, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(elapsedMs(run));
    return median(t);
}

// One figure beside its baseline from the same run, ending with the limit it
// must keep and whether it does.
inline void printFigure(const char* what, double ms, double base, const char* baseName,
                        double limit) {
    std::printf("%-40s %9.2f ms  %-22s %9.2f ms  ratio %5.2f  limit %9.2f ms  %s\n", what, ms,
                baseName, base, base > 0 ? ms / base : 0.0, limit, ms <= limit ? "ok" : "OVER");
}

// Quotes a value as an SQL literal for the shell (the program binds it).
inline QString literal(const QString& text) {
    QString t = text;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace kvt::bench
