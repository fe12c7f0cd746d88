/*
 * Declares the call that registers the drill windows by name.
 */
#pragma once
namespace kvt3::drills {
void registerWindows();
}
