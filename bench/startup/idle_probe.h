#pragma once
// Prints the monotonic clock, in nanoseconds, the first time the event loop
// is about to wait with the window drawn and ready() true, then ends the
// process at once: the start-up ends there, and tearing down is not timed.
#include <functional>

class QWidget;

namespace bench {

// The monotonic clock at a point of the start-up, on standard error, so a
// slow phase can be found.
void markPhase(const char* name);

void printWhenIdle(std::function<QWidget*()> window, std::function<bool()> ready);

} // namespace bench
