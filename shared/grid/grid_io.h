#pragma once
// A grid's shown rows as text, and text as new rows: the clipboard, TAB text
// files and CSV files. Fields go between columns in definition order; a
// value holding the separator, a quote, CR or LF is quoted with its quotes
// doubled, so what is written reads back the same. Files are written in GBK
// and read in whatever encoding they are.
#include "grid_data.h"

#include <rt/talk.h>

#include <QString>

#include <functional>

namespace rt::gridio {

// Xlsx is a spreadsheet, saved with the grid's values as text cells; it is
// no text format, so the text functions take it as TAB.
enum class Format { Tab, Csv, Xlsx };

// By the file's extension: .txt TAB, .csv CSV, .xlsx and .xls a spreadsheet;
// nothing for others.
std::optional<Format> formatOf(const QString& path);

struct ImportResult {
    // Malformed: bytes that are no text (message names their lines).
    enum class Error { None, Missing, Unreadable, Empty, UnknownExtension, BadValue, Malformed };
    int rows = 0; // rows added
    Error error = Error::None;
    QString message;
    // For a bad value: where it stands in the text (1-based) and what it is.
    int line = 0;
    int column = 0;
    QString value;
    int skipped = 0; // the dictionary's entries left out for such bytes
    bool ok() const { return error == Error::None; }
    // The old negative codes: -1 missing, -2 unreadable (or malformed), -3
    // empty, -4 unknown extension, -5 bad value; else the rows added.
    int code() const;
};

QString toText(const GridData& grid, Format format, bool headings = false);
// Appends one row per line; nothing is added when any value does not fit.
ImportResult importText(GridData& grid, const QString& text, Format format, bool headings = false);

// TAB text without headings, lines ending in CR LF.
void copyToClipboard(const GridData& grid);
ImportResult pasteFromClipboard(GridData& grid);

// A file with bytes that are no text adds nothing (Error::Malformed).
ImportResult importFile(GridData& grid, const QString& path, bool headings = false);

// What importFile reads before any row is made: the file's text and its
// format by extension, or why it cannot be read (missing, unknown
// extension, unreadable).
struct FileText {
    ImportResult failure;
    QString text;
    Format format = Format::Tab;
    QList<int> malformed; // lines with bytes that are no text
};
FileText readImportFile(const QString& path);
// The lines of a text and their fields, unquoted as importText does.
QList<QStringList> parseFields(const QString& text, Format format);
// The same, handed over a line at a time; a field's view lasts while its
// line is handed over, or as long as the text for a field not quoted.
void forEachLine(const QString& text, Format format,
                 const std::function<void(const QList<QStringView>&)>& take);
struct SaveResult {
    bool ok = false;
    QString error;
};
SaveResult saveAs(const GridData& grid, const QString& path, Format format, bool headings);

// The dialog asked about the name as typed; when the save writes another
// name (an .xls name saved as .xlsx, an added extension) and a file has it,
// the user is asked here. False: leave that file alone.
bool replaceWrittenName(const Talk& talk, const QString& title, const QString& chosen,
                        const QString& written);

} // namespace rt::gridio
