/*
 * Runs the batch rename, move and copy window over one rename list, m_rows, shown in dw_1. The
 * usual path is: choose a source folder (cb_1) to fill rows, then optionally filter them or import
 * name lists. Next, pick a string operation and preview new names (cb_5), choose a target folder
 * (pb_1) to fill npath, and execute (cb_3) through runRows. Controls come from three tables made
 * in order, and layOut only places them. ls_path1 and ls_path2 hold the last source and target
 * folders; ls_path2 is also the run's target. vpb_1 shows progress for the long steps.
 */
#include "w_frn.h"

#include "name_lists.h"
#include "name_ops.h"
#include "rename_list.h"
#include "run.h"
#include <kvt3/base/globals.h>

#include <grid/grid_data.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/files.h>
#include <rt/gbk.h>
#include <rt/launcher.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3::rename {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kNoSource = QStringLiteral("还没有源文件");
// Shown for options that are read only when the source folder is chosen.
const QString kBeforeSource = QStringLiteral("在点击\"选择源文件夹\"按钮前选择才有效");

// Every plain notice goes through one information box titled 提示.
void tell(const QString& text) {
    rt::messageBox(kTitle, text, rt::Icon::Information);
}

// The list to read, or an empty path when none was chosen (said so).
QString chooseList() {
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("TXT");
    request.filters = {{QStringLiteral("Excel文件"), QStringLiteral("*.xls;*.xlsx")},
                       {QStringLiteral("文本文件"), QStringLiteral("*.TXT")}};
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    // The cancel is reported here, so callers only return on an empty path.
    if (!choice.chosen()) {
        rt::messageBox(QStringLiteral("信息提示"), QStringLiteral("没有指定导入文件!"),
                       rt::Icon::Information);
        return {};
    }
    return choice.path;
}

// The controls before the grid, in the order they are made (Tab follows it).
QList<kvt::Control> sourceControls() {
    using K = kvt::ControlKind;
    // Each name must match a get call in the constructor. rb_3 starts checked, so the list starts
    // unfiltered.
    return {
        {.name = "st_5", .kind = K::Label, .caption = "源文件名包含"},
        {.name = "sle_1", .kind = K::Edit},
        {.name = "gb_4", .kind = K::Group, .caption = "是否过滤"},
        {.name = "rb_3", .kind = K::Radio, .caption = "不过滤", .checked = true, .group = "filter"},
        {.name = "rb_4", .kind = K::Radio, .caption = "过滤", .group = "filter"},
        {.name = "cb_9", .kind = K::Button, .caption = "创建文件夹"},
        {.name = "cb_12", .kind = K::Button, .caption = "打开资源管理器"},
        {.name = "cbx_1", .kind = K::Check, .caption = "累加"},
        {.name = "cbx_2", .kind = K::Check, .caption = "包括子文件夹"},
        {.name = "cbx_4", .kind = K::Check, .caption = "包括隐藏文件"},
        {.name = "cb_1", .kind = K::Button, .caption = "选择源文件夹"},
        {.name = "cb_6", .kind = K::Button, .caption = "取消选中行"},
        {.name = "cb_8", .kind = K::Button, .caption = "清空"},
        {.name = "cb_7", .kind = K::Close},
    };
}

// The name lists' controls, between the grid and the list of names.
QList<kvt::Control> listControls() {
    using K = kvt::ControlKind;
    // em_4 takes a single character; the constructor further limits it to 1..3.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "对应表操作"},
        {.name = "cb_10", .kind = K::Button, .caption = "导入名单筛选源文件"},
        {.name = "cb_2", .kind = K::Button, .caption = "导出源文件名"},
        {.name = "st_4", .kind = K::Label, .caption = "Excel文件导入列1至"},
        {.name = "em_4", .kind = K::Edit, .maxLength = 1},
        {.name = "cb_4", .kind = K::Button, .caption = "导入新文件名"},
    };
}

