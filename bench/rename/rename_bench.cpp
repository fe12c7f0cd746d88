// A generated tree of 10,000 files in 100 folders. The listing into the
// rename list beside a sorted walk of the same tree (QDir::entryList per
// folder, names in case-insensitive order, links not followed), and the
// preview of operation 9 beside converting every name to GBK and back.
// Medians of nine runs, both sides taken in turn.
#include <grid/grid_data.h>
#include <kvt3/rename/name_ops.h>
#include <kvt3/rename/rename_list.h>
#include <rt/gbk.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kFolders = 100;
// 100 folders of 100 files give the 10,000 files.
constexpr int kFilesPerFolder = 100;
constexpr int kRuns = 9;

// Takes a copy and returns the middle value after sorting; for nine runs that is index 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// nsecsElapsed is divided by 1e6 to give milliseconds with a fraction.
double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Folders and files are listed together in case-insensitive name order without links, and each
// folder is walked depth-first where it falls in that order.
void walk(const QString& folder, QStringList& out) {
    QDir dir(folder);
    QStringList names =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isDir())
            walk(path, out);
        else
            out << path;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    for (int f = 0; f < kFolders; ++f) {
        // Folder names are Lesson000 to Lesson099, padded to three digits.
        const QString folder =
            QStringLiteral("%1/Lesson%2").arg(tmp.path()).arg(f, 3, 10, QChar('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            // A name is the index in its folder, Word, and the overall index: folder 3, file 7
            // gives 7Word307.mp3. Opening for write creates the file empty.
            QFile file(
                QStringLiteral("%1/%2Word%3.mp3").arg(folder).arg(i).arg(f * kFilesPerFolder + i));
            if (!file.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
    }
    std::vector<double> listing, walking, numbering, converting;
    rt::GridData grid(kvt3::rename::renameColumns());
    for (int run = 0; run < kRuns; ++run) {
        listing.push_back(timed([&] {
            kvt3::rename::addRows(grid, kvt3::rename::listTree(tmp.path(), false), true, false);
        }));
        QStringList paths;
        walking.push_back(timed([&] { walk(tmp.path(), paths); }));
        // The listing and the walk must find the same number of files in every run, or the bench
        // stops.
        if (grid.rowCount() != paths.size()) {
            std::fprintf(stderr, "listed %d, walked %d\n", grid.rowCount(), int(paths.size()));
            return 1;
        }
        // The names are copied from the filey column before the preview, so the conversion
        // baseline works on the same names.
        const QStringList names = [&] {
            QStringList n;
            for (int r = 1; r <= grid.rowCount(); ++r)
                n << grid.item(r, QStringLiteral("filey")).toString();
            return n;
        }();
        // Operation 9 is previewed with step 1.
        numbering.push_back(timed([&] { kvt3::rename::preview(grid, '9', {.step = 1}, false); }));
        QStringList back;
        converting.push_back(timed([&] {
            for (const QString& n : names)
                back << rt::fromGbk(rt::toGbk(n));
        }));
    }
    const double l = median(listing), w = median(walking);
    const double n = median(numbering), c = median(converting);
    std::printf("files: %d in %d folders\n", kFolders * kFilesPerFolder, kFolders);
    // The goal of 3 is only printed; the exit code is 0 either way.
    std::printf("listing into the list: %.1f ms; sorted walk: %.1f ms; ratio %.2f (goal <= 3)\n", l,
                w, l / w);
    std::printf(
        "preview of operation 9: %.1f ms; GBK there and back: %.1f ms; ratio %.2f (goal <= 3)\n", n,
        c, n / c);
    return 0;
}
