/*
 * Runs the Excel import and dictionary lookup window. Word rows come into the grid from a sheet,
 * whose columns are chosen by em_1..em_6 and whose first row is em_7, or from the clipboard. In
 * the grid they can be looked up in a dictionary file, grouped, filtered, selected and deleted,
 * then stored in the database or exported as a word-bank CSV. The window holds the controls and
 * m_rows, and the row work itself is done by the functions from dresd.h. Long runs receive a
 * callback that drives an rt::LongLoop progress line. The dictionary is loaded on a lookup while
 * m_newrec is negative and is kept in m_dictionary afterwards.
 */
#include "w_dresd.h"

#include "dresd.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/keys.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <sheet/sheet_reader.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/faces.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvt3::import {

namespace {

// Hint shown over the grid while the mouse moves there, handed to the tooltip helper together with
// g().g_tsfs.
const QString kGridTag =
    QStringLiteral("按住Ctrl或Shift键不放，在数据窗口中用鼠标单击能选择一行或多行记录。");
// Message for the commands that need at least one row.
const QString kNotImported = QStringLiteral("还没有导入");

void tell(const QString& text) {
    rt::messageBox(QStringLiteral("提示"), text);
}

// The controls in the order they are made (Tab follows it), up to the grid.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Entries that have a .tag are help buttons, and the tag is their help text. em_8, the group
    // size for cb_14, runs from 5 to 99 and starts at 10. em_7, the first sheet row, runs from 1
    // to 99. em_1..em_6 start at 1..6 and map file columns to word, phonetic, meaning and remarks
    // 1 to 3. em_5 and em_6 start disabled because remarks 2 and 3 start unchecked. em_4 stays
    // enabled because remark 1 starts checked.
    return {
        {.name = "cb_14",
         .kind = K::HelpButton,
         .caption = "分组",
         .points = 10,
         .tag = "分组后每组单词的个数为上面的数字（除最后一组)"},
        {.name = "cb_15",
         .kind = K::HelpButton,
         .caption = "取消分组",
         .points = 12,
         .tag = "取消分组信息"},
        {.name = "cb_1",
         .kind = K::HelpButton,
         .caption = "导出csv",
         .points = 10,
         .tag = "导出的csv文件能作为Minorel的词库"},
        {.name = "cb_2",
         .kind = K::HelpButton,
         .caption = "文件导入",
         .points = 12,
         .tag = "EXCEL文件（包括csv格式)中相邻非空白行之间允许0至3行空白行"},
        {.name = "cb_16",
         .kind = K::HelpButton,
         .caption = "确认入库",
         .points = 12,
         .tag = "对库中已存在的单词，不会重复插入，只会更新。"},
        {.name = "em_8", .kind = K::Spin, .points = 10, .minimum = 5, .maximum = 99, .value = 10},
        {.name = "cb_25",
         .kind = K::HelpButton,
         .caption = "复制",
         .points = 10,
         .tag = "能把数据窗口内容复制到系统剪贴板上。"},
        {.name = "cbx_6", .kind = K::Check, .caption = "查询至备注1", .points = 9, .bold = true},
        {.name = "cb_12", .kind = K::Button, .caption = "插入空行", .points = 10},
        {.name = "cbx_5",
         .kind = K::Check,
         .caption = "截取50个字符",
         .points = 10,
         .checked = true},
        {.name = "cbx_4", .kind = K::Check, .caption = "只查释义为空", .points = 9, .bold = true},
        {.name = "em_7", .kind = K::Spin, .points = 11, .minimum = 1, .maximum = 99, .value = 1},
        {.name = "em_6", .kind = K::Spin, .points = 11, .value = 6, .enabled = false},
        {.name = "em_5", .kind = K::Spin, .points = 11, .value = 5, .enabled = false},
        {.name = "em_4", .kind = K::Spin, .points = 11, .value = 4},
        {.name = "em_3", .kind = K::Spin, .points = 11, .value = 3},
        {.name = "em_2", .kind = K::Spin, .points = 11, .value = 2},
        {.name = "em_1", .kind = K::Spin, .points = 11, .value = 1},
        {.name = "st_6", .kind = K::Label, .caption = "备注3", .points = 11},
        {.name = "st_5", .kind = K::Label, .caption = "备注2", .points = 11},
        {.name = "st_4", .kind = K::Label, .caption = "备注１", .points = 11},
        {.name = "st_3", .kind = K::Label, .caption = "释义", .points = 11},
        {.name = "st_2", .kind = K::Label, .caption = "音标", .points = 11},
        {.name = "st_1", .kind = K::Label, .caption = "单词", .points = 11},
        {.name = "cbx_3", .kind = K::Check, .caption = "音标、释义分列", .points = 9, .bold = true},
        {.name = "cb_9", .kind = K::Button, .caption = "复制释义", .points = 11},
        {.name = "cbx_1", .kind = K::Check, .caption = "显示音标 ", .points = 11},
        {.name = "cb_19",
         .kind = K::HelpButton,
         .caption = "重复过滤",
         .points = 10,
         .tag = "过滤单词重复的记录"},
        {.name = "cbx_2", .kind = K::Check, .caption = "截取50个字符", .points = 9, .bold = true},
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"1.删除\\n字符", "2.替换成换行符", "3.不处理\\n字符", "4.截取至第一个\\n"},
         .points = 10},
        {.name = "cb_11", .kind = K::Button, .caption = "查询", .points = 12},
        {.name = "cbx_bcyb", .kind = K::Check, .caption = "只补充音标", .points = 10},
        {.name = "cb_10", .kind = K::Button, .caption = "粘贴导入", .points = 12},
        {.name = "cb_7", .kind = K::Button, .caption = "批量选择", .points = 10},
        {.name = "cb_5", .kind = K::Button, .caption = "反向选择", .points = 10},
        {.name = "cb_4", .kind = K::Button, .caption = "另存为", .points = 10},
        {.name = "cbx_bz1",
         .kind = K::Check,
         .caption = "导入备注1",
         .points = 12,
         .checked = true},
        {.name = "cbx_bz3", .kind = K::Check, .caption = "导入备注3", .points = 12},
        {.name = "cbx_zwjs",
         .kind = K::Check,
         .caption = "替换中文解释",
         .points = 12,
         .checked = true},
        {.name = "cbx_bz2", .kind = K::Check, .caption = "导入备注2", .points = 12},
        {.name = "cb_3", .kind = K::Button, .caption = "取消", .points = 12},
        {.name = "cb_6", .kind = K::Button, .caption = "删除选中行", .points = 10},
        {.name = "cb_8", .kind = K::Button, .caption = "全部删除", .points = 10},
    };
}