// The string operations and the run, after the list of names. Each pair of
// radio buttons is a group of its own.
QList<kvt::Control> operationControls() {
    using K = kvt::ControlKind;
    // Each ddlb_1 item begins with its code, which operationCode reads: '1'..'9', or '.' for the
    // prompt item. cb_3 starts disabled until a preview, a target choice, a name import or leaving
    // a mode radio enables it.
    return {
        {.name = "gb_2", .kind = K::Group, .caption = "字符串操作"},
        {.name = "rb_1",
         .kind = K::Radio,
         .caption = "按源文件名操作",
         .checked = true,
         .group = "operand"},
        {.name = "rb_2", .kind = K::Radio, .caption = "按目标文件名操作", .group = "operand"},
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {".选择字符串操作方式", "1.按位置与长度", "2.从某字符后开始", "3.字符替换",
                   "4.大写字母转小写", "5.小写字母转大写", "6.截取连续英文字母", "7.修改文件扩展名",
                   "8.保留原文件名", "9.除去数字后加等差序号"}},
        {.name = "st_1", .kind = K::Label, .caption = "从第几个开始截取"},
        {.name = "em_1", .kind = K::Edit, .maxLength = 2},
        {.name = "st_2", .kind = K::Label, .caption = "截取长度"},
        {.name = "em_2", .kind = K::Edit, .maxLength = 2},
        {.name = "st_3", .kind = K::Label, .caption = "标志字符"},
        {.name = "em_3", .kind = K::Edit, .maxLength = 3},
        {.name = "cb_5", .kind = K::Button, .caption = "预览"},
        {.name = "cbx_3", .kind = K::Check, .caption = "保留源文件夹子目录结构"},
        {.name = "pb_1", .kind = K::Button, .caption = "选择目标文件夹"},
        {.name = "gb_3", .kind = K::Group, .caption = "操作方式"},
        {.name = "rb_5", .kind = K::Radio, .caption = "移动", .group = "mode"},
        {.name = "rb_6", .kind = K::Radio, .caption = "复制", .checked = true, .group = "mode"},
        {.name = "gb_5", .kind = K::Group, .caption = "是否覆盖同名文件"},
        {.name = "rb_7", .kind = K::Radio, .caption = "是", .checked = true, .group = "replace"},
        {.name = "rb_8", .kind = K::Radio, .caption = "否", .group = "replace"},
        {.name = "cb_3", .kind = K::Button, .caption = "执行", .enabled = false},
        {.name = "cb_11", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_14", .kind = K::Button, .caption = "删除选中行"},
        {.name = "cb_13", .kind = K::Button, .caption = "删除选中文件"},
    };
}

} // namespace

