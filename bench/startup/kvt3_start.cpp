// kvt3's own start-up, timed until the main window is usable, and on until
// its first activation's speech set-up has run.
#include "idle_probe.h"

#include <kvt3/app/app.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/frame/w_main.h>
#include <rt/application.h>
#include <rt/process.h>
#include <rt/windows.h>

int main(int argc, char** argv) {
    bench::markPhase("main");
    rt::Application app(argc, argv);
    bench::markPhase("application");
    bench::watchFirstFrame();
    app.setApplicationName(QStringLiteral("mm"));
    app.setErrorHandler(&kvt3::systemError);
    kvt3::registerWindows();
    auto main = [] { return rt::windows().find<kvt3::WMain>(QStringLiteral("w_main")); };
    // Usable once drawn with its list; done once the speech set-up, which
    // waits for the audio module, got through or ended early with its code.
    bench::printWhenIdle(
        main, [] { return true; },
        [main] {
            if (main()->sxmain && kvt3::g().index1 >= 0)
                return false;
            bench::markPhase("speech set-up done");
            return true;
        });
    if (!kvt3::startUp())
        rt::halt(rt::HaltMode::Immediate);
    bench::markPhase("list filled"); // the main window fills its review list as it opens
    const int code = app.exec();
    rt::halt(rt::HaltMode::Immediate, code);
}
