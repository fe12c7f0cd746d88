/*
 * Carries out the group query window's work apart from its widgets: it turns the typed conditions
 * into query values, runs the group query and supplies the tools for the listed or selected
 * groups. Each tool takes the database, the grid and an rt::Talk for its messages. The tools reach
 * back to the window only through GroupHooks, for editing a group, asking for a batch change,
 * recording and refreshing the review. The study log goes out as tab-separated lines of xh, cs, dq
 * and sj. It is read back only when every line of the file passes, before any row is written to
 * the database.
 */
#include "zbcx.h"

#include <kvt3/common/common_dao.h>
#include <rt/clipboard.h>
#include <rt/clock.h>
#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QRegularExpression>

namespace kvt3::query {

namespace {

const QString kTitle = QStringLiteral("提示");
// kEarliest and kLatest are the bounds used when a date field is left empty; a typed date on or
// before kEarliest also falls back to the field's bound.
const QDate kEarliest(1989, 1, 1);
const QDate kLatest(3000, 1, 1);

void note(const rt::Talk& talk, const QString& text, const QString& title = kTitle) {
    talk(title, text);
}

rt::GridColumn column(const char* name, rt::ColumnType type, const char* heading, int width) {
    return {.name = QString::fromUtf8(name),
            .type = type,
            .heading = QString::fromUtf8(heading),
            .width = width};
}

qint64 numberOf(const QString& text) {
    bool ok = false;
    const qint64 n = rt::trimBlanks(text).toLongLong(&ok);
    // A blank or unparsable field reads as 0, so it cannot be told apart from a typed 0.
    return ok ? n : 0;
}

// A date field: empty, or a date not after the earliest one, gives the
// fallback; a text that is no date is refused.
std::optional<QDate> dateBound(const QString& text, const QDate& fallback) {
    const QString t = rt::trimBlanks(text);
    if (t.isEmpty())
        return fallback;
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid())
        return std::nullopt;
    // For the upper field this means a date on or before the earliest becomes kLatest, widening
    // the range rather than emptying it.
    return d > kEarliest ? d : fallback;
}

// A whole number of the study log, within 32 bits.
std::optional<qint64> wholeNumber(const QString& text) {
    // No blanks or plus sign are allowed around the digits, and the value must also fit an int, so
    // a longer run of digits is refused by toInt.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

QList<rt::GridColumn> zbcxColumns() {
    using rt::ColumnType;
    // Column 1 is xh, the column zbcxFooter counts, so rows without a number are left out of the
    // total.
    return {column("xh", ColumnType::Long, "序号", 60),
            column("szbm", ColumnType::Text, "数字编码", 90),
            column("bmlx", ColumnType::Text, "标题联想", 200),
            column("bt", ColumnType::Text, "标题", 160),
            column("cs", ColumnType::Long, "学习次数", 70),
            column("dq", ColumnType::Long, "是否当前", 70),
            column("sj", ColumnType::Date, "首次学习日期", 110)};
}

QString zbcxFooter(const rt::GridData& grid) {
    return QStringLiteral("总数:") + QString::number(grid.nonNullCount(1));
}

// --- the query -------------------------------------------------------------

GroupQuery groupQueryValues(const GroupConditions& c) {
    GroupQuery q;
    dao::GroupQueryValues v;
    // The trimmed title is wrapped in % on both sides; an empty title leaves just the two %.
    v.bt1 = u'%' + rt::trimBlanks(c.title) + u'%';
    v.cs1 = int(numberOf(c.count));
    v.xhq = numberOf(c.from);
    v.xhz = numberOf(c.to);
    // An upper number of 0, whether typed, blank or unreadable, becomes 900000, so only the lower
    // number then limits the range.
    if (v.xhz == 0)
        v.xhz = 900000;
    const std::optional<QDate> from = dateBound(c.dateFrom, kEarliest);
    // The start date is checked first; a refused date leaves values empty, which runGroupQuery
    // takes as the sign to show the refusal.
    if (!from) {
        q.refusal = QStringLiteral("请正确输入输入日期起");
        return q;
    }
    const std::optional<QDate> to = dateBound(c.dateTo, kLatest);
    if (!to) {
        q.refusal = QStringLiteral("请正确输入输入日期止");
        return q;
    }
    v.sj1 = *from;
    v.sj2 = *to;
    q.values = v;
    return q;
}

int runGroupQuery(QSqlDatabase db, rt::GridData& grid, const GroupConditions& c, bool duplicates,
                  const rt::Talk& talk) {
    // -1 stands for a refusal or a failed retrieve, each already shown; 0 comes with its own
    // message.
    const GroupQuery q = groupQueryValues(c);
    if (!q.values) {
        note(talk, q.refusal);
        return -1;
    }
    const rt::RetrieveResult r = dao::groupQuery(*q.values, duplicates).retrieve(grid, db);
    if (!r.ok()) {
        note(talk, r.error);
        return -1;
    }
    if (r.count == 0)
        note(talk, QStringLiteral("没有找到符合条件的记录"));
    return r.count;
}

// --- the list ------------------------------------------------------------------

void editGroupRow(rt::GridData& grid, int row, const GroupHooks& hooks) {
    // Rows count from 1; any other row number is ignored.
    if (row < 1 || row > grid.rowCount())
        return;
    const qint64 xh = grid.item(row, QStringLiteral("xh")).toLongLong();
    // The row is looked up again: the list may have changed meanwhile.
    if (hooks.editGroup(xh) && row <= grid.rowCount() &&
        grid.item(row, QStringLiteral("xh")).toLongLong() == xh)
        grid.deleteRow(row);
}

// --- study log -----------------------------------------------------------------

QString studyLogLine(const rt::GridData& grid, int row) {
    QStringList fields;
    // Any null number, or an invalid sj, drops the row from the log rather than writing part of a
    // line; a full line reads e.g. "12\t3\t1\t" followed by the date text.
    for (const char* name : {"xh", "cs", "dq"}) {
        const QVariant v = grid.item(row, QString::fromLatin1(name));
        if (v.isNull())
            return {};
        fields << QString::number(v.toLongLong());
    }
    const QDate sj = grid.item(row, QStringLiteral("sj")).toDate();
    if (!sj.isValid())
        return {};
    fields << rt::dateText(sj);
    return fields.join(u'\t');
}

QString writeStudyLog(const rt::GridData& grid, rt::TextWriter& out,
                      const std::function<void(int)>& progress) {
    bool ok = true;
    // Writing stops at the first failed line; rows skipped for missing fields do not count as
    // failures.
    for (int row = 1; ok && row <= grid.rowCount(); ++row) {
        if (progress)
            progress(row);
        const QString line = studyLogLine(grid, row);
        if (!line.isEmpty())
            ok = out.writeLine(line);
    }
    // The old file gives way only to a whole new one.
    if (!out.close() || !ok)
        return QStringLiteral("文件写入错误");
    return QStringLiteral("导出学习日志成功");
}

void exportStudyLog(const rt::GridData& grid, const QDate& programDate, const rt::Talk& talk) {
    if (grid.rowCount() < 1) {
        note(talk, QStringLiteral("无记录,不能导出"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("学习(*.log)"), QStringLiteral("*.log")}};
    request.defaultExtension = QStringLiteral("log");
    // The suggested name starts with the program date, not today's.
    request.initialName = rt::dateText(programDate) + QStringLiteral("学习日志.log");
    const rt::FileChoice choice = talk.saveFile(request);
    QString path = choice.path;
    if (choice.status == rt::FileChoice::Status::Cancelled)
        return;
    // Failed only warns: the log is still written, to the initial name when no path came back, and
    // the file is opened in Replace mode.
    if (choice.status == rt::FileChoice::Status::Failed) {
        note(talk, QStringLiteral("文件可能已经存在,请重命名文件"));
        if (path.isEmpty())
            path = request.initialName;
    }
    rt::TextWriter out;
    if (!out.open(path, rt::TextWriter::Mode::Replace)) {
        note(talk, QStringLiteral("文件不能打开"));
        return;
    }
    // writeStudyLog's result text, success or write error, is the final message.
    note(talk, writeStudyLog(grid, out, [](int row) {
             rt::statusLine().setMicrohelp(QStringLiteral("正在导出dat文件...") +
                                           QString::number(row));
         }));
}

std::optional<QList<StudyLogRow>> readStudyLog(const QString& path) {
    rt::TextReader in(path);
    QStringList lines;
    if (!in.readAll(lines))
        return std::nullopt;
    QList<StudyLogRow> rows;
    for (const QString& line : lines) {
        // Blank lines are skipped; any other bad line rejects the whole file, so nothing reaches
        // the database unless every line passes.
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 4)
            return std::nullopt;
        const std::optional<qint64> xh = wholeNumber(f[0]);
        const std::optional<qint64> cs = wholeNumber(f[1]);
        const std::optional<qint64> dq = wholeNumber(f[2]);
        const QDate sj = rt::dateFromText(f[3]);
        // dq must be exactly 0 or 1; xh and cs are checked only as whole numbers.
        if (!xh || !cs || !dq || (*dq != 0 && *dq != 1) || !sj.isValid())
            return std::nullopt;
        rows << StudyLogRow{*xh, *cs, int(*dq), sj};
    }
    // A file of blank lines only counts as bad.
    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}

bool applyStudyLog(QSqlDatabase db, const QList<StudyLogRow>& rows, const rt::Talk& talk) {
    for (const StudyLogRow& r : rows) {
        // Rows are applied in file order and the loop stops at the first failure; the rows before
        // it have already been sent.
        const dao::Change c = dao::setStudyRecord(db, r.xh, r.cs, r.dq, r.sj);
        if (!c.ok()) {
            // A missing group fails too, so the flag below never leaves
            // every group without it.
            talk(QStringLiteral("主表更新错误"),
                 QString::number(r.xh) + QStringLiteral("出错信息:") +
                     (c.error.isEmpty() ? QStringLiteral("没有此序号的分组") : c.error));
            return false;
        }
        // With several rows flagged 1, each later one clears the flag set by the earlier ones.
        if (r.dq == 1) {
            // Another group keeping its flag would leave two current ones.
            const dao::Change cleared = dao::clearCurrentExcept(db, r.xh);
            if (!cleared.error.isEmpty()) {
                talk(QStringLiteral("主表更新错误"),
                     QString::number(r.xh) + QStringLiteral("出错信息:") + cleared.error);
                return false;
            }
        }
    }
    return true;
}

void importStudyLog(QSqlDatabase db, const rt::Talk& talk, const GroupHooks& hooks) {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("学习日志文件(*.log)"), QStringLiteral("*.log")}};
    request.defaultExtension = QStringLiteral("log");
    const rt::FileChoice choice = talk.openFile(request);
    if (!choice.chosen())
        return;
    const std::optional<QList<StudyLogRow>> rows = readStudyLog(choice.path);
    if (!rows) {
        note(talk, QStringLiteral("学习日志文件有问题，不能导入到数据库中"));
        return;
    }
    if (applyStudyLog(db, *rows, talk))
        note(talk, QStringLiteral("学习日志已成功导入到数据库中"));
    // The review is refreshed even after a failed row, since earlier rows may already have
    // changed.
    hooks.refreshReview();
}