// The group boxes follow the grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // gb_5 has no caption. In layOut it frames the grouping controls em_8, cb_14, cb_15 and cb_1.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "导入内容选择", .points = 11},
        {.name = "gb_2", .kind = K::Group, .caption = "从字典查询", .points = 11, .bold = true},
        {.name = "gb_3", .kind = K::Group, .caption = "文件列对应下面列", .points = 11},
        {.name = "gb_4", .kind = K::Group, .caption = "文件起始行", .points = 9},
        {.name = "gb_5", .kind = K::Group, .points = 12},
    };
}

// cb_5 and cb_6 turn italic around their work, and the font is set back as soon as the work
// returns.
void setItalic(QPushButton* b, bool on) {
    QFont f = b->font();
    f.setItalic(on);
    b->setFont(f);
}

} // namespace

WDresd::WDresd(QWidget* parent) : rt::Window(parent), m_tips(std::make_unique<kvt::Tooltips>()) {
    setObjectName(QStringLiteral("w_dresd"));
    setWindowTitle(QStringLiteral("从EXCEL文件导入及字典查询"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Mouse tracking makes mouseMoveEvent run on plain pointer moves as well, so the status hint
    // is cleared as the pointer crosses the window.
    setMouseTracking(true);
    QFont arial(kvt::kPlainFace);
    arial.setPointSize(12);
    setFont(arial);

    const kvt::Controls c(this, controlTable());
    cb_14 = c.get<kvt::UoButton>("cb_14");
    cb_15 = c.get<kvt::UoButton>("cb_15");
    cb_1 = c.get<kvt::UoButton>("cb_1");
    cb_2 = c.get<kvt::UoButton>("cb_2");
    cb_16 = c.get<kvt::UoButton>("cb_16");
    em_8 = c.get<QSpinBox>("em_8");
    cb_25 = c.get<kvt::UoButton>("cb_25");
    cbx_6 = c.get<QCheckBox>("cbx_6");
    cb_12 = c.get<QPushButton>("cb_12");
    cbx_5 = c.get<QCheckBox>("cbx_5");
    cbx_4 = c.get<QCheckBox>("cbx_4");
    em_7 = c.get<QSpinBox>("em_7");
    em_6 = c.get<QSpinBox>("em_6");
    em_5 = c.get<QSpinBox>("em_5");
    em_4 = c.get<QSpinBox>("em_4");
    em_3 = c.get<QSpinBox>("em_3");
    em_2 = c.get<QSpinBox>("em_2");
    em_1 = c.get<QSpinBox>("em_1");
    st_6 = c.get<QLabel>("st_6");
    st_5 = c.get<QLabel>("st_5");
    st_4 = c.get<QLabel>("st_4");
    st_3 = c.get<QLabel>("st_3");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    cbx_3 = c.get<QCheckBox>("cbx_3");
    cb_9 = c.get<QPushButton>("cb_9");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cbx_1->setStyleSheet(QStringLiteral("color: navy"));
    cb_19 = c.get<kvt::UoButton>("cb_19");
    cbx_2 = c.get<QCheckBox>("cbx_2");
    ddlb_1 = c.get<QComboBox>("ddlb_1");
    cb_11 = c.get<QPushButton>("cb_11");
    cbx_bcyb = c.get<QCheckBox>("cbx_bcyb");
    cb_10 = c.get<QPushButton>("cb_10");
    cb_7 = c.get<QPushButton>("cb_7");
    cb_5 = c.get<QPushButton>("cb_5");
    cb_4 = c.get<QPushButton>("cb_4");
    cbx_bz1 = c.get<QCheckBox>("cbx_bz1");
    cbx_bz3 = c.get<QCheckBox>("cbx_bz3");
    cbx_zwjs = c.get<QCheckBox>("cbx_zwjs");
    cbx_bz2 = c.get<QCheckBox>("cbx_bz2");
    cb_3 = c.get<QPushButton>("cb_3");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_8 = c.get<QPushButton>("cb_8");
    // Enter in a field must not press a button (the table's are the only ones yet).
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoDefault(false);

    // dresdColumns gives the grid its columns. yb and zwjs are the ones that the cell style and
    // the phonetic-font toggle below work on.
    m_rows = new rt::GridData(dresdColumns(), this);
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(QFont(kvt::kPlainFace));
    dw_1->setFrameShadow(QFrame::Sunken);
    dw_1->setMouseTracking(true);
    // Only yb and zwjs cells get a colour: red when meaningTooLong reports the row, near-white
    // otherwise. Every other column keeps the default look, and the third argument is not used.
    dw_1->setCellStyle([this](int row, const QString& column, bool) {
        if (column != QLatin1String("yb") && column != QLatin1String("zwjs"))
            return rt::CellLook{};
        return rt::CellLook{meaningTooLong(*m_rows, row) ? QColor(255, 0, 0)
                                                         : QColor(250, 250, 250)};
    });

    const kvt::Controls after(this, afterGrid());
    gb_1 = after.get<QGroupBox>("gb_1");
    gb_2 = after.get<QGroupBox>("gb_2");
    gb_3 = after.get<QGroupBox>("gb_3");
    gb_4 = after.get<QGroupBox>("gb_4");
    gb_5 = after.get<QGroupBox>("gb_5");
    for (QGroupBox* g : {gb_1, gb_3, gb_4})
        g->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue }"));
    gb_2->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight) }"));

    // The filter gives the three remark boxes their focus hints and gives the grid's viewport its
    // mouse-move hint. See eventFilter.
    for (QCheckBox* c : {cbx_bz1, cbx_bz2, cbx_bz3})
        c->installEventFilter(this);
    dw_1->viewport()->installEventFilter(this);

    connectCommands();
    // Only user clicks run storeClicked. The setChecked calls it makes itself emit no clicked
    // signal, so it does not run again.
    for (QCheckBox* c : {cbx_bz1, cbx_bz2, cbx_bz3, cbx_zwjs, cbx_bcyb})
        connect(c, &QCheckBox::clicked, this, [this, c] { storeClicked(c); });
    // The font belongs to the two columns in the grid data. Checking the box switches both yb and
    // zwjs to the phonetic face, and unchecking it switches them back to the plain face.
    connect(cbx_1, &QCheckBox::clicked, this, [this](bool on) {
        const QFont face(on ? kvt::kOwnPhoneticFace : kvt::kPlainFace);
        m_rows->setColumnFont(m_rows->column(QStringLiteral("yb")), face);
        m_rows->setColumnFont(m_rows->column(QStringLiteral("zwjs")), face);
    });
    // An edit is in the grid before any button reads it.
    connect(dw_1, &rt::GridView::focusLost, this, [this] { dw_1->acceptText(); });
    // Each grid click goes to m_clicks together with its keyboard modifiers, along with the row
    // and m_rows. This is the Ctrl/Shift selection that kGridTag describes.
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit&, Qt::KeyboardModifiers modifiers) {
                m_clicks.click(*m_rows, row, modifiers);
            });
    // Someone else's window: until it is there, there is no word list.
    cb_7->setEnabled(rt::windows().has(QStringLiteral("w_plgl1")));
    layOut();
}

