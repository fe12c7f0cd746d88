/*
 * A window that fills one grid from text files or the clipboard, lets the user clean line marks
 * and cut long meanings, and commits the rows to the word bank as meanings or explanations. The
 * same grid also receives the results of three database checks (entry faults, bracketed phonetics
 * and duplicate words), after which its column headings are renamed to match. m_holds records
 * which kind of content the grid holds, and only check results let a double-click open the word
 * window. Every command returns at once while busy() is true. contentReplaced turns off the
 * bracket preview and write-back whenever the grid's content changes, so those buttons only work
 * in order after a bracket check.
 */
#include "w_drwb.h"

#include "word_checks.h"
#include "word_commit.h"

#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt3::import {

namespace {

// The title of every message box this window shows.
const QString kTip = QStringLiteral("提示");

// A check's rows; a cursor that could not open ends the program.
int listed(const Listing& listing) {
    // A check that found nothing returns 0 rows, and each caller uses that to show its own
    // "nothing found" message instead of switching m_holds.
    if (listing.failedCode)
        cursorFailed(*listing.failedCode);
    return listing.rows;
}

QString tagOf(const QObject* o) {
    return kvt::tagOf(o);
}

// Builds the font used for the window and for the grid text.
QFont arial(int points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// The controls over the grid, in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {
        {.name = "st_1", .kind = K::Label, .caption = "中文内容附加"},
        {.name = "sle_1",
         .kind = K::Edit,
         .tag = "选择1、2样式或3样式，并且在点击“初步导入”前输入才有效"},
        {.name = "cbx_1", .kind = K::Check, .caption = "已存在解释（备注）不提示"},
    };
}

// The rest follow the grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // Every style radio carries the group "style", and only rb_6 starts checked; style() takes the
    // first checked button in its own order and falls back to the tab style.
    const auto style = [](const char* name, const char* caption, const char* tag,
                          bool checked = false) {
        return kvt::Control{.name = name,
                            .kind = K::Radio,
                            .caption = caption,
                            .tag = tag,
                            .checked = checked,
                            .group = "style"};
    };
    // cb_5, cb_9 and cb_10 start disabled; each is enabled only by the step before it (duplicate
    // check, bracket check, preview).
    return {
        {.name = "st_2", .kind = K::Label, .caption = "正在入库...."},
        {.name = "gb_1", .kind = K::Group, .caption = "样式选择"},
        {.name = "st_3",
         .kind = K::Label,
         .caption = "导入单词及中文（基本释义）：",
         .face = "Arial",
         .points = 10,
         .bold = true},
        {.name = "st_4",
         .kind = K::Label,
         .caption = "导入单词的解释（备注）：",
         .face = "Arial",
         .points = 10,
         .bold = true},
        style("rb_1", "1、2样式", "\"Tovrin\"或\"Quillet\"导出单词的样式，详见说明"),
        style("rb_3", "3样式", "\"Kelvane\"导出单词的样式，详见说明"),
        style("rb_6", "制表符分隔", "单词与其基本释义用一个制表符分隔", true),
        style("rb_7", "有道",
              "从有道单词本中导出的txt文件(导入前先要把原unicode编码转化为ansi编码"),
        style("rb_8", "金山",
              "从金山词霸单词本中导出的txt文件(导入前先要把原unicode编码转化为ansi编码"),
        style("rb_2", "样式1", "单词单独一行，且不能有#号......详见说明"),
        style("rb_4", "样式2", "每条记录的首字符为数字，单词在第一个\" \"内......详见说明"),
        style("rb_5", "样式3", "单词与解释之间用tab键分隔"),
        {.name = "cbx_2",
         .kind = K::Check,
         .caption = "中文列截取50个字符",
         .face = "Arial",
         .points = 10,
         .tag = "在文件导入过程中进行，而且只对样式选择了1、2、3样式及有道、金山才有效。",
         .checked = true},
        {.name = "cb_2",
         .kind = K::HelpButton,
         .caption = "粘贴导入",
         .tag = "导入基本释义选择\"制表符分隔\"；导入备注选择(备注)下的样式3"},
        {.name = "cb_1", .kind = K::Button, .caption = "文件导入"},
        {.name = "cb_14",
         .kind = K::HelpButton,
         .caption = "确认入库",
         .tag = "库中已存在的单词不会被重复导入（也不更新原基本释义）"},
        {.name = "cb_3", .kind = K::Button, .caption = "取消"},
        {.name = "cb_25",
         .kind = K::HelpButton,
         .caption = "复制",
         .tag = "能把数据窗口内容复制到系统剪贴板上。"},
        {.name = "gb_2",
         .kind = K::Group,
         .caption = "字符\\n及中文长度处理",
         .face = "Arial",
         .points = 11,
         .bold = true},
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"1.删除\\n字符", "2.替换成换行符", "3.截取至第一个\\n"},
         .face = "Arial",
         .points = 10},
        {.name = "cbx_3",
         .kind = K::Check,
         .caption = "截取50个字符",
         .face = "Arial",
         .points = 10},
        {.name = "cb_15", .kind = K::Button, .caption = "处理", .face = "Arial", .points = 12},
        {.name = "cb_4",
         .kind = K::HelpButton,
         .caption = "检查重词",
         .tag = "在分表中检查重复且未分组的单词"},
        {.name = "cb_5",
         .kind = K::HelpButton,
         .caption = "删除重词",
         .tag = "在分表中删除含重复单词且未分组的多余记录",
         .enabled = false},
        {.name = "cb_11", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_8", .kind = K::Button, .caption = "清空"},
        {.name = "cb_12",
         .kind = K::HelpButton,
         .caption = "检查错误",
         .tag = "检查单词或基本释义中存在的错误"},
        {.name = "cb_7",
         .kind = K::HelpButton,
         .caption = "检查[音标]",
         .tag = "在分表中检查音标在[]中的记录"},
        {.name = "cb_9",
         .kind = K::HelpButton,
         .caption = "结果预览",
         .tag = "在数据窗口中预览替换结果",
         .enabled = false},
        {.name = "cb_10",
         .kind = K::HelpButton,
         .caption = "换成/音标/",
         .tag = "在分表中把[音标]替换成/音标/",
         .enabled = false},
        {.name = "cb_6", .kind = K::Button, .caption = "删除选中行"},
        {.name = "cb_13", .kind = K::Button, .caption = "反向选择"},
    };
}

} // namespace