// --- numbering check -----------------------------------------------------------

QString gapList(const QList<qint64>& ascending) {
    QString gaps;
    for (int i = 1; i < ascending.size(); ++i) {
        const qint64 p = ascending[i - 1];
        const qint64 q = ascending[i];
        // Differences of 0 or 1 leave no gap, so repeated numbers are passed over; [3, 5, 9] gives
        // "4；6至8；". Numbers below the first or above the last are never reported.
        if (q - p == 2)
            gaps += QString::number(p + 1) + QStringLiteral("；");
        else if (q - p >= 3)
            gaps += QString::number(p + 1) + QStringLiteral("至") + QString::number(q - 1) +
                    QStringLiteral("；");
    }
    return gaps;
}

void checkNumbering(rt::GridData& grid, const rt::Talk& talk) {
    if (grid.rowCount() < 1) {
        note(talk, QStringLiteral("无记录,不能检查序号"));
        return;
    }
    // The sort stays on the grid afterwards, so the list is left in number order.
    grid.sort(QStringLiteral("xh"), true);
    QList<qint64> numbers;
    for (int row = 1; row <= grid.rowCount(); ++row)
        numbers << grid.item(row, QStringLiteral("xh")).toLongLong();
    const QString gaps = gapList(numbers);
    if (gaps.isEmpty()) {
        note(talk, QStringLiteral("查询结果的序号都连读"));
        return;
    }
    note(talk, QStringLiteral("查询结果中未使用的序号(序号内容已保存到剪贴板中)") + gaps);
    // The clipboard is set only when there are gaps, with the same text as the message.
    rt::clipboard().setText(gaps);
}

