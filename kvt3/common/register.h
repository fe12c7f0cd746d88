#pragma once
// The common dialogs, registered by name.
namespace kvt3::common {
void registerWindows();
}
