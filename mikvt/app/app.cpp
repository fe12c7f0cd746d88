#include "app.h"

#include "windows.h"

#include <mikvt/base/globals.h>
#include <mikvt/review/w_transp.h>
#include <mikvt/settings/colours.h>
#include <mikvt/settings/w_fxzq.h>
#include <mikvt/settings/w_sgjq.h>

#include <media/audio.h>
#include <rt/environment.h>
#include <rt/error_report.h>
#include <rt/hotkeys.h>
#include <rt/lifecycle.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/windows.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mikvt {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_rjfm"), [] { return new WRjfm; });
    rt::windows().add(QStringLiteral("w_main"), [] {
        auto* w = new WMain;
        w->setAttribute(Qt::WA_DontShowOnScreen); // never shown; its title marks the instance
        return w;
    });
    rt::windows().add(QStringLiteral("w_transp"), [] { return new WTransp; });
    rt::windows().add(QStringLiteral("w_sgjq"), [] { return new WSgjq; });
    rt::windows().add(QStringLiteral("w_cset"), [] { return new WCset; });
    rt::windows().add(QStringLiteral("w_colo"), [] { return new WColo; });
    rt::windows().add(QStringLiteral("w_fxzq"), [] { return new WFxzq; });
    registerProcessHooks();
}

void registerProcessHooks() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    rt::addResetHook([] {
        kvt::releaseAudio();
        resetGlobals();
    });
    // A restarted companion must find its keys free: its parent lets go of
    // them, and the X server has the ungrabs before the parent ends.
    rt::addExitHook([] {
        rt::hotKeys().releaseAll();
        kvt::releaseAudio();
    });
    // A fault right after a fault restart would loop: end instead.
    rt::setRestartRefusal(&rt::tellRestartRefused);
}

namespace {
// The set-up holds the event loop for seconds: the cover must be on screen
// before it starts, or the user sees nothing and starts the program again.
// Keys and clicks wait meanwhile.
void paintNow(QWidget* cover) {
    if (!cover || !cover->isVisible())
        return;
    const auto exposed = [cover] {
        return cover->windowHandle() && cover->windowHandle()->isExposed();
    };
    // Its end wakes the wait and ends it should no expose come.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(1000);
    while (!exposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    if (exposed())
        cover->repaint();
}
} // namespace

bool startUp() {
    Globals& G = g();
    G.newheight1 = rt::screenSize().height();
    G.newwidth1 = rt::screenSize().width();
    paintNow(rt::windows().open(QStringLiteral("w_rjfm")));
    rt::windows().open(QStringLiteral("w_main"));
    return rt::windows().isOpen(QStringLiteral("w_transp"));
}

} // namespace mikvt
