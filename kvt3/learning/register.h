/*
 * Declares the hook that registers the learning module's windows by name.
 */
#pragma once
namespace kvt3::learning {
void registerWindows();
}
