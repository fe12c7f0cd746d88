/*
 * Declares the one call that adds the query windows to the registry.
 */
#pragma once
namespace kvt3::query {
void registerWindows();
}
