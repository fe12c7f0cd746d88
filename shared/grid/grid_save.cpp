#include "grid_save.h"

#include <rt/messages.h>
#include <sheet/sheet_writer.h>

#include <QFileInfo>

namespace rt::gridio {

namespace {

struct Offer {
    Format format;
    FileFilter filter;
    QString extension;
};

} // namespace

DialogSave saveAsWithDialog(const GridData& grid, const QString& title, bool headings,
                            Format initial) {
    QList<Offer> offers = {
        {Format::Tab,
         {QStringLiteral("文本文件"), QStringLiteral("*.txt")},
         QStringLiteral(".txt")},
        {Format::Csv, {QStringLiteral("CSV文件"), QStringLiteral("*.csv")}, QStringLiteral(".csv")},
        {Format::Xlsx,
         {QStringLiteral("Excel文件"), QStringLiteral("*.xlsx")},
         QStringLiteral(".xlsx")}};
    // The dialog selects its first filter, so the wanted type goes first.
    for (qsizetype i = 0; i < offers.size(); ++i)
        if (offers[i].format == initial && i > 0)
            offers.move(i, 0);
    FileRequest request;
    request.title = title;
    for (const Offer& o : offers)
        request.filters << o.filter;
    const FileChoice c = fileDialogs().saveFile(request);
    DialogSave out;
    if (!c.chosen())
        return out;
    out.chosen = true;
    // A name with a known extension says the format; any other name takes
    // the chosen filter's, and its extension.
    out.path = c.path;
    const Offer& chosen = offers.value(c.filter, offers.first());
    Format format = chosen.format;
    if (const auto named = formatOf(out.path))
        format = *named;
    else
        out.path += chosen.extension;
    if (format == Format::Xlsx)
        out.path = kvt::SheetWriter::savedName(out.path);
    if (!replaceWrittenName(boxes(), title, c.path, out.path)) {
        out.chosen = false;
        return out;
    }
    out.result = saveAs(grid, out.path, format, headings);
    // Shown here, once, so no caller lets the user think the list was saved.
    if (!out.result.ok)
        messageBox(QStringLiteral("提示"), QStringLiteral("文件保存失败:") + out.result.error);
    return out;
}

} // namespace rt::gridio
