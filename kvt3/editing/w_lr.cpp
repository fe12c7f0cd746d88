/*
 * The word-bank entry window types a new group header and its words, then saves them one group
 * after another. It builds the controls from two tables, the header and study fields before the
 * grid and the tools after it, so that Tab follows that order. opened() seeds the grid with blank
 * rows and proposes the next group number from the highest stored one. cb_4_clicked hands the
 * header texts and the rows to saveEntry and acts on its outcome. lsxh carries the last saved
 * number from one save to the next, and watchGroupNumber reads it through a lambda.
 */
#include "w_lr.h"

#include "editing_dao.h"
#include "fields.h"
#include "group_head.h"
#include "group_save.h"
#include "row_tools.h"
#include "word_grid.h"
#include <kvt3/base/globals.h>

#include <db/database.h>
#include <grid/grid_view.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <rt/styles.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/tooltips.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
// Count of blank rows opened() puts into the grid before anything is typed.
constexpr int kStartRows = 5;
// Every new group starts with this study date; it fits em_sj's input mask "0000-00-00".
const QString kStartDate = QStringLiteral("1990-01-01");

// The controls in the order they are made (Tab follows it). This window's
// header leaves the code, hint and title unlimited.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    QList<kvt::Control> rows = frameRows();
    rows += groupHeadRows(QStringLiteral("编码联想"), false);
    // The study count and date come after the header in the table, so Tab reaches them after the
    // header's fields.
    rows += {{.name = "st_5", .kind = K::Label, .caption = "学习次数"},
             {.name = "em_2", .kind = K::Edit},
             {.name = "st_6", .kind = K::Label, .caption = "学习日期"},
             {.name = "em_sj", .kind = K::Edit}};
    return rows;
}

// The tools follow the word grid, as they were made after it.
QList<kvt::Control> afterGrid() {
    using K = kvt::ControlKind;
    // cb_4 and cb_3 follow the other tools in Tab order even though the layout puts them in a
    // separate right-hand column.
    return {{.name = "cb_7", .kind = K::Button, .caption = "查找"},
            {.name = "cb_5", .kind = K::Button, .caption = "加前部分"},
            {.name = "cb_6", .kind = K::Button, .caption = "加后部分"},
            {.name = "cb_1", .kind = K::Button, .caption = "添加记录"},
            {.name = "cb_2", .kind = K::Button, .caption = "删除记录"},
            {.name = "cb_4", .kind = K::Button, .caption = "保存"},
            {.name = "cb_3", .kind = K::Close}};
}

} // namespace

WLr::WLr(QWidget* parent)
    : rt::Window(parent), m_rows(std::make_unique<rt::GridData>()),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("词库录入"));
    const kvt::Controls c(this, controlTable());
    // Both base parts are assigned from the controls made above before any layout or
    // watchGroupNumber uses em_1, gb_1 or the sle_ fields.
    static_cast<EditingFrames&>(*this) = takeFrames(c);
    static_cast<GroupHead&>(*this) = takeGroupHead(c);
    st_5 = c.get<QLabel>("st_5");
    em_2 = c.get<QLineEdit>("em_2");
    // em_2 holds the study count and takes digits only, with 6 as its limit.
    allowDigits(em_2, 6);
    st_6 = c.get<QLabel>("st_6");
    em_sj = c.get<QLineEdit>("em_sj");
    em_sj->setInputMask(QStringLiteral("0000-00-00"));
    dw_1 = new rt::GridView(this);
    // WordGrid gives m_rows the entry window's five columns (qbf, hbf, da, lx2, remarks) and
    // connects the view's mouse and focus signals.
    m_grid = new WordGrid(WordGridKind::WordEntry, dw_1, m_rows.get(), m_tips.get(), this);
    const kvt::Controls after(this, afterGrid());
    cb_7 = after.get<QPushButton>("cb_7");
    cb_5 = after.get<QPushButton>("cb_5");
    cb_6 = after.get<QPushButton>("cb_6");
    cb_1 = after.get<QPushButton>("cb_1");
    cb_2 = after.get<QPushButton>("cb_2");
    cb_4 = after.get<QPushButton>("cb_4");
    cb_3 = after.get<kvt::UoClose>("cb_3");
    // With autoDefault off, no push button becomes the default one that Enter would press while
    // typing in an edit or the grid.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The boxes are frames behind controls that stay the window's own.
    auto* left = new QGridLayout;
    left->addWidget(gb_1, 0, 0);
    auto* head = new QGridLayout;
    head->setContentsMargins(12, 24, 12, 10);
    layOutGroupHead(head, *this, 1);
    // The study count and date take columns 2 to 5 of the header's row 1.
    head->addWidget(st_5, 1, 2);
    head->addWidget(em_2, 1, 3);
    head->addWidget(st_6, 1, 4);
    head->addWidget(em_sj, 1, 5);
    left->addLayout(head, 0, 0);
    left->addWidget(gb_2, 1, 0);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(12, 24, 12, 10);
    words->addWidget(dw_1, 1);
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {cb_7, cb_5, cb_6, cb_1, cb_2})
        tools->addWidget(b);
    tools->addStretch();
    words->addLayout(tools);
    left->addLayout(words, 1, 0);
    // Only the word frame's row grows with the window; the header keeps its height.
    left->setRowStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(cb_4);
    right->addWidget(cb_3);
    right->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right);
    resize(980, 600);
    // Wide enough at the start for every column, the remarks included.
    layout()->activate();
    // The width the grid needs: all column widths, both frame edges and a vertical scroll bar. For
    // example, with a header length of 900, a frame width of 1 and a 17-pixel scroll bar, that is
    // 919; if dw_1 is 800 wide, the window grows by 119.
    const int contents = dw_1->horizontalHeader()->length() + 2 * dw_1->frameWidth() +
                         dw_1->verticalScrollBar()->sizeHint().width();
    if (contents > dw_1->width())
        resize(width() + contents - dw_1->width(), height());
    setMouseTracking(true);

    // The lambda reads lsxh at each call, so the watcher sees the number as cb_4_clicked updates
    // it after each save.
    watchGroupNumber(em_1, [this] { return lsxh; });
    connect(cb_7, &QPushButton::clicked, this, &WLr::cb_7_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WLr::cb_5_clicked);
    connect(cb_6, &QPushButton::clicked, this, &WLr::cb_6_clicked);
    connect(cb_1, &QPushButton::clicked, this, [this] { m_rows->insertRow(0); });
    connect(cb_2, &QPushButton::clicked, this, [this] { m_rows->deleteRow(dw_1->currentRow()); });
    connect(cb_4, &QPushButton::clicked, this, &WLr::cb_4_clicked);
}

