/*
 * Program entry: names the application, installs the error handler, registers the windows, runs
 * start-up and the event loop, then halts at once with the loop's code.
 */
#include "app.h"

#include <kvt3/base/errors.h>

#include <rt/application.h>
#include <rt/process.h>

int main(int argc, char** argv) {
    rt::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("mm"));
    app.setErrorHandler(&kvt3::systemError);
    kvt3::registerWindows();
    if (!kvt3::startUp())
        rt::halt(rt::HaltMode::Immediate);
    const int code = app.exec();
    rt::halt(rt::HaltMode::Immediate, code);
}
