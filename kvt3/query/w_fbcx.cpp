/*
 * Runs the word-table query window. Six condition fields feed runQuery, which fills a ResultGrid;
 * the other buttons filter, select, export or extend those rows through free functions that take
 * rows() and return what to show. ResultGrid owns the GridData and carries the row actions
 * ue_item1 to ue_item6 and ue_qrrk, each acting on the current row; a right click shows an MPop,
 * made once, with the grid as its object. Long further queries run inside an rt::LongLoop with a
 * Step from walk(), which lets Esc or a pending close end them, and show() holds back their
 * message when the window is closing. opened() must run before any query, since it reads the sound
 * settings from the profile and builds the Dictionary that the query and the custom order use.
 */
#include "w_fbcx.h"

#include "fbcx_export.h"

#include <db/database.h>
#include <db/group_number.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/current_row.h>
#include <kvt3/common/m_pop.h>
#include <kvt3/common/player.h>
#include <kvt3/common/word_delete.h>
#include <kvt3/common/word_rows.h>

#include <grid/grid_save.h>
#include <rt/environment.h>
#include <rt/messages.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/faces.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3::query {

namespace {

// The window's object name, which is also passed with every playWord call in this file.
const QString kWindow = QStringLiteral("w_fbcx");
// Reads a control's tag, the help text given in the control tables, for the status line and the
// hints.
QString tagOf(const QObject* o) {
    return kvt::tagOf(o);
}

// A null id becomes 0 and any other value becomes its number, so a row without 编号 reaches
// deleteWordAsked as id 0.
qint64 idOf(const QVariant& v) {
    return v.isNull() ? 0 : v.toLongLong();
}

// The row actions start the program's own windows.
RowWindows programWindows() {
    // The first callback runs a window with exec and the second opens it with open; the row
    // actions get both and use whichever they need.
    return {[](const QString& name, const QVariant& param) { rt::windows().exec(name, param); },
            [](const QString& name, const QVariant& param) { rt::windows().open(name, param); }};
}

// The controls in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Each name is looked up again by get<>() in the constructor; a .tag text is the help that the
    // status line and the hints show for that control.
    return {
        {.name = "ddlb_3", .kind = K::Combo, .items = {"全部", "7行", "10行"}},
        {.name = "cb_28", .kind = K::Button, .caption = "取消"},
        {.name = "cbx_3", .kind = K::Check, .caption = "查重复单词"},
        {.name = "cb_27", .kind = K::Button, .caption = "近似查询"},
        {.name = "cb_25",
         .kind = K::HelpButton,
         .caption = "复制",
         .tag = "能把分表查询结果数据窗口内容复制到系统剪贴板上（方便粘贴到excel文档中)。"},
        {.name = "cbx_2", .kind = K::Check, .caption = "点击发声"},
        {.name = "cb_26",
         .kind = K::HelpButton,
         .caption = "粘贴导入",
         .tag = "能把剪贴板中的内容，粘贴到查询结果数据窗口中。"},
        {.name = "cb_22",
         .kind = K::HelpButton,
         .caption = "组合查询",
         .tag = "能打开组合查询窗口进行相应操作。"},
        {.name = "cb_23",
         .kind = K::HelpButton,
         .caption = "追加分组",
         .tag = "条件：1、在序号起旁的文本框中输入要追加的分组号（已存在的分组）；2、在查询结果"
                "中选择要追加的记录。"},
        {.name = "cb_24",
         .kind = K::HelpButton,
         .caption = "单词测试",
         .tag = "不用在查询结果中选择，直接单击该按钮，就能打开单词测试窗口......"},
        {.name = "cb_21", .kind = K::Button, .caption = "反向选择"},
        {.name = "cb_19",
         .kind = K::HelpButton,
         .caption = "重复过滤",
         .tag = "过滤某字段重复的记录（字段通过上面的下拉列表选择）"},
        {.name = "cb_5", .kind = K::Button, .caption = "反向查询"},
        {.name = "cb_9",
         .kind = K::HelpButton,
         .caption = "显示空值",
         .tag = "显示某字段为空值或空字符串的记录（字段通过上面的下拉列表选择）"},
        {.name = "cbx_1", .kind = K::Check, .caption = "显示音标 ", .checked = true},
        {.name = "cb_7",
         .kind = K::HelpButton,
         .caption = "不显重词",
         .tag = "在查询结果数据窗口中，删除含重复单词的记录（该功能一般情况下可用重复过滤功能"
                "来代替）。"},
        {.name = "cb_20",
         .kind = K::HelpButton,
         .caption = "尾(全)匹配过滤",
         .tag = "在下拉列表框中选择＂1.答案(单词)＂时为尾匹配过滤，选择其他均为全匹配过滤。"},
        {.name = "ddlb_2",
         .kind = K::Combo,
         .items = {"1.导出全部答案", "2.导出所选答案", "3.导出全部解释", "4.导出所选解释",
                   "5.导出全部音标(合)", "6.导出所选音标(合)", "7.导出全部音标(分)",
                   "8.导出所选音标(分)", "9.导出金山生词本"}},
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"1.答案(单词)", "2.音标(中文)", "3.解释(备注)"}},
        {.name = "cb_18", .kind = K::Button, .caption = "导出"},
        {.name = "cb_17", .kind = K::Button, .caption = "自定义顺序"},
        {.name = "cb_16", .kind = K::Button, .caption = "综合匹配"},
        {.name = "cb_15", .kind = K::Button, .caption = "按字母数查询"},
        {.name = "cb_14", .kind = K::Button, .caption = "复制mp3文件"},
        {.name = "cb_12", .kind = K::Button, .caption = "选择"},
        {.name = "cb_11", .kind = K::Button, .caption = "清空查询"},
        {.name = "cb_10", .kind = K::Button, .caption = "取消过滤"},
        {.name = "cb_8", .kind = K::Button, .caption = "批量过滤"},
        {.name = "cb_6", .kind = K::Button, .caption = "首匹配过滤"},
        {.name = "cb_13", .kind = K::Button, .caption = "生成m3u"},
        {.name = "cb_4", .kind = K::Button, .caption = "进行分组"},
        {.name = "sle_4",
         .kind = K::Edit,
         .tag = "对中文(基本释义）、音标、解释（备注）的过虑内容均输入在该文本框内。右击能"
                "弹出音标输入窗口。"},
        {.name = "st_6", .kind = K::Label, .caption = "中文（释义）"},
        {.name = "cb_2", .kind = K::Button, .caption = "另存为"},
        {.name = "sle_3", .kind = K::Edit},
        {.name = "st_5", .kind = K::Label, .caption = "后部分"},
        {.name = "sle_2", .kind = K::Edit},
        {.name = "st_4", .kind = K::Label, .caption = "前部分"},
        {.name = "em_2",
         .kind = K::Edit,
         .tag = "若要按字母数查询，请输入字母数的上限（即高值）。在此输入-1，其他条件均不要"
                "输入，单击＂查询＂能查出所有未分组的记录。"},
        {.name = "st_3", .kind = K::Label, .caption = "序号止"},
        {.name = "em_1", .kind = K::Edit, .tag = "若要按字母数查询，请输入字母数的下限（即低值）"},
        {.name = "sle_1", .kind = K::Edit, .tag = "对英语单词的过虑内容也输入在该文本框内"},
        {.name = "st_2", .kind = K::Label, .caption = "序号起"},
        {.name = "st_1", .kind = K::Label, .caption = "答案（单词）"},
    };
}

