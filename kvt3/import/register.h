/*
 * Declares the one call that adds the import windows.
 */
#pragma once
namespace kvt3::import {
void registerWindows();
}