// Defined here, where ui/tooltips.h makes kvt::Tooltips a complete type, as destroying m_tips
// through std::unique_ptr requires.
WDresd::~WDresd() = default;

// A click made while rt::isBusy reports the window busy is dropped, not queued. cb_3 is connected
// directly, so the window can be closed during a sheet read, and cb_2_clicked checks for that with
// closePending.
void WDresd::connectCommands() {
    // Every command waits while a file import reads.
    const auto on = [this](QAbstractButton* b, void (WDresd::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] {
            if (!rt::isBusy(this))
                (this->*handler)();
        });
    };
    on(cb_2, &WDresd::cb_2_clicked);
    on(cb_10, &WDresd::cb_10_clicked);
    on(cb_16, &WDresd::cb_16_clicked);
    on(cb_11, &WDresd::cb_11_clicked);
    on(cb_9, &WDresd::cb_9_clicked);
    on(cb_14, &WDresd::cb_14_clicked);
    on(cb_15, &WDresd::cb_15_clicked);
    on(cb_1, &WDresd::cb_1_clicked);
    on(cb_7, &WDresd::cb_7_clicked);
    on(cb_5, &WDresd::cb_5_clicked);
    on(cb_6, &WDresd::cb_6_clicked);
    on(cb_8, &WDresd::cb_8_clicked);
    on(cb_25, &WDresd::cb_25_clicked);
    on(cb_12, &WDresd::cb_12_clicked);
    on(cb_19, &WDresd::cb_19_clicked);
    on(cb_4, &WDresd::cb_4_clicked);
    connect(cb_3, &QPushButton::clicked, this, &QWidget::close);
}

