#pragma once
// The main window's review list, reached by name from any window: rooms
// run its user events (ue_sx …) without knowing the main window's class.
namespace kvt3 {

// Runs a user event of the open main window's list "dw_1"; false when the
// window or the event is not there.
bool triggerMainList(const char* event);

} // namespace kvt3
