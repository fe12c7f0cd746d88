/*
 * Declares the one call that registers the settings windows.
 */
#pragma once
namespace kvt3::settings {
void registerWindows();
}
