#pragma once
// The word-list windows, registered by name.
namespace kvt3::selftest {
void registerWindows();
}