// The buttons and the group boxes follow the grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // Made after the grid, so the query button and the two boxes follow it in Tab order.
    return {{.name = "cb_1", .kind = K::Button, .caption = "查询"},
            {.name = "gb_2", .kind = K::Group, .caption = "查询结果"},
            {.name = "gb_1", .kind = K::Group, .caption = "查询条件"}};
}

} // namespace

// --- the result grid and its popup events --------------------------------------

ResultGrid::ResultGrid(QWidget* parent)
    : rt::GridView(parent), m_rows(new rt::GridData(fbcxColumns(), this)) {
    setObjectName(QStringLiteral("dw_1"));
    setGrid(m_rows);
    // The footer text is whatever query::footerText makes of the rows.
    setFooter([](const rt::GridData& g) { return query::footerText(g); });
    setGridFont(QFont(kvt::kPlainFace));
    // Only the record id cell shows which row the popup menu acts on.
    setCellStyle([](int, const QString& column, bool current) {
        if (column != QStringLiteral("编号"))
            return rt::CellLook{};
        return rt::CellLook{currentRowBackground(current)};
    });
}

// Passes the current row as it is; unlike ue_item3, there is no row < 1 check here.
void ResultGrid::ue_item1() {
    editGroupOf(*m_rows, currentRow(), programWindows(), rt::boxes());
}

void ResultGrid::ue_item2() {
    showPhoneticOf(*m_rows, currentRow(), programWindows());
}

// Removes the row from the grid only. No statement runs here, unlike ue_item4, which deletes
// through deleteWordAsked first.
void ResultGrid::ue_item3() {
    if (currentRow() >= 1)
        m_rows->deleteRow(currentRow());
}

void ResultGrid::ue_item4() {
    const int row = currentRow();
    if (row < 1)
        return;
    const QVariant id = m_rows->item(row, QStringLiteral("编号"));
    // A negative 编号 marks a row that did not come from the database, so it is refused; a null one
    // goes on as id 0.
    if (!id.isNull() && id.toLongLong() < 0) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("这不是数据库中的数据"));
        return;
    }
    // The grid row is removed only when deleteWordAsked returns true, so a declined or failed
    // delete keeps it.
    if (deleteWordAsked(kvt::sqlca(), idOf(id), m_rows->item(row, QStringLiteral("da")),
                        rt::Icon::Exclamation, rt::Icon::None, rt::boxes()))
        m_rows->deleteRow(row);
}

