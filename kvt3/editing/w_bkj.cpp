/*
 * The rhyme composer window: a group header over a word grid, built from control tables and laid
 * out by hand. opened fills the grid from a BkjSt and fills bh1, one entry per row at index row -
 * 1, with the stored word each row moves (0 for a new one). 添加记录 and 查找 keep bh1 in step with the
 * rows, and 保存 hands the header, rows and bh1 to saveRhyme. lsxh holds the number from which the
 * number field proposes the next.
 */
#include "w_bkj.h"

#include "editing_dao.h"
#include "fields.h"
#include "group_head.h"
#include "group_save.h"
#include "row_tools.h"
#include "word_grid.h"
#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>

#include <db/database.h>
#include <grid/grid_save.h>
#include <grid/grid_view.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// The back parts are cut to this many GBK bytes.
constexpr int kBackPartBytes = 50;

// The controls in the order they are made (Tab follows it).
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    QList<kvt::Control> rows = frameRows();
    return rows + groupHeadRows();
}

// The tools follow the word grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    return {{.name = "cb_8", .kind = K::Button, .caption = "另存为"},
            {.name = "cb_7", .kind = K::Button, .caption = "查找"},
            {.name = "cb_5", .kind = K::Button, .caption = "加后部分"},
            {.name = "cb_2", .kind = K::Button, .caption = "加前部分"},
            {.name = "cb_6", .kind = K::Button, .caption = "清空前后"},
            {.name = "cb_1", .kind = K::Button, .caption = "添加记录"},
            {.name = "cb_4", .kind = K::Button, .caption = "保存"},
            {.name = "cb_3", .kind = K::Close}};
}
} // namespace

WBkj::WBkj(QWidget* parent)
    : rt::Dialog(parent), m_rows(std::make_unique<rt::GridData>()),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("编口诀或分组"));
    const kvt::Controls c(this, controlTable());
    // The window is its own EditingFrames and GroupHead, so the fetched pointers fill those bases,
    // and *this serves as the header for layOutGroupHead.
    static_cast<EditingFrames&>(*this) = takeFrames(c);
    static_cast<GroupHead&>(*this) = takeGroupHead(c);
    dw_1 = new rt::GridView(this);
    // The grid view is made between the two tables, so Tab runs from the header through the grid
    // to the tools.
    m_grid = new WordGrid(WordGridKind::RhymeComposer, dw_1, m_rows.get(), m_tips.get(), this);
    const kvt::Controls after(this, afterGrid());
    cb_8 = after.get<QPushButton>("cb_8");
    cb_7 = after.get<QPushButton>("cb_7");
    cb_5 = after.get<QPushButton>("cb_5");
    cb_2 = after.get<QPushButton>("cb_2");
    cb_6 = after.get<QPushButton>("cb_6");
    cb_1 = after.get<QPushButton>("cb_1");
    cb_4 = after.get<QPushButton>("cb_4");
    cb_3 = after.get<kvt::UoClose>("cb_3");
    // No push button becomes a default that Enter in a field would press.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The boxes are frames behind controls that stay the window's own, so
    // that scaling to the screen reaches them.
    auto* left = new QGridLayout;
    left->addWidget(gb_1, 0, 0);
    auto* head = new QGridLayout;
    head->setContentsMargins(12, 24, 12, 10);
    layOutGroupHead(head, *this, 5);
    // The frame and the header share cell (0, 0); the 24 top margin keeps the fields below the
    // frame's caption.
    left->addLayout(head, 0, 0);
    left->addWidget(gb_2, 1, 0);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(12, 24, 12, 10);
    words->addWidget(dw_1, 1);
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {cb_8, cb_7, cb_5, cb_2, cb_6, cb_1})
        tools->addWidget(b);
    tools->addStretch();
    words->addLayout(tools);
    left->addLayout(words, 1, 0);
    left->setRowStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(cb_4);
    right->addWidget(cb_3);
    right->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right);
    resize(980, 600);
    // Tracking delivers moves without a pressed button, so any move over the window clears the
    // status line's help text.
    setMouseTracking(true);

    // The proposal reads lsxh when the check fires, so it follows later saves.
    watchGroupNumber(em_1, [this] { return lsxh; });
    connect(cb_8, &QPushButton::clicked, this,
            [this] { rt::gridio::saveAsWithDialog(*m_rows, QStringLiteral("另存为")); });
    connect(cb_7, &QPushButton::clicked, this, &WBkj::cb_7_clicked);
    connect(cb_5, &QPushButton::clicked, this, [this] { backParts(*m_rows, kBackPartBytes); });
    connect(cb_2, &QPushButton::clicked, this, [this] { frontParts(*m_rows); });
    connect(cb_6, &QPushButton::clicked, this, [this] { m_grid->clearRhymeParts(); });
    connect(cb_1, &QPushButton::clicked, this, &WBkj::cb_1_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WBkj::cb_4_clicked);
}

