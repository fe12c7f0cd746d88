#pragma once
// Scripted message boxes and file dialogs, and a halt that throws, for the
// lifetime of one test.
#include "test_env.h"

#include <QApplication>
#include <QTest>
#include <rt/messages.h>
#include <rt/process.h>

#include <functional>
#include <memory>

namespace kvt::test {

struct ScriptedUi {
    rt::ScriptedMessages messages;
    rt::ScriptedFileDialogs dialogs;
    int restarts = 0;

    ScriptedUi();
    ~ScriptedUi();
};

// Thrown by the restart hook, so a restart never returns into the test.
struct Restarted {};

} // namespace kvt::test

// A test main: private environment, a QApplication, scripted boxes nowhere yet.
#define KVT_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv) {                                                             \
        kvt::test::isolateEnvironment();                                                          \
        QApplication app(argc, argv);                                                             \
        app.setQuitOnLastWindowClosed(false);                                                     \
        TestClass tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                     \
    }

namespace kvt::test {
// Several test classes in one executable: each file registers its class,
// and the folder's main runs them all.
using TestFactory = std::function<QObject*()>;
int registerTest(TestFactory factory);
int runRegisteredTests(int argc, char** argv);
} // namespace kvt::test

#define KVT_REGISTER_TEST(TestClass)                                                              \
    static const int kvt_registered_##TestClass =                                                 \
        kvt::test::registerTest([]() -> QObject* { return new TestClass; });

#define KVT_TEST_FOLDER_MAIN()                                                                    \
    int main(int argc, char** argv) {                                                             \
        kvt::test::isolateEnvironment();                                                          \
        QApplication app(argc, argv);                                                             \
        app.setQuitOnLastWindowClosed(false);                                                     \
        return kvt::test::runRegisteredTests(argc, argv);                                         \
    }