void ResultGrid::ue_item5() {
    // The word is played under this window's name.
    playWordOf(*m_rows, currentRow(), [](const QString& word) { playWord(word, kWindow); });
}

void ResultGrid::ue_item6() {
    // openGroupWordList gives a code only when it fails, and that code goes to cursorFailed.
    if (const std::optional<QString> code =
            openGroupWordList(kvt::sqlca(), *m_rows, currentRow(), programWindows()))
        cursorFailed(*code);
}

void ResultGrid::ue_qrrk() {
    const int row = currentRow();
    if (row < 1)
        return;
    const QVariant id = m_rows->item(row, QStringLiteral("编号"));
    // Only rows whose 编号 is -1 or null can be stored: 42 is refused, while -1 goes on.
    if (!id.isNull() && id.toLongLong() != -1) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("这不是从字典中查出的数据，不能入库。"));
        return;
    }
    const dao::Change c =
        dao::storeDictionaryWord(kvt::sqlca(), m_rows->item(row, QStringLiteral("da")).toString(),
                                 m_rows->item(row, QStringLiteral("lx2")).toString());
    if (!c.ok()) {
        rt::messageBox(QStringLiteral("分表添加错误"), QStringLiteral("出错信息:") + c.error);
        return;
    }
    // The row is removed from the grid only after a successful store, so the same dictionary row
    // cannot be stored twice; a failure keeps the row and shows the database's error.
    m_rows->deleteRow(row);
}

// --- the window -------------------------------------------------------------

