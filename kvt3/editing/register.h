#pragma once
// The editing windows, registered by name.
namespace kvt3::editing {
void registerWindows();
}