// m_rows is parented to the window, and m_tips shows the radio hover hints. The controls are made
// from two tables, one before the grid and one after it, and each get<> name has to match an entry
// in its table.
WDrwb::WDrwb(QWidget* parent)
    : rt::Window(parent), m_rows(new rt::GridData(wordColumns(), this)),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("从文本文件导入及词库维护"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(arial(12));
    setMouseTracking(true);

    const kvt::Controls c(this, controlTable());
    st_1 = c.get<QLabel>("st_1");
    st_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sle_1 = c.get<QLineEdit>("sle_1");
    cbx_1 = c.get<QCheckBox>("cbx_1");

    dw_1 = new rt::GridView(this);
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(arial(12));
    dw_1->setFrameShadow(QFrame::Sunken);
    dw_1->setProperty(kvt::kTagProperty,
                      QStringLiteral("按住Ctrl或Shift键不放，在数据窗口中用鼠标单击能选择一行"
                                     "或多行记录；用鼠标单击列标题能对记录进行排序。"));
    // Only the zw column is coloured: red when isLongMeaning judges the text in column 2 too long,
    // near-white otherwise; other columns keep the default look.
    dw_1->setCellStyle([this](int row, const QString& column, bool) {
        if (column != QStringLiteral("zw"))
            return rt::CellLook{};
        return rt::CellLook{isLongMeaning(m_rows->item(row, 2).toString()) ? QColor(255, 0, 0)
                                                                           : QColor(250, 250, 250)};
    });

    const kvt::Controls after(this, afterGrid());
    st_2 = after.get<QLabel>("st_2");
    st_2->setStyleSheet(QStringLiteral("color: blue"));
    st_2->hide();
    gb_1 = after.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue }"));
    st_3 = after.get<QLabel>("st_3");
    st_4 = after.get<QLabel>("st_4");
    rb_1 = after.get<QRadioButton>("rb_1");
    rb_3 = after.get<QRadioButton>("rb_3");
    rb_6 = after.get<QRadioButton>("rb_6");
    rb_7 = after.get<QRadioButton>("rb_7");
    rb_8 = after.get<QRadioButton>("rb_8");
    rb_2 = after.get<QRadioButton>("rb_2");
    rb_4 = after.get<QRadioButton>("rb_4");
    rb_5 = after.get<QRadioButton>("rb_5");
    // The filter gives each style radio its hover hint and focus help, and the click lambda
    // captures the button so styleClicked knows which one changed.
    for (QRadioButton* b : {rb_1, rb_3, rb_6, rb_7, rb_8, rb_2, rb_4, rb_5}) {
        b->installEventFilter(this);
        connect(b, &QRadioButton::clicked, this, [this, b] { styleClicked(b); });
    }
    cbx_2 = after.get<QCheckBox>("cbx_2");
    cb_2 = after.get<kvt::UoButton>("cb_2");
    cb_1 = after.get<QPushButton>("cb_1");
    cb_14 = after.get<kvt::UoButton>("cb_14");
    cb_3 = after.get<QPushButton>("cb_3");
    cb_25 = after.get<kvt::UoButton>("cb_25");
    gb_2 = after.get<QGroupBox>("gb_2");
    ddlb_1 = after.get<QComboBox>("ddlb_1");
    cbx_3 = after.get<QCheckBox>("cbx_3");
    cb_15 = after.get<QPushButton>("cb_15");
    cb_4 = after.get<kvt::UoButton>("cb_4");
    cb_5 = after.get<kvt::UoButton>("cb_5");
    cb_11 = after.get<QPushButton>("cb_11");
    cb_8 = after.get<QPushButton>("cb_8");
    cb_12 = after.get<kvt::UoButton>("cb_12");
    cb_7 = after.get<kvt::UoButton>("cb_7");
    cb_9 = after.get<kvt::UoButton>("cb_9");
    cb_10 = after.get<kvt::UoButton>("cb_10");
    cb_6 = after.get<QPushButton>("cb_6");
    cb_13 = after.get<QPushButton>("cb_13");
    // Enter in a field must not press a button.
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoDefault(false);

    // The layout runs only after every widget exists; the explicit tab step then puts the appendix
    // field straight after the file import button.
    layOut();
    setTabOrder(cb_1, sle_1);

    // These two controls get status-line help through eventFilter, on hover for cbx_2 and on focus
    // for sle_1.
    for (QWidget* w : {static_cast<QWidget*>(sle_1), static_cast<QWidget*>(cbx_2)})
        w->installEventFilter(this);

    // Committing the edit when the grid loses focus puts typed text into m_rows before any button
    // reads it.
    connect(dw_1, &rt::GridView::focusLost, this, [this] { dw_1->acceptText(); });
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
                gridClicked(row, hit, mods);
            });
    connect(dw_1, &rt::GridView::doubleClicked, this, [this] { gridDoubleClicked(); });
    connect(dw_1, &rt::GridView::mouseMoved, this,
            [this] { rt::statusLine().setMicrohelp(tagOf(dw_1)); });
    connect(cb_1, &QPushButton::clicked, this, &WDrwb::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WDrwb::cb_2_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WDrwb::cb_14_clicked);
    connect(cb_25, &QPushButton::clicked, this, &WDrwb::cb_25_clicked);
    connect(cb_13, &QPushButton::clicked, this, &WDrwb::cb_13_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WDrwb::cb_6_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WDrwb::cb_11_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WDrwb::cb_8_clicked);
    connect(cb_15, &QPushButton::clicked, this, &WDrwb::cb_15_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WDrwb::cb_4_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WDrwb::cb_5_clicked);
    connect(cb_12, &QPushButton::clicked, this, &WDrwb::cb_12_clicked);
    connect(cb_7, &QPushButton::clicked, this, &WDrwb::cb_7_clicked);
    connect(cb_9, &QPushButton::clicked, this, &WDrwb::cb_9_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WDrwb::cb_10_clicked);
    // Closing goes through closeEvent, which empties the grid only if the close is accepted.
    connect(cb_3, &QPushButton::clicked, this, &QWidget::close);
}