// Places every control: the store choices on top, the column mapping and start row below them, and
// the grid in the only stretching cell. To the right, in a column spanning rows 1 to 3, are the
// import and store buttons and the lookup box. The row tools and the grouping box sit at the
// bottom. Only row 2 and column 0 stretch, so resizing grows the grid alone.
void WDresd::layOut() {
    auto* store = new QHBoxLayout(gb_1);
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_zwjs, cbx_bz1, cbx_bz2, cbx_bz3})
        store->addWidget(w);
    auto* modes = new QVBoxLayout;
    modes->addWidget(cbx_bcyb);
    modes->addWidget(cbx_5);
    auto* top = new QHBoxLayout;
    top->addWidget(gb_1, 1);
    top->addLayout(modes);

    auto* columns = new QHBoxLayout(gb_3);
    // Each label is followed by its spin box, so em_n sits right after the name of the column it
    // maps.
    const QList<QPair<QLabel*, QSpinBox*>> fields{{st_1, em_1}, {st_2, em_2}, {st_3, em_3},
                                                  {st_4, em_4}, {st_5, em_5}, {st_6, em_6}};
    for (const auto& [l, e] : fields) {
        columns->addWidget(l);
        columns->addWidget(e);
    }
    auto* start = new QHBoxLayout(gb_4);
    start->addWidget(em_7);
    auto* mappingRow = new QHBoxLayout;
    mappingRow->addWidget(gb_3, 1);
    mappingRow->addWidget(gb_4);

    auto* lookup = new QVBoxLayout(gb_2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ddlb_1, cbx_2, cbx_3, cbx_4, cbx_6, cb_11, cb_9})
        lookup->addWidget(w);
    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_10, cb_2, cb_16, cb_3, cbx_1})
        side->addWidget(w);
    side->addWidget(gb_2);
    side->addStretch();

    auto* groups = new QGridLayout(gb_5);
    groups->addWidget(em_8, 0, 0);
    groups->addWidget(cb_14, 1, 0);
    groups->addWidget(cb_15, 1, 1);
    groups->addWidget(cb_1, 1, 2);
    auto* tools = new QGridLayout;
    tools->addWidget(cb_19, 0, 0);
    tools->addWidget(cb_12, 0, 1);
    tools->addWidget(cb_8, 0, 2);
    tools->addWidget(cb_7, 0, 3);
    tools->addWidget(cb_5, 1, 0);
    tools->addWidget(cb_6, 1, 1);
    tools->addWidget(cb_4, 1, 2);
    tools->addWidget(cb_25, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(tools);
    bottom->addWidget(gb_5);
    bottom->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addLayout(mappingRow, 1, 0);
    grid->addWidget(dw_1, 2, 0);
    grid->addLayout(side, 1, 1, 3, 1);
    grid->addLayout(bottom, 3, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    resize(1084, 610);
}

// The parameter is ignored. The shared size is applied only when both dimensions are positive, and
// the text treatment is reset to its first entry. Lookup is disabled when the dictionary file
// g().zdwj does not exist.
void WDresd::opened(const QVariant&) {
    const Globals& G = g();
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    ddlb_1->setCurrentIndex(0);
    if (!rt::DictionaryTable::exists(G.zdwj))
        cb_11->setEnabled(false);
    rt::centre(this);
}

// em_1..em_6 become columns[0..5]; the three remark boxes become remarks[0..2]; em_7 is the first
// row; cbx_5 decides whether the meaning is cut.
SheetMapping WDresd::mapping() const {
    SheetMapping m;
    const QSpinBox* fields[6] = {em_1, em_2, em_3, em_4, em_5, em_6};
    for (int i = 0; i < 6; ++i)
        m.columns[i] = fields[i]->value();
    m.remarks[0] = cbx_bz1->isChecked();
    m.remarks[1] = cbx_bz2->isChecked();
    m.remarks[2] = cbx_bz3->isChecked();
    m.startRow = em_7->value();
    m.cutMeaning = cbx_5->isChecked();
    return m;
}

// --- file and clipboard import -------------------------------------------------

void WDresd::cb_2_clicked() {
    // mappingClashes is tested before the file dialog, so a clashing mapping is reported before
    // any file is chosen.
    const SheetMapping m = mapping();
    if (mappingClashes(m)) {
        tell(QStringLiteral("文件列对应下面列中有非空(0)的重复的值,请调整"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("xls");
    request.filters = {{QStringLiteral("Excel文件 (*.xls;*.xlsx)"), QStringLiteral("*.xls;*.xlsx")},
                       {QStringLiteral("csv文件 (*.csv)"), QStringLiteral("*.csv")}};
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen()) {
        rt::messageBox(QStringLiteral("信息提示"), QStringLiteral("没有指定导入文件!"));
        return;
    }
    // A choice that reports chosen but has an empty path ends here with no message.
    if (choice.path.isEmpty())
        return;
    // The whole sheet is read here: a file that fails leaves the grid as it was.
    kvt::SheetReader reader;
    if (!reader.open(choice.path) || !reader.sheet(kvt::SheetReader::Sheet::Active)) {
        rt::messageBox(QStringLiteral("信息提示"), QStringLiteral("文件不能打开或读取：") +
                                                       choice.path + QStringLiteral("\n") +
                                                       reader.errorString());
        return;
    }
    // Rows are collected in read and replace the grid only after the loop. Esc still replaces the
    // grid with the rows read so far. A close requested meanwhile returns and leaves the grid
    // untouched.
    QList<QVariantList> read;
    bool closing = false;
    {
        // The LongLoop is scoped so that its progress line has ended before the grid is changed.
        // yield lets the window repaint and take in the Esc key and a close request.
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        dw_1->setEnabled(false);
        // stopOnEscape adds the Esc key test to the progress callback. The callback given to
        // readSheetRows also turns false once a close is pending.
        const RowAdded escape = stopOnEscape(
            [&loop](int added) {
                loop.progress(QStringLiteral("按ESC键可中途退出。正在导入..."), added);
                loop.yield();
            },
            [] { return rt::KeyState::isDown(Qt::Key_Escape); });
        read = readSheetRows([&reader](int row, int column) { return reader.cell(row, column); }, m,
                             [&](int added) { return escape(added) && !rt::closePending(this); });
        loop.status(QString());
        dw_1->setEnabled(true);
        closing = rt::closePending(this);
    }
    if (closing)
        return;
    // Counted before read is moved into the grid.
    const int added = int(read.size());
    {
        // reset empties the grid first, so a sheet import replaces the rows instead of adding to
        // them. The new rows are marked Imported.
        rt::GridBatch quiet(*m_rows);
        m_rows->reset();
        m_rows->appendRows(std::move(read), rt::RowOrigin::Imported);
    }
    rt::messageBox(QStringLiteral("信息提示"),
                   QStringLiteral("共导入非空行行数：") + QString::number(added));
    // The clipboard text is cleared after an import, so cb_10 refuses until something new is
    // copied.
    rt::clipboard().setText(QString());
}

// An empty clipboard is refused. Otherwise the status hint explains the red yb/zwjs cells, and
// gridio pastes the clipboard into the grid.
void WDresd::cb_10_clicked() {
    if (rt::clipboard().text().isEmpty()) {
        tell(QStringLiteral("剪贴板中没有内容或不能粘贴"));
        return;
    }
    rt::statusLine().setMicrohelp(
        QStringLiteral("音标和基本释义字符数总和大于等于50,则显示红色。"));
    rt::gridio::pasteFromClipboard(*m_rows);
}

// --- store -----------------------------------------------------------------------

void WDresd::storeClicked(QCheckBox* box) {
    // Keeps cbx_bcyb, which supplements phonetics only, apart from the four store options.
    // Clicking it on unchecks all four, and clicking any of them on unchecks it. A remark box also
    // enables or disables its column spin box, em_4..em_6, so a remark's source column can be
    // changed only while that remark is imported.
    const bool on = box->isChecked();
    if (box == cbx_bcyb) {
        if (on)
            for (QCheckBox* c : {cbx_zwjs, cbx_bz1, cbx_bz2, cbx_bz3})
                c->setChecked(false);
        return;
    }
    if (on)
        cbx_bcyb->setChecked(false);
    if (box == cbx_bz1)
        em_4->setEnabled(on);
    else if (box == cbx_bz2)
        em_5->setEnabled(on);
    else if (box == cbx_bz3)
        em_6->setEnabled(on);
}

// Either supplements phonetics alone or stores every row with the four options. Both run in a
// LongLoop with the grid disabled and not redrawn and with this button off, and storeEnded
// restores all three after the loop is gone. In the supplement branch run keeps its defaults, and
// storeEnded does not read them.
void WDresd::cb_16_clicked() {
    dw_1->acceptText();
    const bool supplement = cbx_bcyb->isChecked();
    StoreRun run;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        dw_1->setEnabled(false);
        dw_1->setRedraw(false);
        cb_16->setEnabled(false);
        // No Esc here: the counter is only painted.
        if (supplement) {
            supplementPhonetics(kvt::sqlca(), *m_rows, [&loop](int) { loop.escapeHeld(false); });
        } else {
            StoreOptions o;
            o.remark1 = cbx_bz1->isChecked();
            o.remark2 = cbx_bz2->isChecked();
            o.remark3 = cbx_bz3->isChecked();
            o.replaceMeaning = cbx_zwjs->isChecked();
            run = storeRows(kvt::sqlca(), *m_rows, o, [&loop](int row) {
                loop.progress(QStringLiteral("正在入库..."), row);
                loop.escapeHeld(false);
            });
        }
    }
    storeEnded(supplement, run.invalid, run.refusals);
}

// After a supplement, cb_6's handler deletes the selected rows. After a store with no invalid rows
// and no refusals, the grid is emptied. Otherwise cb_5 inverts the selection and cb_6 deletes the
// rows now selected, so only the rows that were selected when storeRows returned remain. Example:
// with rows 1 to 5 and rows 2 and 4 selected, rows 1, 3 and 5 are deleted. The message then
// depends on whether remark 3 was being stored.
void WDresd::storeEnded(bool supplement, int invalid, int refusals) {
    const auto resume = [this] {
        dw_1->setEnabled(true);
        dw_1->setRedraw(true);
        cb_16->setEnabled(true);
    };
    if (supplement) {
        rt::trigger(this, "cb_6_clicked");
        tell(QStringLiteral("为基本释义中无音标的单词补充音标已完成。数据窗口中剩余的是单词或"
                            "音标为空，或执行sql语句失败所对应的记录"));
        resume();
        return;
    }
    resume();
    if (invalid == 0 && refusals == 0) {
        m_rows->reset();
        rt::statusLine().setMicrohelp(QString());
        tell(QStringLiteral("导入成功"));
        return;
    }
    rt::trigger(this, "cb_5_clicked");
    rt::trigger(this, "cb_6_clicked");
    tell(cbx_bz3->isChecked()
             ? QStringLiteral("数据窗口中留下的是因库中已有该单词等原因没有导入(插入或更新)的记"
                              "录。若要查看具体原因，入库前不要选中导入备注3复选框。")
             : QStringLiteral("数据窗口中留下的是因应要导入内容为空或过长(截取后未位存在乱码)等"
                              "原因导致导入失败的记录(出错原因见备注3)"));
    rt::statusLine().setMicrohelp(QString());
}

// --- dictionary -------------------------------------------------------------------

void WDresd::cb_11_clicked() {
    // Needs at least one row. While m_newrec is negative the dictionary g().zdwj is loaded, and
    // m_newrec gets the entry count or the result's code. A negative value is shown and
    // m_dictionary is dropped, so the next click loads again. A load with 0 entries counts as
    // loaded.
    dw_1->acceptText();
    if (m_rows->rowCount() < 1) {
        tell(QStringLiteral("数据窗口中没有要查询的单词，不能进行批量查询操作"));
        return;
    }
    if (m_newrec < 0) {
        m_dictionary.emplace();
        const rt::gridio::ImportResult r = m_dictionary->load(g().zdwj);
        m_newrec = r.ok() ? m_dictionary->count() : r.code();
    }
    if (m_newrec < 0) {
        m_dictionary.reset();
        tell(QStringLiteral("导入文件出错，不能进行批量查询,出错号:") + QString::number(m_newrec));
        return;
    }
    LookupOptions o;
    // Combo index 0..3 becomes treatment 1..4, matching the four "\n" handlings listed in ddlb_1.
    o.treatment = ddlb_1->currentIndex() + 1;
    o.cut50 = cbx_2->isChecked();
    o.split = cbx_3->isChecked();
    o.onlyEmpty = cbx_4->isChecked();
    o.toRemark = cbx_6->isChecked();
    bool found = false;
    cb_11->setEnabled(false);
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        found = lookUpRows(*m_rows, *m_dictionary, o, [&loop](int row) {
            loop.progress(QStringLiteral("正在查询..."), row);
            loop.escapeHeld(false);
        });
        loop.status(QString());
    }
    setFocus();
    if (!found)
        tell(QStringLiteral("在字典中找不到"));
    cb_11->setEnabled(true);
}

// Copies the meanings of the rows as one text. cbx_6 is passed on, the same flag that the lookup
// uses as toRemark.
void WDresd::cb_9_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    rt::clipboard().setText(meaningsText(*m_rows, cbx_6->isChecked()));
}

