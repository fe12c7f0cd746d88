#include "app.h"

#include <mikvt/base/errors.h>

#include <rt/application.h>
#include <rt/process.h>

int main(int argc, char** argv) {
    // Always on top and the global keys need the X server, also under a
    // Wayland session.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    rt::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("transparent_win"));
    app.setErrorHandler(&mikvt::systemError);
    mikvt::registerWindows();
    if (!mikvt::startUp())
        rt::halt(rt::HaltMode::Immediate);
    const int code = app.exec();
    rt::halt(rt::HaltMode::Immediate, code);
}
