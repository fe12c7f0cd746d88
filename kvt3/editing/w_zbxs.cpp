/*
 * The group editor dialog shows one stored word group, its header and its words, for correction,
 * renumbering and saving. opened() loads the group named by the parameter into the header fields
 * and the grid, and keeps the stored study count and day in m_loaded for the save. The buttons
 * work through WordGrid for row edits, or call the dao directly to look words up, release single
 * words, delete the group or restart its review. lsxh, the number opened, ties all these handlers
 * to the same group. A successful save, restart or deletion triggers "ue_sx" on the main list and
 * closes the dialog. The dictionary behind the look-up is loaded lazily into m_dictionary, with
 * newrec recording the outcome.
 */
#include "w_zbxs.h"

#include "editing_dao.h"
#include "fields.h"
#include "group_head.h"
#include "group_save.h"
#include "word_grid.h"
#include <db/group_number.h>
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/main_list.h>
#include <kvt3/base/services.h>

#include <db/database.h>
#include <grid/dictionary.h>
#include <grid/grid_io.h>
#include <grid/grid_view.h>
#include <rt/clock.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/statusline.h>
#include <sound/sound.h>
#include <text/phonetic.h>
#include <ui/buttons.h>
#include <ui/controls.h>
#include <ui/resize.h>
#include <ui/tooltips.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kvt3 {

namespace {
// The date format for em_sj, matching its "0000-00-00" mask, both when shown and when computed by
// cb_13.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Prefix of cb_13's tag; opened() appends the current dqsj date to it in kDateFormat.
const QString kCb13Tag =
    QStringLiteral("按学习次数调整首次学习日期使当前单词分组进入复习点。参照日期为：");

// Puts a group box behind a block of controls that stay the window's own
// children, so that scaling to the screen reaches them.
QGridLayout* framed(QGridLayout* outer, QGroupBox* box, int row) {
    // The box and the inner layout share the outer cell (row, 0), so the box is drawn behind the
    // inner layout's controls.
    outer->addWidget(box, row, 0);
    auto* inner = new QGridLayout;
    inner->setContentsMargins(12, 24, 12, 10);
    outer->addLayout(inner, row, 0);
    return inner;
}

// The controls in the order they are made (Tab follows it): the header
// from the bottom up, after the tools.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    QList<kvt::Control> rows = frameRows();
    rows += {
        {.name = "cb_13", .kind = K::HelpButton, .caption = "调整日期"},
        {.name = "cb_11",
         .kind = K::HelpButton,
         .caption = "重新复习",
         .tag = "学习次数改为1，首次日期改为当前日期（操作系统日期）"},
        {.name = "cb_12",
         .kind = K::HelpButton,
         .caption = "复制",
         .tag = "能把查询结果数据窗口内容复制到系统剪贴板上。"},
        {.name = "cbx_2", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cb_10", .kind = K::Button, .caption = "编分序号"},
        {.name = "cbx_1", .kind = K::Check, .caption = "显示音标 ", .checked = true},
        {.name = "cb_9", .kind = K::Button, .caption = "清空前后"},
        {.name = "cb_8", .kind = K::Button, .caption = "向下插入"},
        {.name = "cb_7", .kind = K::Button, .caption = "查找"},
        {.name = "cb_6", .kind = K::Button, .caption = "删除分组"},
        {.name = "cb_1", .kind = K::Button, .caption = "向上插入"},
        {.name = "cb_2", .kind = K::Button, .caption = "删除记录"},
        {.name = "cb_5", .kind = K::Button, .caption = "删除数据"},
        {.name = "cb_4", .kind = K::Button, .caption = "保存修改"},
        {.name = "cb_3", .kind = K::Close},
        {.name = "em_sj", .kind = K::Edit},
        {.name = "st_6", .kind = K::Label, .caption = "首次学习日期"},
        {.name = "em_2", .kind = K::Edit},
        {.name = "st_5", .kind = K::Label, .caption = "学习次数"},
    };
    // The header's rows are appended in reverse, so the group header's controls are made last,
    // from the bottom up, like the study fields above them.
    const QList<kvt::Control> head = groupHeadRows();
    std::copy(head.rbegin(), head.rend(), std::back_inserter(rows));
    return rows;
}
} // namespace