// --- grouping and the word-bank CSV --------------------------------------------------

void WDresd::cb_14_clicked() {
    // em_8 gives the words per group (5 to 99). The button's tag says the last group takes
    // whatever is left.
    groupRows(*m_rows, em_8->value());
}

void WDresd::cb_15_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    ungroupRows(*m_rows);
    rt::statusLine().setMicrohelp(QStringLiteral("删除分组信息完毕"));
}

// Builds a separate word-bank grid from the rows and writes it as CSV, with a default name made
// from today's date in the program's data folder. The dialog's own overwrite prompt is off, and
// the message box asks instead; only its first answer overwrites.
void WDresd::cb_1_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    rt::GridData store(wordBankColumns());
    fillWordBank(*m_rows, store);
    rt::FileRequest request;
    request.title = QStringLiteral("保存文件");
    request.initialName = defaultExportName(rt::Clock::today());
    request.defaultExtension = QStringLiteral("csv");
    request.filters = {{QStringLiteral("csv文件(*.csv)"), QStringLiteral("*.csv")}};
    request.initialFolder = QDir(rt::programFolder()).filePath(QStringLiteral("data"));
    request.overwritePrompt = false; // asked below, in the window's own words
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    if (!choice.chosen())
        return;
    if (QFileInfo::exists(choice.path) &&
        rt::messageBox(QStringLiteral("保存"), choice.path + QStringLiteral("已经存在,是否覆盖?"),
                       rt::Icon::Question, rt::Buttons::RetryCancel) != rt::Answer::First)
        return;
    if (rt::gridio::saveAs(store, choice.path, rt::gridio::Format::Csv, false).ok)
        tell(QStringLiteral("导出csv文件成功。"));
    else
        tell(QStringLiteral("导出csv失败!"));
}

