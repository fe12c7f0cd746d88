#pragma once
// What the group query decides, apart from its window: the query, the
// clicks on its list, the study log, the numbering check, the batch change
// and the words of chosen groups.
#include "query_dao.h"

#include <grid/grid_clicks.h>
#include <grid/grid_data.h>
#include <kvt3/base/structs.h>
#include <rt/talk.h>
#include <rt/textfile.h>

#include <QDate>
#include <QSqlDatabase>

#include <array>
#include <functional>
#include <optional>

namespace kvt3::query {

// What the group query reaches through its window: the windows it opens
// and the main window's review list.
struct GroupHooks {
    // The group editor on a group; true when the editor deleted it.
    std::function<bool(qint64 xh)> editGroup;
    // The batch change window's answer; nullopt when it was closed without
    // its button.
    std::function<std::optional<QString>()> askBatchChange;
    // The review list asked again (its "ue_sx").
    std::function<void()> refreshReview;
    // The recording window opened on the words.
    std::function<void(const DccsSt& words)> record;
};

// The group record of the list, in its order.
QList<rt::GridColumn> zbcxColumns();
// "总数:" and the rows listed.
QString zbcxFooter(const rt::GridData& grid);

// --- the query -------------------------------------------------------------

struct GroupConditions {
    QString title;           // sle_1
    QString dateFrom;        // em_srsq1
    QString dateTo;          // em_srsq2
    QString from, to, count; // em_2, em_3, em_1
};
// The values, or the refusal to show under "提示" for a date that is not one.
struct GroupQuery {
    std::optional<dao::GroupQueryValues> values;
    QString refusal;
};
GroupQuery groupQueryValues(const GroupConditions& c);

// "查询": refills the list; every message shown here. The count found, or -1
// when the query did not run.
int runGroupQuery(QSqlDatabase db, rt::GridData& grid, const GroupConditions& c, bool duplicates,
                  const rt::Talk& talk);

// --- the list ------------------------------------------------------------------

// Opens the group editor on the row's group; the row leaves the list when
// the editor deleted the group.
void editGroupRow(rt::GridData& grid, int row, const GroupHooks& hooks);

// --- study log -----------------------------------------------------------------

// One row's line, or "" when any of its four values is empty.
QString studyLogLine(const rt::GridData& grid, int row);
// Writes every row's line and ends the file; the message to show. A failed
// write or end leaves any old file as it was.
QString writeStudyLog(const rt::GridData& grid, rt::TextWriter& out,
                      const std::function<void(int row)>& progress = {});
// "导出日志" with its dialog and messages; the file is named after the
// program date.
void exportStudyLog(const rt::GridData& grid, const QDate& programDate, const rt::Talk& talk);

struct StudyLogRow {
    qint64 xh = 0;
    qint64 cs = 0;
    int dq = 0;
    QDate sj;
};
// The whole file's rows, or nullopt when any line is not four whole numbers
// and a date (the flag 0 or 1), or the file is unreadable or empty.
std::optional<QList<StudyLogRow>> readStudyLog(const QString& path);
// Writes the rows into the groups, stopping at the first failure (shown);
// true when every row was applied.
bool applyStudyLog(QSqlDatabase db, const QList<StudyLogRow>& rows, const rt::Talk& talk);
// "导入日志" with its dialog and messages, then the review list refreshed.
void importStudyLog(QSqlDatabase db, const rt::Talk& talk, const GroupHooks& hooks);

// --- numbering check -----------------------------------------------------------

// "4；6至8；" for 3, 5, 9: the numbers missing between adjacent ones.
QString gapList(const QList<qint64>& ascending);
// "检查序号": sorts the list by number, shows the gaps and copies them.
void checkNumbering(rt::GridData& grid, const rt::Talk& talk);

// --- batch change ----------------------------------------------------------------

// At most this many groups are adjusted automatically by one click.
constexpr int kAutoLimit = 100;
// The program date and review offsets a batch change reckons with.
struct ReviewDays {
    QDate programDate;        // dqsj
    std::array<int, 8> fxd{}; // fxd[1]..fxd[7]
};
// "批量修改" on the selected rows; every message shown here.
void batchChangeSelected(QSqlDatabase db, const ReviewDays& days, rt::GridData& grid,
                         const rt::Talk& talk, const GroupHooks& hooks);

// --- words for recording ---------------------------------------------------------

// The words, or the code of the cursor that could not open (the window then
// ends the program).
struct GroupWords {
    DccsSt words;
    std::optional<QString> failedCode{};
};
// Each selected group's heading entry (number, title), then its words.
GroupWords selectedGroupWords(QSqlDatabase db, const rt::GridData& grid);
// "录制wav文件": the words to the recording window, the rows off the list;
// the code of a cursor that could not open, before either.
std::optional<QString> recordSelectedGroups(QSqlDatabase db, rt::GridData& grid,
                                            const GroupHooks& hooks);

} // namespace kvt3::query
