#pragma once
// Scripted message boxes and file dialogs, and a halt that throws, for the
// lifetime of one test.
#include "test_env.h"

#include <QApplication>
#include <QTest>
#include <rt/clipboard.h>
#include <rt/menus.h>
#include <rt/messages.h>
#include <rt/process.h>

#include <QIODevice>

#include <functional>
#include <memory>

namespace kvt::test {

// The fixture of every test that touches the run-time layer: every
// process-wide object starts from its first state (and is put back after),
// boxes, file dialogs, popups and the clipboard are scripted, the clock runs
// by hand, and halt and restart throw instead of ending the test.
struct ScriptedUi {
    rt::ScriptedMessages messages;
    rt::ScriptedFileDialogs dialogs;
    rt::ScriptedPopups popups;
    rt::MemoryClipboard clipboard;
    int restarts = 0;

    ScriptedUi();
    ~ScriptedUi();
};

// A box with a choice or a modal window that a test did not script is
// reported here; the default fails the running test with its title or name.
using UnscriptedHandler = std::function<void(const QString& what)>;
void setUnscriptedHandler(UnscriptedHandler handler); // empty: the default

// A device that fails after a number of bytes: reads give the data up to
// there, writes take that many bytes.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray data, qint64 failAfter);
    QByteArray written;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QByteArray m_data;
    qint64 m_failAfter;
    qint64 m_read = 0;
};

// Thrown by the restart hook, so a restart never returns into the test.
struct Restarted {};

} // namespace kvt::test

// A test main: private environment, a QApplication, scripted boxes nowhere yet.
#define KVT_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv) {                                                              \
        kvt::test::isolateEnvironment();                                                           \
        QApplication app(argc, argv);                                                              \
        app.setQuitOnLastWindowClosed(false);                                                      \
        TestClass tc;                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

namespace kvt::test {
// Several test classes in one executable: each file registers its class,
// and the folder's main runs them all.
using TestFactory = std::function<QObject*()>;
int registerTest(TestFactory factory);
int runRegisteredTests(int argc, char** argv);
} // namespace kvt::test

#define KVT_REGISTER_TEST(TestClass)                                                               \
    static const int kvt_registered_##TestClass =                                                  \
        kvt::test::registerTest([]() -> QObject* { return new TestClass; });

#define KVT_TEST_FOLDER_MAIN()                                                                     \
    int main(int argc, char** argv) {                                                              \
        kvt::test::isolateEnvironment();                                                           \
        QApplication app(argc, argv);                                                              \
        app.setQuitOnLastWindowClosed(false);                                                      \
        return kvt::test::runRegisteredTests(argc, argv);                                          \
    }
