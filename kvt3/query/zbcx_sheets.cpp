/*
 * Writes the listed groups into xlsx workbooks and reads a group workbook back into the database.
 * The two rhyme layouts and the group workbook are each built in a kvt::SheetWriter by a fill
 * function. That function walks the grid rows and reads each group's words with a
 * dao::GroupWordReader, and the sheet is then saved under the name chosenSheet settled. Exports
 * hold the scope's run for their whole length, and the group export also keeps the list disabled
 * through ListOff. The import checks the sheet's first column, then inserts group and word rows
 * through a RowBatch, numbering new groups after the highest one stored.
 */
#include "zbcx_files.h"

#include <grid/grid_io.h>
#include <rt/gbk.h>
#include <rt/statusline.h>
#include <text/phonetic.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <limits>

namespace kvt3::query {

namespace {

const QString kTitle = QStringLiteral("提示");

// The title can be changed for the import's 信息提示 boxes.
void note(const rt::Talk& talk, const QString& text, const QString& title = kTitle) {
    talk(title, text);
}

// A cancelled dialog and a failed one both end the export here with the same message. A refused
// replacement of an existing file ends it quietly.
std::optional<QString> chosenSheet(const QString& initialName, const rt::Talk& talk) {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("Excel文件(*.xlsx)"), QStringLiteral("*.xlsx")}};
    request.defaultExtension = QStringLiteral("xlsx");
    request.initialName = initialName;
    const rt::FileChoice choice = talk.saveFile(request);
    if (!choice.chosen()) {
        note(talk, QStringLiteral("选择文件失败"));
        return std::nullopt;
    }
    // The workbook goes under the name it is really written as (.xls names
    // become .xlsx): a file there is asked about first.
    const QString written = kvt::SheetWriter::savedName(choice.path);
    if (!rt::gridio::replaceWrittenName(talk, request.title, choice.path, written))
        return std::nullopt;
    return written;
}

// A long run's status line: the text and the counter.
void showProgress(const QString& text, qint64 count) {
    rt::statusLine().setMicrohelp(text + QString::number(count));
}

QString exported(const QString& path) {
    return QStringLiteral("导出成功：") + QDir::toNativeSeparators(path);
}

// The list stays disabled while the export reads it row by row.
class ListOff {
public:
    // A null hook is skipped both ways, so a scope without one exports with the list untouched.
    // The destructor re-enables the list on every return, including a cursor failure.
    explicit ListOff(const std::function<void(bool)>& enable) : m_enable(enable) {
        if (m_enable)
            m_enable(false);
    }
    ~ListOff() {
        if (m_enable)
            m_enable(true);
    }
    ListOff(const ListOff&) = delete;
    ListOff& operator=(const ListOff&) = delete;

private:
    std::function<void(bool)> m_enable;
};

// Titles compare as the column does: ASCII letters without regard to case.
QString folded(const QString& title) {
    // Only A to Z are lowered. "ABc" and "abc" match, while other letters keep their case and must
    // match exactly.
    QString out = title;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// An absent cell becomes a null value, so the insert stores NULL rather than empty text.
QVariant nullable(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
}

std::optional<QString> trimmed(const std::optional<QString>& v) {
    return v ? std::optional<QString>(rt::trimBlanks(*v)) : std::nullopt;
}

// A missing part is stored as the word record's mark for one.
QVariant part(const std::optional<QString>& v) {
    // An empty cell counts as missing too, so both absent and empty cells store "null", which
    // noRhyme later reads as no rhyme part.
    return v && !v->isEmpty() ? QVariant(*v) : QVariant(QStringLiteral("null"));
}

} // namespace

// --- rhyme workbooks -------------------------------------------------------------

