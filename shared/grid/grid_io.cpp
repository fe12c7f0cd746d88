#include "grid_io.h"

#include <rt/clipboard.h>
#include <rt/environment.h>
#include <rt/fields.h>
#include <rt/textfile.h>
#include <sheet/sheet_writer.h>

#include <QFileInfo>

namespace rt::gridio {

namespace {

QChar separator(Format f) {
    return f == Format::Csv ? u',' : u'\t';
}

// CSV quotes a cell with a quote in it; TAB text only one that holds a
// TAB or a line break, or opens with a quote (which the reader would take
// for quoting): other quotes stand as they are.
QString field(const QString& value, Format f) {
    const QChar sep = separator(f);
    const bool quote = value.contains(sep) || value.contains(u'\r') || value.contains(u'\n') ||
                       (f == Format::Csv ? value.contains(u'"') : value.startsWith(u'"'));
    if (!quote)
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A value as its text, dates as yyyy-MM-dd; null for a null value.
QString cellText(const GridData& grid, int row, int column) {
    const QVariant v = grid.item(row, column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Splits text into lines of fields; a quoted field may hold separators,
// quotes (doubled) and line breaks, and a quote that no later quote closes
// is an ordinary character (TAB text: see rt/fields.h). Unquoted fields are
// slices of the text:
// dictionaries of 100,000 lines go through here, a line at a time, with no
// string made for a field that the text already holds.
void forEachLine(const QString& text, Format f,
                 const std::function<void(const QList<QStringView>&)>& take) {
    forEachFieldLine(text, separator(f), take);
}

QList<QStringList> parseFields(const QString& text, Format f) {
    return splitFieldLines(text, separator(f));
}

namespace {

ImportResult failure(ImportResult::Error e, const QString& message) {
    ImportResult r;
    r.error = e;
    r.message = message;
    return r;
}

// The shown rows as text cells, under a heading row when asked.
SaveResult saveSheet(const GridData& grid, const QString& path, bool headings) {
    kvt::SheetWriter sheet;
    const int columns = grid.columnCount();
    int row = 0;
    if (headings) {
        ++row;
        for (int c = 1; c <= columns; ++c)
            sheet.setText(row, c, grid.columnAt(c).headingText());
    }
    for (int r = 1; r <= grid.rowCount(); ++r) {
        ++row;
        for (int c = 1; c <= columns; ++c)
            if (!sheet.setText(row, c, cellText(grid, r, c)))
                return {false, sheet.firstError()};
    }
    const kvt::SheetSaveResult saved = sheet.save(path);
    return {saved.ok, saved.error};
}

} // namespace

std::optional<Format> formatOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("txt"))
        return Format::Tab;
    if (ext == QLatin1String("csv"))
        return Format::Csv;
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls"))
        return Format::Xlsx;
    return std::nullopt;
}

int ImportResult::code() const {
    switch (error) {
    case Error::None:
        return rows;
    case Error::Missing:
        return -1;
    case Error::Unreadable:
    case Error::Malformed:
        return -2;
    case Error::Empty:
        return -3;
    case Error::UnknownExtension:
        return -4;
    case Error::BadValue:
        return -5;
    }
    return -5;
}

QString toText(const GridData& grid, Format format, bool headings) {
    const QChar sep = separator(format);
    QString out;
    const int columns = grid.columnCount();
    if (headings) {
        QStringList h;
        for (int c = 1; c <= columns; ++c)
            h << field(grid.columnAt(c).headingText(), format);
        out += h.join(sep) + QStringLiteral("\r\n");
    }
    for (int r = 1; r <= grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c) {
            cells << field(cellText(grid, r, c), format);
        }
        out += cells.join(sep) + QStringLiteral("\r\n");
    }
    return out;
}

ImportResult importText(GridData& grid, const QString& text, Format format, bool headings) {
    // Each field is converted once, on the way from the text, and all rows
    // go in at once when every line has been checked.
    const int columns = grid.columnCount();
    QList<QVariantList> rows;
    rows.reserve(text.count(u'\n') + 1);
    int line = 0;
    ImportResult bad;
    forEachLine(text, format, [&](const QList<QStringView>& fields) {
        if (!bad.ok() || (++line == 1 && headings))
            return;
        QVariantList cells;
        cells.reserve(std::min<qsizetype>(fields.size(), columns));
        for (int c = 1; c <= columns && c <= fields.size(); ++c) {
            const GridColumn& col = grid.columnAt(c);
            const QStringView f = fields[c - 1];
            // An empty field is empty text, and no value in a number or date.
            if (f.isEmpty() && col.type != ColumnType::Text) {
                cells << QVariant();
                continue;
            }
            // Text into a text column is taken as it is, whatever its code table.
            if (col.type == ColumnType::Text) {
                cells.emplaceBack(f.toString());
                continue;
            }
            const QString s = f.toString();
            std::optional<QVariant> typed = col.coerce(QVariant(s));
            if (!typed)
                typed = col.fromText(s);
            if (!typed) {
                bad = failure(ImportResult::Error::BadValue, {});
                bad.line = line;
                bad.column = c;
                bad.value = s;
                bad.message = QStringLiteral("第%1行第%2列的值不合适: %3").arg(line).arg(c).arg(s);
                return;
            }
            cells << *std::move(typed);
        }
        rows << std::move(cells);
    });
    if (!bad.ok())
        return bad;
    if (rows.isEmpty())
        return failure(ImportResult::Error::Empty, QStringLiteral("没有可导入的内容"));
    ImportResult r;
    r.rows = int(rows.size());
    grid.appendRows(std::move(rows), RowOrigin::Imported);
    return r;
}

void copyToClipboard(const GridData& grid) {
    clipboard().setText(toText(grid, Format::Tab));
}

ImportResult pasteFromClipboard(GridData& grid) {
    const QString text = clipboard().text();
    if (text.isEmpty())
        return failure(ImportResult::Error::Empty, QStringLiteral("剪贴板中没有内容或不能粘贴"));
    return importText(grid, text, Format::Tab);
}

FileText readImportFile(const QString& path) {
    FileText r;
    const QString file = resolvePath(path);
    if (!QFileInfo(file).isFile()) {
        r.failure = failure(ImportResult::Error::Missing, QStringLiteral("文件不存在: ") + file);
        return r;
    }
    const std::optional<Format> format = formatOf(file);
    if (!format || *format == Format::Xlsx) {
        r.failure = failure(ImportResult::Error::UnknownExtension,
                            QStringLiteral("不能导入这种文件: ") + file);
        return r;
    }
    r.format = *format;
    TextReader reader(file);
    r.malformed = reader.malformedLines();
    if (!reader.readWhole(r.text))
        r.failure = failure(ImportResult::Error::Unreadable,
                            QStringLiteral("不能读取文件: ") + file + u' ' + reader.errorString());
    return r;
}

ImportResult importFile(GridData& grid, const QString& path, bool headings) {
    const FileText file = readImportFile(path);
    if (!file.failure.ok())
        return file.failure;
    if (!file.malformed.isEmpty())
        return failure(ImportResult::Error::Malformed, malformedMessage(file.malformed));
    return importText(grid, file.text, file.format, headings);
}

SaveResult saveAs(const GridData& grid, const QString& path, Format format, bool headings) {
    if (format == Format::Xlsx)
        return saveSheet(grid, path, headings);
    TextWriter w;
    if (!w.open(path, TextWriter::Mode::Replace) || !w.write(toText(grid, format, headings)) ||
        !w.close())
        return {false, w.errorString()};
    return {true, {}};
}

bool replaceWrittenName(const Talk& talk, const QString& title, const QString& chosen,
                        const QString& written) {
    return written == chosen || !QFileInfo::exists(written) ||
           talk(title, QFileInfo(written).fileName() + QStringLiteral(" 已存在。\n要替换它吗？"),
                Icon::Question, Buttons::YesNo, 2) == Answer::First;
}

} // namespace rt::gridio
