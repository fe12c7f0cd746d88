/*
 * Wires the program together. registerWindows lets each subsystem register its windows, points the
 * hint mode at the global setting, and adds the process hooks once. startUp records the screen
 * size and the date, checks the single-instance lock, runs the login window, and reports whether
 * the main window ended up open. main calls registerWindows before startUp.
 */
#include "app.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/register.h>
#include <kvt3/drills/register.h>
#include <kvt3/editing/register.h>
#include <kvt3/frame/register.h>
#include <kvt3/frame/review.h>
#include <kvt3/import/register.h>
#include <kvt3/learning/register.h>
#include <kvt3/query/register.h>
#include <kvt3/rename/register.h>
#include <kvt3/selftest/register.h>
#include <kvt3/settings/register.h>

#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/error_report.h>
#include <rt/lifecycle.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/statusline.h>
#include <rt/windows.h>
#include <ui/tooltips.h>

namespace kvt3 {

void registerWindows() {
    // Each subsystem names its own windows.
    frame::registerWindows();
    common::registerWindows();
    editing::registerWindows();
    selftest::registerWindows();
    drills::registerWindows();
    learning::registerWindows();
    rename::registerWindows();
    settings::registerWindows();
    query::registerWindows();
    kvt3::import::registerWindows();
    kvt::setHintModeSource([] { return g().g_tsfs; });
    registerProcessHooks();
}

void registerProcessHooks() {
    // The static guard makes any second call do nothing, so the hooks are never added twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // On reset, audio is released and the speech factory and hint source are cleared before the
    // globals the hint source reads are reset.
    rt::addResetHook([] {
        releaseAudio();
        setSpeechFactory({});
        kvt::setHintModeSource({});
        resetGlobals();
    });
    rt::addExitHook([] { releaseAudio(); });
    // A fault right after a fault restart would loop: end instead.
    rt::setRestartRefusal(&rt::tellRestartRefused);
}

bool startUp() {
    Globals& G = g();
    G.newheight1 = rt::screenSize().height();
    G.newwidth1 = rt::screenSize().width();
    // A fixed 1024 x 768 reference size, kept beside the real screen size stored just above.
    G.oldheight = 768;
    G.oldwidth = 1024;
    rt::statusLine().setDefaultText(defaultStatusText(0));
    G.dqsj = rt::Clock::today();
    // An empty lock path means there is no folder for the lock, so the program stops before trying
    // to take it.
    if (rt::singleInstanceLockPath(QStringLiteral("kvt3")).isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), rt::noRuntimeFolderText(), rt::Icon::StopSign);
        rt::halt(rt::HaltMode::Immediate);
    }
    if (!rt::acquireSingleInstance(QStringLiteral("kvt3"))) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("系统已经运行"));
        rt::halt(rt::HaltMode::Immediate);
    }
    rt::windows().exec(QStringLiteral("w_login"));
    // exec returns once login ends. Start-up counts as done only if login left the main window
    // open.
    return rt::windows().isOpen(QStringLiteral("w_main"));
}

} // namespace kvt3
