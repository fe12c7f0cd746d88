/*
 * Runs the main-table group query window. Six text conditions in gb_1 feed conditions(), and cb_1
 * runs runGroupQuery into the grid dw_1 through m_rows. The buttons beside the grid edit, export,
 * import, record and check the rows shown or chosen. Each action hands rows(), the shared database
 * handle and rt::boxes() to a free function. hooks() supplies the windows those functions open,
 * and exportScope() bundles the group range em_2 to em_3 with a progress loop and a switch for the
 * grid. The recording window w_dccs, opened through hooks(), is closed together with this window.
 */
#include "w_zbcaxun.h"

#include <db/database.h>
#include <grid/grid_save.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/main_list.h>
#include <kvt3/common/current_row.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kvt3::query {

namespace {

// The hint texts of the HelpButtons: kShown marks buttons that act on every shown row, kChosen
// those that act on the chosen rows.
const QString kShown = QStringLiteral("操作范围为显示的全部记录");
const QString kChosen = QStringLiteral("操作范围为选择的记录");

// The controls in the order they are made (Tab follows it), up to the grid.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Only the group boxes and the edits come before the grid; the buttons come after it and the
    // captions last, which sets the Tab order.
    return {
        {.name = "gb_1", .kind = K::Group, .caption = "主表"},
        {.name = "gb_2", .kind = K::Group, .caption = "查询结果 "},
        {.name = "sle_1", .kind = K::Edit},
        {.name = "em_srsq1", .kind = K::Edit},
        {.name = "em_srsq2", .kind = K::Edit},
        {.name = "em_2", .kind = K::Edit},
        {.name = "em_3", .kind = K::Edit},
        {.name = "em_1", .kind = K::Edit},
    };
}

// The buttons follow the grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // cb_3 is the cancel button; the constructor gives it Esc.
    return {
        {.name = "cb_1", .kind = K::Button, .caption = "查询"},
        {.name = "cb_11", .kind = K::Button, .caption = "清空查询条件"},
        {.name = "cb_12", .kind = K::Button, .caption = "全选"},
        {.name = "cb_17", .kind = K::HelpButton, .caption = "批量修改", .tag = kChosen},
        {.name = "cb_2", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_8", .kind = K::HelpButton, .caption = "导出dat文件", .tag = kShown},
        {.name = "cb_4", .kind = K::HelpButton, .caption = "导出lrc文件", .tag = kShown},
        {.name = "cb_7", .kind = K::HelpButton, .caption = "导出分组(单排)", .tag = kShown},
        {.name = "cb_5", .kind = K::HelpButton, .caption = "导出分组(双排)", .tag = kShown},
        {.name = "cb_9",
         .kind = K::HelpButton,
         .caption = "导出分组数据",
         .tag = kShown + QStringLiteral("。导出的数据可用于本软件的数据备份和数据交换")},
        {.name = "cb_10",
         .kind = K::HelpButton,
         .caption = "导入分组数据",
         .tag = "能导入\"导出分组数据\"导出的文件。导入结果直接保存在数据库中。"},
        {.name = "cb_6", .kind = K::HelpButton, .caption = "录制wav文件", .tag = kChosen},
        {.name = "cb_3", .kind = K::Button, .caption = "取消(&Q)"},
        {.name = "cbx_1", .kind = K::Check, .caption = "查重复标题"},
        {.name = "cb_13", .kind = K::HelpButton, .caption = "导出日志", .tag = kShown},
        {.name = "cb_16", .kind = K::Button, .caption = "导入日志"},
        {.name = "cb_14",
         .kind = K::HelpButton,
         .caption = "检查序号",
         .tag = "检查查询结果中序号的连续性"},
    };
}

// The captions, in the order of the fields they name.
QList<kvt::Control> conditionCaptions() {
    using K = kvt::ControlKind;
    // labels and fields are paired by index in layOut, so this order must match its fields list.
    return {
        {.name = "st_1", .kind = K::Label, .caption = "标题 "},
        {.name = "st_2", .kind = K::Label, .caption = "日期起"},
        {.name = "st_3", .kind = K::Label, .caption = "日期止"},
        {.name = "st_4", .kind = K::Label, .caption = "序号起"},
        {.name = "st_5", .kind = K::Label, .caption = "序号止"},
        {.name = "st_6", .kind = K::Label, .caption = "次数"},
    };
}

} // namespace