WDrwb::~WDrwb() = default;

// Options over the grid, styles and commands on the right, the check buttons
// under the grid.
void WDrwb::layOut() {
    // The grid takes the spare height, and the left column gets three parts of the width to the
    // side column's one. The ten check buttons form two rows of five, where first[i] sits above
    // second[i].
    auto* options = new QHBoxLayout;
    options->addWidget(st_1);
    options->addWidget(sle_1);
    options->addWidget(cbx_1);
    options->addStretch();
    auto* styles = new QGridLayout(gb_1);
    styles->addWidget(st_3, 0, 0, 1, 2);
    styles->addWidget(rb_1, 1, 0);
    styles->addWidget(rb_3, 1, 1);
    styles->addWidget(rb_6, 2, 0);
    styles->addWidget(rb_7, 2, 1);
    styles->addWidget(rb_8, 3, 0);
    styles->addWidget(st_4, 4, 0, 1, 2);
    auto* explanations = new QHBoxLayout;
    explanations->addWidget(rb_2);
    explanations->addWidget(rb_4);
    explanations->addWidget(rb_5);
    styles->addLayout(explanations, 5, 0, 1, 2);
    auto* marks = new QVBoxLayout(gb_2);
    marks->addWidget(ddlb_1);
    marks->addWidget(cbx_3);
    marks->addWidget(cb_15);
    auto* side = new QVBoxLayout;
    side->addWidget(gb_1);
    side->addWidget(cbx_2);
    for (QPushButton* b : {static_cast<QPushButton*>(cb_2), cb_1, static_cast<QPushButton*>(cb_14),
                           cb_3, static_cast<QPushButton*>(cb_25)})
        side->addWidget(b, 0, Qt::AlignHCenter);
    side->addWidget(gb_2);
    side->addStretch();
    auto* checks = new QGridLayout;
    const QList<QPushButton*> first{cb_4, cb_5, cb_11, cb_8, cb_12};
    const QList<QPushButton*> second{cb_7, cb_9, cb_10, cb_6, cb_13};
    for (int i = 0; i < 5; ++i) {
        checks->addWidget(first[i], 0, i);
        checks->addWidget(second[i], 1, i);
    }
    auto* left = new QVBoxLayout;
    left->addLayout(options);
    left->addWidget(dw_1, 1);
    left->addWidget(st_2);
    left->addLayout(checks);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 3);
    main->addLayout(side, 1);
    resize(1080, 620);
}

