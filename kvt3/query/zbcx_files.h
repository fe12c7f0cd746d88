#pragma once
// What the group query writes out of its listed groups and reads back: the
// rhyme workbooks, the lyric file, the word book, and the group workbook
// with its import. Every box and dialog goes through the window's talk.
#include "query_dao.h"

#include <grid/grid_data.h>
#include <rt/talk.h>
#include <rt/textfile.h>
#include <sheet/sheet_reader.h>
#include <sheet/sheet_writer.h>

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace kvt3::query {

// What the exports and the import take of the window: the number fields as
// they stand, its long run, the list to disable while an export reads it,
// and the end of the program when a cursor cannot open; and of the program:
// the connection and the settings file (the lyric pace).
struct ExportScope {
    QString from, to; // em_2, em_3
    // Held from a run's start to its end: the window is busy (a close waits
    // for the run) and the program's end is held back.
    std::function<std::shared_ptr<void>()> run;
    std::function<void(bool enabled)> listEnabled;
    // Called with the code before the file is ended, so the old file stays:
    // the window ends the program there.
    std::function<void(const QString& code)> cursorFailed;
    QSqlDatabase db;
    QString profile;
};

// --- what the files share ------------------------------------------------------

// A value's text; null for a null value.
QString textOf(const QVariant& v);
// The parts joined; a null part makes the whole text null, as a line built
// from a null value is not written.
QString joined(std::initializer_list<QString> parts);
// Both parts hold the text "null": the word has no rhyme line of its own.
bool noRhyme(const dao::GroupWord& w);

// --- rhyme workbooks -------------------------------------------------------------

enum class RhymeLayout {
    TwoStacks, // odd rows in columns A:B, even rows in C:D
    OneFlow    // one group after another in A:B
};
// The rhyme lines of every listed group, in the layout; progress gets the
// row index. The code of a word cursor that could not open, the sheet then
// left unfinished.
std::optional<QString> fillRhymeSheet(QSqlDatabase db, kvt::SheetWriter& sheet, RhymeLayout layout,
                                      const rt::GridData& grid,
                                      const std::function<void(int row)>& progress = {});
// "导出分组(双排)" and "导出分组(单排)": the dialog, the sheet, its save
// and every message.
void exportRhymeWorkbook(const rt::GridData& grid, const ExportScope& scope, RhymeLayout layout,
                         const rt::Talk& talk);

// --- lyric file --------------------------------------------------------------------

// Seconds before a group line, a front part and a back part, and the passes.
struct LyricPace {
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    bool operator==(const LyricPace&) const = default;
};
// "9m7m8m2m": four whole numbers each closed by "m"; a missing or
// unreadable one is 0.
LyricPace parsePace(const QString& text);
// "[mm:ss.00]" of a running time; the hours are not shown.
QString timeTag(int seconds);

struct LyricWalk {
    bool ok = true;         // every line written and the file ended
    bool lastWrote = false; // the last line had all its values
    QString lastTag;        // the back tag of the last word read
    // A word cursor that could not open; the file is then not ended.
    std::optional<QString> failedCode{};
};
// The header and t4 passes over the listed groups; ends the file.
LyricWalk writeLyrics(QSqlDatabase db, const rt::GridData& grid, const LyricPace& pace,
                      const QString& from, const QString& to, rt::TextWriter& out,
                      const std::function<void(int row)>& progress = {});
// "导出lrc文件" with the pace setting, the dialog and the messages.
void exportLyrics(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk);

// --- word book ----------------------------------------------------------------------

// A word's line of the word book, Chinese or English first; null when a
// value it needs is null.
QString wordBookLine(bool chineseFirst, const dao::GroupWord& word);
struct BookWrite {
    bool ok = true; // every line written and the file ended
    // A word cursor that could not open; the file is then not ended.
    std::optional<QString> failedCode{};
};
// Every listed group's title and word lines.
BookWrite writeWordBook(QSqlDatabase db, const rt::GridData& grid, bool chineseFirst,
                        rt::TextWriter& out, const std::function<void(int row)>& progress = {});
// "导出dat文件" with its dialog, layout question and messages.
void exportWordBook(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk);

// --- group workbook --------------------------------------------------------------------

// The listed groups and their words, a group row ("#", title, -, -, code,
// association) before its word rows; false with the message to show when a
// cell is too long, or with the code of a word cursor that could not open.
struct GroupSheet {
    bool ok = true;
    QString refusal;
    std::optional<QString> failedCode{};
};
GroupSheet fillGroupSheet(QSqlDatabase db, kvt::SheetWriter& sheet, const rt::GridData& grid,
                          bool keepRemarks, const std::function<void(int row)>& progress = {});
// "导出分组数据": the remarks question, the dialog, the sheet, its save.
void exportGroupWorkbook(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk);

// Reads the rows of an opened sheet into new groups after the highest
// number; every question and message shown here. The groups stored.
int importGroupRows(QSqlDatabase db, const kvt::SheetReader& sheet, const rt::Talk& talk,
                    const std::function<void(qint64 group)>& progress = {});
// "导入分组数据": the dialog, the workbook and its rows.
void importGroupWorkbook(const ExportScope& scope, const rt::Talk& talk);

} // namespace kvt3::query