WFbcx::WFbcx(QWidget* parent) : rt::Window(parent), m_tips(std::make_unique<kvt::Tooltips>()) {
    // Controls are made before the grid, then the grid, then the controls that follow it, so Tab
    // follows creation; m_tips serves the hover hints that the event filter asks for.
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("分表查询"));
    setMouseTracking(true);

    const kvt::Controls c(this, controlTable());
    ddlb_3 = c.get<QComboBox>("ddlb_3");
    cb_28 = c.get<QPushButton>("cb_28");
    cbx_3 = c.get<QCheckBox>("cbx_3");
    cb_27 = c.get<QPushButton>("cb_27");
    cb_25 = c.get<kvt::UoButton>("cb_25");
    cbx_2 = c.get<QCheckBox>("cbx_2");
    cb_26 = c.get<kvt::UoButton>("cb_26");
    cb_22 = c.get<kvt::UoButton>("cb_22");
    cb_23 = c.get<kvt::UoButton>("cb_23");
    cb_24 = c.get<kvt::UoButton>("cb_24");
    cb_21 = c.get<QPushButton>("cb_21");
    cb_19 = c.get<kvt::UoButton>("cb_19");
    cb_5 = c.get<QPushButton>("cb_5");
    cb_9 = c.get<kvt::UoButton>("cb_9");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_7 = c.get<kvt::UoButton>("cb_7");
    cb_20 = c.get<kvt::UoButton>("cb_20");
    ddlb_2 = c.get<QComboBox>("ddlb_2");
    ddlb_1 = c.get<QComboBox>("ddlb_1");
    cb_18 = c.get<QPushButton>("cb_18");
    cb_17 = c.get<QPushButton>("cb_17");
    cb_16 = c.get<QPushButton>("cb_16");
    cb_15 = c.get<QPushButton>("cb_15");
    cb_14 = c.get<QPushButton>("cb_14");
    cb_12 = c.get<QPushButton>("cb_12");
    cb_11 = c.get<QPushButton>("cb_11");
    cb_10 = c.get<QPushButton>("cb_10");
    cb_8 = c.get<QPushButton>("cb_8");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_13 = c.get<QPushButton>("cb_13");
    cb_4 = c.get<QPushButton>("cb_4");
    sle_4 = c.get<QLineEdit>("sle_4");
    st_6 = c.get<QLabel>("st_6");
    cb_2 = c.get<QPushButton>("cb_2");
    sle_3 = c.get<QLineEdit>("sle_3");
    st_5 = c.get<QLabel>("st_5");
    sle_2 = c.get<QLineEdit>("sle_2");
    st_4 = c.get<QLabel>("st_4");
    em_2 = c.get<QLineEdit>("em_2");
    st_3 = c.get<QLabel>("st_3");
    em_1 = c.get<QLineEdit>("em_1");
    sle_1 = c.get<QLineEdit>("sle_1");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    dw_1 = new ResultGrid(this);
    // The grid's tag goes to the status line whenever the pointer moves over it, through the
    // mouseMoved connection below.
    dw_1->setProperty(kvt::kTagProperty,
                      QStringLiteral("在显示查询结果记录的数据窗口中，双击能弹出＂分表内容显示、"
                                     "修改、删除＂窗口，右击能弹出菜单，单击菜单栏能进行对应的"
                                     "操作。"));
    const kvt::Controls after(this, afterGrid());
    cb_1 = after.get<QPushButton>("cb_1");
    gb_2 = after.get<QGroupBox>("gb_2");
    gb_1 = after.get<QGroupBox>("gb_1");

    // Every field shows its help as the pointer passes.
    for (QLineEdit* e : {sle_4, sle_3, sle_2, em_2, em_1, sle_1}) {
        // Tracking sends MouseMove with no button held, and the filter turns it into the field's
        // hint.
        e->setMouseTracking(true);
        e->installEventFilter(this);
    }
    // Blocking the context menu lets the right press reach eventFilter, which opens the phonetic
    // input instead.
    sle_4->setContextMenuPolicy(Qt::PreventContextMenu);
    // em_2 takes -1 to 99999999, -1 being the ungrouped-records query its tag describes; em_1
    // starts at 0.
    em_2->setValidator(new QIntValidator(-1, 99999999, em_2));
    em_1->setValidator(new QIntValidator(0, 99999999, em_1));
    gb_1->setMouseTracking(true);
    gb_1->installEventFilter(this);
    cb_12->setMouseTracking(true);
    cb_12->installEventFilter(this);
    // The two combos and cb_14 are filtered for their focus hints only.
    for (QComboBox* box : {ddlb_1, ddlb_2})
        box->installEventFilter(this);
    cb_14->installEventFilter(this);

    connect(cb_1, &QPushButton::clicked, this, &WFbcx::cb_1_clicked);
    connect(cbx_3, &QCheckBox::clicked, this, &WFbcx::cbx_3_clicked);
    connect(cb_28, &QPushButton::clicked, this, &WFbcx::cb_28_clicked);
    connect(cbx_1, &QCheckBox::clicked, this, &WFbcx::cbx_1_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WFbcx::cb_6_clicked);
    connect(cb_20, &QPushButton::clicked, this, &WFbcx::cb_20_clicked);
    connect(cb_9, &QPushButton::clicked, this, &WFbcx::cb_9_clicked);
    connect(cb_19, &QPushButton::clicked, this, &WFbcx::cb_19_clicked);
    connect(cb_7, &QPushButton::clicked, this, &WFbcx::cb_7_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WFbcx::cb_8_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WFbcx::cb_10_clicked);
    // activated fires only on the user's choice, so the setCurrentIndex call in opened() does not
    // write back into selen.
    connect(ddlb_3, &QComboBox::activated, this, &WFbcx::ddlb_3_changed);
    connect(cb_12, &QPushButton::clicked, this, &WFbcx::cb_12_clicked);
    connect(cb_21, &QPushButton::clicked, this, &WFbcx::cb_21_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WFbcx::cb_11_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WFbcx::cb_5_clicked);
    connect(cb_16, &QPushButton::clicked, this, &WFbcx::cb_16_clicked);
    connect(cb_15, &QPushButton::clicked, this, &WFbcx::cb_15_clicked);
    connect(cb_17, &QPushButton::clicked, this, &WFbcx::cb_17_clicked);
    connect(cb_27, &QPushButton::clicked, this, &WFbcx::cb_27_clicked);
    connect(cb_22, &QPushButton::clicked, this, &WFbcx::cb_22_clicked);
    connect(cb_24, &QPushButton::clicked, this, &WFbcx::cb_24_clicked);
    connect(cb_23, &QPushButton::clicked, this, &WFbcx::cb_23_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WFbcx::cb_4_clicked);
    connect(cb_18, &QPushButton::clicked, this, &WFbcx::cb_18_clicked);
    connect(cb_25, &QPushButton::clicked, this, &WFbcx::cb_25_clicked);
    connect(cb_26, &QPushButton::clicked, this, &WFbcx::cb_26_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WFbcx::cb_2_clicked);
    connect(cb_13, &QPushButton::clicked, this, &WFbcx::cb_13_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WFbcx::cb_14_clicked);
    connect(dw_1, &rt::GridView::clicked, this, &WFbcx::gridClicked);
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { gridDoubleClicked(row); });
    connect(dw_1, &rt::GridView::rightButtonDown, this, [this] { gridRightClicked(); });
    connect(dw_1, &rt::GridView::mouseMoved, this,
            [this] { rt::statusLine().setMicrohelp(tagOf(dw_1)); });
    layOut();
}

// Defaulted here, where the included definitions let the unique_ptr members delete their objects.
WFbcx::~WFbcx() = default;

