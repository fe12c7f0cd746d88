// Start-up of kvt3 beside a bare Qt window with a 100-row table: each phase
// from the process launch to the window usable (mapped, painted, list
// filled, event loop idle), 15 paired runs, medians.
// Run under the display to measure, e.g.  xvfb-run -a build/bench/startup/startup_bench
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The phases the program printed, in milliseconds from its launch; "idle"
// is the window usable. Empty when the run did not reach an idle window.
using Phases = std::map<std::string, double>;

// Launches the program in the given folder and environment and stamps the launch on the same
// steady clock the probe reads. Each printed line becomes milliseconds since launch. A run still
// going after 60 s is killed and yields an empty map. Example: a phase printed at start +
// 250,000,000 ns becomes 250.0 ms.
Phases timeRun(const QString& program, const QString& folder, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    const long long start = nowNs();
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    Phases phases;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        bool ok = false;
        if (parts.size() == 3 && parts[0] == "phase") {
            const long long ns = parts[2].toLongLong(&ok);
            if (ok)
                phases[QByteArray(parts[1]).replace('_', ' ').toStdString()] =
                    double(ns - start) / 1e6;
        } else if (parts.size() == 2 && parts[0] == "idle") {
            const long long ns = parts[1].toLongLong(&ok);
            if (ok)
                phases["idle"] = double(ns - start) / 1e6;
        } else if (parts.size() == 2 && parts[0] == "libraries") {
            const int n = parts[1].toInt(&ok);
            if (ok)
                phases["libraries"] = n; // a count, not a time
        }
    }
    // A run without an idle line never reached a usable window, whatever else it printed, so all
    // of its phases are dropped.
    if (!phases.count("idle"))
        return {};
    return phases;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With an even count this takes the upper middle: of four values, the third smallest.
    return v[v.size() / 2];
}

// Builds the folder the started programs run in: font and data folders, a copy of the settings
// file, the phonetic font, and a database made by feeding the schema to the sqlite3 shell. Only
// the settings copy and the shell's exit code decide the result; the font copy does not affect it.
bool prepareFolder(const QString& folder) {
    const QString root = QStringLiteral(KVT_SOURCE_DIR);
    QDir(folder).mkpath(QStringLiteral("font"));
    QDir(folder).mkpath(QStringLiteral("data"));
    if (!QFile::copy(root + QStringLiteral("/resources/kvt1.ini"), folder + "/kvt1.ini"))
        return false;
    // Gives the owner read and write on the copy, so the program can write its settings into it.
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
    // HOME, the ODBC settings file and the runtime folder all point into the temporary folder, so
    // every run starts from the same state and leaves the user's own files alone.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral(".odbc.ini")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    // The first start registers the data source: warm-up, not counted.
    timeRun(QStringLiteral(KVT3_START), folder, env);
    // The bare window gets a warm-up as well, so neither program's first timed run is its first
    // start.
    timeRun(QStringLiteral(BARE_WINDOW), folder, env);

    constexpr int runs = 15;
    std::map<std::string, std::vector<double>> bare, kvt3;
    std::vector<double> ratio;
    // Each pair runs bare first and then kvt3 back to back. Any run that fails to reach idle ends
    // the bench with no table.
    for (int i = 0; i < runs; ++i) {
        const Phases b = timeRun(QStringLiteral(BARE_WINDOW), folder, env);
        const Phases k = timeRun(QStringLiteral(KVT3_START), folder, env);
        if (b.empty() || k.empty()) {
            std::fprintf(stderr, "run %d did not reach an idle window\n", i + 1);
            return 1;
        }
        for (const auto& [name, ms] : b)
            bare[name].push_back(ms);
        for (const auto& [name, ms] : k)
            kvt3[name].push_back(ms);
        // The ratio is taken per pair and its median reported, not the ratio of the two medians;
        // idles of 200 and 260 ms give 1.30.
        ratio.push_back(k.at("idle") / b.at("idle"));
    }
    auto cell = [](const std::map<std::string, std::vector<double>>& m, const char* name) {
        const auto it = m.find(name);
        // A phase that one program never printed, such as the speech set-up for the bare window,
        // shows as a dash.
        return it == m.end() ? std::string("       -") : [&] {
            char text[32];
            std::snprintf(text, sizeof text, "%8.1f", median(it->second));
            return std::string(text);
        }();
    };
    std::printf("start-up, ms from the process launch, median of %d paired runs\n", runs);
    std::printf("  %-20s %10s %10s\n", "phase", "bare Qt", "kvt3");
    for (const char* name : {"main", "application", "list filled", "window mapped", "first paint",
                             "idle", "speech set-up done"})
        std::printf("  %-20s %10s %10s\n", name, cell(bare, name).c_str(),
                    cell(kvt3, name).c_str());
    // The library count goes through the same median and is printed with one decimal, even though
    // it is a count.
    std::printf("  %-20s %10s %10s\n", "libraries at paint", cell(bare, "libraries").c_str(),
                cell(kvt3, "libraries").c_str());
    std::printf("  (bare Qt: a window with a 100-row table; idle: mapped, painted, list filled,\n"
                "   event loop idle; kvt3's speech set-up waits for the audio module, loaded\n"
                "   on a worker thread after the first paint)\n");
    std::printf("  kvt3 / bare at idle (median of pairs): %.2f   goal: at most 1.40\n",
                median(ratio));
    return 0;
}
