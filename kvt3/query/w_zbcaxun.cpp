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

WZbcaxun::WZbcaxun(QWidget* parent) : rt::Window(parent) {
    setObjectName(QStringLiteral("w_zbcaxun"));
    setWindowTitle(QStringLiteral("主表查询"));
    setMouseTracking(true);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    const auto hintButton = [this](const char* name, const char* caption, const QString& tag) {
        auto* b = new kvt::UoButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setTag(tag);
        return b;
    };
    const auto edit = [this](const char* name, const QString& pattern) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        if (!pattern.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        return e;
    };
    const QString shown = QStringLiteral("操作范围为显示的全部记录");
    const QString chosen = QStringLiteral("操作范围为选择的记录");

    gb_1 = new QGroupBox(QStringLiteral("主表"), this);
    gb_1->setObjectName(QStringLiteral("gb_1"));
    gb_2 = new QGroupBox(QStringLiteral("查询结果 "), this);
    gb_2->setObjectName(QStringLiteral("gb_2"));
    for (QGroupBox* g : {gb_1, gb_2})
        g->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    sle_1 = edit("sle_1", {});
    em_srsq1 = edit("em_srsq1", QStringLiteral("[0-9]{0,4}-?[0-9]{0,2}-?[0-9]{0,2}"));
    em_srsq2 = edit("em_srsq2", QStringLiteral("[0-9]{0,4}-?[0-9]{0,2}-?[0-9]{0,2}"));
    em_2 = edit("em_2", QStringLiteral("-?[0-9]{0,8}"));
    em_3 = edit("em_3", QStringLiteral("-?[0-9]{0,8}"));
    em_1 = edit("em_1", QStringLiteral("-?[0-9]{0,5}"));
    for (QLineEdit* e : {em_srsq1, em_srsq2})
        e->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));

    m_rows = new rt::GridData(zbcxColumns(), this);
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setGrid(m_rows);
    dw_1->setFooter([](const rt::GridData& g) { return zbcxFooter(g); });
    dw_1->setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });

    cb_1 = button("cb_1", "查询");
    cb_11 = button("cb_11", "清空查询条件");
    cb_12 = button("cb_12", "全选");
    cb_17 = hintButton("cb_17", "批量修改", chosen);
    cb_2 = button("cb_2", "另存为");
    cb_8 = hintButton("cb_8", "导出dat文件", shown);
    cb_4 = hintButton("cb_4", "导出lrc文件", shown);
    cb_7 = hintButton("cb_7", "导出分组(单排)", shown);
    cb_5 = hintButton("cb_5", "导出分组(双排)", shown);
    cb_9 = hintButton("cb_9", "导出分组数据",
                      shown + QStringLiteral("。导出的数据可用于本软件的数据备份和数据交换"));
    cb_10 = hintButton(
        "cb_10", "导入分组数据",
        QStringLiteral("能导入\"导出分组数据\"导出的文件。导入结果直接保存在数据库中。"));
    cb_6 = hintButton("cb_6", "录制wav文件", chosen);
    cb_3 = button("cb_3", "取消(&Q)");
    cb_3->setShortcut(QKeySequence(Qt::Key_Escape));
    cbx_1 = new QCheckBox(QStringLiteral("查重复标题"), this);
    cbx_1->setObjectName(QStringLiteral("cbx_1"));
    cb_13 = hintButton("cb_13", "导出日志", shown);
    cb_16 = button("cb_16", "导入日志");
    cb_14 = hintButton("cb_14", "检查序号", QStringLiteral("检查查询结果中序号的连续性"));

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
    connect(dw_1, &rt::GridView::clicked, this,
            [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers mods) {
                m_clicks.click(rows(), row, hit, mods);
            });
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { editGroupRow(rows(), row, hooks()); });

    const auto label = [this](const char* caption) {
        return new QLabel(QString::fromUtf8(caption), this);
    };
    layOut({label("标题 "), label("日期起"), label("日期止"), label("序号起"), label("序号止"),
            label("次数")});
}

