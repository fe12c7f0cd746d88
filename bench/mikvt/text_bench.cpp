// The companion's text source on 100,000 lines, a hash list and a CSV file,
// each beside reading the same file's bytes, decoding them once and
// splitting the lines. Goal: no load takes more than 4 times as long.
#include <mikvt/review/text_source.h>
#include <mikvt/review/word_list.h>

#include <rt/gbk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;
constexpr int kRuns = 5;

// The best of a few runs, each in a process of its own: the program loads
// once, at start-up, and a heap that earlier runs left behind (glibc keeps
// big freed blocks) would make the later runs faster or slower by chance.
// What a run makes is dropped after its time is taken.
template <typename Made> double best(const std::function<Made()>& step) {
    double least = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            QElapsedTimer t;
            t.start();
            const Made made = step();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            (void)!::write(pipe[1], &ms, sizeof ms);
            ::_exit(0);
        }
        ::close(pipe[1]);
        double ms = -1;
        if (::read(pipe[0], &ms, sizeof ms) == sizeof ms)
            least = std::min(least, ms);
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
    }
    return least;
}

void write(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(rt::toGbk(text)) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QStringList readDecodeSplit(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder gbk("GB18030");
    const QString text = gbk.decode(bytes);
    return text.split(u'\n');
}

using List = std::shared_ptr<rt::GridData>;

void compare(const char* what, const QString& path) {
    const double plain = best<QStringList>([&] { return readDecodeSplit(path); });
    // Into an empty list, as at start-up.
    const double load = best<List>([&] {
        List list = mikvt::makeWordList();
        mikvt::txtload(*list, path);
        return list;
    });
    // The counts, from one more run here: the timed runs end with their processes.
    const qsizetype lines = readDecodeSplit(path).size();
    const int rows = mikvt::txtload(*mikvt::makeWordList(), path).rows;
    std::printf("%-9s %lld lines: read+decode+split %6.1f ms, txtload %6.1f ms (%d rows), "
                "ratio %.2f %s\n",
                what, static_cast<long long>(lines), plain, load, rows, load / plain,
                load <= 4 * plain ? "ok" : "OVER 4x");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString hash, csv; // dropped before the runs
    hash.reserve(kLines * 40);
    csv.reserve(kLines * 40);
    for (int i = 1; i <= kLines; ++i) {
        const QString n = QString::number(i);
        hash += QStringLiteral("word") + n + QStringLiteral("#n. 单词，词语") + n +
                QStringLiteral("#wd") + n + QStringLiteral("\r\n");
        csv += QStringLiteral("word") + n + QStringLiteral(",\"n. 单词, 词语") + n +
               QStringLiteral("\",/ wd") + n + QStringLiteral("/\r\n");
    }
    const QString hashPath = dir.filePath("words.txt");
    const QString csvPath = dir.filePath("words.csv");
    write(hashPath, hash);
    write(csvPath, csv);
    hash.clear();
    csv.clear();
    compare("hash list", hashPath);
    compare("CSV", csvPath);
    return 0;
}
