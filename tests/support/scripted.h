#pragma once
// Scripted message boxes and file dialogs, and a halt that throws, for the
// lifetime of one test.
#include "test_env.h"

#include <QApplication>
#include <QTest>
#include <rt/messages.h>
#include <rt/process.h>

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
