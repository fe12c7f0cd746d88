#pragma once
// The word window as the settings windows reach it: found by its name in the
// window registry, its events run by name, so that they need nothing of its
// class (rt::trigger, and rt::ask for an event that answers with a value).
#include <rt/windows.h>

namespace mikvt {

// The open word window; nullptr when it is not open.
QObject* wordWindow();

} // namespace mikvt