WZbcaxun::WZbcaxun(QWidget* parent) : rt::Window(parent) {
    setObjectName(QStringLiteral("w_zbcaxun"));
    setWindowTitle(QStringLiteral("主表查询"));
    setMouseTracking(true);

    const kvt::Controls c(this, controlTable());
    gb_1 = c.get<QGroupBox>("gb_1");
    gb_2 = c.get<QGroupBox>("gb_2");
    // Only the group titles turn blue, not their contents.
    for (QGroupBox* g : {gb_1, gb_2})
        g->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    sle_1 = c.get<QLineEdit>("sle_1");
    em_srsq1 = c.get<QLineEdit>("em_srsq1");
    em_srsq2 = c.get<QLineEdit>("em_srsq2");
    em_2 = c.get<QLineEdit>("em_2");
    em_3 = c.get<QLineEdit>("em_3");
    em_1 = c.get<QLineEdit>("em_1");
    const auto pattern = [](QLineEdit* e, const QString& p) {
        // The validator is parented to the edit it checks.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(p), e));
    };
    for (QLineEdit* e : {em_srsq1, em_srsq2}) {
        // Every part may be empty, so partial input can be typed freely. Eight digits with no
        // hyphens and a four-two-two form with hyphens both pass, and letters are rejected.
        pattern(e, QStringLiteral("[0-9]{0,4}-?[0-9]{0,2}-?[0-9]{0,2}"));
        e->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    }
    for (QLineEdit* e : {em_2, em_3})
        pattern(e, QStringLiteral("-?[0-9]{0,8}"));
    pattern(em_1, QStringLiteral("-?[0-9]{0,5}"));

    // m_rows is parented to the window; rows() returns it for every handler.
    m_rows = new rt::GridData(zbcxColumns(), this);
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setGrid(m_rows);
    dw_1->setFooter([](const rt::GridData& g) { return zbcxFooter(g); });
    dw_1->setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });

    const kvt::Controls after(this, afterGrid());
    cb_1 = after.get<QPushButton>("cb_1");
    cb_11 = after.get<QPushButton>("cb_11");
    cb_12 = after.get<QPushButton>("cb_12");
    cb_17 = after.get<kvt::UoButton>("cb_17");
    cb_2 = after.get<QPushButton>("cb_2");
    cb_8 = after.get<kvt::UoButton>("cb_8");
    cb_4 = after.get<kvt::UoButton>("cb_4");
    cb_7 = after.get<kvt::UoButton>("cb_7");
    cb_5 = after.get<kvt::UoButton>("cb_5");
    cb_9 = after.get<kvt::UoButton>("cb_9");
    cb_10 = after.get<kvt::UoButton>("cb_10");
    cb_6 = after.get<kvt::UoButton>("cb_6");
    cb_3 = after.get<QPushButton>("cb_3");
    // Esc presses cb_3, which calls close(), so closeQuery() still runs.
    cb_3->setShortcut(QKeySequence(Qt::Key_Escape));
    cbx_1 = after.get<QCheckBox>("cbx_1");
    cb_13 = after.get<kvt::UoButton>("cb_13");
    cb_16 = after.get<QPushButton>("cb_16");
    cb_14 = after.get<kvt::UoButton>("cb_14");

    connect(cb_1, &QPushButton::clicked, this, &WZbcaxun::cb_1_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WZbcaxun::cb_11_clicked);
    connect(cb_12, &QPushButton::clicked, this, &WZbcaxun::cb_12_clicked);
    connect(cb_17, &QPushButton::clicked, this, &WZbcaxun::cb_17_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WZbcaxun::cb_2_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WZbcaxun::cb_6_clicked);
    connect(cb_8, &QPushButton::clicked, this, &WZbcaxun::cb_8_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WZbcaxun::cb_4_clicked);
    connect(cb_7, &QPushButton::clicked, this, &WZbcaxun::cb_7_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WZbcaxun::cb_5_clicked);
    connect(cb_9, &QPushButton::clicked, this, &WZbcaxun::cb_9_clicked);
    connect(cb_10, &QPushButton::clicked, this, &WZbcaxun::cb_10_clicked);
    connect(cb_13, &QPushButton::clicked, this, &WZbcaxun::cb_13_clicked);
    connect(cb_16, &QPushButton::clicked, this, &WZbcaxun::cb_16_clicked);
    connect(cb_14, &QPushButton::clicked, this, &WZbcaxun::cb_14_clicked);
    connect(cb_3, &QPushButton::clicked, this, &QWidget::close);
    connect(cbx_1, &QCheckBox::clicked, this, &WZbcaxun::cbx_1_clicked);
    // m_clicks gets the row, the hit and the keyboard modifiers of each single click.
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
                m_clicks.click(rows(), row, hit, mods);
            });
    // A double-click passes the row to editGroupRow with hooks(), whose editGroup opens w_zbxs.
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { editGroupRow(rows(), row, hooks()); });

    // The captions of the conditions, made last.
    const kvt::Controls captions(this, conditionCaptions());
    QList<QLabel*> labels;
    // The labels are taken in the order names() returns them, which layOut pairs with the fields
    // by index.
    for (const QString& name : captions.names())
        labels << captions.get<QLabel>(name);
    layOut(labels);
}

