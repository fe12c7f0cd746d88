#pragma once
// Copying, moving and renaming the listed files into their target folders,
// row by row, with a result word per row.
#include <QString>

#include <functional>

namespace rt {
class GridData;
}

namespace kvt3::rename {

struct RunOptions {
    bool move = false;   // else copy
    bool replace = true; // "是": a copy into another folder replaces
    QString target;      // the chosen target folder: folders are made only below it
};

struct RunHooks {
    std::function<void(int row)> rowStarting; // before Esc is asked
    std::function<bool()> escapeHeld;
    std::function<void(int row)> rowDone;
};

enum class RunStop { Done, NoName, NoPath, Escape };
struct RunResult {
    RunStop stop = RunStop::Done;
    int row = 0; // where it stopped
};

// One level of a path: not empty, not "." or "..", no separator, no control
// character.
bool plainName(const QString& name);

// Runs every shown row; a completed run shows the filtered rows again.
RunResult runRows(rt::GridData& grid, const RunOptions& options, const RunHooks& hooks = {});

} // namespace kvt3::rename
