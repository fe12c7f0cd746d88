// The companion as its main starts it. With "close" its word window is
// closed the way a window manager closes it; otherwise it ends with 0 once
// the word window is open, showing that a start runs normally. A stop box
// would wait for a user: the test that starts it then sees no end.
#include <mikvt/app/app.h>
#include <mikvt/base/errors.h>

#include <rt/application.h>
#include <rt/process.h>
#include <rt/windows.h>

#include <QTimer>
#include <QWindow>

int main(int argc, char** argv) {
    rt::Application app(argc, argv);
    app.setErrorHandler(&mikvt::systemError);
    mikvt::registerWindows();
    if (!mikvt::startUp())
        return 3;
    const bool close = argc > 1 && qstrcmp(argv[1], "close") == 0;
    QTimer::singleShot(0, [close] {
        QWidget* w = rt::windows().find(QStringLiteral("w_transp"));
        if (!close || !w)
            rt::halt(rt::HaltMode::Immediate, w ? 0 : 4);
        w->windowHandle()->close(); // through the platform, as the desktop's close
    });
    app.exec();
    return 5; // the loop ended without the program's own end
}
