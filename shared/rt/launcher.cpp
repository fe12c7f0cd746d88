/*
 * Opens files or URLs through QDesktopServices and starts programs detached through QProcess, with
 * a process-wide override slot and a recording Launcher for tests that logs each call and returns
 * its succeed flag.
 */
#include "launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace rt {

namespace {
class DesktopLauncher : public Launcher {
public:
    bool openWithAssociatedProgram(const QString& pathOrUrl) override {
        // An existing local path becomes a file URL; anything else is parsed as a URL.
        const QUrl url =
            QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool runProgram(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

Launcher* g_launcher = nullptr;
} // namespace

Launcher& launcher() {
    static DesktopLauncher desktop;
    // The override when one is set; it is never deleted here.
    return g_launcher ? *g_launcher : desktop;
}

void setLauncher(Launcher* l) {
    g_launcher = l;
}

bool RecordingLauncher::openWithAssociatedProgram(const QString& pathOrUrl) {
    opened << pathOrUrl;
    return succeed;
}

bool RecordingLauncher::runProgram(const QString& program, const QStringList& arguments) {
    ran << (QStringList{program} + arguments);
    return succeed;
}

} // namespace rt
