/*
 * Decides what the review-reminder list shows and starts: its columns, which rows are due on a day
 * under the review offsets, how the number cell looks, what a double click or self-test opens, the
 * batch change and the time machine's offset. Every function reads the grid by 1-based row and by
 * the cells xh, bt, cs and sj, so callers must pass the same GridData the list displays.
 */
#include "review_list.h"

#include "frame_dao.h"

#include <db/database.h>
#include <db/group_number.h>
#include <grid/grid_data.h>
#include <rt/clock.h>

namespace kvt3 {

namespace {

// The background of a due row's number cell; every other number cell is white.
const QColor kDue(218, 5, 211);
const QColor kPlain(255, 255, 255);

rt::GridColumn column(const QString& name, rt::ColumnType type, const QString& heading) {
    rt::GridColumn c;
    c.name = name;
    c.type = type;
    c.heading = heading;
    // Date cells show the stored value converted by dateFromValue and formatted by dateText.
    if (type == rt::ColumnType::Date)
        c.display = [](const QVariant& v) { return rt::dateText(kvt::dateFromValue(v)); };
    return c;
}

} // namespace

QList<rt::GridColumn> reviewColumns() {
    return {column(QStringLiteral("xh"), rt::ColumnType::Long, QStringLiteral("主序号")),
            column(QStringLiteral("bt"), rt::ColumnType::Text, QStringLiteral("标题")),
            column(QStringLiteral("cs"), rt::ColumnType::Long, QStringLiteral("学习次数")),
            column(QStringLiteral("sj"), rt::ColumnType::Date, QStringLiteral("学习日期"))};
}

bool rowDue(const rt::GridData& list, int row, const QDate& day, const Offsets& fxd) {
    // Counts above 7 are never due.
    return isDue(list.item(row, QStringLiteral("cs")).toInt(),
                 kvt::dateFromValue(list.item(row, QStringLiteral("sj"))), day, fxd);
}

QList<int> dueGroups(const rt::GridData& list, const QDate& day, const Offsets& fxd) {
    QList<int> fxh;
    // Rows run from 1 to rowCount; a due row whose xh gives no group number adds nothing.
    for (int row = 1; row <= list.rowCount(); ++row) {
        if (!rowDue(list, row, day, fxd))
            continue;
        if (const auto xh = kvt::groupNumber(list.item(row, QStringLiteral("xh"))))
            fxh << *xh;
    }
    return fxh;
}

rt::CellLook reviewCellLook(const rt::GridData& list, int row, const QString& column,
                            bool isCurrent, const QDate& day, const Offsets& fxd) {
    rt::CellLook look;
    if (column != QLatin1String("xh"))
        return look;
    // The colour is worked out afresh on each call from the day passed in; nothing is cached.
    look.background = rowDue(list, row, day, fxd) ? kDue : kPlain;
    look.border = isCurrent;
    return look;
}

std::optional<KvtSt> reviewStart(const rt::GridData& list, int row, const QDate& day,
                                 const Offsets& fxd) {
    // Row numbers start at 1, so 0 or less means the click hit no row.
    if (row < 1)
        return std::nullopt;
    KvtSt st;
    st.fxh = dueGroups(list, day, fxd);
    st.dxh = kvt::groupNumber(list.item(row, QStringLiteral("xh"))).value_or(0);
    return st;
}

QList<int> selfTestGroups(const rt::GridData& list, const QList<int>& rows) {
    QList<int> groups;
    for (int row : rows) {
        const int xh = list.item(row, QStringLiteral("xh")).toInt();
        // toInt gives 0 for an empty or non-numeric cell, so such rows and non-positive numbers
        // are skipped.
        if (xh > 0)
            groups << xh;
    }
    return groups;
}

bool changeListedGroups(QSqlDatabase db, const rt::GridData& list,
                        const std::function<std::optional<QVariant>()>& ask, const QDate& today,
                        const QDate& programDate, const Offsets& fxd, const rt::Talk& talk) {
    // Refused before the dialog opens, because an empty list has no groups to change.
    if (list.rowCount() == 0) {
        talk(QStringLiteral("提示"),
             QStringLiteral("在查询结果记录数为零的情况下，不能进行批量修改"));
        return false;
    }
    const std::optional<QVariant> answer = ask();
    if (!answer)
        return false; // closed without its button: nothing to change
    const BatchChange change = parseBatchChange(answer->toString());
    if (!change.error.isEmpty()) {
        talk(QStringLiteral("提示"), change.error);
        return false;
    }
    // A valid instruction that asks for no change ends here without touching the database.
    if (change.kind == BatchChange::Kind::Nothing)
        return false;
    // Every listed row goes in with its number and present count, not only the due ones.
    QList<dao::GroupRow> rows;
    for (int row = 1; row <= list.rowCount(); ++row)
        rows << dao::GroupRow{list.item(row, QStringLiteral("xh")).toInt(),
                              list.item(row, QStringLiteral("cs")).toInt()};
    const dao::BatchOutcome outcome =
        dao::applyBatchChange(db, rows, change, today, programDate, fxd);
    // Failures are reported, but the result stays true, so the caller refreshes the list either
    // way.
    if (outcome.failed > 0)
        talk(QStringLiteral("批量修改时出错"), dao::batchFailureText(outcome));
    return true;
}

QString batchInstruction(bool automatic, bool byToday, const QString& count, const QString& date) {
    if (automatic)
        return byToday ? QStringLiteral("zd1_none") : QStringLiteral("zd2_none");
    // An untouched date field is "none": the date stays.
    QString digits = date;
    // Dashes are stripped from a copy before the blank test, so a field holding only separators
    // counts as untyped: count "3" with such a field gives "3cnone", while a typed date is passed
    // on with its dashes.
    const bool untyped = digits.remove(u'-').trimmed().isEmpty();
    return count + u'c' + (untyped ? QStringLiteral("none") : date);
}

// An answer that is not a number becomes 0 through toInt.
int timeMachineOffset(const std::optional<QVariant>& answer, int present) {
    // The close box keeps the present offset.
    return answer ? answer->toString().toInt() : present;
}

} // namespace kvt3
