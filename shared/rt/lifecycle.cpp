/*
 * Keeps two process-wide lists of callbacks: reset hooks, which resetProcessState runs before it
 * returns each service of this layer to its default, and exit hooks, which runExitHooks runs. Both
 * lists run last registered first.
 */
#include "lifecycle.h"

#include "clipboard.h"
#include "clock.h"
#include "hotkeys.h"
#include "keys.h"
#include "launcher.h"
#include "menus.h"
#include "messages.h"
#include "statusline.h"
#include "timing.h"
#include "windows.h"

#include <QList>

namespace rt {

namespace {
QList<std::function<void()>>& resetHooks() {
    static QList<std::function<void()>> hooks;
    return hooks;
}
QList<std::function<void()>>& exitHooks() {
    static QList<std::function<void()>> hooks;
    return hooks;
}
} // namespace

void addResetHook(std::function<void()> hook) {
    resetHooks() << std::move(hook);
}

void resetProcessState() {
    // The programs' own state first: their windows may still use this layer.
    for (auto it = resetHooks().crbegin(); it != resetHooks().crend(); ++it)
        (*it)();
    // Windows are closed before they are removed; each service override is then cleared with
    // nullptr so its default comes back.
    windows().closeAll();
    windows().removeAll();
    windows().clearScripts();
    statusLine().reset();
    setMessageService(nullptr);
    setFileDialogService(nullptr);
    setPopupService(nullptr);
    setClipboardService(nullptr);
    setLauncher(nullptr);
    resetHotKeys();
    Clock::clearFixed();
    setManualClock(false);
    KeyState::clear();
}

void addExitHook(std::function<void()> hook) {
    exitHooks() << std::move(hook);
}

void runExitHooks() {
    // Walks a copy, so a hook that registers another exit hook does not change the list being
    // walked.
    const QList<std::function<void()>> hooks = exitHooks();
    for (auto it = hooks.crbegin(); it != hooks.crend(); ++it)
        (*it)();
}

} // namespace rt
