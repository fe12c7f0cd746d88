#pragma once
// The start-up's phases, timed on the monotonic clock. The first time the
// event loop is about to wait with the window drawn and usable() true, the
// probe marks "idle"; once finished() is true as well it prints each phase
// on standard output, in nanoseconds ("phase <name> <ns>", spaces of a name
// as "_"; "idle <ns>"; "libraries <n>", the shared objects loaded at the
// first paint), and ends the process at once: tearing down is not timed.
#include <functional>

class QWidget;

namespace bench {

// Records a point of the start-up under its name (the first time only).
void markPhase(const char* name);

// Records "window mapped" at the first exposure of a window and "first
// paint" at the first paint of a widget. Call once the application exists.
void watchFirstFrame();

void printWhenIdle(
    std::function<QWidget*()> window, std::function<bool()> usable,
    std::function<bool()> finished = [] { return true; });

} // namespace bench
