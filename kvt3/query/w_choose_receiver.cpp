/*
 * Runs the combined query. Two condition rows, each a column, a match kind and a value, are joined
 * by a combiner and built by cond::build into one condition; dao::rowsWhere turns that condition
 * into a statement retrieved into the grid. The condition's text is kept in m_condition. The
 * export writes it to a text file, and the import replaces it with the joined lines of such a file
 * before parsing and applying them. Sorting by a heading and hiding repeats both go through
 * m_order, and m_sorted records that either happened, so the next query first shows every row
 * again through m_order. Controls are made from two tables, before and after the grid, so their
 * creation order gives the Tab order.
 */
#include "w_choose_receiver.h"

#include "query.h"
#include "query_dao.h"

#include <db/database.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/common/current_row.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <rt/textfile.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/faces.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3::query {

namespace {
// Shows the prompt box only for a non-empty message, so callers can pass a refusal or error text
// straight through without checking it.
void tell(const QString& message) {
    if (!message.isEmpty())
        rt::messageBox(QStringLiteral("提示"), message);
}

// The one filter that both the export and the import dialogs offer: files ending in .TXT.
QList<rt::FileFilter> textFilter() {
    return {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")}};
}

// The combo's index plus one is the column number handed to cond::build, so the list order fixes
// what each number means: the first item gives 1.
const QStringList kColumns{"1.答案",   "2.中文",   "3.解释",   "4.前部分",
                           "5.后部分", "6.主序号", "7.分序号", "8.编号"};
// As with the columns, index plus one is the match-kind number, so 首匹配 is 1 and 不包含 is 8;
// reordering the items changes every number sent.
const QStringList kKinds{"1.首匹配", "2.尾匹配", "3.全匹配", "4.等于",
                         "5.大于",   "6.小于",   "7.不等于", "8.不包含"};

// The controls in the order they are made (Tab follows it), up to the grid.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Each name here is looked up again by get<>() in the constructor, so a renamed entry must be
    // renamed there too.
    return {
        {.name = "cbx_2", .kind = K::Check, .caption = "显示音标 ", .checked = true},
        {.name = "cb_19",
         .kind = K::HelpButton,
         .caption = "重复过滤",
         .tag = "过滤单词重复的记录"},
        {.name = "cb_6",
         .kind = K::HelpButton,
         .caption = "导入条件查询",
         .tag = "导入保存在文本文件中的查询条件，并按该条件进行查询（要符合sql条件格式）。"},
        {.name = "cb_2",
         .kind = K::HelpButton,
         .caption = "导出条件",
         .tag = "导出条件以文本文件形式保存。"},
        {.name = "cb_11", .kind = K::Button, .caption = "清空查询"},
        {.name = "ddlb_4", .kind = K::Combo, .items = kKinds},
        {.name = "ddlb_2", .kind = K::Combo, .items = kColumns},
        {.name = "cb_5",
         .kind = K::HelpButton,
         .caption = "复制",
         .tag = "能把数据窗口内容复制到系统剪贴板上。"},
        {.name = "cb_4", .kind = K::Button, .caption = "取消(&Q)"},
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
    };
}

// The conditions follow the grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // ddlb_5's three items give Combiner(1), Combiner(2) and Combiner(3) in list order, by the
    // same index-plus-one rule.
    return {
        {.name = "ddlb_5", .kind = K::Combo, .items = {"与", "或", "非"}},
        {.name = "ddlb_3", .kind = K::Combo, .items = kKinds},
        {.name = "ddlb_1", .kind = K::Combo, .items = kColumns},
        {.name = "sle_2", .kind = K::Edit},
        {.name = "sle_1", .kind = K::Edit},
        {.name = "cb_1", .kind = K::Button, .caption = "查询"},
        // The smaller captions.
        {.name = "st_4",
         .kind = K::Label,
         .caption = "综合条件",
         .face = kvt::kPlainFace,
         .points = 10},
        {.name = "st_3", .kind = K::Label, .caption = "要查询的内容"},
        {.name = "st_2", .kind = K::Label, .caption = "符号"},
        {.name = "st_1",
         .kind = K::Label,
         .caption = "要查询的列",
         .face = kvt::kPlainFace,
         .points = 10},
        {.name = "gb_1", .kind = K::Group, .caption = "查询条件"},
    };
}
} // namespace

