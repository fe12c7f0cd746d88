/*
 * Installs the scripted services a test runs against and keeps the registry of test classes for
 * executables holding several. ScriptedUi points the run-time's message, dialog, popup and
 * clipboard services at its own members and turns halt and restart into exceptions. Its destructor
 * resets process state again. FailingDevice hands out and takes bytes up to a limit, and
 * registerTest with runRegisteredTests collect factories during static initialisation and run each
 * class in turn.
 */
#include "scripted.h"

#include <rt/keys.h>
#include <rt/lifecycle.h>
#include <rt/timing.h>
#include <rt/windows.h>

namespace kvt::test {

namespace {
UnscriptedHandler g_unscripted;

// With no handler set, an unscripted box or window fails the running test, naming it.
void reportUnscripted(const QString& what) {
    if (g_unscripted)
        g_unscripted(what);
    else
        QTest::qFail(qPrintable(QStringLiteral("not scripted: ") + what), __FILE__, __LINE__);
}
} // namespace

void setUnscriptedHandler(UnscriptedHandler handler) {
    g_unscripted = std::move(handler);
}

ScriptedUi::ScriptedUi() {
    rt::resetProcessState();
    messages.unscripted = [](const QString& title) { reportUnscripted(title); };
    // The services point at members of this object, so it must outlive any use of them.
    rt::setMessageService(&messages);
    rt::setFileDialogService(&dialogs);
    rt::setPopupService(&popups);
    rt::setClipboardService(&clipboard);
    rt::windows().setUnscriptedModal([](const QString& name) { reportUnscripted(name); });
    rt::KeyState::install();
    rt::setManualClock(true);
    rt::setHaltHook([](rt::HaltMode mode, int code) { throw rt::Halted{mode, code}; });
    rt::setRestartHook([this] {
        ++restarts;
        throw Restarted{};
    });
}

ScriptedUi::~ScriptedUi() {
    rt::resetProcessState();
    rt::windows().setUnscriptedModal({});
    rt::setHaltHook({});
    rt::setRestartHook({});
}

FailingDevice::FailingDevice(QByteArray data, qint64 failAfter)
    : m_data(std::move(data)), m_failAfter(failAfter) {}

qint64 FailingDevice::readData(char* data, qint64 maxSize) {
    // Example: 10 bytes with failAfter 4, a read of 8 gives 4 and the next read gives -1 with an
    // error string.
    const qint64 left = qMin<qint64>(m_data.size(), m_failAfter) - m_read;
    if (left <= 0) {
        setErrorString(QStringLiteral("read failed"));
        return -1;
    }
    const qint64 n = qMin(left, maxSize);
    memcpy(data, m_data.constData() + m_read, size_t(n));
    m_read += n;
    return n;
}

qint64 FailingDevice::writeData(const char* data, qint64 size) {
    // Writes are limited by failAfter alone: with failAfter 4, writing 6 bytes takes 4 and the
    // next write fails.
    const qint64 room = m_failAfter - written.size();
    if (room <= 0) {
        setErrorString(QStringLiteral("write failed"));
        return -1;
    }
    const qint64 n = qMin(room, size);
    written.append(data, n);
    return n;
}

} // namespace kvt::test

namespace kvt::test {
namespace {
QList<TestFactory>& factories() {
    // A function-local static is made on first use, so registrations from other files' static
    // initialisers find it ready.
    static QList<TestFactory> list;
    return list;
}
} // namespace

int registerTest(TestFactory factory) {
    factories() << std::move(factory);
    // The count is returned so KVT_REGISTER_TEST can store it in a static, which makes the
    // registration run before main.
    return int(factories().size());
}

int runRegisteredTests(int argc, char** argv) {
    int failed = 0;
    for (const TestFactory& make : factories()) {
        std::unique_ptr<QObject> test(make());
        // qExec returns the class's number of failed tests, so the result is the total over all
        // classes; each test object is destroyed after its run.
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}
} // namespace kvt::test