// m_rows is made in the initializer list before any control, because dw_1 is pointed at it right
// after the first table. The other steps follow: fetch widgets by name, style them, lay them out,
// register hints and connect.
WFrn::WFrn(QWidget* parent)
    : rt::Window(parent), m_rows(std::make_unique<rt::GridData>(renameColumns())) {
    setWindowTitle(QStringLiteral("文件批量更名、移动、复制"));
    // Qt::Window keeps this a top-level window even when it has a parent.
    setWindowFlag(Qt::Window);

    const kvt::Controls source(this, sourceControls());
    st_5 = source.get<QLabel>("st_5");
    sle_1 = source.get<QLineEdit>("sle_1");
    gb_4 = source.get<QGroupBox>("gb_4");
    rb_3 = source.get<QRadioButton>("rb_3");
    rb_4 = source.get<QRadioButton>("rb_4");
    cb_9 = source.get<QPushButton>("cb_9");
    cb_12 = source.get<QPushButton>("cb_12");
    cbx_1 = source.get<QCheckBox>("cbx_1");
    cbx_2 = source.get<QCheckBox>("cbx_2");
    cbx_4 = source.get<QCheckBox>("cbx_4");
    cb_1 = source.get<QPushButton>("cb_1");
    cb_6 = source.get<QPushButton>("cb_6");
    cb_8 = source.get<QPushButton>("cb_8");
    cb_7 = source.get<kvt::UoClose>("cb_7");
    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows.get());
    vpb_1 = new QProgressBar(this);
    const kvt::Controls lists(this, listControls());
    gb_1 = lists.get<QGroupBox>("gb_1");
    cb_10 = lists.get<QPushButton>("cb_10");
    cb_2 = lists.get<QPushButton>("cb_2");
    st_4 = lists.get<QLabel>("st_4");
    em_4 = lists.get<QLineEdit>("em_4");
    cb_4 = lists.get<QPushButton>("cb_4");
    lb_1 = new QListWidget(this);
    const kvt::Controls ops(this, operationControls());
    gb_2 = ops.get<QGroupBox>("gb_2");
    rb_1 = ops.get<QRadioButton>("rb_1");
    rb_2 = ops.get<QRadioButton>("rb_2");
    ddlb_1 = ops.get<QComboBox>("ddlb_1");
    st_1 = ops.get<QLabel>("st_1");
    em_1 = ops.get<QLineEdit>("em_1");
    st_2 = ops.get<QLabel>("st_2");
    em_2 = ops.get<QLineEdit>("em_2");
    st_3 = ops.get<QLabel>("st_3");
    em_3 = ops.get<QLineEdit>("em_3");
    cb_5 = ops.get<QPushButton>("cb_5");
    cbx_3 = ops.get<QCheckBox>("cbx_3");
    pb_1 = ops.get<QPushButton>("pb_1");
    gb_3 = ops.get<QGroupBox>("gb_3");
    rb_5 = ops.get<QRadioButton>("rb_5");
    rb_6 = ops.get<QRadioButton>("rb_6");
    gb_5 = ops.get<QGroupBox>("gb_5");
    rb_7 = ops.get<QRadioButton>("rb_7");
    rb_8 = ops.get<QRadioButton>("rb_8");
    cb_3 = ops.get<QPushButton>("cb_3");
    cb_11 = ops.get<QPushButton>("cb_11");
    cb_14 = ops.get<QPushButton>("cb_14");
    cb_13 = ops.get<QPushButton>("cb_13");

    st_5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    st_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With mouse tracking, cbx_2 gets MouseMove without a button held; eventFilter turns that into
    // its hint.
    cbx_2->setMouseTracking(true);
    vpb_1->setOrientation(Qt::Vertical);
    // A fixed 0..1000 range until a step sets its own maximum from the row count.
    vpb_1->setRange(0, 1000);
    vpb_1->setValue(0);
    vpb_1->setTextVisible(false);
    em_4->setText(QStringLiteral("1"));
    // Starts at 1 and accepts 1 to 3. cb_4 passes it to importNames as the column count.
    em_4->setValidator(new QIntValidator(1, 3, em_4));
    for (QLineEdit* e : {em_1, em_2})
        e->setValidator(new QIntValidator(0, 99, e));
    for (QGroupBox* b : {gb_1, gb_2, gb_3, gb_4, gb_5})
        b->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    cbx_3->setStyleSheet(QStringLiteral("QCheckBox { color: blue; }"));
    // findChildren also reaches the buttons later placed inside group boxes, so no button is left
    // as an auto default.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    layOut();
    resize(1180, 620);
    // Lets mouseMoveEvent clear the status hint as the pointer moves over the window.
    setMouseTracking(true);

    helpOnFocus(sle_1,
                QStringLiteral("名单中需要加入统一的后缀名，也可在此输入后缀名，但不用输入."));
    helpOnFocus(cbx_1, QStringLiteral("在点击\"选择源文件夹\"按钮前选择在有效"));
    helpOnFocus(cbx_4, kBeforeSource);
    helpOnFocus(cb_10, QStringLiteral("按名单顺序在数据窗口源文件名列中查找，并保留找到的记录。"
                                      "在导入过程中按ESC键可中途退出"));
    helpOnFocus(em_4, QStringLiteral("输入的值只对导入Excel文件有效，且不能少于1,大于3"));
    helpOnFocus(rb_1, QStringLiteral("源文件名不为空时才能进行操作"));
    helpOnFocus(rb_2, QStringLiteral("目标文件名不为空时才能进行操作"));
    helpOnFocus(cbx_3, QStringLiteral("在点击\"选择目标文件夹\"按钮前选择才有效"));
    helpOnFocus(rb_5, QStringLiteral("源文件夹可以和目标文件夹相同,相同时文件不移动"));
    helpOnFocus(rb_6, QStringLiteral("复制文件只在源文件夹与目标文件夹不同时有效"));
    helpOnFocus(cb_3, QStringLiteral("在执行过程中按ESC键可中途退出"));
    // cbx_2's hint comes from mouse movement, not focus, so it is watched without a help entry.
    cbx_2->installEventFilter(this);

    connect(cb_1, &QPushButton::clicked, this, &WFrn::cb_1_clicked);
    connect(rb_4, &QRadioButton::clicked, this, &WFrn::rb_4_clicked);
    connect(rb_3, &QRadioButton::clicked, this, &WFrn::rb_3_clicked);
    connect(ddlb_1, &QComboBox::currentIndexChanged, this, &WFrn::ddlb_1_modified);
    connect(cb_5, &QPushButton::clicked, this, &WFrn::cb_5_clicked);
    connect(pb_1, &QPushButton::clicked, this, &WFrn::pb_1_clicked);
    connect(cb_3, &QPushButton::clicked, this, &WFrn::cb_3_clicked);
    connect(cb_9, &QPushButton::clicked, this, &WFrn::cb_9_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WFrn::cb_10_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WFrn::cb_4_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WFrn::cb_2_clicked);
    connect(dw_1, &rt::GridView::clicked, this, &WFrn::dw_1_clicked);
    // Only the row is needed to open a source file, so the hit is dropped.
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { dw_1_doubleclicked(row); });
    // Leaving the grid commits any cell still being edited, so later reads see the typed value.
    connect(dw_1, &rt::GridView::focusLost, this, [this] { dw_1->acceptText(); });
    connect(cb_14, &QPushButton::clicked, this, &WFrn::cb_14_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WFrn::cb_6_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WFrn::cb_8_clicked);
    connect(cb_13, &QPushButton::clicked, this, &WFrn::cb_13_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WFrn::cb_11_clicked);
    connect(cb_12, &QPushButton::clicked, this, &WFrn::cb_12_clicked);
}