void WZbcaxun::layOut(const QList<QLabel*>& labels) {
    auto* conditions = new QGridLayout(gb_1);
    const QList<QLineEdit*> fields{sle_1, em_srsq1, em_srsq2, em_2, em_3, em_1};
    for (int i = 0; i < fields.size(); ++i) {
        // Each grid row holds three pairs: field i goes to row i/3, its label to column (i%3)*2
        // and the field one column to the right. For example, i=4 (em_3) lands in row 1, with its
        // label in column 2 and the field in column 3.
        conditions->addWidget(labels[i], i / 3, (i % 3) * 2);
        conditions->addWidget(fields[i], i / 3, (i % 3) * 2 + 1);
    }
    auto* result = new QVBoxLayout(gb_2);
    result->addWidget(dw_1, 1);
    auto* below = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_13, cb_16, cb_14})
        below->addWidget(w);
    below->addStretch();
    result->addLayout(below);

    auto* left = new QVBoxLayout;
    left->addWidget(gb_1);
    // The result group takes all spare height; the conditions keep their natural size.
    left->addWidget(gb_2, 1);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_11, cb_12, cb_17, cb_2, cb_8, cb_4,
                                                      cb_7, cb_5, cb_9, cb_10, cb_6, cb_3, cbx_1})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    // This default size is replaced in opened() when both stored dimensions are positive.
    resize(1000, 700);
}

void WZbcaxun::opened(const QVariant&) {
    const Globals& G = g();
    // Both stored dimensions must be above 0; otherwise the default 1000 by 700 stays.
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    // The loop flag belongs to whichever window runs a loop: opening this
    // one must not let another close in the middle of its recording.
    rt::centre(this);
}

bool WZbcaxun::closeQuery() {
    // Closes the recording window opened by hooks().record along with this one. It always returns
    // true.
    if (rt::windows().isOpen(QStringLiteral("w_dccs")))
        rt::windows().close(QStringLiteral("w_dccs"));
    return true;
}

GroupConditions WZbcaxun::conditions() const {
    // The order is title, date from, date to, number from, number to and count, as in the caption
    // table.
    return {sle_1->text(), em_srsq1->text(), em_srsq2->text(),
            em_2->text(),  em_3->text(),     em_1->text()};
}