WBkj::~WBkj() = default;

void WBkj::opened(const QVariant& param) {
    if (g().newwidth1 > 0 && g().newheight1 > 0)
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
    // Example: a highest number of 41 gives lsxh 41 and a proposed 42; with both tables empty lsxh
    // is 0 and the field stays blank.
    const std::optional<int> highest = dao::highestNumber(kvt::sqlca());
    lsxh = highest.value_or(0);
    em_1->setText(highest ? QString::number(lsxh + 1) : QString());
    const BkjSt st = param.value<BkjSt>();
    m_rows->beginBatch();
    // Each word becomes a row whose position is its row number; a shorter zw, bz or bh list gives
    // that row a default meaning, a default remark or 0.
    for (int i = 0; i < st.dz.size(); ++i) {
        const int row = m_rows->insertRow(0);
        m_rows->setItem(row, QStringLiteral("xh1"), row);
        m_rows->setItem(row, QStringLiteral("da"), st.dz[i]);
        m_rows->setItem(row, QStringLiteral("lx2"), st.zw.value(i));
        m_rows->setItem(row, QStringLiteral("lx3"), st.bz.value(i));
        bh1 << st.bh.value(i, 0);
    }
    m_rows->endBatch();
}

void WBkj::mouseMoveEvent(QMouseEvent* event) {
    rt::statusLine().setMicrohelp(QString());
    rt::Dialog::mouseMoveEvent(event);
}

void WBkj::cb_1_clicked() {
    const int k = m_rows->insertRow(0);
    m_rows->setItem(k, QStringLiteral("xh1"), k);
    // resize makes bh1 exactly k long, filling with 0, so the new row's entry exists and means
    // insert.
    bh1.resize(k, 0);
    bh1[k - 1] = 0;
}

void WBkj::cb_7_clicked() {
    const int r = dw_1->currentRow();
    const std::optional<dao::GroupWord> found =
        lookUpBankWord(kvt::sqlca(), *m_rows, r,
                       {QStringLiteral("请把光标定位在新增记录所在的行"),
                        QStringLiteral("请在新增行、答案列输入单词")},
                       rt::boxes());
    if (!found)
        return;
    // A record of a group is copied; so is one another row already moves,
    // so that no record is written twice.
    qint64 id = found->word.xh1 < 1 ? found->id : 0;
    for (int i = 0; i < bh1.size(); ++i)
        if (i != r - 1 && bh1[i] == id)
            id = 0;
    // The current row may lie past bh1's end; growing fills with 0.
    bh1.resize(std::max<qsizetype>(bh1.size(), r), 0);
    bh1[r - 1] = id;
}

void WBkj::cb_4_clicked() {
    if (!dw_1->acceptText())
        return;
    // After a refused save the proposal is therefore the typed number plus 1.
    lsxh = em_1->text().toLongLong(); // set by every save, also a refused one
    // The count and day stay empty; saveRhyme sets its own.
    const GroupHeader h{em_1->text(), sle_szbm->text(), sle_bmlx->text(), sle_bt->text(), {}, {}};
    if (saveRhyme(kvt::sqlca(), h, *m_rows, bh1, rt::boxes()))
        requestClose();
}

} // namespace kvt3
