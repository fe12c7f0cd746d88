// The dictionary file: 100,000 generated lines (fixed seed; words of 3 to 15
// letters, GBK meanings of 20 to 80 bytes, 1 % with \n marks, 1 % repeated
// words). Load time beside a plain read, decode and line split of the same
// file; look-ups per second beside a walk of the same table. Median of 5.
#include <grid/dictionary.h>
#include <rt/gbk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kLookups = 20000;
constexpr int kScans = 200;

QStringList writeDictionary(const QString& path) {
    QRandomGenerator rng(20261214);
    static const QString hanzi =
        QString::fromUtf8("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可"
                          "主发年动同工也能下过子说产种面而方后多定行学法所民得经");
    QStringList words;
    QString text;
    for (int i = 0; i < kLines; ++i) {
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

template <class F> double medianMs(F run) {
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zd.txt"));
    const QStringList words = writeDictionary(path);
    if (words.isEmpty()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    qsizetype sink = 0;
    const double plain = medianMs([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QStringList lines = rt::decodeText(f.readAll()).split(u'\n');
        sink += lines.size();
    });
    rt::DictionaryTable table;
    const double load = medianMs([&] { sink += table.load(path).rows; });

    QRandomGenerator rng(7);
    QStringList probes;
    for (int i = 0; i < kLookups; ++i)
        probes << (i % 10 ? words[rng.bounded(int(words.size()))]
                          : QStringLiteral("zzzzzzzzzzzzzzzz"));
    const double hashed = medianMs([&] {
        for (const QString& w : probes)
            sink += table.find(w);
    });
    const double scanned = medianMs([&] {
        for (int i = 0; i < kScans; ++i)
            sink += table.scan(probes[i]);
    });
    const double hashedRate = kLookups / (hashed / 1000.0);
    const double scanRate = kScans / (scanned / 1000.0);

    std::printf("dictionary of %d lines (%d entries), median of 5\n", kLines, table.count());
    std::printf("  plain read, decode, split: %8.1f ms\n", plain);
    std::printf("  load:                      %8.1f ms   ratio %.2f   goal: at most 3.00\n", load,
                load / plain);
    std::printf("  look-ups:  %12.0f /s\n", hashedRate);
    std::printf("  walks:     %12.0f /s   ratio %.0f   goal: at least 100\n", scanRate,
                hashedRate / scanRate);
    return sink == -1; // keeps the work from being optimised away
}
