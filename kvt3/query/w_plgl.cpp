/*
 * Two dialogs share one word-list editor (WordList) with paste, insert, remove, save-as and file
 * import. WPlgl1 builds a custom order and hands back a PpSt of ordered words. WPlgl builds a
 * batch filter with a head, tail or contains mode and hands back an optional BatchFilter. Each
 * constructor makes its controls from a table through kvt::Controls, wires the buttons to the
 * list's slots, lays the list out with placeList, and presets the result value so that any close
 * gives the opener a value. The custom order's import runs under a guarded LongLoop with batched
 * row updates and can be stopped with Esc beyond 5000 words.
 */
#include "w_plgl.h"

#include "plgl.h"
#include "query.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/structs.h>
#include <rt/longloop.h>
#include <rt/messages.h>
#include <rt/styles.h>
#include <ui/controls.h>

#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace kvt3::query {

namespace {
// Every message from these dialogs goes through here as an information box titled 提示.
void tell(const QString& message) {
    rt::messageBox(QStringLiteral("提示"), message, rt::Icon::Information);
}

// The custom order's controls in the order they are made (Tab follows it).
QList<kvt::Control> orderControls() {
    using K = kvt::ControlKind;
    // The names here must match the c.get calls in the constructor, and the table order fixes the
    // Tab order.
    return {
        {.name = "cb_9", .kind = K::Button, .caption = "粘贴"},
        {.name = "cb_7", .kind = K::Button, .caption = "排序", .face = "宋体", .points = 12},
        {.name = "st_1",
         .kind = K::Label,
         .caption = "导入过程中，导入数大于5000时可按Esc键退出。",
         .face = "Arial",
         .points = 8,
         .bold = true},
        {.name = "cb_5", .kind = K::Button, .caption = "清空"},
        {.name = "cb_8", .kind = K::Button, .caption = "向下插入"},
        {.name = "cb_6", .kind = K::Button, .caption = "取消选中行"},
        {.name = "cb_4", .kind = K::Button, .caption = "向上插入"},
        {.name = "cb_1", .kind = K::Button, .caption = "导入"},
        {.name = "cb_2", .kind = K::Button, .caption = "退出(&Q)", .face = "宋体", .points = 12},
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
    };
}

// The batch filter's controls up to its list, in the order they are made.
QList<kvt::Control> filterControls() {
    using K = kvt::ControlKind;
    return {
        {.name = "cb_9", .kind = K::Button, .caption = "粘贴"},
        {.name = "cb_8", .kind = K::Button, .caption = "向下插入"},
        {.name = "cb_6", .kind = K::Button, .caption = "取消选中行"},
        {.name = "cb_4", .kind = K::Button, .caption = "向上插入"},
        {.name = "rb_3", .kind = K::Radio, .caption = "全匹配", .group = "mode"},
        {.name = "rb_2", .kind = K::Radio, .caption = "词尾", .group = "mode"},
        {.name = "rb_1", .kind = K::Radio, .caption = "词首", .checked = true, .group = "mode"},
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_2", .kind = K::Button, .caption = "退出(&Q)"},
        {.name = "cb_1", .kind = K::Button, .caption = "导入"},
    };
}

// The list on the left, the buttons in a column beside it.
void placeList(QGridLayout* grid, int row, WordList* list, const QList<QWidget*>& buttons) {
    // The trailing stretch keeps the buttons packed at the top, and the stretch on row and column
    // 0 gives all spare space to the list.
    auto* column = new QVBoxLayout;
    for (QWidget* b : buttons)
        column->addWidget(b);
    column->addStretch();
    grid->addWidget(list, row, 0);
    grid->addLayout(column, row, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
}
} // namespace

// --- custom order -------------------------------------------------------------

WPlgl1::WPlgl1(QWidget* parent) : rt::Dialog(parent) {
    setObjectName(QStringLiteral("w_plgl1"));
    setWindowTitle(QStringLiteral("自定义顺序"));
    const kvt::Controls c(this, orderControls());
    cb_9 = c.get<QPushButton>("cb_9");
    cb_7 = c.get<QPushButton>("cb_7");
    st_1 = c.get<QLabel>("st_1");
    // The hint starts blue and hidden; the import shows it past 100 words and turns it yellow past
    // 5000.
    st_1->setStyleSheet(QStringLiteral("color: blue"));
    st_1->hide();
    cb_5 = c.get<QPushButton>("cb_5");
    cb_8 = c.get<QPushButton>("cb_8");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_4 = c.get<QPushButton>("cb_4");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_3 = c.get<QPushButton>("cb_3");
    // Unlike the batch filter's list, this one counts an apostrophe as a letter, tests the
    // clipboard on paste and appends on Enter.
    dw_1 = new WordList({.column = QStringLiteral("da"),
                         .apostropheIsLetter = true,
                         .pasteTestsClipboard = true,
                         .clickSelection = true,
                         .enterAppends = true},
                        this);
    dw_1->setObjectName(QStringLiteral("dw_1"));

    connect(cb_9, &QPushButton::clicked, dw_1, &WordList::paste);
    connect(cb_7, &QPushButton::clicked, dw_1, &WordList::sortWords);
    connect(cb_5, &QPushButton::clicked, dw_1, &WordList::clearWords);
    connect(cb_4, &QPushButton::clicked, dw_1, &WordList::insertAbove);
    connect(cb_8, &QPushButton::clicked, dw_1, &WordList::insertBelow);
    connect(cb_6, &QPushButton::clicked, dw_1, &WordList::removeSelected);
    connect(cb_3, &QPushButton::clicked, this, [this] { dw_1->saveAs(QStringLiteral("另存为")); });
    connect(cb_1, &QPushButton::clicked, this, &WPlgl1::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WPlgl1::cb_2_clicked);

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0, 1, 2);
    placeList(grid, 1, dw_1, {cb_9, cb_1, cb_3, cb_4, cb_8, cb_6, cb_5, cb_7, cb_2});
    // The size is given in layout units and converted to pixels on each axis.
    resize(rt::unitsToPixelsX(1701), rt::unitsToPixelsY(1896));
    // Whatever way it closes, the opener reads a list.
    setResultValue(QVariant::fromValue(PpSt{}));
}

