/*
 * The query pane's grid lists the word records that match a typed word and runs the actions of its
 * popup menu. fill loads rows through dao::neighbours into the owned GridData, clearing an earlier
 * filter first once gl_flag is set. Each ue_item handler works on currentRow() and passes the grid
 * and row to shared helpers; programWindows lets those helpers open record and group windows
 * through the program's window registry.
 */
#include "neighbours.h"

#include "learning_dao.h"
#include <db/group_number.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/current_row.h>
#include <kvt3/common/player.h>
#include <kvt3/common/word_delete.h>
#include <kvt3/common/word_rows.h>

#include <db/database.h>
#include <rt/messages.h>
#include <rt/windows.h>

namespace kvt3 {

namespace {
// The row actions start the program's own windows.
RowWindows programWindows() {
    // The first callback opens a window by name through exec, the second through open; the helpers
    // choose which one to call.
    return {[](const QString& name, const QVariant& param) { rt::windows().exec(name, param); },
            [](const QString& name, const QVariant& param) { rt::windows().open(name, param); }};
}
} // namespace

QList<rt::GridColumn> neighbourColumns() {
    return wordRecordColumns();
}

NeighbourGrid::NeighbourGrid(QWidget* parent)
    : rt::GridView(parent), m_rows(new rt::GridData(neighbourColumns(), this)) {
    setObjectName(QStringLiteral("dw_2"));
    setGrid(m_rows);
    // The footer recounts on each call; 12 rows show "总计:12".
    setFooter([](const rt::GridData& g) { return QStringLiteral("总计:%1").arg(g.rowCount()); });
    QFont f(QStringLiteral("Arial"));
    setGridFont(f);
    // The menu and the double-click act on the current row: all of it shows.
    setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });
}

bool NeighbourGrid::fill(const QString& word) {
    // Once a prefix or suffix filter has been used, it is cleared so it cannot hide rows of the
    // new retrieve.
    if (gl_flag) {
        m_rows->setFilter({});
        m_rows->applyFilter();
    }
    // The word is wrapped in % so it matches anywhere; a % or _ inside the word also acts as a
    // wildcard.
    return dao::neighbours(u'%' + word + u'%').retrieve(*m_rows, kvt::sqlca()).ok();
}

void NeighbourGrid::headerClick(const rt::GridHit& hit) {
    // The toggle advances before the hit test, so a heading with an empty column name flips the
    // direction without sorting.
    const bool ascending = m_sort.next();
    if (hit.kind == rt::GridHit::Heading && !hit.column.isEmpty())
        m_rows->sort(hit.column, ascending);
}

QString NeighbourGrid::helpText() const {
    return QStringLiteral(
        "在邻里邻外数据窗口中，双击能弹出＂分表内容显示、修改、删除＂窗口，右击能弹出菜单，"
        "单击菜单栏能进行对应的操作。");
}

void NeighbourGrid::ue_item1() {
    editGroupOf(*m_rows, currentRow(), programWindows(), rt::boxes());
}

void NeighbourGrid::ue_item2() {
    showPhoneticOf(*m_rows, currentRow(), programWindows());
}

void NeighbourGrid::ue_item3() {
    // Removes the row from the grid only; the database record stays.
    if (currentRow() >= 1)
        m_rows->deleteRow(currentRow());
}

void NeighbourGrid::ue_item4() {
    const int row = currentRow();
    if (row < 1)
        return;
    // 编号 is the key handed to deleteWordAsked; the row leaves the grid only when that call returns
    // true.
    const qint64 bh = m_rows->item(row, QStringLiteral("编号")).toLongLong();
    if (deleteWordAsked(kvt::sqlca(), bh, m_rows->item(row, QStringLiteral("da")),
                        rt::Icon::Exclamation, rt::Icon::None, rt::boxes()))
        m_rows->deleteRow(row);
}

void NeighbourGrid::ue_item5() {
    playWordOf(*m_rows, currentRow(),
               [](const QString& word) { playWord(word, QStringLiteral("w_kvt")); });
}

void NeighbourGrid::ue_item6() {
    // A returned code is reported through cursorFailed; nothing returned means nothing to report.
    if (const std::optional<QString> code =
            openGroupWordList(kvt::sqlca(), *m_rows, currentRow(), programWindows()))
        cursorFailed(*code);
}

} // namespace kvt3
