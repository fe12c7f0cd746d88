/*
 * Reads name lists from text files or from a workbook's first sheet and applies them to the rename
 * grid, whose rows count from 1. On each call, openList picks whether the list is read line by
 * line through TextReader or cell by cell from the SheetReader. markListed writes kFound into jg
 * and a running number into xh; showFound filters on jg and dropUnfound sorts by xh. importNames
 * fills filen, and exportSourceNames writes filey out as lines.
 */
#include "name_lists.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>
#include <rt/textfile.h>
#include <sheet/sheet_reader.h>

#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace kvt3::rename {

namespace {

// This is the result word that markListed writes into jg and showFound filters on; dropUnfound
// only asks whether jg is empty.
const QString kFound = QStringLiteral("找到");

enum class Source { Text, Workbook, Unreadable };

// Text holds no NUL nor other control characters but TAB and line ends.
bool isText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = rt::decodeText(f.readAll());
    // The read error is checked as well, because a failed read leaves little or nothing to decode
    // and could otherwise pass the control-character test.
    return f.error() == QFileDevice::NoError && std::none_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
           });
}

// A workbook name on a file of text (a list written out under an .xls name)
// is read as the text list it is: split as CSV, a name with a comma in it
// would no longer be found. Other bytes under such a name are refused.
Source openList(kvt::SheetReader& sheet, const QString& path) {
    if (!isWorkbookPath(path))
        return Source::Text;
    // A failed open that reports Kind::None gets the byte check; a failure after the reader took
    // the file for another kind is Unreadable.
    if (!sheet.open(path))
        return sheet.kind() == kvt::SheetReader::Kind::None && isText(path) ? Source::Text
                                                                            : Source::Unreadable;
    if (sheet.kind() == kvt::SheetReader::Kind::Csv)
        return Source::Text;
    return sheet.sheet(kvt::SheetReader::Sheet::First) ? Source::Workbook : Source::Unreadable;
}

} // namespace

bool isWorkbookPath(const QString& path) {
    const QString upper = path.toUpper();
    return upper.endsWith(QLatin1String("XLS")) || upper.endsWith(QLatin1String("XLSX"));
}

QString listName(const QString& line) {
    const QString name = rt::trimBlanks(line);
    const qsizetype tab = name.indexOf(QLatin1Char('\t'));
    // Example: "  a.jpg\tnote " is trimmed to "a.jpg\tnote" and then cut to "a.jpg".
    return tab < 0 ? name : name.left(tab);
}

QString withExtension(const QString& name, const QString& extension) {
    // Example: ("photo", "jpg") gives "photo.jpg", while "a.b", or any name with an empty
    // extension, comes back unchanged.
    if (extension.isEmpty() || name.contains(QLatin1Char('.')))
        return name;
    return name + QLatin1Char('.') + extension;
}

MarkResult markListed(rt::GridData& grid, const QString& path, const QString& extension,
                      const MarkHooks& hooks) {
    MarkResult out;
    // The row count is taken once, and find searches rows 1 to rows, returning 0 when no row
    // equals the name.
    const int rows = grid.rowCount();
    // Names are looked up as values, so any character in them is only data.
    auto match = [&](const QString& name) {
        const int r = grid.find(QStringLiteral("filey"), withExtension(name, extension), 1, rows);
        if (r == 0)
            return;
        // A name listed twice finds the same first row again, so found still rises and that row's
        // xh takes the later number.
        ++out.found;
        // xh holds the order of finding: a list of b then a gives b's row 1 and a's row 2, and
        // dropUnfound's sort keeps that order.
        grid.setItem(r, QStringLiteral("xh"), out.found);
        grid.setItem(r, QStringLiteral("jg"), kFound);
    };
    auto escape = [&] { return hooks.escapeHeld && hooks.escapeHeld(); };
    auto progress = [&](int position) {
        if (hooks.progress)
            hooks.progress(position);
    };

    kvt::SheetReader sheet;
    const Source source = openList(sheet, path);
    if (source == Source::Unreadable) {
        out.stop = ListStop::Unreadable;
        return out;
    }
    if (source == Source::Workbook) {
        for (int row = 1;; ++row) {
            if (escape()) {
                out.stop = ListStop::Escape;
                return out;
            }
            const std::optional<QString> name = sheet.cell(row, 1);
            // The workbook list ends at the first row for which column 1 gives no value.
            if (!name)
                return out;
            match(*name);
            // Progress here is the sheet row, while the text branch reports the found count
            // instead.
            progress(row);
        }
    }

    rt::TextReader text(path);
    // Malformed lines are known before any line is matched, so nothing gets marked.
    if (!text.malformedLines().isEmpty()) {
        out.stop = ListStop::Malformed;
        out.message = rt::malformedMessage(text.malformedLines());
        return out;
    }
    for (;;) {
        if (escape()) {
            out.stop = ListStop::Escape;
            return out;
        }
        QString line;
        switch (text.readLine(line)) {
        case rt::TextReader::Status::End:
            return out;
        // A read error partway through the file is reported as Unreadable, the same as a file that
        // never opened.
        case rt::TextReader::Status::Error:
            out.stop = ListStop::Unreadable;
            return out;
        case rt::TextReader::Status::Line:
            break;
        }
        const QString name = listName(line);
        if (!name.isEmpty())
            match(name);
        progress(out.found);
    }
}

