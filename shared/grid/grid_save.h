#pragma once
// Saving a grid under a name the user chooses, as TAB text, CSV or a
// spreadsheet.
#include "grid_io.h"

namespace rt::gridio {

struct DialogSave {
    bool chosen = false; // false: the dialog was cancelled
    SaveResult result;
    QString path;
};
// The format is the name's (.txt, .csv, .xlsx, .xls), else the chosen
// filter's ("文本文件", "CSV文件", "Excel文件"; `initial`'s stands first),
// whose extension the name then gets. A failed save has been shown to the
// user.
DialogSave saveAsWithDialog(const GridData& grid, const QString& title, bool headings = false,
                            Format initial = Format::Tab);

} // namespace rt::gridio