WFrn::~WFrn() = default;

// The order of the three tables, not this layout, sets Tab order.
void WFrn::layOut() {
    // The group boxes are frames around controls that stay the window's own.
    auto* top = new QHBoxLayout;
    top->addWidget(st_5);
    top->addWidget(sle_1);
    auto* filter = new QHBoxLayout(gb_4);
    // The larger top margin keeps the radios clear of the group box's title.
    filter->setContentsMargins(8, 16, 8, 4);
    top->addWidget(gb_4);
    filter->addWidget(rb_3);
    filter->addWidget(rb_4);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_9, cb_12, cbx_1, cbx_2, cbx_4})
        top->addWidget(w);
    top->addStretch();

    auto* left = new QVBoxLayout;
    auto* gridRow = new QHBoxLayout;
    // The grid takes all spare width; the vertical bar beside it keeps its own width.
    gridRow->addWidget(dw_1, 1);
    gridRow->addWidget(vpb_1);
    left->addLayout(gridRow, 1);
    auto* under = new QHBoxLayout;
    for (QPushButton* b : {cb_11, cb_14, cb_13})
        under->addWidget(b);
    under->addStretch();
    left->addLayout(under);

    auto* lists = new QVBoxLayout(gb_1);
    lists->setContentsMargins(8, 20, 8, 8);
    lists->addWidget(cb_10);
    lists->addWidget(cb_2);
    auto* excel = new QHBoxLayout;
    excel->addWidget(st_4);
    excel->addWidget(em_4);
    lists->addLayout(excel);
    lists->addWidget(cb_4);
    lists->addWidget(lb_1);
    lists->addStretch();

    auto* ops = new QVBoxLayout(gb_2);
    ops->setContentsMargins(8, 20, 8, 8);
    ops->addWidget(rb_1);
    ops->addWidget(rb_2);
    ops->addWidget(ddlb_1);
    // Kept as a member so ddlb_1_modified can move st_3 and em_3 between its rows.
    m_params = new QGridLayout;
    m_params->addWidget(st_1, 0, 0);
    m_params->addWidget(em_1, 0, 1);
    m_params->addWidget(st_2, 1, 0);
    m_params->addWidget(em_2, 1, 1);
    m_params->addWidget(st_3, 2, 0);
    m_params->addWidget(em_3, 2, 1);
    ops->addLayout(m_params);
    ops->addWidget(cb_5, 0, Qt::AlignRight);

    auto* mode = new QHBoxLayout(gb_3);
    mode->setContentsMargins(8, 16, 8, 4);
    mode->addWidget(rb_5);
    mode->addWidget(rb_6);
    auto* replace = new QHBoxLayout(gb_5);
    replace->setContentsMargins(8, 16, 8, 4);
    replace->addWidget(rb_7);
    replace->addWidget(rb_8);

    auto* sourceButtons = new QGridLayout;
    sourceButtons->addWidget(cb_1, 0, 0, 1, 3);
    sourceButtons->addWidget(cb_6, 1, 0);
    sourceButtons->addWidget(cb_8, 1, 1);
    sourceButtons->addWidget(cb_7, 1, 2);

    auto* rightTop = new QHBoxLayout;
    rightTop->addWidget(gb_1);
    auto* opsColumn = new QVBoxLayout;
    opsColumn->addWidget(gb_2);
    opsColumn->addWidget(cbx_3);
    opsColumn->addWidget(pb_1);
    opsColumn->addWidget(gb_3);
    opsColumn->addWidget(gb_5);
    opsColumn->addWidget(cb_3);
    opsColumn->addStretch();
    rightTop->addLayout(opsColumn);
    auto* right = new QVBoxLayout;
    right->addLayout(sourceButtons);
    // Spare height on the right goes to the lists and operations, not the source buttons.
    right->addLayout(rightTop, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(body, 1);
}