// --- selecting and deleting ------------------------------------------------------------

void WDresd::cb_7_clicked() {
    // QPointer detects this window being destroyed while w_plgl1 runs. No answer, a destroyed
    // window or an empty word list ends the command without selecting anything.
    QPointer<WDresd> self(this);
    const std::optional<QVariant> answer =
        rt::windows().exec(QStringLiteral("w_plgl1"), QVariant::fromValue(PpSt{}));
    if (!self || !answer)
        return;
    const QStringList words = answer->value<PpSt>().da;
    if (words.isEmpty())
        return;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        selectWords(*m_rows, words, [&loop](int row) {
            loop.progress(QStringLiteral("正在选择..."), row);
            loop.escapeHeld(false);
        });
    }
    tell(QStringLiteral("批量选择结束"));
}

// Inverts which rows are selected. storeEnded also triggers this before it deletes.
void WDresd::cb_5_clicked() {
    if (m_rows->rowCount() == 0) {
        rt::statusLine().setMicrohelp(QStringLiteral("数据窗口中无数据"));
        return;
    }
    setItalic(cb_5, true);
    m_rows->invertSelection();
    setItalic(cb_5, false);
}

// Deletes every selected row. storeEnded triggers this too, so its empty-grid message can appear
// after a store.
void WDresd::cb_6_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNotImported);
        return;
    }
    setItalic(cb_6, true);
    m_rows->deleteRows(m_rows->selectedRows());
    rt::statusLine().setMicrohelp(QStringLiteral("删除结束"));
    setItalic(cb_6, false);
}

