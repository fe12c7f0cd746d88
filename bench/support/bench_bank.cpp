/*
 * Builds the bench data from fixed seeds. An in-memory entry list is made once, then written out
 * as an SQLite bank, a GBK dictionary and TAB or CSV word files. A runner times the same
 * statements in the sqlite3 shell. Every writer reads entries(), so the bank's words, the
 * dictionary's even lines and the word files agree. Each writer that draws more random values uses
 * its own seed offset, so those draws never disturb the entry list.
 */
#include "bench_bank.h"

#include <rt/gbk.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace kvt::bench {

namespace {

// Base seed. makeBank uses kSeed + 1 and writeDictionary uses kSeed + 2, so their streams stay
// apart from the entry list's.
constexpr quint32 kSeed = 20261214;

// A fixed pool of Chinese characters from which meanings, rhyme parts and titles are drawn.
const QString& hanzi() {
    static const QString text =
        QString::fromUtf8("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可"
                          "主发年动同工也能下过子说产种面而方后多定行学法所民得经");
    return text;
}

QString chinese(QRandomGenerator& rng, int chars) {
    QString out;
    for (int k = 0; k < chars; ++k)
        out += hanzi()[rng.bounded(int(hanzi().size()))];
    return out;
}

// The length includes both bounds: letters(rng, 3, 12) draws 3 + bounded(10), so from 3 to 12
// letters.
QString letters(QRandomGenerator& rng, int from, int to) {
    QString word;
    const int n = from + rng.bounded(to - from + 1);
    for (int k = 0; k < n; ++k)
        word += QChar(u'a' + rng.bounded(26));
    return word;
}

// One bank record; its fields carry the names of the fb columns they are inserted into.
struct Entry {
    QString da, lx2, lx3, qbf, hbf;
};

// The whole bank, the same on every call.
const QList<Entry>& entries() {
    // Built inside a static initializer on the first call, so every later call and every writer
    // sees the same list without drawing again.
    static const QList<Entry> all = [] {
        QRandomGenerator rng(kSeed);
        QList<Entry> out;
        out.reserve(kBankWords);
        for (int i = 0; i < kBankWords; ++i) {
            Entry e;
            // 2 % repeat an earlier word, so the duplicate view has work.
            e.da = i > 0 && rng.bounded(50) == 0 ? out[rng.bounded(i)].da : letters(rng, 3, 12);
            // The word between slashes, a space, then 2 to 6 characters, for example "/cat/ "
            // followed by four characters.
            e.lx2 = u'/' + e.da + QStringLiteral("/ ") + chinese(rng, 2 + rng.bounded(5));
            if (rng.bounded(100) == 0)
                e.lx2 += kMeaningMark;
            // About one entry in ten gets an 8-character lx3; the rest leave it empty.
            e.lx3 = rng.bounded(10) == 0 ? chinese(rng, 8) : QString();
            e.qbf = chinese(rng, 2 + rng.bounded(3));
            e.hbf = chinese(rng, 2 + rng.bounded(3));
            out << e;
        }
        return out;
    }();
    return all;
}

} // namespace

QStringList bankWords() {
    QStringList words;
    words.reserve(kBankWords);
    for (const Entry& e : entries())
        words << e.da;
    return words;
}