// The saved size is restored only when both width and height are positive. The mark treatment is
// reset to its first entry, and focus starts on file import.
void WDrwb::opened(const QVariant&) {
    if (g().newwidth1 > 0 && g().newheight1 > 0)
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
    ddlb_1->setCurrentIndex(0);
    cb_1->setFocus();
    rt::centre(this);
}

// rb_6 is not in this table, so both rb_6 and "nothing checked" give TabMeaning.
WordStyle WDrwb::style() const {
    const std::pair<QRadioButton*, WordStyle> styles[] = {
        {rb_1, WordStyle::TovrinQuillet}, {rb_3, WordStyle::Kelvane},
        {rb_7, WordStyle::Youdao},        {rb_8, WordStyle::Kingsoft},
        {rb_2, WordStyle::Explanation1},  {rb_4, WordStyle::Explanation2},
        {rb_5, WordStyle::Explanation3}};
    for (const auto& [button, style] : styles)
        if (button->isChecked())
            return style;
    return WordStyle::TabMeaning;
}

ImportOptions WDrwb::options() const {
    // The appendix text and the 50-character cut flag that appendWordFile applies while it reads
    // the file.
    return {sle_1->text(), cbx_2->isChecked()};
}

void WDrwb::contentReplaced() {
    // Preview and write-back belong to the bracket rows that cb_7 just listed; any new content
    // disables them. cb_7 itself is not re-enabled here.
    cb_9->setEnabled(false);
    cb_10->setEnabled(false);
}

// --- styles and hints ---------------------------------------------------------

void WDrwb::styleClicked(QRadioButton* button) {
    // A click that leaves the button unchecked changes nothing. Any of the three explanation
    // styles renames the zw heading to explanation, and every other style renames it to Chinese.
    // Every style except rb_6 also sets the cut flag: checked for meaning styles, unchecked for
    // explanation styles. rb_6 leaves the flag as it was.
    if (busy() || !button->isChecked())
        return;
    const bool explanation = button == rb_2 || button == rb_4 || button == rb_5;
    dw_1->setHeading(QStringLiteral("zw"),
                     explanation ? QStringLiteral("解释") : QStringLiteral("中文"));
    if (button != rb_6)
        cbx_2->setChecked(!explanation);
}