// Hides a hint left over from an earlier import when the window comes back to the front.
void WPlgl1::activated() {
    st_1->hide();
}

// Closing is allowed only while g().xhjs() is true; otherwise the user is told the import has not
// finished and the window stays open.
bool WPlgl1::closeQuery() {
    if (g().xhjs())
        return true;
    tell(QStringLiteral("导入未结束，不能关闭窗口。"));
    return false;
}

// An empty path from the file chooser returns without a message.
void WPlgl1::cb_1_clicked() {
    const QString path = WordList::chooseImportFile();
    if (path.isEmpty())
        return;
    bool readable = true;
    {
        // The loop lives in this inner block, so it has ended before the "cannot open" message is
        // shown.
        rt::LongLoop loop(this, rt::LongLoop::Guard::Guarded);
        rt::GridData& rows = dw_1->rows();
        // The view takes the new rows in batches: a few times a second once
        // messages get through, or its layout after every line would make
        // the import quadratic. The list may go with its window meanwhile.
        QPointer<rt::GridData> list(&rows);
        rows.beginBatch();
        QElapsedTimer shown;
        shown.start();
        bool yellow = false;
        const WordImport r = importWords(
            path, true, 0, [&rows](const QString& w) { rows.appendRow({w}); },
            [&](int counter) {
                if (counter > 100)
                    st_1->show();
                if (counter <= 5000) {
                    loop.progress(QStringLiteral("正在导入..."), counter);
                    return true;
                }
                // Ending and restarting the batch at most every 200 ms lets the view take in the
                // rows so far without a relayout per word.
                if (shown.elapsed() >= 200) {
                    rows.endBatch();
                    rows.beginBatch();
                    shown.restart();
                }
                // The flag makes the colour change happen only once, at the first word past 5000.
                if (!yellow) {
                    st_1->setStyleSheet(QStringLiteral("color: yellow"));
                    yellow = true;
                }
                loop.progress(QStringLiteral("按Esc键可中止导入。正在导入..."), counter);
                return !loop.escapeHeld(true) && loop.windowAlive();
            });
        // The rows may have been destroyed with the window during the import, so the batch is
        // closed only while the guarded pointer is still set.
        if (list)
            list->endBatch();
        // The result is copied out so the message can be shown after the loop's block has ended.
        readable = r.read;
        // st_1 is touched only while the window still exists.
        if (loop.windowAlive())
            st_1->hide();
        loop.status(QString());
    }
    if (!readable)
        tell(QStringLiteral("文件不能打开"));
}

void WPlgl1::cb_2_clicked() {
    // Commits any edit still in progress, so that words() includes it.
    dw_1->acceptText();
    // This uses the same check as the close box, so the exit button cannot close the window during
    // an import either.
    if (!closeQuery())
        return;
    // The words pass through orderedWords before they go back to the opener.
    closeWith(QVariant::fromValue(PpSt{orderedWords(dw_1->words())}));
}