// Controls are made in three steps so the order matches Tab: the first table, then the grid, then
// the second table; connections and layout come last, once every pointer is set.
WChooseReceiver::WChooseReceiver(QWidget* parent) : rt::Window(parent) {
    setObjectName(QStringLiteral("w_choose_receiver"));
    setWindowTitle(QStringLiteral("组合查询"));
    // Tracking lets mouseMoveEvent run with no button held, so the status line's help is cleared
    // over bare window area.
    setMouseTracking(true);

    const kvt::Controls c(this, controlTable());
    cbx_2 = c.get<QCheckBox>("cbx_2");
    cb_19 = c.get<kvt::UoButton>("cb_19");
    cb_6 = c.get<kvt::UoButton>("cb_6");
    cb_2 = c.get<kvt::UoButton>("cb_2");
    cb_11 = c.get<QPushButton>("cb_11");
    ddlb_4 = c.get<QComboBox>("ddlb_4");
    ddlb_2 = c.get<QComboBox>("ddlb_2");
    cb_5 = c.get<kvt::UoButton>("cb_5");
    cb_4 = c.get<QPushButton>("cb_4");
    // Esc presses the cancel button, which closes the window.
    cb_4->setShortcut(Qt::Key_Escape);
    cb_3 = c.get<QPushButton>("cb_3");
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    // The grid's columns come from fbcxColumns(); the footer reads da and the double click reads
    // 编号 by name, so both must stay among them.
    m_rows = new rt::GridData(fbcxColumns(), this);
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(QFont(kvt::kPlainFace));
    // The footer counts rows whose da is not null: three rows, one with a null word, show 总计:2.
    dw_1->setFooter([](const rt::GridData& g) {
        return QStringLiteral("总计:") + QString::number(g.nonNullCount(g.column("da")));
    });
    // Every cell of the current row gets the current-row background, whatever its column.
    dw_1->setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });
    const kvt::Controls after(this, afterGrid());
    ddlb_5 = after.get<QComboBox>("ddlb_5");
    ddlb_3 = after.get<QComboBox>("ddlb_3");
    ddlb_1 = after.get<QComboBox>("ddlb_1");
    sle_2 = after.get<QLineEdit>("sle_2");
    sle_1 = after.get<QLineEdit>("sle_1");
    cb_1 = after.get<QPushButton>("cb_1");
    st_4 = after.get<QLabel>("st_4");
    st_3 = after.get<QLabel>("st_3");
    st_2 = after.get<QLabel>("st_2");
    st_1 = after.get<QLabel>("st_1");
    gb_1 = after.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue }"));

    connect(cb_1, &QPushButton::clicked, this, &WChooseReceiver::cb_1_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WChooseReceiver::cb_11_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WChooseReceiver::cb_2_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WChooseReceiver::cb_6_clicked);
    connect(cb_19, &QPushButton::clicked, this, &WChooseReceiver::cb_19_clicked);
    // Copies the grid's rows to the system clipboard through grid_io.
    connect(cb_5, &QPushButton::clicked, this, [this] { rt::gridio::copyToClipboard(rows()); });
    connect(cb_3, &QPushButton::clicked, this, &WChooseReceiver::cb_3_clicked);
    connect(cbx_2, &QCheckBox::clicked, this, &WChooseReceiver::cbx_2_clicked);
    connect(cb_4, &QPushButton::clicked, this, &QWidget::close);
    // A click on a heading sorts through m_order. m_sorted turns true on the first heading hit,
    // and nothing in this file sets it back to false, so every later query restores rows through
    // m_order.
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int, const rt::GridHit& hit, Qt::KeyboardModifiers) {
                m_order.headingClicked(rows(), hit);
                m_sorted = m_sorted || hit.kind == rt::GridHit::Heading;
            });
    // Rows count from 1, so row 0 or less is no data row; a data row runs w_fbxs with that row's
    // 编号 as a number.
    connect(dw_1, &rt::GridView::doubleClicked, this, [this](int row, const rt::GridHit&) {
        if (row > 0)
            rt::windows().exec(QStringLiteral("w_fbxs"),
                               rows().item(row, QStringLiteral("编号")).toLongLong());
    });
    layOut();
}