// Hovering over cbx_2 shows its tag in the status line, and hovering over a radio shows its tag as
// a hint using the size from g().g_tsfs. On focus, sle_1 shows its tag and clears it when focus
// leaves, rb_6 shows fixed text, and every other radio except rb_5 clears the status line when it
// loses focus. Each event is still passed on to the base window, so none is consumed here.
bool WDrwb::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseMove) {
        if (watched == cbx_2)
            rt::statusLine().setMicrohelp(tagOf(cbx_2));
        else if (qobject_cast<QRadioButton*>(watched))
            m_tips->showHint(static_cast<QWidget*>(watched), tagOf(watched), g().g_tsfs);
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        if (watched == sle_1)
            rt::statusLine().setMicrohelp(in ? tagOf(sle_1) : QString());
        else if (watched == rb_6 && in)
            rt::statusLine().setMicrohelp(QStringLiteral("单词与其基本释义用一个制表符分表"));
        else if (qobject_cast<QRadioButton*>(watched) && watched != rb_6 && watched != rb_5 && !in)
            rt::statusLine().setMicrohelp(QString());
    }
    return rt::Window::eventFilter(watched, e);
}

void WDrwb::mouseMoveEvent(QMouseEvent* e) {
    // Moves a control leaves unhandled come here too: only the background clears.
    if (!childAt(e->position().toPoint()))
        rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

void WDrwb::closeEvent(QCloseEvent* e) {
    // The base window decides whether the close goes ahead; a refused close keeps the grid's rows.
    rt::Window::closeEvent(e);
    if (e->isAccepted())
        m_rows->reset();
}

// --- import -------------------------------------------------------------------

void WDrwb::cb_1_clicked() {
    // Every import resets both headings to word and Chinese, because an earlier check may have
    // renamed them.
    if (busy())
        return;
    dw_1->setHeading(QStringLiteral("dz"), QStringLiteral("单词"));
    dw_1->setHeading(QStringLiteral("zw"), QStringLiteral("中文"));
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("TXT");
    request.filters = {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")},
                       {QStringLiteral("Quillet词库 (*.DAT)"), QStringLiteral("*.DAT")}};
    const rt::FileChoice choice = rt::fileDialogs().openFile(request);
    if (!choice.chosen()) {
        rt::messageBox(kTip, QStringLiteral("已被取消"));
        return;
    }
    const WordStyle s = style();
    // The 50-character hint appears only for the three meaning styles; for the others the status
    // line is cleared.
    const bool meaningHelp =
        s == WordStyle::TovrinQuillet || s == WordStyle::Kelvane || s == WordStyle::TabMeaning;
    rt::statusLine().setMicrohelp(
        meaningHelp
            ? QStringLiteral("中文（单词的基本释义）最大长度为50个字符。大于等于50个字符以红"
                             "色显示，如有乱码，也可直接在数据窗口修改。")
            : QString());
    // Both paths append to whatever rows the grid already holds.
    contentReplaced();
    QString failure;
    // Tab files go straight to appendTabFile. Other styles lock the grid during the read so it
    // cannot be edited halfway, and the counter is shown only if rows were actually added.
    if (isTabStyle(s)) {
        failure = appendTabFile(*m_rows, choice.path);
    } else {
        const int before = m_rows->rowCount();
        dw_1->setEnabled(false);
        failure = appendWordFile(*m_rows, s, choice.path, options());
        dw_1->setEnabled(true);
        if (m_rows->rowCount() > before) // the counter of the last row added
            rt::statusLine().setMicrohelp(QStringLiteral("正在入库...") +
                                          QString::number(m_rows->rowCount()));
    }
    // This is set even when the import failed, so a double-click never tries to open a word from
    // imported text.
    m_holds = Holds::Words;
    if (!failure.isEmpty()) {
        rt::messageBox(kTip, failure);
        return;
    }
    rt::messageBox(kTip, QStringLiteral("导入结束"));
}

// --- the grid -------------------------------------------------------------------

void WDrwb::gridClicked(int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
    // m_clicks turns a click and its Ctrl or Shift modifiers into row selection in m_rows.
    m_clicks.click(*m_rows, row, hit, mods);
}

void WDrwb::gridDoubleClicked() {
    const int row = dw_1->currentRow();
    // A row below 1 means no current row. The number column follows the headings: after cb_4 the
    // zw heading reads 编号, so column 2 holds the number; after cb_12 or cb_7 the dz heading reads
    // 编号, so column 1 holds it. That value is passed to w_fbxs as a 64-bit number.
    if (row < 1 || m_holds == Holds::Words)
        return;
    const int column = m_holds == Holds::Duplicates ? 2 : 1;
    rt::windows().exec(QStringLiteral("w_fbxs"), m_rows->item(row, column).toString().toLongLong());
}

void WDrwb::cb_25_clicked() {
    rt::gridio::copyToClipboard(*m_rows);
}

void WDrwb::cb_2_clicked() {
    if (busy())
        return;
    // Only an Empty result stops with a message; any other result counts as new content.
    const rt::gridio::ImportResult r = rt::gridio::pasteFromClipboard(*m_rows);
    if (r.error == rt::gridio::ImportResult::Error::Empty) {
        rt::messageBox(kTip, QStringLiteral("剪贴板中没有内容或不能粘贴"));
        return;
    }
    contentReplaced();
}

void WDrwb::cb_13_clicked() {
    if (busy())
        return;
    // Inverting needs at least one row.
    if (m_rows->rowCount() < 1) {
        rt::messageBox(kTip, QStringLiteral("还没有导入"));
        return;
    }
    m_rows->invertSelection();
}

void WDrwb::cb_6_clicked() {
    if (busy())
        return;
    // Deletes whatever is selected; with no selection there is nothing to delete.
    m_rows->deleteRows(m_rows->selectedRows());
}

void WDrwb::cb_11_clicked() {
    if (busy())
        return;
    // Commits the edit in progress so the saved xlsx includes it.
    dw_1->acceptText();
    rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

void WDrwb::cb_8_clicked() {
    if (busy())
        return;
    m_rows->reset();
    contentReplaced();
}

void WDrwb::cb_15_clicked() {
    if (busy())
        return;
    // cb_15 stays disabled until the treatment ends so it cannot run twice. Combo index 0 to 2
    // maps to LineMark 1 to 3.
    dw_1->acceptText();
    cb_15->setEnabled(false);
    // No events go through: the counter is painted by hand, a few times a
    // second, or it would never be seen.
    QElapsedTimer painted;
    treatLineMarks(*m_rows, LineMark(ddlb_1->currentIndex() + 1), cbx_3->isChecked(), [&](int row) {
        st_2->setText(QStringLiteral("正在处理") + QString::number(row));
        // The text is updated on every row but repainted only on the first call and then at most
        // every 100 ms. For example, calls at 0, 40 and 120 ms repaint at 0 and 120.
        if (painted.isValid() && painted.elapsed() < 100)
            return;
        st_2->show();
        st_2->repaint();
        painted.start();
    });
    st_2->hide();
    rt::messageBox(kTip, QStringLiteral("处理完毕"));
    cb_15->setEnabled(true);
}

// --- commit ---------------------------------------------------------------------

void WDrwb::cb_14_clicked() {
    if (busy())
        return;
    dw_1->acceptText();
    // An empty grid is refused, and the status label is hidden in case an earlier run left it
    // visible.
    if (m_rows->rowCount() < 1) {
        rt::messageBox(kTip, QStringLiteral("行数不够,不符合导入条件"));
        st_2->hide();
        return;
    }
    // The selected style decides both the status text and which commit routine runs: meanings or
    // explanations.
    const bool meanings = isMeaningStyle(style());
    st_2->setText(meanings
                      ? QStringLiteral("正在入库，按ESC键可中途退出.....")
                      : QStringLiteral("正在入库，按ESC键可中途退出；按F5选中\"已存在解释不提示\""
                                       "复选框....."));
    st_2->show();
    dw_1->setEnabled(false);
    CommitOutcome outcome;
    {
        // The guarded loop lives only for this block, so the missing-words dialog still runs
        // inside it. The hooks let the commit show progress and yield to events, and read Esc to
        // stop and F5 to switch on "don't ask again". askExtend continues only when the user
        // answers OK, then yields again.
        rt::LongLoop loop(this, rt::LongLoop::Guard::Guarded);
        CommitHooks hooks;
        hooks.pause = [&loop](int row) {
            loop.progress(QStringLiteral("正在入库..."), row);
            loop.yield();
        };
        hooks.escapeHeld = [] { return rt::KeyState::isDown(Qt::Key_Escape); };
        hooks.f5Held = [] { return rt::KeyState::isDown(Qt::Key_F5); };
        hooks.noQuestion = [this] { return cbx_1->isChecked(); };
        hooks.setNoQuestion = [this] { cbx_1->setChecked(true); };
        hooks.askExtend = [&loop](const QString& word) {
            const bool ok =
                rt::messageBox(kTip, word + QStringLiteral("解释中已有信息，按确定将添加信息。"),
                               rt::Icon::Exclamation, rt::Buttons::OkCancel,
                               2) == rt::Answer::First;
            loop.yield();
            return ok;
        };
        // rb_6 is passed only to the meaning commit, which is told whether the tab style is in
        // use.
        outcome = meanings ? commitMeanings(kvt::sqlca(), *m_rows, rb_6->isChecked(), hooks)
                           : commitExplanations(kvt::sqlca(), *m_rows, hooks);
        if (!outcome.missing.isEmpty())
            offerMissingWords(outcome.missing);
    }
    st_2->hide();
    dw_1->setEnabled(true);
    // Any failed, skipped or unreached row keeps the grid for another try and builds one message
    // from those counts, joined with CRLF. A full success empties the grid instead.
    if (outcome.failures > 0 || outcome.skipped > 0 || outcome.unreached > 0) {
        // Only the rows marked stay: failed, or never reached.
        cb_13_clicked();
        cb_6_clicked();
        QStringList text;
        if (outcome.failures > 0) {
            text << QStringLiteral("数据窗口中留下的是因出错而未导入的数据");
            if (!outcome.firstError.isEmpty())
                text << QStringLiteral("出错信息:") + outcome.firstError;
        }
        if (outcome.skipped > 0)
            text << QStringLiteral("单词或中文为空的%1行未导入").arg(outcome.skipped);
        if (outcome.unreached > 0)
            text
                << QStringLiteral("按Esc键中止，未处理的%1行留在数据窗口中").arg(outcome.unreached);
        rt::messageBox(kTip, text.join(QStringLiteral("\r\n")));
    } else {
        m_rows->reset();
    }
    rt::statusLine().setMicrohelp(QString());
}

void WDrwb::offerMissingWords(const QList<WordRow>& missing) {
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.initialName = QStringLiteral("库中无单词.txt");
    request.defaultExtension = QStringLiteral("txt");
    request.filters = {{QStringLiteral("文本文件(*.txt)"), QStringLiteral("*.txt")}};
    const rt::FileChoice choice = rt::fileDialogs().saveFile(request);
    // A Failed choice gets a rename message, a cancelled dialog returns quietly, and only a chosen
    // path is written. A write error is shown with its text.
    if (choice.status == rt::FileChoice::Status::Failed) {
        rt::messageBox(kTip, QStringLiteral("文件可能已经存在,请重命名文件"));
        return;
    }
    if (!choice.chosen())
        return;
    const QString error = saveMissingWords(choice.path, missing);
    if (!error.isEmpty())
        rt::messageBox(kTip, QStringLiteral("文件不能保存:") + error);
}

// --- checks and repairs -----------------------------------------------------------

void WDrwb::cb_12_clicked() {
    if (busy())
        return;
    // For fault findings the first column holds the entry number and the zw column holds the error
    // text.
    dw_1->setHeading(QStringLiteral("dz"), QStringLiteral("编号"));
    dw_1->setHeading(QStringLiteral("zw"), QStringLiteral("错误信息"));
    contentReplaced();
    rt::statusLine().setMicrohelp(QStringLiteral("正在检查"));
    const int found = listed(listEntryFaults(kvt::sqlca(), *m_rows));
    rt::statusLine().setMicrohelp(QString());
    // m_holds changes only when something was found, so an empty check leaves double-click
    // behaving as before.
    if (found == 0) {
        rt::messageBox(kTip, QStringLiteral("没有检查出错误"));
        return;
    }
    m_holds = Holds::Findings;
    rt::messageBox(
        kTip, QStringLiteral("检查完成,可在数据窗口中双击,并在弹出的窗口中进行修改或删除操作。"));
}

void WDrwb::cb_7_clicked() {
    if (busy())
        return;
    // Bracket findings keep the meaning in the zw column so it can be previewed and edited.
    dw_1->setHeading(QStringLiteral("dz"), QStringLiteral("编号"));
    dw_1->setHeading(QStringLiteral("zw"), QStringLiteral("中文"));
    contentReplaced();
    rt::statusLine().setMicrohelp(QStringLiteral("正在检查"));
    const int found = listed(listBracketMeanings(kvt::sqlca(), *m_rows));
    rt::statusLine().setMicrohelp(QString());
    if (found == 0) {
        rt::messageBox(kTip, QStringLiteral("没有检查出[音标]"));
        return;
    }
    m_holds = Holds::Findings;
    // The bracket repair runs in order: check, then preview, then write back. cb_7 stays disabled
    // until the write-back succeeds.
    cb_9->setEnabled(true);
    cb_7->setEnabled(false);
}

void WDrwb::cb_9_clicked() {
    if (busy())
        return;
    // The preview rewrites the grid rows in place and then allows write-back.
    dw_1->acceptText();
    previewBrackets(*m_rows);
    cb_10->setEnabled(true);
}

void WDrwb::cb_10_clicked() {
    if (busy())
        return;
    dw_1->acceptText();
    // After an error the grid and cb_10 stay as they are, so the write can be tried again. Success
    // empties the grid, disables both preview and write-back, and allows a new check.
    const QString error = writeBracketsBack(kvt::sqlca(), *m_rows);
    if (!error.isEmpty()) {
        rt::messageBox(kTip, QStringLiteral("出错信息:") + error);
        return;
    }
    rt::messageBox(kTip, QStringLiteral("已完成"));
    m_rows->reset();
    contentReplaced();
    cb_7->setEnabled(true);
}

void WDrwb::cb_4_clicked() {
    if (busy())
        return;
    // For duplicates the first column holds the word and the zw column holds the number that a
    // double-click opens.
    dw_1->setHeading(QStringLiteral("dz"), QStringLiteral("单词"));
    dw_1->setHeading(QStringLiteral("zw"), QStringLiteral("编号"));
    contentReplaced();
    rt::statusLine().setMicrohelp(QStringLiteral("正在检查"));
    const int found = listed(listDuplicates(kvt::sqlca(), *m_rows));
    rt::statusLine().setMicrohelp(QString());
    if (found == 0) {
        rt::messageBox(kTip, QStringLiteral("没有检查出重复多余的记录，不用进行删除操作"));
        return;
    }
    m_holds = Holds::Duplicates;
    // Deleting is allowed only after a check has found duplicates; cb_4 stays disabled until a
    // delete has been tried.
    cb_4->setEnabled(false);
    cb_5->setEnabled(true);
    rt::messageBox(kTip,
                   QStringLiteral("检查结束。可单击“删除重词”按钮进行批量删除；也可在数据窗口中"
                                  "双击，进行逐词维护"));
}

void WDrwb::cb_5_clicked() {
    if (busy())
        return;
    // An empty grid means no check was run or nothing was found, so there is nothing to delete.
    if (m_rows->rowCount() < 1) {
        rt::messageBox(kTip,
                       QStringLiteral("先单击“检查重词”按钮，如没有查检出重复多余的记录，不用进"
                                      "行删除操作"));
        return;
    }
    const DuplicateDelete d = deleteDuplicates(kvt::sqlca(), *m_rows);
    // Rows that failed to delete stay in the grid, and the message shows the count and the first
    // error. cb_4 is re-enabled either way, and cb_5 stays enabled.
    if (d.failed > 0)
        rt::messageBox(kTip, QStringLiteral("有%1个记录未能删除，留在数据窗口中。出错信息:%2")
                                 .arg(d.failed)
                                 .arg(d.firstError));
    else
        rt::messageBox(kTip, QStringLiteral("已完成"));
    cb_4->setEnabled(true);
}

} // namespace kvt3::import