std::optional<QString> fillRhymeSheet(QSqlDatabase db, kvt::SheetWriter& sheet, RhymeLayout layout,
                                      const rt::GridData& grid,
                                      const std::function<void(int)>& progress) {
    // Two stacks use four columns of width 18, one flow two columns of width 36; every column
    // wraps.
    const bool two = layout == RhymeLayout::TwoStacks;
    const int columns = two ? 4 : 2;
    for (int c = 1; c <= columns; ++c) {
        sheet.setColumnWrap(c);
        sheet.setColumnWidth(c, two ? 18 : 36);
    }
    dao::GroupWordReader reader(db);
    // Two stacks: word lines per stack and title pairs begun; one flow:
    // word lines in all, the titles being the row index.
    int left = 0, right = 0, pairs = 0, lines = 0;
    for (int ii = 1; ii <= grid.rowCount(); ++ii) {
        if (progress)
            progress(ii);
        const qint64 xh = grid.item(ii, QStringLiteral("xh")).toLongLong();
        const QString bt = textOf(grid.item(ii, QStringLiteral("bt")));
        const QString szbm = textOf(grid.item(ii, QStringLiteral("szbm")));
        const QString number = QString::number(xh);
        const QString dash = QStringLiteral("-");
        QString title;
        // A group without a code is titled "number-title". With a code, two stacks give
        // "number-code-title" and one flow adds the association: "number-code-association-title".
        // A null title leaves the cell's text null.
        if (szbm.isEmpty())
            title = joined({number, dash, bt});
        else if (two)
            title = joined({number, dash, szbm, dash, bt});
        else
            title = joined({number, dash, szbm, dash, textOf(grid.item(ii, QStringLiteral("bmlx"))),
                            dash, bt});
        const bool odd = ii % 2 == 1;
        if (two && odd)
            ++pairs;
        // In two stacks, odd groups go to A:B and even ones to C:D, and a row is the stack's word
        // lines so far plus the title pairs begun. If group 1 has three words it takes rows 1 to
        // 4, group 2 starts on row 1 in column C, and group 3's title lands on row 5 (3 words + 2
        // pairs). In one flow, the row is all word lines plus the group index, so groups follow
        // with no gap.
        int& count = two ? (odd ? left : right) : lines;
        const int column = two && !odd ? 3 : 1;
        const auto rowOf = [&] { return two ? count + pairs : count + ii; };
        const int r = rowOf();
        sheet.merge(r, column, r, column + 1);
        if (two)
            sheet.setBold(r, column);
        else
            sheet.setRowBold(r);
        sheet.setText(r, column, title);
        QString error;
        const std::optional<QList<dao::GroupWord>> words = reader.words(xh, &error);
        if (!words)
            return error;
        for (const dao::GroupWord& w : *words) {
            ++count;
            const int wr = rowOf();
            if (noRhyme(w)) {
                // The left stack keeps the transcription.
                const QString lx2 = textOf(w.lx2);
                sheet.setText(wr, column, two && odd ? lx2 : kvt::qcyb(lx2));
                sheet.setText(wr, column + 1, textOf(w.da));
            } else {
                sheet.setText(wr, column, textOf(w.qbf));
                sheet.setText(wr, column + 1, textOf(w.hbf));
            }
        }
    }
    return std::nullopt;
}

void exportRhymeWorkbook(const rt::GridData& grid, const ExportScope& scope, RhymeLayout layout,
                         const rt::Talk& talk) {
    if (grid.rowCount() < 1) {
        note(talk, QStringLiteral("无记录,不能导出"));
        return;
    }
    const bool two = layout == RhymeLayout::TwoStacks;
    // The name ends in "s" for two stacks and "d" for one flow. It follows the trimmed number
    // fields when both are filled, e.g. "12-40s.xlsx".
    const QString ending = two ? QStringLiteral("s.xlsx") : QStringLiteral("d.xlsx");
    const QString name = !scope.from.isEmpty() && !scope.to.isEmpty()
                             ? rt::trimBlanks(scope.from) + u'-' + rt::trimBlanks(scope.to) + ending
                             : QStringLiteral("口诀") + ending;
    const std::optional<QString> path = chosenSheet(name, talk);
    if (!path)
        return;
    // The run is held until return, so a cursor failure or a failed save still releases it when
    // the function ends.
    const std::shared_ptr<void> run = scope.run();
    const QString status =
        two ? QStringLiteral("正在导出口诀(双排)...") : QStringLiteral("正在导出口诀(单排)...");
    kvt::SheetWriter sheet;
    if (const std::optional<QString> failed = fillRhymeSheet(
            scope.db, sheet, layout, grid, [&](int row) { showProgress(status, row); })) {
        scope.cursorFailed(*failed);
        return;
    }
    // A failed save also clears the status line.
    if (!sheet.save(*path).ok) {
        note(talk, QStringLiteral("文件写入错误"));
        rt::statusLine().setMicrohelp(QString());
        return;
    }
    // The last group's count stays on the status line.
    note(talk, exported(*path));
}