// The condition box has two rows, with sle_4 spanning three columns and the query button two. The
// tools column sits beside the grid in the result box, which alone stretches, and two button rows
// run below it.
void WFbcx::layOut() {
    auto* conditions = new QGridLayout(gb_1);
    conditions->addWidget(st_6, 0, 0);
    conditions->addWidget(sle_4, 0, 1, 1, 3);
    conditions->addWidget(st_2, 0, 4);
    conditions->addWidget(em_1, 0, 5);
    conditions->addWidget(st_3, 0, 6);
    conditions->addWidget(em_2, 0, 7);
    conditions->addWidget(st_1, 1, 0);
    conditions->addWidget(sle_1, 1, 1);
    conditions->addWidget(st_4, 1, 2);
    conditions->addWidget(sle_2, 1, 3);
    conditions->addWidget(st_5, 1, 4);
    conditions->addWidget(sle_3, 1, 5);
    conditions->addWidget(cb_1, 1, 6, 1, 2);

    auto* tools = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbx_3, cbx_2, cbx_1, ddlb_1, cb_6, cb_20, cb_9, cb_19,
                                         cb_7, cb_8, cb_10, ddlb_3, cb_12, cb_21, cb_11})
        tools->addWidget(w);
    tools->addStretch();
    auto* result = new QHBoxLayout(gb_2);
    result->addWidget(dw_1, 1);
    result->addLayout(tools);

    auto* row1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_5, cb_16, cb_15, cb_17, cb_27, cb_22,
                                                      cb_24, cb_23, cb_4})
        row1->addWidget(w);
    auto* row2 = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ddlb_2, cb_18, cb_25, cb_26, cb_2, cb_13, cb_14, cb_28})
        row2->addWidget(w);

    auto* all = new QVBoxLayout(this);
    all->addWidget(gb_1);
    all->addWidget(gb_2, 1);
    all->addLayout(row1);
    all->addLayout(row2);
    // A starting size only; opened() replaces it with the saved newwidth1 by newheight1 when both
    // are positive.
    resize(1000, 700);
}

void WFbcx::opened(const QVariant&) {
    Globals& G = g();
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    // PLAY/PLgs1 defaults to .mp3, PLAY/m3u to 2 and MTLJ/mp3 to empty; all three go through
    // soundFiles() to the playlist and the mp3 copy.
    const rt::Profile ini(G.profile);
    plgs1 = ini.readString(QStringLiteral("PLAY"), QStringLiteral("PLgs1"), QStringLiteral(".mp3"));
    m3u = ini.readString(QStringLiteral("PLAY"), QStringLiteral("m3u"), QStringLiteral("2"));
    fmp3 = ini.readString(QStringLiteral("MTLJ"), QStringLiteral("mp3"), QString());
    ddlb_1->setCurrentIndex(0);
    ddlb_2->setCurrentIndex(0);
    // Without g_zjzt the phonetic check is turned off and disabled, so the lx2 face cannot be
    // switched.
    if (G.g_zjzt) {
        dw_1->setColumnFont(QStringLiteral("lx2"), QFont(kvt::kOwnPhoneticFace));
        kvt::setFaceFamily(sle_4, kvt::kOwnPhoneticFace);
    } else {
        cbx_1->setChecked(false);
        cbx_1->setEnabled(false);
    }
    // A new Dictionary is built from G.zdwj on each opening, replacing any earlier one; the query
    // and the custom order dereference it, so neither may run before opened().
    m_dictionary = std::make_unique<Dictionary>(G.zdwj);
    // selen keeps its value across openings and picks the step combo's item: selen 3 shows 10行.
    ddlb_3->setCurrentIndex(selen - 1);
    // Windows of work still to come stay out of reach until they are there.
    cb_27->setEnabled(rt::windows().has(QStringLiteral("w_xscx")));
    cb_22->setEnabled(rt::windows().has(QStringLiteral("w_choose_receiver")));
    cb_17->setEnabled(rt::windows().has(QStringLiteral("w_plgl1")));
    cb_8->setEnabled(rt::windows().has(QStringLiteral("w_plgl")));
    rt::centre(this);
}

// Closes the three windows this one opens if they are open, drops the popup menu, closes all
// media, and always lets the close go on.
bool WFbcx::closeQuery() {
    for (const QString name : {"w_dccs", "w_xscx", "w_choose_receiver"})
        if (rt::windows().isOpen(name))
            rt::windows().close(name);
    m_new.reset();
    sound().closeAllMedia();
    return true;
}

// The brace order must follow the member order of Conditions: word, front part, back part, meaning
// text, then the start and end numbers, as the labels name the fields.
Conditions WFbcx::conditions() const {
    return {sle_1->text(), sle_2->text(), sle_3->text(), sle_4->text(), em_1->text(), em_2->text()};
}

// Shows a prompt only for a non-empty message, so a filter that reports nothing stays silent.
void WFbcx::show(const QString& message) {
    if (!message.isEmpty())
        rt::messageBox(QStringLiteral("提示"), message);
}