// --- batch filter ----------------------------------------------------------------

WPlgl::WPlgl(QWidget* parent) : rt::Dialog(parent) {
    setObjectName(QStringLiteral("w_plgl"));
    setWindowTitle(QStringLiteral("批量过滤"));
    const kvt::Controls c(this, filterControls());
    cb_9 = c.get<QPushButton>("cb_9");
    cb_8 = c.get<QPushButton>("cb_8");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_4 = c.get<QPushButton>("cb_4");
    rb_3 = c.get<QRadioButton>("rb_3");
    rb_2 = c.get<QRadioButton>("rb_2");
    rb_1 = c.get<QRadioButton>("rb_1");
    cb_3 = c.get<QPushButton>("cb_3");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_1 = c.get<QPushButton>("cb_1");
    // Every option except click selection is off here, so Enter, paste and apostrophes behave
    // differently from the custom order's list.
    dw_1 = new WordList({.column = QStringLiteral("da"),
                         .apostropheIsLetter = false,
                         .pasteTestsClipboard = false,
                         .clickSelection = true,
                         .enterAppends = false},
                        this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    // The group box follows the list, as it was made after it.
    const kvt::Controls box(
        this, {{.name = "gb_1", .kind = kvt::ControlKind::Group, .caption = "匹配方式"}});
    gb_1 = box.get<QGroupBox>("gb_1");
    gb_1->setStyleSheet(QStringLiteral("QGroupBox { color: blue }"));

    connect(cb_9, &QPushButton::clicked, dw_1, &WordList::paste);
    connect(cb_4, &QPushButton::clicked, dw_1, &WordList::insertAbove);
    connect(cb_8, &QPushButton::clicked, dw_1, &WordList::insertBelow);
    connect(cb_6, &QPushButton::clicked, dw_1, &WordList::removeSelected);
    connect(cb_3, &QPushButton::clicked, this, [this] { dw_1->saveAs(QStringLiteral("另存为")); });
    connect(cb_1, &QPushButton::clicked, this, &WPlgl::cb_1_clicked);
    connect(cb_2, &QPushButton::clicked, this, &WPlgl::cb_2_clicked);

    // The three radios share the "mode" group, and rb_1 (词首, head) starts checked.
    auto* modes = new QHBoxLayout(gb_1);
    for (QRadioButton* rb : {rb_1, rb_2, rb_3})
        modes->addWidget(rb);
    auto* grid = new QGridLayout(this);
    grid->addWidget(gb_1, 0, 0, 1, 2);
    placeList(grid, 1, dw_1, {cb_9, cb_1, cb_3, cb_4, cb_8, cb_6, cb_2});
    resize(rt::unitsToPixelsX(1815), rt::unitsToPixelsY(2140));
    // The close box hands back no filter, which the opener answers as an
    // empty list.
    setResultValue(QVariant::fromValue(std::optional<BatchFilter>()));
}

// Same start as the custom order's import, but without a progress loop or Esc.
void WPlgl::cb_1_clicked() {
    const QString path = WordList::chooseImportFile();
    if (path.isEmpty())
        return;
    rt::GridData& rows = dw_1->rows();
    WordImport r;
    {
        // The grid batch lasts only for this block, so the view is updated before either message
        // box appears.
        const rt::GridBatch batch(rows);
        // The 100 passed here goes with the limitReached message below, which says at most 100
        // words can be imported.
        r = importWords(path, false, 100, [&rows](const QString& w) { rows.appendRow({w}); });
    }
    if (!r.read)
        tell(QStringLiteral("文件不能打开"));
    else if (r.limitReached)
        tell(QStringLiteral("最多只能导入100个单词"));
}

// Commits a pending edit first, so that words() sees it.
void WPlgl::cb_2_clicked() {
    dw_1->acceptText();
    // With none of the radios checked, the chain falls through to Head. With rb_3 checked it is
    // Contains, and with rb_2 it is Tail.
    const BatchFilter::Mode mode = rb_3->isChecked()   ? BatchFilter::Mode::Contains
                                   : rb_2->isChecked() ? BatchFilter::Mode::Tail
                                                       : BatchFilter::Mode::Head;
    // A filled optional marks a deliberate exit, as opposed to the empty one preset for the close
    // box.
    closeWith(QVariant::fromValue(std::optional<BatchFilter>(batchFilterOf(mode, dw_1->words()))));
}

} // namespace kvt3::query
