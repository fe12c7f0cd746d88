#pragma once
// What the group query writes out of its listed groups and reads back: the
// rhyme workbooks, the lyric file, the word book, and the group workbook
// with its import. Every box and dialog goes through the run-time seam.
#include "query_dao.h"

#include <grid/grid_data.h>
#include <rt/textfile.h>
#include <sheet/sheet_reader.h>
#include <sheet/sheet_writer.h>

#include <QString>

#include <functional>
#include <initializer_list>

class QWidget;

namespace kvt3::query {

// What the exports take of the window: the window the loop belongs to, the
// number fields as they stand, and the list to disable while it runs.
struct ExportScope {
    QWidget* window = nullptr;
    QString from, to; // em_2, em_3
    std::function<void(bool enabled)> listEnabled;
};

// --- what the files share ------------------------------------------------------

// A value's text; null for a null value.
QString textOf(const QVariant& v);
// The parts joined; a null part makes the whole text null, as a line built
// from a null value is not written.
QString joined(std::initializer_list<QString> parts);
// Both parts hold the text "null": the word has no rhyme line of its own.
bool noRhyme(const dao::GroupWord& w);
// A group's words; a cursor that cannot open ends the program.
QList<dao::GroupWord> wordsOf(dao::GroupWordReader& reader, qint64 xh);

// --- rhyme workbooks -------------------------------------------------------------

enum class RhymeLayout {
    TwoStacks, // odd rows in columns A:B, even rows in C:D
    OneFlow    // one group after another in A:B
};
// The rhyme lines of every listed group, in the layout; progress gets the
// row index. A word cursor that cannot open ends the program.
void fillRhymeSheet(kvt::SheetWriter& sheet, RhymeLayout layout, const rt::GridData& grid,
                    const std::function<void(int row)>& progress = {});
// "导出分组(双排)" and "导出分组(单排)": the dialog, the sheet, its save
// and every message.
void exportRhymeWorkbook(const rt::GridData& grid, const ExportScope& scope, RhymeLayout layout);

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
};
// The header and t4 passes over the listed groups; ends the file.
LyricWalk writeLyrics(const rt::GridData& grid, const LyricPace& pace, const QString& from,
                      const QString& to, rt::TextWriter& out,
                      const std::function<void(int row)>& progress = {});
// "导出lrc文件" with the pace setting, the dialog and the messages.
void exportLyrics(const rt::GridData& grid, const QString& from, const QString& to);

// --- word book ----------------------------------------------------------------------

// A word's line of the word book, Chinese or English first; null when a
// value it needs is null.
QString wordBookLine(bool chineseFirst, const dao::GroupWord& word);
// Every listed group's title and word lines; false when a write or the end
// of the file failed.
bool writeWordBook(const rt::GridData& grid, bool chineseFirst, rt::TextWriter& out,
                   const std::function<void(int row)>& progress = {});
// "导出dat文件" with its dialog, layout question and messages.
void exportWordBook(const rt::GridData& grid);

// --- group workbook --------------------------------------------------------------------

// The listed groups and their words, a group row ("#", title, -, -, code,
// association) before its word rows; false with the message to show when a
// cell is too long.
struct GroupSheet {
    bool ok = true;
    QString refusal;
};
GroupSheet fillGroupSheet(kvt::SheetWriter& sheet, const rt::GridData& grid, bool keepRemarks,
                          const std::function<void(int row)>& progress = {});
// "导出分组数据": the remarks question, the dialog, the sheet, its save.
void exportGroupWorkbook(const rt::GridData& grid, const ExportScope& scope);

// Reads the rows of an opened sheet into new groups after the highest
// number; every question and message shown here. The groups stored.
int importGroupRows(const kvt::SheetReader& sheet,
                    const std::function<void(qint64 group)>& progress = {});
// "导入分组数据": the dialog, the workbook and its rows.
void importGroupWorkbook(QWidget* window);

} // namespace kvt3::query
