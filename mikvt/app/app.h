#pragma once
// The roof: what the companion registers and how it starts.

namespace mikvt {

void registerWindows();
// Hooks that put the process state back (tests) and let go before the end.
void registerProcessHooks();
// The cover, then the anchor, which opens the word window; false when the
// word window did not open.
bool startUp();

} // namespace mikvt
