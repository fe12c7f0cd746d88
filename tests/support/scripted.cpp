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

namespace kvt::test {
namespace {
QList<TestFactory>& factories() {
    static QList<TestFactory> list;
    return list;
}
} // namespace

int registerTest(TestFactory factory) {
    factories() << std::move(factory);
    return int(factories().size());
}

int runRegisteredTests(int argc, char** argv) {
    int failed = 0;
    for (const TestFactory& make : factories()) {
        std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
} // namespace kvt::test