void WFbcx::show(const QueryOutcome& outcome, bool closing) {
    // A failed cursor's code is always shown. The message is held back when the window is closing,
    // so a close that ended a walk brings up no box.
    if (outcome.failedCode)
        cursorFailed(*outcome.failedCode);
    if (!closing)
        show(outcome.message);
}

// --- the query ----------------------------------------------------------------

void WFbcx::cb_1_clicked() {
    // The button is disabled so that a second click cannot start a query inside this one. runQuery
    // can show boxes, and if the window is destroyed meanwhile the QPointer is null and the button
    // is left alone.
    QPointer<WFbcx> self(this);
    cb_1->setEnabled(false);
    runQuery(kvt::sqlca(), rows(), conditions(), cbx_3->isChecked(), *m_dictionary, rt::boxes());
    if (self)
        cb_1->setEnabled(true);
}

// Only turning the check on leaves a hint; the duplicate search takes effect on the next 查询.
void WFbcx::cbx_3_clicked(bool checked) {
    if (checked)
        rt::statusLine().setMicrohelp(QStringLiteral("再点查询按钮可查重复单词"));
}

void WFbcx::sle_4_rightClicked() {
    const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_yblr"));
    const QString text = answer ? answer->toString() : QString();
    // The answer is appended after a "/ " separator: sle_4 holding apple and the answer æp gives
    // apple/ æp. A cancelled or empty answer changes nothing.
    if (!text.isEmpty())
        sle_4->setText(sle_4->text() + QStringLiteral("/ ") + text);
}

void WFbcx::cb_28_clicked() {
    // Clears the help text this window left on the shared status line before closing.
    rt::statusLine().setMicrohelp(QString());
    close();
}

// --- the result grid ----------------------------------------------------------

void WFbcx::cbx_1_clicked(bool checked) {
    const QString face = checked ? kvt::kOwnPhoneticFace : kvt::kPlainFace;
    dw_1->setColumnFont(QStringLiteral("lx2"), QFont(face));
    kvt::setFaceFamily(sle_4, face);
}

void WFbcx::gridClicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
    // m_clicks.click decides whether the click goes further. A word is played only then, with 点击发声
    // checked and a non-empty da.
    if (!m_clicks.click(rows(), row, hit, mods) || !cbx_2->isChecked())
        return;
    const QString word = rows().item(row, QStringLiteral("da")).toString();
    if (!word.isEmpty())
        playWord(word, kWindow);
}

void WFbcx::gridDoubleClicked(int row) {
    if (row < 1)
        return;
    const QVariant id = rows().item(row, QStringLiteral("编号"));
    // A null or non-positive 编号 has no record to show, and the box says so.
    if (id.isNull() || id.toLongLong() <= 0) {
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("查询结果来自字典或没找到单词释义，不能打开分表显示窗口"));
        return;
    }
    QPointer<WFbcx> self(this);
    const std::optional<QVariant> result =
        rt::windows().exec(QStringLiteral("w_fbxs"), id.toLongLong());
    // When the display window answers 1, the row is removed from the grid; the window must still
    // exist before its rows are touched.
    if (self && result && result->toInt() == 1)
        rows().deleteRow(row);
}

void WFbcx::gridRightClicked() {
    // The menu is made on the first right click and reused until closeQuery() drops it; anyobject
    // is set again each time it is shown.
    if (!m_new)
        m_new = std::make_unique<MPop>(this);
    m_new->anyobject = dw_1;
    m_new->popup();
}

// --- filters ------------------------------------------------------------------

void WFbcx::cb_6_clicked() {
    // The four filters act on the column chosen in ddlb_1, read through fieldOf; the head and tail
    // filters get both the word field and the meaning field.
    show(headFilter(rows(), fieldOf(ddlb_1->currentText()), sle_1->text(), sle_4->text()));
}

void WFbcx::cb_20_clicked() {
    show(tailFilter(rows(), fieldOf(ddlb_1->currentText()), sle_1->text(), sle_4->text()));
}

void WFbcx::cb_9_clicked() {
    show(emptyFilter(rows(), fieldOf(ddlb_1->currentText())));
}

void WFbcx::cb_19_clicked() {
    show(duplicateFilter(rows(), fieldOf(ddlb_1->currentText())));
}

void WFbcx::cb_7_clicked() {
    if (rows().rowCount() == 0) {
        show(QStringLiteral("查询结果无记录，不用删除重复单词"));
        return;
    }
    // The status line shows the work while removeRepeatedWords runs and is cleared before the done
    // message.
    rt::statusLine().setMicrohelp(QStringLiteral("已完成排序，正在数据窗口中删除重复的单词．．．"));
    removeRepeatedWords(rows());
    rt::statusLine().setMicrohelp(QString());
    show(QStringLiteral("已完成对查询结果数据窗口中重复单词记录的删除"));
}