void showFound(rt::GridData& grid) {
    grid.setFilter(rt::RowPredicate::equals(QStringLiteral("jg"), kFound));
    grid.applyFilter();
}

void dropUnfound(rt::GridData& grid) {
    QList<int> unfound;
    // Only rows with no value at all in jg are gathered, and they are deleted in one call.
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.item(r, QStringLiteral("jg")).isNull())
            unfound << r;
    grid.deleteRows(unfound);
    grid.sort(QStringLiteral("xh"), true);
}

NamesStop importNames(rt::GridData& grid, const QString& path, int columns, int build,
                      const std::function<void(int row)>& progress, QString* message) {
    const QString filen = QStringLiteral("filen");
    kvt::SheetReader sheet;
    const Source source = openList(sheet, path);
    if (source == Source::Unreadable)
        return NamesStop::Unreadable;
    if (source == Source::Text) {
        // A text list gives names only for rows that are there.
        if (build > 0)
            return NamesStop::TextCannotBuild;
        // Example with rows = 3: the lines a, blank, b, c, d put a, b and c into rows 1 to 3 and
        // stop before d is read; the blank line takes no row.
        const int rows = grid.rowCount();
        rt::TextReader text(path);
        if (!text.malformedLines().isEmpty()) {
            if (message)
                *message = rt::malformedMessage(text.malformedLines());
            return NamesStop::Malformed;
        }
        int row = 1;
        for (;;) {
            QString line;
            switch (text.readLine(line)) {
            case rt::TextReader::Status::End:
                return NamesStop::Done;
            case rt::TextReader::Status::Error:
                return NamesStop::Unreadable;
            case rt::TextReader::Status::Line:
                break;
            }
            const QString name = listName(line);
            if (name.isEmpty())
                continue;
            grid.setItem(row, filen, name);
            if (row >= rows)
                return NamesStop::Done;
            ++row;
            if (progress)
                progress(row);
        }
    }

    // Example: 5 columns becomes 3, and 0 becomes 1.
    columns = qBound(1, columns, 3);
    const int rows = build > 0 ? build : grid.rowCount();
    rt::GridBatch batch(grid);
    if (build > 0) {
        QList<QVariantList> empty(build, QVariantList(grid.columnCount()));
        grid.appendRows(std::move(empty));
    }
    for (int k = 1; k <= rows; ++k) {
        if (progress)
            progress(k);
        QString name;
        for (int j = 1; j <= columns; ++j)
            name += rt::trimBlanks(sheet.cell(k, j).value_or(QString()));
        grid.setItem(k, filen, name);
    }
    return NamesStop::Done;
}

ExportStop exportSourceNames(const rt::GridData& grid, const QString& path) {
    if (path.isEmpty())
        return ExportStop::CannotOpen;
    rt::TextWriter out;
    if (!out.open(path, rt::TextWriter::Mode::Replace))
        return ExportStop::CannotOpen;
    if (!writeSourceNames(grid, out))
        return ExportStop::WriteFailed; // the writer drops what it wrote
    // Only a successful close counts as Done.
    return out.close() ? ExportStop::Done : ExportStop::WriteFailed;
}

bool writeSourceNames(const rt::GridData& grid, rt::TextWriter& out) {
    // Each line is the row's filey value as a string, in row order.
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (!out.writeLine(grid.item(r, QStringLiteral("filey")).toString()))
            return false;
    return true;
}

} // namespace kvt3::rename