// The hint is stored per widget, and one shared eventFilter shows it on focus.
void WFrn::helpOnFocus(QWidget* w, const QString& text) {
    m_focusHelp.insert(w, text);
    w->installEventFilter(this);
}

// A registered widget shows its hint on focus. Leaving sle_1 clears the hint. Leaving either mode
// radio enables 执行, so a changed mode can be run again. Moving over cbx_2 shows its hint. Every
// event still goes on to the base filter; none is consumed.
bool WFrn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_focusHelp.contains(watched))
        rt::statusLine().setMicrohelp(m_focusHelp.value(watched));
    else if (event->type() == QEvent::FocusOut && watched == sle_1)
        rt::statusLine().setMicrohelp(QString());
    else if (event->type() == QEvent::FocusOut && (watched == rb_5 || watched == rb_6))
        cb_3->setEnabled(true);
    else if (event->type() == QEvent::MouseMove && watched == cbx_2)
        rt::statusLine().setMicrohelp(kBeforeSource);
    return rt::Window::eventFilter(watched, event);
}

// Any mouse move the window itself receives clears the last hint.
void WFrn::mouseMoveEvent(QMouseEvent* event) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(event);
}

// A saved size from the shared globals is applied only when both sides are positive. The parameter
// fields and preview button are hidden here too, because setting an index that is already 0 emits
// no currentIndexChanged, so ddlb_1_modified would not run.
void WFrn::opened(const QVariant&) {
    if (g().newwidth1 > 0 && g().newheight1 > 0)
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
    for (QWidget* w :
         std::initializer_list<QWidget*>{st_1, st_2, st_3, em_1, em_2, em_3, cb_5, lb_1})
        w->hide();
    ddlb_1->setCurrentIndex(0);
    oldy1 = st_3->y();
    oldy2 = em_3->y();
}

// '.' also stands for an empty combo, so callers treat it as no operation chosen.
char WFrn::operationCode() const {
    const QString text = ddlb_1->currentText();
    return text.isEmpty() ? '.' : char(text.at(0).toLatin1());
}

// cbx_4 is read before the folder dialog and cbx_2 and cbx_1 after it. ls_path1 both starts the
// dialog and remembers the choice. After a load, 预览 shows again in source-name mode when an
// operation is picked.
void WFrn::cb_1_clicked() {
    const bool hidden = cbx_4->isChecked();
    vpb_1->setValue(0);
    const rt::FileChoice choice = rt::fileDialogs().chooseFolder(
        QStringLiteral("选择欲批量更名的源文件所在文件夹"), ls_path1);
    if (!choice.chosen()) {
        tell(QStringLiteral("文件夹选择被取消"));
        return;
    }
    ls_path1 = choice.path;
    rt::statusLine().setMicrohelp(QStringLiteral("正在导入..."));
    const bool tree = cbx_2->isChecked();
    dw_1->setRedraw(false);
    // tree chooses both the listing and whether zml is stored in the rows.
    addRows(*m_rows, tree ? listTree(ls_path1, hidden) : listFolder(ls_path1, hidden), tree,
            cbx_1->isChecked());
    dw_1->setRedraw(true);
    rt::statusLine().setMicrohelp(QString());
    tell(QStringLiteral("源文件夹的相关信息已导入"));
    if (rb_1->isChecked())
        cb_5->setVisible(operationCode() != '.');
}