WZbxs::WZbxs(QWidget* parent)
    : rt::Dialog(parent), m_rows(std::make_unique<rt::GridData>()),
      m_tips(std::make_unique<kvt::Tooltips>()) {
    setWindowTitle(QStringLiteral("主表分表内容显示、修改、删除"));
    const kvt::Controls c(this, controlTable());
    static_cast<EditingFrames&>(*this) = takeFrames(c);
    cb_13 = c.get<kvt::UoButton>("cb_13");
    cb_11 = c.get<kvt::UoButton>("cb_11");
    cb_12 = c.get<kvt::UoButton>("cb_12");
    cbx_2 = c.get<QCheckBox>("cbx_2");
    cb_10 = c.get<QPushButton>("cb_10");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    cb_9 = c.get<QPushButton>("cb_9");
    cb_8 = c.get<QPushButton>("cb_8");
    cb_7 = c.get<QPushButton>("cb_7");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_5 = c.get<QPushButton>("cb_5");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_3 = c.get<kvt::UoClose>("cb_3");
    em_sj = c.get<QLineEdit>("em_sj");
    em_sj->setInputMask(QStringLiteral("0000-00-00"));
    st_6 = c.get<QLabel>("st_6");
    em_2 = c.get<QLineEdit>("em_2");
    allowDigits(em_2, 6);
    st_5 = c.get<QLabel>("st_5");
    // The header controls are taken after all the others, but before any use of em_1 or the sle_
    // fields.
    static_cast<GroupHead&>(*this) = takeGroupHead(c);
    dw_1 = new rt::GridView(this);
    m_grid = new WordGrid(WordGridKind::GroupEditor, dw_1, m_rows.get(), m_tips.get(), this);
    // The lambda is asked at each click, so toggling cbx_2 changes reading aloud at once.
    m_grid->setReadAloud([this] { return cbx_2->isChecked(); });
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto* outer = new QGridLayout(this);
    QGridLayout* head = framed(outer, gb_1, 0);
    layOutGroupHead(head, *this, 3);
    head->addWidget(st_5, 1, 4);
    head->addWidget(em_2, 1, 5);
    head->addWidget(st_6, 2, 4);
    head->addWidget(em_sj, 2, 5);
    // cb_13 spans columns 0 and 1 under the header, beside the date in columns 4 and 5.
    head->addWidget(cb_13, 2, 0, 1, 2);
    // As wide as its text; the title's column takes the spare width.
    head->addWidget(cb_11, 2, 2, 1, 2, Qt::AlignLeft);
    head->setColumnStretch(3, 1);
    head->setColumnStretch(5, 1);
    QGridLayout* words = framed(outer, gb_2, 1);
    words->addWidget(dw_1, 0, 0, 1, 8);
    const QList<QWidget*> tools{cb_12, cbx_2, cb_10, cbx_1, cb_9, cb_8, cb_7,
                                cb_1,  cb_2,  cb_6,  cb_5,  cb_4, cb_3};
    // Seven tools per row, in rows 1 and 2 under the grid. For example, cb_2 at index 8 lands in
    // row 2, column 1.
    for (int i = 0; i < tools.size(); ++i)
        words->addWidget(tools[i], 1 + i / 7, i % 7);
    outer->setRowStretch(1, 1);
    resize(1000, 640);

    connect(cb_13, &QPushButton::clicked, this, &WZbxs::cb_13_clicked);
    connect(cb_11, &QPushButton::clicked, this, &WZbxs::cb_11_clicked);
    connect(cb_4, &QPushButton::clicked, this, &WZbxs::cb_4_clicked);
    connect(cb_12, &QPushButton::clicked, this, [this] { rt::gridio::copyToClipboard(*m_rows); });
    connect(cb_10, &QPushButton::clicked, this, [this] { m_grid->renumber(); });
    connect(cbx_1, &QCheckBox::clicked, this, [this](bool on) { m_grid->setPhoneticMeaning(on); });
    connect(cb_9, &QPushButton::clicked, this, [this] { m_grid->clearRhymeParts(); });
    connect(cb_8, &QPushButton::clicked, this, [this] { m_grid->insertRow(false); });
    connect(cb_1, &QPushButton::clicked, this, [this] { m_grid->insertRow(true); });
    connect(cb_7, &QPushButton::clicked, this, &WZbxs::cb_7_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WZbxs::cb_2_clicked);
    connect(cb_6, &QPushButton::clicked, this, [this] { groupDeletion(false); });
    connect(cb_5, &QPushButton::clicked, this, [this] { groupDeletion(true); });
    // The filter lets cb_11 put its tag on the status line; see eventFilter.
    cb_11->installEventFilter(this);
    setMouseTracking(true);
}

WZbxs::~WZbxs() = default;

