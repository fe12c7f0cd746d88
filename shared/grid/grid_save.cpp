#include "grid_save.h"

#include <rt/messages.h>

namespace rt::gridio {

DialogSave saveAsWithDialog(const GridData& grid, const QString& title, bool headings) {
    FileRequest request;
    request.title = title;
    request.filters = {{QStringLiteral("文本文件"), QStringLiteral("*.txt")},
                       {QStringLiteral("CSV文件"), QStringLiteral("*.csv")}};
    const FileChoice c = fileDialogs().saveFile(request);
    DialogSave out;
    if (!c.chosen())
        return out;
    out.chosen = true;
    // A name ending in .txt or .csv says the format; any other name takes
    // the chosen filter's, and its extension.
    out.path = c.path;
    Format format = c.filter == 1 ? Format::Csv : Format::Tab;
    if (const auto named = formatOf(out.path))
        format = *named;
    else
        out.path += format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    out.result = saveAs(grid, out.path, format, headings);
    // Shown here, once, so no caller lets the user think the list was saved.
    if (!out.result.ok)
        messageBox(QStringLiteral("提示"), QStringLiteral("文件保存失败:") + out.result.error);
    return out;
}

} // namespace rt::gridio
