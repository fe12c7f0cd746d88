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
void releaseSingleInstance();

// A restart starts the same program with the same arguments in a new process
// and ends this one. A process that was itself started by a restart less
// than a minute ago is not restarted again: restartAllowed() says so.
bool restartAllowed();
using RestartHook = std::function<void()>;
void setRestartHook(RestartHook hook); // tests: record and throw
[[noreturn]] void restart();

} // namespace rt