void WFrn::rb_4_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    // Trimmed first, so blanks typed around the text do not become part of the match.
    const QString text = rt::trimBlanks(sle_1->text());
    if (text.isEmpty()) {
        tell(QStringLiteral("过滤的文件名不能为空"));
        return;
    }
    filterByName(*m_rows, text);
}

void WFrn::rb_3_clicked() {
    clearFilter(*m_rows);
}

// Operation 1 shows start and count, 2 count and text, 3 all three fields, 7 the text, and 9 the
// step in em_1. Operations 4, 5, 6 and 8 and the prompt show none. Labels are set again each time
// because st_1 to st_3 are shared between operations.
void WFrn::ddlb_1_modified() {
    const char code = operationCode();
    cb_5->setVisible(code != '.');
    vpb_1->setValue(0);
    const QList<QWidget*> params{st_1, st_2, st_3, em_1, em_2, em_3};
    for (QWidget* w : params)
        w->hide();
    // The text field moves to the top row where it is the only field.
    const bool textOnTop = code == '2' || code == '7';
    // Removing before adding keeps each widget in one cell. At row 0 they share the cell with st_1
    // and em_1, which are shown only for operations 1, 3 and 9, where these stay at row 2.
    m_params->removeWidget(st_3);
    m_params->removeWidget(em_3);
    m_params->addWidget(st_3, textOnTop ? 0 : 2, 0);
    m_params->addWidget(em_3, textOnTop ? 0 : 2, 1);
    QList<QWidget*> shown;
    switch (code) {
    case '1':
        st_1->setText(QStringLiteral("从第几个开始截取"));
        st_2->setText(QStringLiteral("字符截取总个数"));
        shown = {st_1, em_1, st_2, em_2};
        break;
    case '2':
        st_2->setText(QStringLiteral("字符截取总个数"));
        st_3->setText(QStringLiteral("标致位置的字符"));
        shown = {st_2, em_2, st_3, em_3};
        break;
    case '3':
        st_1->setText(QStringLiteral("从第几个开始替换"));
        st_2->setText(QStringLiteral("要替换字符个数"));
        st_3->setText(QStringLiteral("用来替换的字符"));
        shown = params;
        break;
    case '7':
        st_3->setText(QStringLiteral("新文件扩展名"));
        shown = {st_3, em_3};
        break;
    case '9':
        st_1->setText(QStringLiteral("等差数列的公差"));
        shown = {st_1, em_1};
        break;
    default:
        break;
    }
    for (QWidget* w : shown)
        w->show();
}

void WFrn::cb_5_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    const char code = operationCode();
    if (code == '.') {
        tell(QStringLiteral("请在1至9中选择字符串操作方式"));
        return;
    }
    OpParams p;
    p.start = em_1->text().toInt();
    p.count = em_2->text().toInt();
    // em_1 feeds both start and step, since 1 and 3 read start and 9 reads step. An empty or
    // non-numeric field gives 0 through toInt.
    p.step = em_1->text().toInt();
    p.text = em_3->text();
    vpb_1->setMaximum(qMax(1, m_rows->rowCount()));
    // With rb_2, operations read filen, so a second preview can refine the names the first one
    // wrote.
    preview(*m_rows, code, p, rb_2->isChecked());
    vpb_1->setValue(vpb_1->maximum());
    cb_3->setEnabled(true);
}

// cbx_3 is read at this click, so changing it later needs a new target choice. ls_path2 becomes
// RunOptions.target, the folder below which the run may create folders.
void WFrn::pb_1_clicked() {
    vpb_1->setValue(0);
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    const rt::FileChoice choice = rt::fileDialogs().chooseFolder(
        QStringLiteral(
            "选择欲放置更名后的文件所在的目标文件夹\r\n（目标文件夹允许和源文件夹相同）"),
        ls_path2);
    if (!choice.chosen()) {
        tell(QStringLiteral("目标文件夹选择被取消"));
        return;
    }
    ls_path2 = choice.path;
    setTargets(*m_rows, ls_path2, cbx_3->isChecked());
    cb_3->setEnabled(true);
}

