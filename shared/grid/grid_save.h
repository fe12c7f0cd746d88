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

// The dialog asked about the name as typed; when the save writes another
// name (an .xls name saved as .xlsx, an added extension) and a file has it,
// the user is asked here. False: leave that file alone.
bool replaceWrittenName(const QString& title, const QString& chosen, const QString& written);

} // namespace rt::gridio
