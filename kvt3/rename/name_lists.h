#pragma once
// Name lists kept in text files or on the first sheet of a workbook: the
// listed source files picked out in the list's order, new names taken row
// by row, and the source names written out as such a list.
#include <QString>

#include <functional>

namespace rt {
class GridData;
class TextWriter;
} // namespace rt

namespace kvt3::rename {

// A path whose last three characters are XLS, or that ends in XLSX, in any
// letter case, names a workbook; every other path a text list. A workbook
// name on a file of text (a list written out under it) still reads as text.
bool isWorkbookPath(const QString& path);

// A text list's line as a name: blanks trimmed, then cut at the first TAB.
// "" means the line counts for nothing.
QString listName(const QString& line);

// The uniform extension is added to a name that holds no dot.
QString withExtension(const QString& name, const QString& extension);

// Malformed: a text list with bytes that are no text; nothing is marked.
enum class ListStop { Done, Escape, Unreadable, Malformed };

struct MarkHooks {
    std::function<bool()> escapeHeld; // asked before every entry
    std::function<void(int position)> progress;
};

struct MarkResult {
    ListStop stop = ListStop::Done;
    int found = 0;
    QString message; // for Malformed: the lines named
};

// Every listed name marks the first shown row whose source name equals it
// exactly: "找到", and its place among the names found so far in xh. A text
// list gives its cleaned lines, a workbook column 1 down to its first empty
// cell, as it stands. What was marked before a stop stays marked.
MarkResult markListed(rt::GridData& grid, const QString& path, const QString& extension,
                      const MarkHooks& hooks = {});
// Only the rows marked found stay shown.
void showFound(rt::GridData& grid);
// Rows without a result word go; the rest come in number order.
void dropUnfound(rt::GridData& grid);

enum class NamesStop { Done, TextCannotBuild, Unreadable, Malformed };

// Target names for the shown rows, in order. A text list's names go to the
// first rows (rows after its last name keep theirs). A workbook's rows
// give columns 1..columns (clamped to 1..3) trimmed and joined, "" where
// the sheet has nothing. build > 0 appends that many rows first, and only
// a workbook can fill them.
// Malformed (a text list with bytes that are no text) names nothing and
// puts its lines in *message.
NamesStop importNames(rt::GridData& grid, const QString& path, int columns, int build = 0,
                      const std::function<void(int row)>& progress = {},
                      QString* message = nullptr);

enum class ExportStop { Done, CannotOpen, WriteFailed };

// The shown rows' source names, one a line, replacing the file only when
// all of it is written.
ExportStop exportSourceNames(const rt::GridData& grid, const QString& path);
// The lines alone; false at the first that cannot be written.
bool writeSourceNames(const rt::GridData& grid, rt::TextWriter& out);

} // namespace kvt3::rename