void WZbxs::opened(const QVariant& param) {
    // A saved size is applied only when both its width and its height are positive.
    if (g().newwidth1 > 0 && g().newheight1 > 0)
        kvt::fResize(this, QSize(g().newwidth1, g().newheight1));
    // A Double parameter is truncated before the lookup: 12.9 becomes 12. A number groupNumber
    // does not accept leaves lsxh at 0.
    lsxh = kvt::groupNumber(param.typeId() == QMetaType::Double
                                ? QVariant(qint64(std::trunc(param.toDouble())))
                                : param)
               .value_or(0);
    const dao::GroupRecord group =
        dao::groupRecord(kvt::sqlca(), lsxh).value_or(dao::GroupRecord{.sj = QDate(1900, 1, 1)});
    em_1->setText(QString::number(lsxh));
    sle_szbm->setText(group.szbm);
    sle_bmlx->setText(group.bmlx);
    sle_bt->setText(group.bt);
    em_2->setText(QString::number(group.cs));
    em_sj->setText(group.sj.toString(kDateFormat));
    // Without a stored study count, the group's own count and date stand in for it.
    m_loaded = dao::studyCount(kvt::sqlca(), lsxh).value_or(dao::StudyCount{group.cs, group.sj});
    QString code;
    const auto words = dao::groupWordRecords(kvt::sqlca(), lsxh, &code);
    if (!words)
        cursorFailed(code);
    m_rows->beginBatch();
    for (const dao::GroupWord& w : *words) {
        // Each stored word becomes one row, and bh keeps its record id so the save can address it.
        const int row = m_rows->insertRow(0);
        m_rows->setItem(row, QStringLiteral("bh"), w.id);
        m_rows->setItem(row, QStringLiteral("xh1"), w.word.xh1);
        m_rows->setItem(row, QStringLiteral("da"), w.word.da);
        m_rows->setItem(row, QStringLiteral("lx2"), w.word.lx2);
        m_rows->setItem(row, QStringLiteral("lx3"), w.word.lx3);
        m_rows->setItem(row, QStringLiteral("qbf"), w.word.qbf);
        m_rows->setItem(row, QStringLiteral("hbf"), w.word.hbf);
    }
    m_rows->endBatch();
    if (g().g_zjzt) {
        m_grid->setPhoneticMeaning(true);
    } else {
        // Without g_zjzt, the phonetic switch is turned off and locked.
        cbx_1->setChecked(false);
        cbx_1->setEnabled(false);
    }
    // Whether the dictionary file exists is checked once per opening; cb_7 consults only this
    // flag.
    cczd = rt::DictionaryTable::exists(g().zdwj);
    cb_13->setTag(kCb13Tag + g().dqsj.toString(kDateFormat));
}

void WZbxs::cb_13_clicked() {
    // Only counts 1 to 7 have an offset; any other count leaves the date.
    const int n = em_2->text().toInt();
    // For example, a count of 3 puts the date fxd[3] days before dqsj; a count of 0 or 8 changes
    // nothing.
    if (n >= 1 && n <= 7)
        em_sj->setText(g().dqsj.addDays(-g().fxd[n]).toString(kDateFormat));
}

void WZbxs::cb_11_clicked() {
    // Per cb_11's tag, this sets the study count to 1 and the first date to today. Any error text
    // leaves the dialog open.
    const dao::Change c = dao::restartReview(kvt::sqlca(), lsxh, rt::Clock::today());
    if (!c.error.isEmpty()) {
        rt::messageBox(QStringLiteral("主表更新错误"), QStringLiteral("出错信息:") + c.error,
                       rt::Icon::Exclamation);
        return;
    }
    triggerMainList("ue_sx");
    requestClose();
}

void WZbxs::cb_4_clicked() {
    if (!dw_1->acceptText())
        return;
    GroupHeader h;
    h.number = em_1->text();
    h.szbm = sle_szbm->text();
    h.bmlx = sle_bmlx->text();
    h.bt = sle_bt->text();
    h.cs = em_2->text();
    h.sj = em_sj->text();
    // saveGroup gets the opened number lsxh besides the typed header, the rows and m_loaded. When
    // it returns false, the dialog stays open with its edits.
    if (saveGroup(kvt::sqlca(), lsxh, h, *m_rows, m_loaded, rt::boxes())) {
        triggerMainList("ue_sx");
        requestClose();
    }
}

