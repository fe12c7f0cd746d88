#pragma once
// The windows of the application frame, registered by name.
namespace kvt3::frame {
void registerWindows();
}
