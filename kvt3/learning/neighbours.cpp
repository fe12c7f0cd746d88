#include "neighbours.h"

#include "learning_dao.h"
#include <base/errors.h>
#include <base/structs.h>
#include <common/current_row.h>
#include <common/play.h>
#include <common/word_delete.h>
#include <db/group_number.h>

#include <db/database.h>
#include <rt/messages.h>
#include <rt/windows.h>

namespace kvt3 {

namespace {
rt::GridColumn column(const char* name, rt::ColumnType type, const char* heading, int width) {
    return {.name = QString::fromUtf8(name),
            .type = type,
            .heading = QString::fromUtf8(heading),
            .width = width};
}
} // namespace

QList<rt::GridColumn> neighbourColumns() {
    using rt::ColumnType;
    return {column("编号", ColumnType::Long, "编号", 50),
            column("xh", ColumnType::Long, "主序号", 50),
            column("xh1", ColumnType::Long, "分序号", 50),
            column("da", ColumnType::Text, "答案（单词）", 120),
            column("lx2", ColumnType::Text, "中文（释义）", 200),
            column("lx3", ColumnType::Text, "解释（备注）", 160),
            column("qbf", ColumnType::Text, "前部分", 120),
            column("hbf", ColumnType::Text, "后部分", 120)};
}

NeighbourGrid::NeighbourGrid(QWidget* parent)
    : rt::GridView(parent), m_rows(new rt::GridData(neighbourColumns(), this)) {
    setObjectName(QStringLiteral("dw_2"));
    setGrid(m_rows);
    setFooter([](const rt::GridData& g) { return QStringLiteral("总计:%1").arg(g.rowCount()); });
    QFont f(QStringLiteral("Arial"));
    setGridFont(f);
    // The menu and the double-click act on the current row: all of it shows.
    setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });
}

bool NeighbourGrid::fill(const QString& word) {
    if (gl_flag) {
        m_rows->setFilter({});
        m_rows->applyFilter();
    }
    return dao::neighbours(u'%' + word + u'%').retrieve(*m_rows, kvt::sqlca()).ok();
}

void NeighbourGrid::headerClick(const rt::GridHit& hit) {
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
    const int row = currentRow();
    if (row < 1)
        return;
    const QVariant xh = m_rows->item(row, QStringLiteral("xh"));
    if (xh.isNull() || xh.toLongLong() < 1) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("还未对该单词进行分组"));
        return;
    }
    rt::windows().exec(QStringLiteral("w_zbxs"), xh.toLongLong());
}

void NeighbourGrid::ue_item2() {
    const int row = currentRow();
    if (row < 1)
        return;
    rt::windows().exec(QStringLiteral("w_yb"), m_rows->item(row, QStringLiteral("lx2")).toString());
}

void NeighbourGrid::ue_item3() {
    if (currentRow() >= 1)
        m_rows->deleteRow(currentRow());
}

void NeighbourGrid::ue_item4() {
    const int row = currentRow();
    if (row < 1)
        return;
    const qint64 bh = m_rows->item(row, QStringLiteral("编号")).toLongLong();
    if (deleteWordAsked(bh, m_rows->item(row, QStringLiteral("da")), rt::Icon::Exclamation,
                        rt::Icon::None))
        m_rows->deleteRow(row);
}

void NeighbourGrid::ue_item5() {
    const int row = currentRow();
    if (row < 1)
        return;
    playWord(m_rows->item(row, QStringLiteral("da")).toString(), QStringLiteral("w_kvt"));
}

void NeighbourGrid::ue_item6() {
    const int row = currentRow();
    const std::optional<int> xh =
        row >= 1 ? kvt::groupNumber(m_rows->item(row, QStringLiteral("xh"))) : std::nullopt;
    DccsSt st;
    if (xh && *xh > 0)
        addGroupWords(st, *xh);
    rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(st));
}

} // namespace kvt3
