// Dictionary files of 5,104 and 100,000 generated lines in GBK (fixed seed;
// words of 3 to 15 letters, meanings of 20 to 80 bytes, 1 % with \n marks,
// 1 % repeated words). Load time beside the least any load must do: read the
// file, decode it once as GB18030 and split it into lines; look-ups per
// second beside a walk of the same table. Medians, both sides taken in turn.
#include <grid/dictionary.h>
#include <rt/gbk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLookups = 20000;
constexpr int kScans = 200;
constexpr int kRuns = 9;

QStringList writeDictionary(const QString& path, int lines) {
    QRandomGenerator rng(20261214);
    static const QString hanzi =
        QString::fromUtf8("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可"
                          "主发年动同工也能下过子说产种面而方后多定行学法所民得经");
    QStringList words;
    QString text;
    for (int i = 0; i < lines; ++i) {
        QString word;
        if (i > 0 && rng.bounded(100) == 0) {
            word = words[rng.bounded(int(words.size()))];
        } else {
            const int letters = 3 + rng.bounded(13);
            for (int k = 0; k < letters; ++k)
                word += QChar(u'a' + rng.bounded(26));
        }
        words << word;
        QString meaning;
        const int chars = 10 + rng.bounded(31); // 2 GBK bytes each: 20 to 80
        for (int k = 0; k < chars; ++k)
            meaning += hanzi[rng.bounded(int(hanzi.size()))];
        if (rng.bounded(100) == 0)
            meaning.insert(chars / 2, QStringLiteral("\\n"));
        text += word + u'\t' + meaning + u'\n';
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(rt::toGbk(text));
    return words;
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

template <class F> double elapsedMs(F run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Load {
    double plain = 0, load = 0;
};

// Runs taken in turn, so that a busy moment of the machine weighs on both.
Load timeLoad(const QString& path, rt::DictionaryTable& table, qsizetype& sink) {
    std::vector<double> plain, load;
    for (int i = 0; i < kRuns; ++i) {
        plain.push_back(elapsedMs([&] {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return;
            QStringDecoder dec("GB18030");
            const QString text = dec.decode(f.readAll());
            sink += text.split(u'\n').size();
        }));
        load.push_back(elapsedMs([&] { sink += table.load(path).rows; }));
    }
    return {median(plain), median(load)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qsizetype sink = 0;
    QStringList words;
    rt::DictionaryTable table;
    std::printf("dictionary load, GBK, median of %d\n", kRuns);
    std::printf("  %7s  %22s  %8s  %6s\n", "lines", "read, decode, split", "load", "ratio");
    for (const int lines : {5104, 100000}) {
        const QString path = dir.filePath(QStringLiteral("zd%1.txt").arg(lines));
        words = writeDictionary(path, lines);
        if (words.isEmpty()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const Load t = timeLoad(path, table, sink);
        std::printf("  %7d  %19.2f ms  %5.2f ms  %6.2f   goal: at most 2.50\n", lines, t.plain,
                    t.load, t.load / t.plain);
    }

    QRandomGenerator rng(7);
    QStringList probes;
    for (int i = 0; i < kLookups; ++i)
        probes << (i % 10 ? words[rng.bounded(int(words.size()))]
                          : QStringLiteral("zzzzzzzzzzzzzzzz"));
    std::vector<double> hashed, scanned;
    for (int i = 0; i < 5; ++i) {
        hashed.push_back(elapsedMs([&] {
            for (const QString& w : probes)
                sink += table.find(w);
        }));
        scanned.push_back(elapsedMs([&] {
            for (int k = 0; k < kScans; ++k)
                sink += table.scan(probes[k]);
        }));
    }
    const double hashedRate = kLookups / (median(hashed) / 1000.0);
    const double scanRate = kScans / (median(scanned) / 1000.0);
    std::printf("%d lines (%d entries), median of 5\n", int(words.size()), table.count());
    std::printf("  look-ups:  %12.0f /s\n", hashedRate);
    std::printf("  walks:     %12.0f /s   ratio %.0f   goal: at least 100\n", scanRate,
                hashedRate / scanRate);
    return sink == -1; // keeps the work from being optimised away
}
