#include "scripted.h"

#include <rt/windows.h>

namespace kvt::test {

ScriptedUi::ScriptedUi() {
    rt::setMessageService(&messages);
    rt::setFileDialogService(&dialogs);
    rt::setHaltHook([](rt::HaltMode mode, int code) { throw rt::Halted{mode, code}; });
    rt::setRestartHook([this] {
        ++restarts;
        throw Restarted{};
    });
}

ScriptedUi::~ScriptedUi() {
    rt::setMessageService(nullptr);
    rt::setFileDialogService(nullptr);
    rt::setHaltHook({});
    rt::setRestartHook({});
    rt::windows().clearScripts();
}

} // namespace kvt::test