// The condition box is a three-row grid: captions on top, then the first condition with the
// combiner to its right, then the second condition. The command column spans the box and grid
// rows, the bottom bar spans both columns, and only the grid row and the first column stretch.
void WChooseReceiver::layOut() {
    auto* conditions = new QGridLayout(gb_1);
    conditions->addWidget(st_1, 0, 0);
    conditions->addWidget(st_2, 0, 1);
    conditions->addWidget(st_3, 0, 2);
    conditions->addWidget(st_4, 0, 3);
    conditions->addWidget(ddlb_1, 1, 0);
    conditions->addWidget(ddlb_3, 1, 1);
    conditions->addWidget(sle_1, 1, 2);
    conditions->addWidget(ddlb_5, 1, 3);
    conditions->addWidget(ddlb_2, 2, 0);
    conditions->addWidget(ddlb_4, 2, 1);
    conditions->addWidget(sle_2, 2, 2);

    auto* commands = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_11, cb_5, cb_19})
        commands->addWidget(w);
    commands->addStretch();

    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_2, cb_2, cb_6, cb_3})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(cb_4);

    auto* grid = new QGridLayout(this);
    grid->addWidget(gb_1, 0, 0);
    grid->addLayout(commands, 0, 1, 2, 1);
    grid->addWidget(dw_1, 1, 0);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    // The initial size is given in the program's units and converted separately for each axis.
    resize(rt::unitsToPixelsX(3913), rt::unitsToPixelsY(2056));
}

// Each opening puts all five combos back on their first item, so a reopened window starts from
// column 1, kind 1 and combiner 1; the phonetic face goes onto lx2 only when g_zjzt is set.
void WChooseReceiver::opened(const QVariant&) {
    for (QComboBox* l : {ddlb_1, ddlb_2, ddlb_3, ddlb_4, ddlb_5})
        l->setCurrentIndex(0);
    if (g().g_zjzt)
        dw_1->setColumnFont(QStringLiteral("lx2"), QFont(kvt::kOwnPhoneticFace));
    rt::centre(this);
}

// --- the query ----------------------------------------------------------------

void WChooseReceiver::cb_1_clicked() {
    // Rows the duplicate filter hid come back first, whatever follows.
    if (m_sorted) {
        m_order.showAll(rows());
    } else {
        rows().setFilter({});
        rows().applyFilter();
    }
    // Both rows pass their combo indexes plus one and their typed text: 答案 with 首匹配 and the text
    // ab gives {1, 1, "ab"}.
    const cond::Built built =
        cond::build({ddlb_1->currentIndex() + 1, ddlb_3->currentIndex() + 1, sle_1->text()},
                    cond::Combiner(ddlb_5->currentIndex() + 1),
                    {ddlb_2->currentIndex() + 1, ddlb_4->currentIndex() + 1, sle_2->text()});
    // A refused condition is shown and no statement runs; the grid keeps its rows, already
    // unfiltered by the step above.
    if (!built.ok()) {
        tell(built.refusal);
        return;
    }
    // m_condition changes only after a successful build, so a refused condition leaves the
    // previous one in place for export.
    m_condition = cond::text(built.condition);
    apply(built.condition);
}