// --- batch change ----------------------------------------------------------------

void batchChangeSelected(QSqlDatabase db, const ReviewDays& days, rt::GridData& grid,
                         const rt::Talk& talk, const GroupHooks& hooks) {
    if (grid.rowCount() == 0) {
        note(talk, QStringLiteral("在查询结果记录数为零的情况下，不能进行批量修改"));
        return;
    }
    const std::optional<QString> answer = hooks.askBatchChange();
    if (!answer)
        return; // closed without its button: nothing to change
    const BatchChange change = parseBatchChange(*answer);
    if (!change.error.isEmpty()) {
        note(talk, change.error);
        return;
    }
    // A parsed answer of Nothing ends quietly.
    if (change.kind == BatchChange::Kind::Nothing)
        return;
    const bool automatic = change.kind == BatchChange::Kind::AutoToday ||
                           change.kind == BatchChange::Kind::AutoProgramDay;
    QList<kvt3::dao::GroupRow> rows;
    int met = 0;
    int adjusted = 0;
    bool limited = false;
    // met counts every selected row, skipped or not. In an automatic change only rows with cs from
    // 1 to 7 are taken, and taking stops at the first one past kAutoLimit. Three selected rows
    // with cs 0, 2 and 9 give met 3 and one row taken.
    for (const int row : grid.selectedRows()) {
        ++met;
        const kvt3::dao::GroupRow r{grid.item(row, QStringLiteral("xh")).toInt(),
                                    grid.item(row, QStringLiteral("cs")).toInt()};
        if (automatic) {
            if (r.cs < 1 || r.cs > 7)
                continue;
            if (++adjusted > kAutoLimit) {
                limited = true;
                break;
            }
        }
        rows << r;
    }
    // Only a selection with no rows at all is refused here.
    if (met == 0) {
        note(talk, QStringLiteral("请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择"));
        return;
    }
    const kvt3::dao::BatchOutcome outcome = kvt3::dao::applyBatchChange(
        db, rows, change, rt::Clock::today(), days.programDate, days.fxd);
    // The limit note comes before the outcome; the rows taken before the limit are still changed.
    if (limited)
        note(talk, QStringLiteral("每次自动调整的最大数不能超过100个"));
    // One box at the end, never one a failed group.
    if (outcome.failed > 0)
        note(talk, kvt3::dao::batchFailureText(outcome), QStringLiteral("批量修改时出错"));
    else
        note(talk, QStringLiteral("批量修改成功"));
    // The review refreshes after every applied change, whether or not groups failed.
    hooks.refreshReview();
}