// --- group workbook --------------------------------------------------------------------

GroupSheet fillGroupSheet(QSqlDatabase db, kvt::SheetWriter& sheet, const rt::GridData& grid,
                          bool keepRemarks, const std::function<void(int)>& progress) {
    sheet.setColumnWidth(4, 50);
    dao::GroupWordReader reader(db);
    const QString tooLong = QStringLiteral("备注超过32767个字符，不能导出：");
    // Every cell of the row is written even after one fails, because setText is evaluated before
    // the &&. A null value goes in as an empty cell. Any false result is reported as an over-long
    // remark, naming the group title or the word's da.
    const auto cells = [&](int row, std::initializer_list<std::pair<int, QString>> values) {
        bool ok = true;
        for (const auto& [column, value] : values)
            ok = sheet.setText(row, column, value.isNull() ? QString(QLatin1String("")) : value) &&
                 ok;
        return ok;
    };
    // Rows run on without gaps: a group with two words takes rows 1 to 3, and the next group row
    // is 4.
    int row = 1;
    for (int ii = 1; ii <= grid.rowCount(); ++ii) {
        if (progress)
            progress(ii);
        const qint64 xh = grid.item(ii, QStringLiteral("xh")).toLongLong();
        const QString bt = textOf(grid.item(ii, QStringLiteral("bt")));
        if (!cells(row, {{1, QStringLiteral("#")},
                         {2, bt},
                         {5, textOf(grid.item(ii, QStringLiteral("szbm")))},
                         {6, textOf(grid.item(ii, QStringLiteral("bmlx")))}}))
            return {false, tooLong + bt};
        QString error;
        const std::optional<QList<dao::GroupWord>> words = reader.words(xh, &error);
        if (!words)
            return {false, {}, error};
        for (const dao::GroupWord& w : *words) {
            ++row;
            const QString da = textOf(w.da);
            if (!cells(row, {{1, textOf(w.xh1)},
                             {2, da},
                             {3, textOf(w.lx2)},
                             {4, keepRemarks ? textOf(w.lx3) : QString()},
                             {5, textOf(w.qbf)},
                             {6, textOf(w.hbf)}}))
                return {false, tooLong + da};
        }
        ++row;
    }
    return {};
}

void exportGroupWorkbook(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk) {
    const int rows = grid.rowCount();
    if (rows < 1) {
        note(talk, QStringLiteral("无记录,不能导出(标题等主表数据必须从数据窗口中获取)"));
        return;
    }
    const bool keepRemarks =
        talk(kTitle, QStringLiteral("按‘确定’导出的内容中保留备注内容；按‘取消’则备注内容清空"),
             rt::Icon::Exclamation, rt::Buttons::OkCancel, 2) == rt::Answer::First;
    const QString name = !scope.from.isEmpty() && !scope.to.isEmpty()
                             ? scope.from + u'-' + scope.to + QStringLiteral("分组.xlsx")
                             : QStringLiteral("分组.xlsx");
    const std::optional<QString> path = chosenSheet(name, talk);
    if (!path)
        return;
    // The warning shows only when remarks are kept and there are more than 200 groups, after the
    // path was chosen.
    if (keepRemarks && rows > 200)
        note(talk, QStringLiteral("如果在导出excel文件过程中出错（导出的数据量过大就会出错），"
                                  "请酌情分批导出。"));
    const std::shared_ptr<void> run = scope.run();
    // Declared after the run, so the list is re-enabled before the run is released.
    ListOff off(scope.listEnabled);
    kvt::SheetWriter sheet;
    const GroupSheet filled = fillGroupSheet(scope.db, sheet, grid, keepRemarks, [](int row) {
        showProgress(QStringLiteral("正在导出分组..."), row);
    });
    if (filled.failedCode) {
        scope.cursorFailed(*filled.failedCode);
        return;
    }
    if (!filled.ok)
        note(talk, filled.refusal);
    else if (!sheet.save(*path).ok)
        note(talk, QStringLiteral("文件写入错误"));
    else
        note(talk, exported(*path));
    // Reached on every path except a cursor failure, which returns before the status line is
    // cleared.
    rt::statusLine().setMicrohelp(QString());
}