// The statement runs on kvt::sqlca(); only an error text is shown, and a successful retrieve says
// nothing.
void WChooseReceiver::apply(const cond::Node& condition) {
    const rt::RetrieveResult r = dao::rowsWhere(condition).retrieve(rows(), kvt::sqlca());
    if (!r.ok())
        tell(r.error);
}

// Clears both value fields and the kept condition, so the export refuses until the next query; the
// combos keep their choices.
void WChooseReceiver::cb_11_clicked() {
    sle_1->clear();
    sle_2->clear();
    m_condition.clear();
    rows().reset();
}

// --- saved conditions -----------------------------------------------------------

void WChooseReceiver::cb_2_clicked() {
    // With no condition kept, whether none was ever run or 清空查询 cleared it, nothing is written.
    if (m_condition.isEmpty()) {
        tell(QStringLiteral("查询条件为空，不能进行该操作。"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.initialName = QStringLiteral("条件.txt");
    request.defaultExtension = QStringLiteral("TXT");
    request.filters = textFilter();
    // One condition a file, asked about before it is replaced: the import
    // joins every line of a file into one condition.
    request.overwritePrompt = true;
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    if (!choice.chosen())
        return;
    rt::TextWriter file;
    // Open, write and close run in turn and stop at the first failure; any of the three failing
    // shows the same message.
    if (!file.open(choice.path, rt::TextWriter::Mode::Replace) || !file.writeLine(m_condition) ||
        !file.close())
        tell(QStringLiteral("文件不能打开"));
}

// A cancelled dialog is reported as cancelled. The kept condition is cleared before reading, so a
// file that cannot be read leaves nothing to export.
void WChooseReceiver::cb_6_clicked() {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.defaultExtension = QStringLiteral("txt");
    request.filters = textFilter();
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen()) {
        tell(QStringLiteral("操作被取消"));
        return;
    }
    m_condition.clear();
    QStringList lines;
    if (!rt::TextReader(choice.path).readAll(lines)) {
        tell(QStringLiteral("文件不能打开"));
        return;
    }
    // Line ends and the blanks around them vanish: a break joins two words.
    QString joined;
    for (const QString& line : lines)
        joined += rt::trimBlanks(line);
    // The joined text is kept even when it then fails to parse, so the export writes back exactly
    // what was loaded.
    m_condition = joined;
    if (joined.isEmpty()) {
        tell(QStringLiteral("查询条件为空，不能进行该操作。"));
        return;
    }
    // Only a condition that cond::parse accepts reaches apply; otherwise its refusal text is
    // shown.
    const cond::Parsed parsed = cond::parse(joined);
    if (!parsed.ok()) {
        tell(parsed.refusal);
        return;
    }
    // The duplicate filter, if set, stays in force on the rows retrieved.
    apply(parsed.condition);
}

// --- the result grid ----------------------------------------------------------

void WChooseReceiver::cb_19_clicked() {
    // With no rows there is nothing to filter. Otherwise repeats are hidden through m_order and
    // m_sorted is set, so the next query shows them again first.
    if (rows().rowCount() == 0) {
        tell(QStringLiteral("查询结果无记录，不用删除重复单词"));
        return;
    }
    m_order.hideRepeats(rows());
    m_sorted = true;
}

// Saves the grid through a save dialog, in the Xlsx format.
void WChooseReceiver::cb_3_clicked() {
    rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

// Switches the lx2 column between the program's own phonetic face and the plain face.
void WChooseReceiver::cbx_2_clicked(bool checked) {
    dw_1->setColumnFont(QStringLiteral("lx2"),
                        QFont(checked ? kvt::kOwnPhoneticFace : kvt::kPlainFace));
}

// Moving over the window itself, not a control, clears the status line's help before the base
// class handles the move.
void WChooseReceiver::mouseMoveEvent(QMouseEvent* e) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

} // namespace kvt3::query