QString makeBank(const QString& path) {
    // The old file is removed first so the schema runs on an empty database.
    QFile::remove(path);
    QFile schema(QStringLiteral(KVT_SOURCE_DIR "/resources/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return QStringLiteral("no schema");
    const QString connection = QStringLiteral("bench_bank_maker");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        QString sql;
        // Lines starting with -- are dropped before the split on ';', so a semicolon inside a
        // comment line cannot cut a statement in two.
        for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n'))
            if (!line.startsWith(QLatin1String("--")))
                sql += line + u'\n';
        for (const QString& statement : sql.split(u';', Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty() && !q.exec(statement))
                error = q.lastError().text();
        // All inserts share one transaction and are committed once at the end.
        db.transaction();
        QRandomGenerator rng(kSeed + 1);
        // Rounds up: 100,000 words in groups of 12 give 8,334 groups, and the last group holds 4
        // words.
        const int groups = (kBankWords + kGroupSize - 1) / kGroupSize;
        q.prepare(QStringLiteral("INSERT INTO zb (xh, szbm, bmlx, bt, cs, dq, sj) "
                                 "VALUES (?, ?, ?, ?, ?, 0, ?)"));
        for (int g = 1; g <= groups; ++g) {
            // Some titles repeat, as learners reuse them.
            const QString title = rng.bounded(20) == 0
                                      ? QStringLiteral("复习") + QString::number(g % 7)
                                      : QStringLiteral("第%1组").arg(g);
            q.addBindValue(g);
            q.addBindValue(QString::number(rng.bounded(1000)));
            q.addBindValue(chinese(rng, 6));
            q.addBindValue(title);
            q.addBindValue(rng.bounded(5));
            // Month and day are zero-padded to two digits. Days stop at 28 so that every month has
            // them.
            q.addBindValue(QStringLiteral("2026-%1-%2")
                               .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                               .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0')));
            if (!q.exec())
                error = q.lastError().text();
        }
        q.prepare(QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const QList<Entry>& all = entries();
        for (int i = 0; i < all.size(); ++i) {
            const Entry& e = all[i];
            // Record i goes to group i / 12 + 1 at position i % 12 + 1. Record 13 (i = 12) is
            // group 2, position 1.
            q.addBindValue(i / kGroupSize + 1);
            q.addBindValue(i % kGroupSize + 1);
            q.addBindValue(e.da);
            q.addBindValue(e.lx2);
            q.addBindValue(e.lx3);
            q.addBindValue(e.qbf);
            q.addBindValue(e.hbf);
            if (!q.exec())
                error = q.lastError().text();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

bool writeDictionary(const QString& path, int lines) {
    QRandomGenerator rng(kSeed + 2);
    const QList<Entry>& all = entries();
    QString text;
    for (int i = 0; i < lines; ++i) {
        const QString word = i % 2 == 0 && i / 2 < all.size() ? all[i / 2].da : letters(rng, 3, 15);
        QString meaning = chinese(rng, 10 + rng.bounded(31));
        if (rng.bounded(100) == 0)
            meaning.insert(5, QStringLiteral("\\n"));
        text += word + u'\t' + meaning + QStringLiteral("\r\n");
    }
    QFile f(path);
    // The text is written GBK-encoded. The result is false if the file cannot be opened or the
    // write fails.
    return f.open(QIODevice::WriteOnly) && f.write(rt::toGbk(text)) >= 0;
}

namespace {
bool writeWordFile(const QString& path, int lines, bool csv) {
    const QList<Entry>& all = entries();
    QString text;
    for (int i = 0; i < lines; ++i) {
        // Lines wrap around the entry list, so a file with more lines than words starts over from
        // the first entry.
        const Entry& e = all[i % all.size()];
        if (csv)
            text += e.da + QStringLiteral(",\"") + QString(e.lx2).replace(u'"', "\"\"") +
                    QStringLiteral("\"\r\n");
        else
            text += e.da + u'\t' + e.lx2 + QStringLiteral("\r\n");
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(rt::toGbk(text)) >= 0;
}
} // namespace

bool writeTabFile(const QString& path, int lines) {
    return writeWordFile(path, lines, false);
}

bool writeCsvFile(const QString& path, int lines) {
    return writeWordFile(path, lines, true);
}

double shellMs(const QString& database, const QStringList& statements, int runs) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("bank.db"));
    if (!dir.isValid() || !QFile::copy(database, copy))
        return -1;
    // What the program wrote last may still stand in the write-ahead log.
    for (const char* part : {"-wal", "-shm"})
        if (QFile::exists(database + QLatin1String(part)))
            QFile::copy(database + QLatin1String(part), copy + QLatin1String(part));
    QString script = QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\n"
                                    ".output /dev/null\n");
    // One warm-up pass, then timed passes; the statements of a pass add up.
    for (int run = 0; run <= runs; ++run) {
        script += run == 1 ? QStringLiteral(".timer on\n") : QString();
        for (const QString& s : statements)
            script += s + QStringLiteral(";\n");
        // A marker printed after each pass; it is not parsed.
        script += QStringLiteral(".print --pass\n");
    }
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sqlite3"), {copy});
    if (!shell.waitForStarted())
        return -1;
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000))
        return -1;
    // The timer lines are written even with the rows sent to /dev/null.
    const QString out = QString::fromUtf8(shell.readAll());
    static const QRegularExpression time(QStringLiteral("Run Time: real ([0-9.]+)"));
    std::vector<double> totals;
    double pass = 0;
    int seen = 0;
    // Timer lines are summed in groups of one per statement, so each total is one pass. Two
    // statements at 0.010 and 0.004 s give a 14 ms pass.
    for (auto m = time.globalMatch(out); m.hasNext();) {
        pass += m.next().captured(1).toDouble() * 1000;
        if (++seen == statements.size()) {
            totals.push_back(pass);
            pass = 0;
            seen = 0;
        }
    }
    // The header's median returns -1 when no timer line was found.
    return median(totals);
}

} // namespace kvt::bench