int importGroupRows(QSqlDatabase db, const kvt::SheetReader& sheet, const rt::Talk& talk,
                    const std::function<void(qint64)>& progress) {
    // Words stand under a group row: rows before the first one (a heading a
    // hand-made workbook put there) would go to an unrelated group.
    QStringList before;
    // The scan stops at the first group row, or at the first missing or empty first cell, and
    // names at most five rows: "1、2、3" for a workbook whose first '#' is on row 4.
    for (int row = 1;; ++row) {
        const std::optional<QString> first = trimmed(sheet.cell(row, 1));
        if (!first || first->isEmpty() || *first == u'#')
            break;
        if (before.size() < 5)
            before << QString::number(row);
    }
    // A workbook whose first row is empty passes this check, then imports nothing and reports 0.
    if (!before.isEmpty()) {
        note(talk,
             QStringLiteral("第%1行在第一个分组行（#）之前，不能导入").arg(before.join(u'、')));
        return 0;
    }
    // New groups are numbered on from the highest one stored: with 57 stored, the first group read
    // becomes 58.
    qint64 current = dao::highestGroupNumber(db);
    // One read of the titles: a count per group row would walk the table
    // once per group.
    QSet<QString> titles;
    for (const QString& t : dao::groupTitles(db))
        titles.insert(folded(t));
    dao::WorkbookInserts inserts(db);
    // Each row is one insert: a failing one takes back only itself. A batch
    // ends only before a group row, with several whole groups in it: a
    // kill or a full disk then loses whole groups, never part of one.
    constexpr int kRowsPerBatch = 800;
    kvt::RowBatch batch(db, std::numeric_limits<int>::max(), kvt::RowBatch::Undo::Statement);
    int inserted = 0;
    int lost = 0;                   // groups the database took back
    QString lastStored;             // the title of the last group committed
    QHash<qint64, QString> pending; // the titles of the groups in the open batch
    qint64 lastPending = 0;
    // Group rows are tagged with their number, word rows with 0.
    const auto committed = [&](const kvt::RowBatch::Result& r) {
        QStringList gone;
        for (const qint64 tag : r.lost)
            if (tag > 0) {
                ++lost;
                gone << pending.value(tag);
            }
        if (r.commitError.isEmpty())
            return true;
        pending.clear();
        QString text = QStringLiteral("出错信息:") + r.commitError;
        if (!gone.isEmpty())
            text += QStringLiteral("\r\n数据库撤回了%1个分组（%2至%3）")
                        .arg(gone.size())
                        .arg(gone.first(), gone.last());
        note(talk, text);
        return false;
    };
    // Ends the open batch: its groups are stored, or named as taken back.
    const auto commitBatch = [&] {
        if (!committed(batch.commit()))
            return false;
        // The last group added to the batch is taken as the last one stored.
        if (!pending.isEmpty())
            lastStored = pending.value(lastPending);
        pending.clear();
        return true;
    };
    // When the run ends early: what stands in the bank now.
    const auto stored = [&] {
        // The count shown is the groups inserted less those reported lost. The last committed
        // title is added only when that count is above 0.
        const int groups = inserted - lost;
        note(talk,
             QStringLiteral("导入未完成。已导入分组数：%1%2")
                 .arg(groups)
                 .arg(groups > 0 ? QStringLiteral("，最后一组的标题：") + lastStored : QString()),
             QStringLiteral("信息提示"));
        return groups;
    };
    // When the failing row's result already carries a commit error or lost rows, only those are
    // reported. Otherwise the open batch is committed first, then the insert's own error is shown
    // under the given box title, after the group title.
    const auto failed = [&](const kvt::RowBatch::Result& r, const QString& box,
                            const QString& title) {
        // The database may have rolled the transaction back itself.
        if (!r.commitError.isEmpty() || !r.lost.isEmpty()) {
            committed(r);
        } else if (commitBatch()) {
            talk(box, title + QStringLiteral("出错信息:") + r.error);
        }
        return stored();
    };
    bool asking = true;
    // The title starts as an empty string so that a word row's failure message has one; the scan
    // above already makes a group row come first.
    std::optional<QString> title = QString(QLatin1String(""));
    for (int row = 1;; ++row) {
        const std::optional<QString> first = trimmed(sheet.cell(row, 1));
        if (!first || first->isEmpty())
            break;
        // progress gets the number of the group now being read, counted from 1.
        if (progress)
            progress(inserted + 1);
        kvt::RowBatch::Result r;
        if (*first == u'#') {
            // A batch is closed here, before a group row, once it holds at least 800 rows, so a
            // group and its words are never split across commits.
            if (batch.pending() >= kRowsPerBatch && !commitBatch())
                return stored();
            title = trimmed(sheet.cell(row, 2));
            const std::optional<QString> szbm = trimmed(sheet.cell(row, 5));
            const std::optional<QString> bmlx = trimmed(sheet.cell(row, 6));
            ++current;
            // The question is asked at most once: asking turns false before it, whatever the
            // answer. The groups read so far are committed first, so OK ends the import with them
            // stored and the final count shown.
            if (asking && title && titles.contains(folded(*title))) {
                asking = false;
                if (!commitBatch())
                    return stored();
                if (talk(kTitle,
                         QStringLiteral("库中已有标题相同的数据,按‘确定’将结束导入；"
                                        "按‘取消’继续导入，且以后有相同的标题不再提示。"
                                        "标题：") +
                             *title,
                         rt::Icon::Exclamation, rt::Buttons::OkCancel, 2) == rt::Answer::First)
                    break;
            }
            r = batch.row(current, [&] {
                return inserts.group(current, nullable(szbm), nullable(bmlx), nullable(title));
            });
            if (!r.error.isEmpty())
                return failed(r, QStringLiteral("插入主表失败"), title.value_or(QString()));
            ++inserted;
            pending.insert(current, title.value_or(QString()));
            lastPending = current;
            // The new title joins the set, so a title repeated within the workbook also raises the
            // question.
            if (title)
                titles.insert(folded(*title));
        } else {
            // The position as written, whatever its size; none reads as 0.
            bool ok = false;
            const qint64 xh1 = first->toLongLong(&ok);
            // Word rows are tagged 0, so a loss among them is never counted as a lost group. Cells
            // 2 to 4 go in untrimmed.
            r = batch.row(0, [&] {
                return inserts.word(current, ok ? xh1 : 0, nullable(sheet.cell(row, 2)),
                                    nullable(sheet.cell(row, 3)), nullable(sheet.cell(row, 4)),
                                    part(sheet.cell(row, 5)), part(sheet.cell(row, 6)));
            });
            if (!r.error.isEmpty())
                return failed(r, QStringLiteral("插入分表失败"), title.value_or(QString()));
        }
        // A commit error reported by any row's insert stops the import; lost rows alone are
        // counted and the import goes on.
        if (!committed(r))
            return stored();
    }
    // The last batch is committed even when the duplicate question ended the import.
    if (!commitBatch())
        return stored();
    rt::statusLine().setMicrohelp(QString());
    note(talk, QStringLiteral("共导入分组数：") + QString::number(inserted - lost),
         QStringLiteral("信息提示"));
    return inserted - lost;
}

