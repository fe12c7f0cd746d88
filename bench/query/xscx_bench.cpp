// The approximate query on the bench bank: levels 1 to 3 merged and the
// words inside a word beside the sqlite3 shell running the same statement,
// and a full permutation of seven letters per source beside the shell's
// look-ups and the reading of the dictionary file. Medians; each line ends
// with the limit the figure must keep.
#include "bench_bank.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/query/query.h>
#include <kvt3/query/xscx.h>
#include <rt/gbk.h>
#include <rt/messages.h>

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kvt::bench;
namespace q = kvt3::query;

constexpr int kRuns = 5;

template <class F> double timed(F run, int runs = kRuns) {
    return medianMs(run, runs);
}

// The trailing space lets WHERE be appended directly.
const QString kColumns = QStringLiteral("SELECT 编号, xh, xh1, da, lx2, lx3, qbf, hbf FROM fb ");

// The program's statement with its values written in, for the shell.
QString termsText(const QList<q::dao::WordTerm>& terms) {
    QStringList parts;
    for (const auto& t : terms)
        parts << (t.like ? QStringLiteral("da LIKE ") : QStringLiteral("da = ")) + literal(t.value);
    return kColumns + QStringLiteral("WHERE (") + parts.join(QStringLiteral(" OR ")) + u')';
}

QString lookUpText(const QString& word) {
    return kColumns + QStringLiteral("WHERE 编号 = (SELECT max(编号) FROM fb WHERE da = ") +
           literal(word) + u')';
}

// kept lives outside the timed lambda and carries over between runs, while freshLookup gives every
// run a new lookup that must load again. The hooks always answer with the given source and
// dictionary path.
double runMs(q::Mode mode, const QString& word, q::Source source, const QString& dictionary,
             bool freshLookup, int level = 1) {
    rt::GridData grid(q::fbcxColumns());
    q::CandidateLookup kept;
    q::RunHooks hooks;
    hooks.source = [source] { return source; };
    hooks.dictionaryPath = [dictionary] { return dictionary; };
    q::RunOptions o{.mode = mode, .level = level, .merge = true, .hideRepeats = false};
    return timed([&] {
        q::CandidateLookup fresh;
        q::runQuery(kvt::sqlca(), grid, word, o, freshLookup ? fresh : kept, hooks);
    });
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
    const QString dictionary = dir.filePath(QStringLiteral("zd.txt"));
    if (!made.isEmpty() || !kvt::openDatabaseFile(db).ok || !writeDictionary(dictionary)) {
        std::fprintf(stderr, "bench bank: %s\n", qPrintable(made));
        return 1;
    }
    const QStringList words = bankWords();
    std::printf("bench bank: %lld words\n", qlonglong(words.size()));

    // The word must have exactly n ASCII letters, none repeated, so seven such letters give 7! =
    // 5,040 different permutations.
    const auto distinct = [](const QString& w, int n) {
        if (w.size() != n)
            return false;
        QSet<QChar> seen;
        for (QChar c : w)
            if (!c.isLetter() || c.unicode() > 127 || seen.contains(c))
                return false;
            else
                seen.insert(c);
        return true;
    };
    // Each word is the first in bank order that fits.
    QString seven, twelve;
    for (const QString& w : words) {
        if (seven.isEmpty() && distinct(w, 7))
            seven = w;
        if (twelve.isEmpty() && w.size() == 12)
            twelve = w;
    }
    // If the bank has no 12-letter word, the seven-letter word is doubled and cut to 12.
    if (twelve.isEmpty())
        twelve = (seven + seven).left(12);
    std::printf("words: %s, %s\n", qPrintable(seven), qPrintable(twelve));

    // --- one statement
    const auto approximate = q::approximateTerms(seven, 3, true);
    // The shell runs the same terms the program builds for levels 1 to 3.
    const double approxShell = shellMs(db, {termsText(approximate)});
    const double approxMs = runMs(q::Mode::Approximate, seven, q::Source::Database, {}, false, 3);
    std::printf("approximate levels 1-3: %lld terms\n", qlonglong(approximate.size()));
    printFigure("approximate 1-3 merged", approxMs, approxShell, "sqlite3 shell", 3 * approxShell);
    const double insideShell = shellMs(db, {termsText(q::insideTerms(twelve))});
    const double insideMs = runMs(q::Mode::Inside, twelve, q::Source::Database, {}, false);
    // The inside query has a fixed 50 ms limit.
    printFigure("words inside 12 letters", insideMs, insideShell, "sqlite3 shell", 50);

    // --- a full permutation of seven letters, 5,040 look-ups
    QStringList candidates;
    // The count is capped at 5,040, and the callback returns true to keep going.
    q::fullPermutations(seven, 5040, [&candidates](const QString& c) {
        candidates << c;
        return true;
    });
    QStringList statements;
    for (const QString& c : candidates)
        statements << lookUpText(c);
    const double lookUpShell = shellMs(db, statements, 3);
    // The baseline for the dictionary source reads the file and decodes it, nothing more.
    const double readMs = timed([&] {
        QFile f(dictionary);
        if (f.open(QIODevice::ReadOnly))
            rt::decodeText(f.readAll());
    });
    // Every source uses a fresh lookup, so each run pays its own look-ups or dictionary load.
    const double s1 = runMs(q::Mode::Full, seven, q::Source::Database, dictionary, true);
    const double s2 = runMs(q::Mode::Full, seven, q::Source::Dictionary, dictionary, true);
    const double s3 =
        runMs(q::Mode::Full, seven, q::Source::DatabaseThenDictionary, dictionary, true);
    // The load alone is printed for reference and checked against no limit.
    const double loadMs = timed([&] {
        rt::GridData grid(q::fbcxColumns());
        q::CandidateLookup fresh;
        fresh.lookUp(kvt::sqlca(), grid, seven, q::Source::Dictionary, dictionary);
    });
    std::printf("dictionary load alone: %.2f ms\n", loadMs);
    printFigure("permutation, source 1", s1, lookUpShell, "shell look-ups", 3 * lookUpShell);
    printFigure("permutation, source 2 (load)", s2, readMs, "read+decode", 3 * readMs);
    // Source 3 uses both the database and the dictionary, so its baseline is the two baselines
    // added.
    printFigure("permutation, source 3 (load)", s3, lookUpShell + readMs, "both summed",
                3 * (lookUpShell + readMs));
    return 0;
}