void WFbcx::cb_8_clicked() {
    // With no rows, w_plgl is not opened; batchFilter gets no filter, and its message is shown.
    if (rows().rowCount() == 0) {
        show(batchFilter(rows(), std::nullopt));
        return;
    }
    QPointer<WFbcx> self(this);
    const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_plgl"));
    if (!self)
        return;
    std::optional<BatchFilter> filter;
    // The answer may hold a BatchFilter or an optional one. Any other type leaves the filter
    // empty, because QVariant gives a default-constructed optional when it cannot convert; no
    // answer leaves it empty too.
    if (answer && answer->metaType() == QMetaType::fromType<BatchFilter>())
        filter = answer->value<BatchFilter>();
    else if (answer)
        filter = answer->value<std::optional<BatchFilter>>();
    show(batchFilter(rows(), filter));
}

void WFbcx::cb_10_clicked() {
    cancelFilter(rows());
}

// --- selection tools ----------------------------------------------------------

void WFbcx::ddlb_3_changed(int index) {
    // selen counts from 1: 全部 is 1, 7行 is 2 and 10行 is 3, the inverse of the index that opened()
    // sets.
    selen = index + 1;
}

void WFbcx::cb_12_clicked() {
    // Selects by the step that selen holds; the hint over this button is built from the same
    // value.
    selectStep(rows(), selen);
}

void WFbcx::cb_21_clicked() {
    if (rows().rowCount() == 0) {
        show(QStringLiteral("还没有查询结果"));
        return;
    }
    rows().invertSelection();
}

void WFbcx::cb_11_clicked() {
    // Clears all six fields and any filter before emptying the grid.
    for (QLineEdit* e : {sle_1, sle_2, sle_3, sle_4, em_1, em_2})
        e->clear();
    cancelFilter(rows());
    rows().reset();
}

// --- further queries and linked windows -----------------------------------------

// Only Esc and a close request get through while a walk fills the grid:
// the window's other buttons would run on the rows being filled. A close
// asked for meanwhile ends the walk, and then the window, without a box.
Step WFbcx::walk(rt::LongLoop& loop, qint64 quietUpTo) {
    // The Step gets a running count n. Up to quietUpTo it only reports progress and always goes
    // on; beyond that, it stops once Esc is held or a close is pending. With quietUpTo 5000, step
    // 4000 always continues, while step 6000 stops on Esc. The lambda keeps loop by reference, so
    // the Step may be used only while that loop lives.
    return [this, &loop, quietUpTo](qint64 n) {
        if (n <= quietUpTo) {
            loop.progress(QStringLiteral("正在查询..."), n);
            return true;
        }
        loop.progress(QStringLiteral("按Esc键可中止查询。正在查询..."), n);
        return !loop.escapeHeld(false) && !rt::closePending(this);
    };
}

void WFbcx::cb_5_clicked() {
    QueryOutcome outcome;
    bool closing = false;
    {
        // The loop lives only inside this block, so it has ended before any box shows; whether a
        // close is pending is read while the loop is still up.
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        outcome = reverseQuery(kvt::sqlca(), rows(), walk(loop, 0));
        closing = rt::closePending(this);
    }
    show(outcome, closing);
}

void WFbcx::cb_16_clicked() {
    // Same shape as cb_5, running the combined match instead.
    QueryOutcome outcome;
    bool closing = false;
    {
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        outcome = combinedMatch(kvt::sqlca(), rows(), walk(loop, 0));
        closing = rt::closePending(this);
    }
    show(outcome, closing);
}

void WFbcx::cb_15_clicked() {
    // Runs without a loop, so it cannot be stopped and never counts as closing; em_1 and em_2 are
    // the letter-count bounds.
    show(letterCountQuery(kvt::sqlca(), rows(), em_1->text(), em_2->text()), false);
}

void WFbcx::cb_17_clicked() {
    // The grid is emptied before w_plgl1 opens, so a cancelled choice leaves it empty.
    rows().reset();
    QPointer<WFbcx> self(this);
    const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_plgl1"));
    if (!self || !answer)
        return;
    rt::LongLoop loop(this, rt::LongLoop::Guard::None);
    // The answer carries a PpSt whose da list gives the order; the first 5000 steps cannot be
    // stopped.
    customOrder(kvt::sqlca(), rows(), answer->value<PpSt>().da, *m_dictionary, walk(loop, 5000));
}

void WFbcx::cb_27_clicked() {
    // Opens the approximate-query window without waiting and passes it the words the grid shows.
    rt::windows().open(QStringLiteral("w_xscx"), QVariant::fromValue(shownWordList(rows())));
}

void WFbcx::cb_22_clicked() {
    rt::windows().open(QStringLiteral("w_choose_receiver"));
}