void importGroupWorkbook(const ExportScope& scope, const rt::Talk& talk) {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("Excel文件(*.xls;*.xlsx)"), QStringLiteral("*.xls;*.xlsx")}};
    request.defaultExtension = QStringLiteral("xls");
    // A cancelled or failed dialog clears the status line after its message; a chosen but empty
    // path returns silently.
    const rt::FileChoice choice = talk.openFile(request);
    if (!choice.chosen()) {
        note(talk, QStringLiteral("没有指定导入文件!"), QStringLiteral("信息提示"));
        rt::statusLine().setMicrohelp(QString());
        return;
    }
    if (choice.path.isEmpty())
        return;
    // The run is held only once a file is chosen, and it lasts until the function returns.
    const std::shared_ptr<void> run = scope.run();
    rt::statusLine().setMicrohelp(QStringLiteral("正在进行导入前的准备..."));
    kvt::SheetReader sheet;
    // Rows are read from the workbook's active sheet. A file that opens without one is reported
    // like a file that does not open.
    if (!sheet.open(choice.path) || !sheet.sheet(kvt::SheetReader::Sheet::Active))
        note(talk, QStringLiteral("文件不能打开"));
    else
        importGroupRows(scope.db, sheet, talk,
                        [](qint64 n) { showProgress(QStringLiteral("正在导入分组..."), n); });
    rt::statusLine().setMicrohelp(QString());
}

} // namespace kvt3::query