WLr::~WLr() = default;

void WLr::opened(const QVariant&) {
    // All five blank rows are inserted inside one batch.
    m_rows->beginBatch();
    for (int i = 0; i < kStartRows; ++i)
        m_rows->insertRow(0);
    m_rows->endBatch();
    const std::optional<int> highest = dao::highestNumber(kvt::sqlca());
    // With nothing stored, lsxh is 0 and em_1 stays empty. For example, a highest number of 57
    // sets lsxh to 57 and proposes 58.
    lsxh = highest.value_or(0);
    // With no group and no word at all the number starts empty.
    em_1->setText(highest ? QString::number(lsxh + 1) : QString());
    em_sj->setText(kStartDate);
    em_2->setText(QStringLiteral("0"));
    // With g_zjzt set, the lx2 column uses the phonetic face from the start.
    if (g().g_zjzt)
        m_grid->setPhoneticMeaning(true);
    rt::centre(this);
}

void WLr::mouseMoveEvent(QMouseEvent* event) {
    // Only in hint mode 2 does moving over the window clear the status line text that the grid's
    // hints leave there.
    if (g().g_tsfs == 2)
        rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(event);
}

void WLr::cb_7_clicked() {
    lookUpBankWord(
        kvt::sqlca(), *m_rows, dw_1->currentRow(),
        {QStringLiteral("请把光标定位在分表数据窗口中"), QStringLiteral("请在答案栏输入单词")},
        rt::boxes());
}

void WLr::cb_5_clicked() {
    frontParts(*m_rows);
}

void WLr::cb_6_clicked() {
    backParts(*m_rows);
}

void WLr::cb_4_clicked() {
    // A failed commit leaves the rejected cell for correction: wordCellAccepts refuses an empty da
    // or lx2.
    if (!dw_1->acceptText())
        return;
    GroupHeader h{em_1->text(),   sle_szbm->text(), sle_bmlx->text(),
                  sle_bt->text(), em_2->text(),     em_sj->text()};
    // Refused keeps everything as typed. Ungrouped empties the rows but keeps the header. Grouped
    // also advances the number and clears the header texts; the date in em_sj stays as it was.
    switch (saveEntry(kvt::sqlca(), h, *m_rows, rt::boxes())) {
    case EntrySave::Refused:
        return;
    case EntrySave::Ungrouped:
        m_rows->reset();
        return;
    case EntrySave::Grouped:
        // The number just saved becomes lsxh. For example, em_1 "58" gives lsxh 58 and proposes
        // "59".
        lsxh = em_1->text().toLongLong();
        em_1->setText(QString::number(lsxh + 1));
        sle_szbm->clear();
        sle_bmlx->clear();
        sle_bt->clear();
        em_2->setText(QStringLiteral("0"));
        m_rows->reset();
        return;
    }
}

} // namespace kvt3
