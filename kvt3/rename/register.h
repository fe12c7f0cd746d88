/*
 * Declares the one call that registers this module's windows.
 */
#pragma once
namespace kvt3::rename {
void registerWindows();
}
