#pragma once
// Process-wide state, and what must happen before the process ends.
#include <functional>

namespace rt {

// Each program (and this layer) registers how its process-wide objects go
// back to their first state; tests reset them all between cases.
void addResetHook(std::function<void()> hook);
void resetProcessState();

// Run by halt and restart before the process ends, last registered first:
// a wav file being written is finished, speech and media are let go.
void addExitHook(std::function<void()> hook);
void runExitHooks();

} // namespace rt
