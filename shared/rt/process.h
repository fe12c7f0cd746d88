#pragma once
// The ends of a program: single instance, halt and restart.
#include <QString>
#include <QStringList>
#include <functional>

namespace rt {

enum class HaltMode {
    Immediate, // no close processing
    Orderly,   // every open window's close event runs first
};

// What a test's halt hook throws, so a halt never returns into the caller.
struct Halted {
    HaltMode mode;
    int exitCode;
};

using HaltHook = std::function<void(HaltMode, int)>;
void setHaltHook(HaltHook hook);

// Runs the exit hooks, rolls back a transaction left open and closes the
// database connections, then ends the process.
[[noreturn]] void halt(HaltMode mode = HaltMode::Immediate, int exitCode = 0);

// True when this process is the only running instance of the program; the
// lock lasts until the process ends. Finds hidden instances too.
bool acquireSingleInstance(const QString& program);
// Where that lock lies, in this user's own runtime folder; a program may keep
// other files beside it. "" when the user has no such folder (one another
// user owns): the program cannot run safely and says so.
QString singleInstanceLockPath(const QString& program);
// The words for that case.
QString noRuntimeFolderText();
void releaseSingleInstance();

// A restart starts the same program with the same arguments in a new process
// and ends this one. Only restarts after a fault count: a process that was
// itself started by a fault restart less than a minute ago is not restarted
// for a fault again, so a fault at start cannot loop. The refusal handler
// then runs (it tells the user and ends); without one the process ends
// with code 1.
enum class RestartReason { Fault, Requested };
bool restartAllowed(RestartReason reason);
using RestartRefusal = std::function<void()>;
void setRestartRefusal(RestartRefusal handler);
using RestartHook = std::function<void()>;
void setRestartHook(RestartHook hook); // tests: record and throw
[[noreturn]] void restart(RestartReason reason);

} // namespace rt