void WFrn::cb_3_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    // Turned off for the run and back on only after a complete pass. A stop for a missing name or
    // path, or Esc, leaves it off until something else enables it.
    cb_3->setEnabled(false);
    vpb_1->setMaximum(qMax(1, m_rows->rowCount()));
    // The hooks capture loop by reference and are used only inside runRows, while loop still
    // lives.
    rt::LongLoop loop(this, rt::LongLoop::Guard::None);
    RunHooks hooks;
    hooks.rowStarting = [&loop](int row) {
        loop.status(QStringLiteral("正在执行：") + QString::number(row));
    };
    // Esc between rows only, without letting other events in.
    hooks.escapeHeld = [&loop] { return loop.escapeHeld(false); };
    hooks.rowDone = [this](int row) { vpb_1->setValue(row); };
    // Aggregate order is move, replace, target: rb_5 is 移动 and rb_7 is 是.
    const RunOptions options{rb_5->isChecked(), rb_7->isChecked(), ls_path2};
    const RunResult result = runRows(*m_rows, options, hooks);
    switch (result.stop) {
    case RunStop::Done:
        cb_3->setEnabled(true);
        break;
    case RunStop::NoName:
        tell(QStringLiteral("文件名不能为空"));
        break;
    case RunStop::NoPath:
        tell(QStringLiteral("目标文件路径不能为空"));
        break;
    case RunStop::Escape:
        break;
    }
}

// The chosen parent also becomes ls_path2. Since cb_3 passes ls_path2 as the run's target, this
// changes where a later run may create folders.
void WFrn::cb_9_clicked() {
    const rt::FileChoice choice = rt::fileDialogs().chooseFolder(
        QStringLiteral("选择文件夹（新文件夹在该文件夹下创建）"), ls_path2);
    if (!choice.chosen()) {
        tell(QStringLiteral("目标文件夹选择被取消"));
        return;
    }
    ls_path2 = choice.path;
    // Opens the window registered as "w_cjwjj"; its opened call gets the path and shows it as the
    // parent.
    rt::windows().exec(QStringLiteral("w_cjwjj"), ls_path2);
}

void WFrn::cb_10_clicked() {
    const int rows = m_rows->rowCount();
    if (rows < 1) {
        tell(kNoSource);
        return;
    }
    vpb_1->setMaximum(rows);
    // Passed to markListed with the list; per the sle_1 hint, it is the extension the names lack,
    // typed without a dot.
    const QString extension = rt::trimBlanks(sle_1->text());
    const QString path = chooseList();
    if (path.isEmpty())
        return;
    MarkResult result;
    {
        // The inner scope ends the LongLoop at its brace, before any message box below.
        rt::LongLoop loop(this, rt::LongLoop::Guard::None);
        MarkHooks hooks;
        // Esc per entry, without letting other events in.
        hooks.escapeHeld = [&loop] { return loop.escapeHeld(false); };
        hooks.progress = [this](int position) { vpb_1->setValue(position); };
        result = markListed(*m_rows, path, extension, hooks);
    }
    if (result.stop == ListStop::Escape)
        return;
    if (result.stop == ListStop::Unreadable || result.stop == ListStop::Malformed) {
        tell(result.stop == ListStop::Malformed ? result.message : QStringLiteral("文件不能打开"));
        return;
    }
    if (result.found == 0) {
        tell(QStringLiteral("没有和名单相同的源文件"));
        return;
    }
    const rt::Answer answer =
        rt::messageBox(kTitle, QStringLiteral("按确定将过滤丢未找到的记录，否则将删除未找到的记录"),
                       rt::Icon::Exclamation, rt::Buttons::OkCancel, 2);
    // OK keeps the found rows by filtering; Cancel deletes the rows not found.
    if (answer == rt::Answer::First) {
        showFound(*m_rows);
        return;
    }
    dropUnfound(*m_rows);
    vpb_1->setValue(rows);
}