void WZbcaxun::layOut(const QList<QLabel*>& labels) {
    auto* conditions = new QGridLayout(gb_1);
    const QList<QLineEdit*> fields{sle_1, em_srsq1, em_srsq2, em_2, em_3, em_1};
    for (int i = 0; i < fields.size(); ++i) {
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
    left->addWidget(gb_2, 1);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_1, cb_11, cb_12, cb_17, cb_2, cb_8, cb_4,
                                                      cb_7, cb_5, cb_9, cb_10, cb_6, cb_3, cbx_1})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    resize(1000, 700);
}

void WZbcaxun::opened(const QVariant&) {
    const Globals& G = g();
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    // The loop flag belongs to whichever window runs a loop: opening this
    // one must not let another close in the middle of its recording.
    rt::centre(this);
}

bool WZbcaxun::closeQuery() {
    if (rt::windows().isOpen(QStringLiteral("w_dccs")))
        rt::windows().close(QStringLiteral("w_dccs"));
    return true;
}

GroupConditions WZbcaxun::conditions() const {
    return {sle_1->text(), em_srsq1->text(), em_srsq2->text(),
            em_2->text(),  em_3->text(),     em_1->text()};
}

GroupHooks WZbcaxun::hooks() {
    GroupHooks h;
    h.editGroup = [](qint64 xh) {
        const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_zbxs"), xh);
        return answer && answer->toInt() == 1;
    };
    h.askBatchChange = []() -> std::optional<QString> {
        const std::optional<QVariant> answer = rt::windows().exec(QStringLiteral("w_plxg"));
        if (!answer)
            return std::nullopt;
        return answer->toString();
    };
    h.refreshReview = [] { triggerMainList("ue_sx"); };
    h.record = [](const DccsSt& words) {
        rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(words));
    };
    return h;
}

void WZbcaxun::cb_1_clicked() {
    runGroupQuery(kvt::sqlca(), rows(), conditions(), cbx_1->isChecked(), rt::boxes());
}

void WZbcaxun::cb_11_clicked() {
    for (QLineEdit* e : {sle_1, em_srsq1, em_srsq2, em_1, em_2, em_3})
        e->clear();
    rows().reset();
}

void WZbcaxun::cb_12_clicked() {
    rows().selectAll();
}

void WZbcaxun::cb_17_clicked() {
    batchChangeSelected(kvt::sqlca(), {g().dqsj, g().fxd}, rows(), rt::boxes(), hooks());
}

void WZbcaxun::cb_2_clicked() {
    rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true, rt::gridio::Format::Xlsx);
}

void WZbcaxun::cb_6_clicked() {
    if (const std::optional<QString> failed = recordSelectedGroups(kvt::sqlca(), rows(), hooks()))
        cursorFailed(*failed);
}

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
    exportRhymeWorkbook(rows(), exportScope(), RhymeLayout::OneFlow, rt::boxes());
}

void WZbcaxun::cb_5_clicked() {
    exportRhymeWorkbook(rows(), exportScope(), RhymeLayout::TwoStacks, rt::boxes());
}

void WZbcaxun::cb_9_clicked() {
    exportGroupWorkbook(rows(), exportScope(), rt::boxes());
}

void WZbcaxun::cb_10_clicked() {
    importGroupWorkbook(exportScope(), rt::boxes());
}

void WZbcaxun::cb_13_clicked() {
    exportStudyLog(rows(), g().dqsj, rt::boxes());
}

void WZbcaxun::cb_16_clicked() {
    importStudyLog(kvt::sqlca(), rt::boxes(), hooks());
}

void WZbcaxun::cb_14_clicked() {
    checkNumbering(rows(), rt::boxes());
}

void WZbcaxun::cbx_1_clicked(bool checked) {
    if (checked)
        rt::statusLine().setMicrohelp(QStringLiteral("再点查询按钮可查标题重复的记录"));
}

void WZbcaxun::mouseMoveEvent(QMouseEvent* e) {
    rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

} // namespace kvt3::query