void WZbxs::cb_7_clicked() {
    const int r = dw_1->currentRow();
    // Rows count from 1, so 0 means there is no current row.
    if (r < 1) {
        notice(QStringLiteral("请把光标定位在新增记录所在的行"));
        return;
    }
    const QString word = rt::trimBlanks(m_rows->item(r, QStringLiteral("da")).toString());
    // A row whose Chinese text is already filled in is not looked up again.
    if (!rt::trimBlanks(m_rows->item(r, QStringLiteral("lx2")).toString()).isEmpty()) {
        notice(QStringLiteral("中文栏已有内容，无需查找"));
        return;
    }
    if (word.isEmpty()) {
        notice(QStringLiteral("请在新增行、答案列输入单词"));
        return;
    }
    dao::GroupWord found;
    found.word.da = word;
    QString error;
    // A stored word supplies every field. A query error is shown, but the look-up goes on to the
    // dictionary.
    if (auto stored = dao::newestWord(kvt::sqlca(), word, &error))
        found = *stored;
    else if (!error.isEmpty())
        rt::messageBox(QStringLiteral("出错提示"), error, rt::Icon::Information);
    if (found.word.lx2.isEmpty() && cczd) {
        // Loaded once per editor; a failed load is tried again next time.
        if (newrec < 0) {
            m_dictionary = std::make_unique<rt::DictionaryTable>();
            newrec = m_dictionary->load(g().zdwj).code();
        }
        // A load that yields no rows, or a word not found (row 0), leaves lx2 empty and ends in
        // the not-found notice below.
        if (newrec > 0)
            if (const int row = m_dictionary->find(found.word.da); row > 0)
                found.word.lx2 = kvt::replace1n(m_dictionary->meaning(row), 1);
    }
    if (found.word.lx2.isEmpty()) {
        notice(QStringLiteral("找不到,请在答案列重新输入单词。"));
        return;
    }
    // A record of a group is copied; so is one already in this grid, so that
    // no record is written twice.
    if (found.word.xh1 > 0 ||
        (found.id != 0 && m_rows->find(QStringLiteral("bh"), found.id, 1, m_rows->rowCount()) > 0))
        found.id = 0;
    m_rows->setItem(r, QStringLiteral("bh"), found.id);
    m_rows->setItem(r, QStringLiteral("xh1"), found.word.xh1);
    m_rows->setItem(r, QStringLiteral("qbf"), found.word.qbf);
    m_rows->setItem(r, QStringLiteral("hbf"), found.word.hbf);
    m_rows->setItem(r, QStringLiteral("da"), found.word.da);
    m_rows->setItem(r, QStringLiteral("lx2"), found.word.lx2);
    m_rows->setItem(r, QStringLiteral("lx3"), found.word.lx3);
}

void WZbxs::cb_2_clicked() {
    const int r = dw_1->currentRow();
    if (r < 1)
        return;
    const qint64 bh = m_rows->item(r, QStringLiteral("bh")).toLongLong();
    // The record is released only after the second confirmation; any other answer leaves both the
    // table and the grid untouched.
    if (rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("按确定将清除编号为%1的记录在分表中的分组信息").arg(bh),
                       rt::Icon::Exclamation, rt::Buttons::OkCancel, 2) != rt::Answer::First)
        return;
    // A row without a record has nothing to release.
    if (bh != 0) {
        const dao::Change c = dao::releaseWord(kvt::sqlca(), bh);
        if (!c.error.isEmpty()) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错信息:") + c.error,
                           rt::Icon::Information);
            return;
        }
    }
    // The row leaves the grid only after its record was released, or when it had none; a failed
    // release keeps it.
    m_rows->deleteRow(r);
}

void WZbxs::groupDeletion(bool withWords) {
    // cb_5 (withWords) deletes the group's words from the sub-table too; cb_6 deletes only the
    // group record and clears its words' grouping.
    const QString question =
        withWords ? QStringLiteral("按确定将删除主表和分表中,和显示的序号相同的记录")
                  : QStringLiteral(
                        "按确定将删除主表中和显示的主序号相同的记录，但只清除分表中的分组信息");
    if (rt::messageBox(QStringLiteral("提示"), question, rt::Icon::Exclamation,
                       rt::Buttons::OkCancel, 2) != rt::Answer::First)
        return;
    const QString error = dao::deleteGroup(kvt::sqlca(), lsxh, withWords);
    if (!error.isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("出错信息:") + error,
                       rt::Icon::Information);
        return;
    }
    // The dialog closes with result 1 before the main list is asked to refresh.
    closeWith(1);
    triggerMainList("ue_sx");
}

void WZbxs::mouseMoveEvent(QMouseEvent* event) {
    // Unlike the entry window, this clears the status line in every hint mode.
    rt::statusLine().setMicrohelp(QString());
    rt::Dialog::mouseMoveEvent(event);
}

bool WZbxs::eventFilter(QObject* watched, QEvent* event) {
    // 重新复习 writes its help to the status line whatever the hint mode,
    // after the button's own hint.
    if (watched == cb_11 && event->type() == QEvent::MouseMove)
        QMetaObject::invokeMethod(
            this, [this] { rt::statusLine().setMicrohelp(cb_11->tag()); }, Qt::QueuedConnection);
    return rt::Dialog::eventFilter(watched, event);
}

bool WZbxs::closeQuery() {
    // A word started by a click stops with the window.
    sound().closeAllMedia();
    // Closing is never refused.
    return true;
}

} // namespace kvt3