// --- words for recording ---------------------------------------------------------

GroupWords selectedGroupWords(QSqlDatabase db, const rt::GridData& grid) {
    GroupWords found;
    DccsSt& st = found.words;
    bool headingKept = true; // the last heading stays unless its group had a number
    for (const int row : grid.selectedRows()) {
        const qint64 xh = grid.item(row, QStringLiteral("xh")).toLongLong();
        const QString number = QString::number(xh);
        const QString title = grid.item(row, QStringLiteral("bt")).toString();
        // Example: selected rows xh 0 "A", then xh 5 "B" with one word w. "0"/"A" is added, then
        // replaced by "5"/"B", and w follows. A last selected group without a number keeps its
        // heading.
        if (!headingKept) {
            st.dz.last() = number;
            st.zw.last() = title;
        } else {
            st.dz << number;
            st.zw << title;
        }
        // A group without a number has no words; the next entry takes the
        // place of its heading.
        headingKept = xh > 0;
        if (xh <= 0)
            continue;
        QString error;
        const auto words = dao::groupWords(db, xh, &error);
        // One failed group drops everything gathered so far; only the error comes back.
        if (!words)
            return {{}, error};
        for (const auto& [da, lx2] : *words) {
            st.dz << da;
            st.zw << lx2;
        }
    }
    return found;
}

std::optional<QString> recordSelectedGroups(QSqlDatabase db, rt::GridData& grid,
                                            const GroupHooks& hooks) {
    const GroupWords found = selectedGroupWords(db, grid);
    // On an error nothing is recorded and the selected rows stay listed.
    if (found.failedCode)
        return found.failedCode;
    hooks.record(found.words);
    // After recording, the selected rows are removed from the list inside one batch.
    rt::GridBatch batch(grid);
    QList<int> rows = grid.selectedRows();
    grid.deleteRows(rows);
    return std::nullopt;
}

} // namespace kvt3::query