void WFbcx::cb_24_clicked() {
    // The test window needs rows; it gets the shown words.
    if (rows().rowCount() == 0) {
        show(QStringLiteral("没有查询结果，不能打开单词测试、朗读及录音窗口"));
        return;
    }
    rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(shownWords(rows())));
}

// --- grouping -----------------------------------------------------------------

void WFbcx::cb_23_clicked() {
    // em_1 holds the group number to append to, as cb_23's tag describes.
    appendToGroup(kvt::sqlca(), rows(), em_1->text(), rt::boxes());
}

void WFbcx::cb_4_clicked() {
    if (rows().rowCount() == 0) {
        show(QStringLiteral("还没有查询结果。在查询结果中选择后，才能编口诀"));
        return;
    }
    // composerList gathers the selected rows; an empty dz means nothing was selected, and the hint
    // explains how to select.
    const BkjSt st = composerList(rows());
    if (st.dz.isEmpty()) {
        show(QStringLiteral(
            "请按住Ctrl或Shift键不放，在查询结果中用鼠标单击要进行分组的记录；如对查询"
            "结果中的全部记录进行分组，请单击'全选'按钮。"));
        return;
    }
    QPointer<WFbcx> self(this);
    rt::windows().exec(QStringLiteral("w_bkj"), QVariant::fromValue(st));
    if (self)
        removeSelected(rows()); // saved or not
}

// --- exports, clipboard and sound files --------------------------------------

void WFbcx::cb_18_clicked() {
    // Only the leading digit of the chosen item is passed: 9.导出金山生词本 gives "9".
    dcsj(rows(), ddlb_2->currentText().left(1), rt::boxes());
}

void WFbcx::cb_25_clicked() {
    rt::gridio::copyToClipboard(rows());
}

void WFbcx::cb_26_clicked() {
    pasteRows(rows(), rt::boxes());
}

void WFbcx::cb_2_clicked() {
    rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

SoundFiles WFbcx::soundFiles() const {
    // The three profile settings and the program folder, shared by the playlist and the mp3 copy.
    return {plgs1, m3u, fmp3, rt::programFolder()};
}

void WFbcx::cb_13_clicked() {
    // The two number fields are passed along as typed.
    makePlaylist(rows(), soundFiles(), em_1->text(), em_2->text(), rt::boxes());
}

void WFbcx::cb_14_clicked() {
    // The dialog starts at the last folder chosen, and a chosen folder is kept in ls_path1 for
    // next time; the copy is handed a check that reports whether Esc is held.
    const rt::FileChoice folder =
        rt::fileDialogs().chooseFolder(QStringLiteral("选择目标文件夹"), ls_path1);
    if (!folder.chosen()) {
        show(QStringLiteral("文件夹选择被取消"));
        return;
    }
    ls_path1 = folder.path;
    rt::LongLoop loop(this, rt::LongLoop::Guard::None);
    copyMp3(
        rows(), soundFiles(), ls_path1, [&loop] { return loop.escapeHeld(false); }, rt::boxes());
}

// --- hints --------------------------------------------------------------------

void WFbcx::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the window itself clears the status line's help.
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

bool WFbcx::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // A right press on sle_4 is consumed by returning true, so the edit never handles it; all
    // other events go on to the base filter.
    if (watched == sle_4 && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        sle_4_rightClicked();
        return true;
    }
    // Moving over the condition box clears the help. cb_12's hint is built from selen, so it
    // follows the step chosen in ddlb_3, and the four fields show their own tags.
    if (type == QEvent::MouseMove) {
        if (watched == gb_1)
            rt::statusLine().setMicrohelp(QString());
        else if (watched == cb_12)
            m_tips->showHint(cb_12, selectStepHint(selen), g().g_tsfs);
        else if (watched == sle_1 || watched == sle_4 || watched == em_1 || watched == em_2)
            m_tips->showHint(static_cast<QWidget*>(watched), tagOf(watched), g().g_tsfs);
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        // Focus hints last only while the control has focus, and leaving it clears the line; cb_14
        // is the exception, as its hint shows on entry and stays.
        if (watched == em_2)
            rt::statusLine().setMicrohelp(in ? tagOf(em_2) : QString());
        else if (watched == ddlb_2)
            rt::statusLine().setMicrohelp(
                in ? QStringLiteral(
                         "全部指显示的查询结果或过滤结果。如不导出全部，请按住Ctrl或Shift"
                         "键后，单击鼠标进行选择。")
                   : QString());
        else if (watched == ddlb_1)
            rt::statusLine().setMicrohelp(in ? QStringLiteral("选择过滤的字段") : QString());
        else if (watched == cb_14 && in)
            rt::statusLine().setMicrohelp(QStringLiteral("在复制过程中按ESC键可中途退出"));
    }
    return rt::Window::eventFilter(watched, e);
}

} // namespace kvt3::query
