#pragma once
// The roof of kvt3: the start-up and the registration of every room.
namespace kvt3 {

// Registers every window of the program with the window registry.
void registerWindows();
// How the program's process-wide state is reset (tests) and let go at the end.
void registerProcessHooks();

// Start-up: globals, status text, program date, single instance, login.
// Returns false when the program must end (no main window opened).
bool startUp();

} // namespace kvt3
