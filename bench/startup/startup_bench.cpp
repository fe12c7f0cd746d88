// Start-up of kvt3 beside a bare Qt window with a 100-row table: from process
// start to the window drawn and the event loop idle, 15 paired runs, medians.
// Run under the display to measure, e.g.  xvfb-run -a build/bench/startup/startup_bench
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds from start to the idle mark the program prints, or -1.
double timeRun(const QString& program, const QString& folder, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    const long long start = nowNs();
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    bool ok = false;
    const long long idle = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? double(idle - start) / 1e6 : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool prepareFolder(const QString& folder) {
    const QString root = QStringLiteral(KVT_SOURCE_DIR);
    QDir(folder).mkpath(QStringLiteral("font"));
    QDir(folder).mkpath(QStringLiteral("data"));
    if (!QFile::copy(root + QStringLiteral("/resources/kvt1.ini"), folder + "/kvt1.ini"))
        return false;
    QFile::setPermissions(folder + "/kvt1.ini", QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(PHONETIC_FONT), folder + "/font/Kvtphone.ttf");
    QProcess sqlite;
    sqlite.setStandardInputFile(root + QStringLiteral("/resources/schema.sql"));
    sqlite.start(QStringLiteral("sqlite3"), {folder + "/kvt.db"});
    return sqlite.waitForFinished() && sqlite.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("kvt3"));
    if (!prepareFolder(folder)) {
        std::fprintf(stderr, "cannot prepare the program folder (is sqlite3 installed?)\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral(".odbc.ini")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    // The first start registers the data source: warm-up, not counted.
    timeRun(QStringLiteral(KVT3_START), folder, env);
    timeRun(QStringLiteral(BARE_WINDOW), folder, env);

    constexpr int runs = 15;
    std::vector<double> bare, kvt3, ratio;
    for (int i = 0; i < runs; ++i) {
        const double b = timeRun(QStringLiteral(BARE_WINDOW), folder, env);
        const double k = timeRun(QStringLiteral(KVT3_START), folder, env);
        if (b <= 0 || k <= 0) {
            std::fprintf(stderr, "run %d did not reach an idle window\n", i + 1);
            return 1;
        }
        bare.push_back(b);
        kvt3.push_back(k);
        ratio.push_back(k / b);
    }
    std::printf("start-up to an idle window, median of %d paired runs\n", runs);
    std::printf("  bare Qt window, 100-row table: %8.1f ms\n", median(bare));
    std::printf("  kvt3:                          %8.1f ms\n", median(kvt3));
    std::printf("  kvt3 / bare (median of pairs): %8.2f   goal: at most 1.50\n", median(ratio));
    return 0;
}