GroupHooks WZbcaxun::hooks() {
    GroupHooks h;
    // Returns true only when w_zbxs answers 1; no answer or any other value gives false.
    h.editGroup = [](qint64 xh) {
        const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_zbxs"), xh);
        return answer && answer->toInt() == 1;
    };
    // Gives nullopt when w_plxg returns no answer, and otherwise its answer as text.
    h.askBatchChange = []() -> std::optional<QString> {
        const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_plxg"));
        if (!answer)
            return std::nullopt;
        return answer->toString();
    };
    h.refreshReview = [] { triggerMainList("ue_sx"); };
    h.record = [](const DccsSt& words) {
        // w_dccs is opened rather than run through exec, so control returns here while it records.
        rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(words));
    };
    return h;
}

void WZbcaxun::cb_1_clicked() {
    // cbx_1 is read here, at query time, not when it is clicked.
    runGroupQuery(kvt::sqlca(), rows(), conditions(), cbx_1->isChecked(), rt::boxes());
}

void WZbcaxun::cb_11_clicked() {
    for (QLineEdit* e : {sle_1, em_srsq1, em_srsq2, em_1, em_2, em_3})
        e->clear();
    // Clears all six condition fields and empties the grid.
    rows().reset();
}

void WZbcaxun::cb_12_clicked() {
    rows().selectAll();
}

void WZbcaxun::cb_17_clicked() {
    // Passes the globals dqsj and fxd as they stand at the time of the click.
    batchChangeSelected(kvt::sqlca(), {g().dqsj, g().fxd}, rows(), rt::boxes(), hooks());
}

void WZbcaxun::cb_2_clicked() {
    rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

void WZbcaxun::cb_6_clicked() {
    // A returned text means failure and goes to cursorFailed; success shows nothing here.
    if (const std::optional<QString> failed = recordSelectedGroups(kvt::sqlca(), rows(), hooks()))
        cursorFailed(*failed);
}

// Built anew on each call, so it carries em_2 and em_3 as they read now. The factory gives each
// export a fresh guarded LongLoop, and the callback turns the grid on or off.
ExportScope WZbcaxun::exportScope() {
    return {em_2->text(),
            em_3->text(),
            [this] { return std::make_shared<rt::LongLoop>(this, rt::LongLoop::Guard::Guarded); },
            [this](bool on) { dw_1->setEnabled(on); },
            &kvt3::cursorFailed,
            kvt::sqlca(),
            g().profile};
}

void WZbcaxun::cb_8_clicked() {
    exportWordBook(rows(), exportScope(), rt::boxes());
}

void WZbcaxun::cb_4_clicked() {
    exportLyrics(rows(), exportScope(), rt::boxes());
}

void WZbcaxun::cb_7_clicked() {
    // cb_7 and cb_5 differ only in the RhymeLayout passed: one flow or two stacks.
    exportRhymeWorkbook(rows(), exportScope(), RhymeLayout::OneFlow, rt::boxes());
}

void WZbcaxun::cb_5_clicked() {
    exportRhymeWorkbook(rows(), exportScope(), RhymeLayout::TwoStacks, rt::boxes());
}

void WZbcaxun::cb_9_clicked() {
    exportGroupWorkbook(rows(), exportScope(), rt::boxes());
}

void WZbcaxun::cb_10_clicked() {
    // Import takes only the scope, not the rows shown.
    importGroupWorkbook(exportScope(), rt::boxes());
}

void WZbcaxun::cb_13_clicked() {
    // The log export is given the global dqsj.
    exportStudyLog(rows(), g().dqsj, rt::boxes());
}

void WZbcaxun::cb_16_clicked() {
    importStudyLog(kvt::sqlca(), rt::boxes(), hooks());
}

void WZbcaxun::cb_14_clicked() {
    checkNumbering(rows(), rt::boxes());
}

void WZbcaxun::cbx_1_clicked(bool checked) {
    // Checking only shows a hint; unchecking leaves the status line as it is.
    if (checked)
        rt::statusLine().setMicrohelp(QStringLiteral("再点查询按钮可查标题重复的记录"));
}

void WZbcaxun::mouseMoveEvent(QMouseEvent* e) {
    // Any move over the window's own area clears the status hint.
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

} // namespace kvt3::query