// Empties the grid without asking.
void WDresd::cb_8_clicked() {
    m_rows->reset();
}

// --- row tools ---------------------------------------------------------------------------

void WDresd::cb_25_clicked() {
    rt::gridio::copyToClipboard(*m_rows);
}

// Inserts at the current row, or at 0 when there is none: a current row of 3 inserts at 3, while 0
// or a negative row inserts at 0.
void WDresd::cb_12_clicked() {
    const int current = dw_1->currentRow();
    m_rows->insertRow(current >= 1 ? current : 0);
}

// Hides the rows with repeated words through hideRepeats. An empty grid only gets a message.
void WDresd::cb_19_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(QStringLiteral("查询结果无记录，不能进行重复过滤"));
        return;
    }
    hideRepeats(*m_rows);
}

// The edit is committed first, and the save dialog offers Xlsx as its format.
void WDresd::cb_4_clicked() {
    dw_1->acceptText();
    rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

// --- hints -------------------------------------------------------------------------------

void WDresd::mouseMoveEvent(QMouseEvent* e) {
    // Any pointer move over the window's own area clears the status hint, including the messages
    // that commands leave there.
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

// Mouse moves over the grid's viewport show kGridTag as a tooltip hint. Focus entering a remark
// box puts that box's hint in the status line, and losing focus clears it. Every event still goes
// on to the base filter, whose result is returned.
bool WDresd::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == dw_1->viewport() && type == QEvent::MouseMove) {
        m_tips->showHint(dw_1, kGridTag, g().g_tsfs);
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        QString hint;
        if (watched == cbx_bz1)
            hint = QStringLiteral("音标与中文解释合并后导入到分表的中文字段中");
        else if (watched == cbx_bz2)
            hint = QStringLiteral("英文解释也导入到分表的解释字段（备注型）中");
        else if (watched == cbx_bz3)
            hint = QStringLiteral("例句导入到分表的解释字段（备注型）中");
        if (!hint.isEmpty())
            rt::statusLine().setMicrohelp(in ? hint : QString());
    }
    return rt::Window::eventFilter(watched, e);
}

} // namespace kvt3::import