void WFrn::cb_4_clicked() {
    const int columns = em_4->text().toInt();
    int rows = m_rows->rowCount();
    // With rows present, names go into them. With none, a positive number typed in sle_1 becomes
    // build, the rows to create: an empty list and "20" give build 20 and a bar maximum of 20.
    // Only an Excel list can build rows; a text list gives TextCannotBuild.
    int build = 0;
    if (rows < 1) {
        build = rt::trimBlanks(sle_1->text()).toInt();
        if (build < 1) {
            tell(QStringLiteral("还没有源文件。如想用于合并Excel文件的列，请在“源文件名包含”后输入"
                                "总行数"));
            return;
        }
        rows = build;
    }
    const QString path = chooseList();
    if (path.isEmpty())
        return;
    vpb_1->setMaximum(rows);
    QString malformed;
    const NamesStop stop = importNames(
        *m_rows, path, columns, build, [this](int row) { vpb_1->setValue(row); }, &malformed);
    if (stop == NamesStop::Malformed) {
        tell(malformed);
        return;
    }
    if (stop == NamesStop::TextCannotBuild) {
        tell(QStringLiteral("文本名单不能建立新行"));
        return;
    }
    if (stop == NamesStop::Unreadable) {
        tell(QStringLiteral("文件不能打开"));
        return;
    }
    cb_3->setEnabled(true);
    vpb_1->setValue(rows);
}

void WFrn::cb_2_clicked() {
    if (m_rows->rowCount() < 1) {
        tell(kNoSource);
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("TXT");
    // Text is listed first here, unlike the import dialog where Excel comes first.
    request.filters = {{QStringLiteral("文本文件"), QStringLiteral("*.TXT")},
                       {QStringLiteral("Excel文件"), QStringLiteral("*.xls")}};
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    // A cancelled dialog leaves no file to open.
    switch (exportSourceNames(*m_rows, choice.chosen() ? choice.path : QString())) {
    case ExportStop::Done:
        break;
    case ExportStop::CannotOpen:
        tell(QStringLiteral("文件不能打开"));
        break;
    case ExportStop::WriteFailed:
        tell(QStringLiteral("文件写入错误"));
        break;
    }
}

void WFrn::dw_1_clicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
    // All selection handling lives in clicks; the window keeps none itself.
    clicks.click(*m_rows, row, hit, mods);
}

void WFrn::dw_1_doubleclicked(int row) {
    // A row of 0 or less means no row was hit, as in an empty grid.
    if (row <= 0) {
        tell(QStringLiteral("数据窗口为空的情况下，不能通过双击打开源文件"));
        return;
    }
    const QString path = sourcePath(*m_rows, row);
    if (path.isEmpty()) {
        tell(QStringLiteral("文件名不能为空"));
        return;
    }
    if (!rt::files::exists(path)) {
        tell(QStringLiteral("你要打开的文件不存在"));
        return;
    }
    // The file opens in the desktop's associated program; a failed launch shows the path in the
    // message.
    if (!rt::launcher().openWithAssociatedProgram(path))
        rt::messageBox(QStringLiteral("操作提示"),
                       QStringLiteral("程序执行非法操作!请对该文件进行正确关联。 \r\n") + path,
                       rt::Icon::Information);
}

void WFrn::cb_14_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(QStringLiteral("还没有导入"));
        return;
    }
    // The italic font marks the button while removeSelected runs with redraw off.
    dw_1->setRedraw(false);
    QFont italic = cb_14->font();
    italic.setItalic(true);
    cb_14->setFont(italic);
    removeSelected(*m_rows);
    rt::statusLine().setMicrohelp(QStringLiteral("删除结束"));
    italic.setItalic(false);
    cb_14->setFont(italic);
    dw_1->setRedraw(true);
}

void WFrn::cb_6_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    // The same removal as cb_14, without the redraw pause, italic mark or status message.
    removeSelected(*m_rows);
}

void WFrn::cb_8_clicked() {
    // Empties the list with no prompt. ls_path1 and ls_path2 are kept, so the dialogs reopen where
    // they were.
    m_rows->reset();
    vpb_1->setValue(0);
}

void WFrn::cb_13_clicked() {
    if (m_rows->rowCount() == 0) {
        tell(kNoSource);
        return;
    }
    // A result of 0 shows the hint to pick rows with Ctrl or Shift.
    if (deleteSelectedFiles(*m_rows, rt::boxes()) == 0)
        rt::messageBox(QStringLiteral("没有选择要删除的文件"),
                       QStringLiteral("请按住Ctrl键或Shift键后，用鼠标左键选择"),
                       rt::Icon::Information);
}

void WFrn::cb_11_clicked() {
    // Saves the list through the grid library's own save-as dialog.
    rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为"));
}

void WFrn::cb_12_clicked() {
    // Shown by the desktop's file manager, handed over as a path.
    rt::launcher().openWithAssociatedProgram(folderToShow(ls_path2, ls_path1));
}

} // namespace kvt3::rename
