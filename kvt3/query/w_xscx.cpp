/*
 * Runs the approximate word query window. The left word list, dw_2, holds the words to query, and
 * a double-click on one calls query(). query() reads the option controls through options() and
 * source(), and runQuery fills the result grid dw_1 through m_rows. Full and partial permutation
 * runs go under a LongLoop, which shows progress and lets a pending close end the run early. Most
 * handlers return at once while running() reports the window busy, so list tools, copies and saves
 * don't touch rows mid-run. activated() fills the list once, from the parameter that opened()
 * stored.
 */
#include "w_xscx.h"

#include "query.h"

#include <db/database.h>
#include <grid/grid_io.h>
#include <grid/grid_save.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/current_row.h>
#include <kvt3/common/player.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/longloop.h>
#include <rt/messages.h>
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
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace kvt3::query {

namespace {
// kWindow is both the window's object name and the tag passed to playWord for clicked result
// words.
const QString kWindow = QStringLiteral("w_xscx");
// Hint for em_3: by its text, 0 queries every word, and a group range needs a value above 0.
// eventFilter shows it on hover and on focus.
const QString kTo = QStringLiteral(
    "0即查询全部单词。要在指定的分组范围内查询近似的单词，在此必须输入大于0的整数。");
// Hint for em_2: -1 queries the ungrouped words, which is why em_2's minimum in the table below is
// -1.
const QString kFrom = QStringLiteral("-1即查询未分组的单词。");

// An empty message shows no box, so a runQuery that returns nothing stays silent.
void tell(const QString& message) {
    if (!message.isEmpty())
        rt::messageBox(QStringLiteral("提示"), message);
}

// The controls in the order they are made (Tab follows it), up to the word list.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    // Each name here must match a get<> call in the constructor, with a type that fits its kind;
    // ddlb_1 is a Combo, so it is fetched as QComboBox. em_1 allows levels 1 to 3, em_2 starts at
    // 0 but accepts -1, and em_3 starts at 0.
    return {
        {.name = "ddlb_1",
         .kind = K::Combo,
         .items = {"数据库", "字典文件", "先库后典", "无(显示排列表)"}},
        {.name = "st_7", .kind = K::Label, .caption = "查询数据源:"},
        {.name = "st_6", .kind = K::Label, .caption = "最大排列数:"},
        {.name = "em_4", .kind = K::Spin, .minimum = 5040, .maximum = 99999999, .value = 5040},
        {.name = "cbx_7", .kind = K::Check, .caption = "部分排列查询"},
        {.name = "cbx_6", .kind = K::Check, .caption = "全排列查询"},
        {.name = "cbx_5", .kind = K::Check, .caption = "只查词中词"},
        {.name = "cb_12",
         .kind = K::HelpButton,
         .caption = "复制全部",
         .tag = "能把查询结果数据窗口内容复制到系统剪贴板上。"},
        {.name = "cbx_4", .kind = K::Check, .caption = "合并近似度", .checked = true},
        {.name = "em_3", .kind = K::Spin, .minimum = 0, .maximum = 99999999, .value = 0},
        {.name = "st_5", .kind = K::Label, .caption = "主序号止"},
        {.name = "em_2", .kind = K::Spin, .minimum = -1, .maximum = 99999999, .value = 0},
        {.name = "st_4", .kind = K::Label, .caption = "主序号起"},
        {.name = "cbx_3", .kind = K::Check, .caption = "点击发声", .checked = true},
        {.name = "cbx_2", .kind = K::Check, .caption = "显示音标 ", .checked = true},
        {.name = "cbx_1", .kind = K::Check, .caption = "不显重词", .checked = true},
        {.name = "st_3", .kind = K::Label, .caption = "近似度:"},
        {.name = "em_1", .kind = K::Spin, .minimum = 1, .maximum = 3, .value = 1},
        {.name = "cb_11", .kind = K::Button, .caption = "排序"},
        {.name = "cb_10", .kind = K::Button, .caption = "清空"},
        {.name = "cb_7", .kind = K::Button, .caption = "取消选中行"},
        {.name = "cb_8", .kind = K::Button, .caption = "向下插入"},
        {.name = "cb_6", .kind = K::Button, .caption = "向上插入"},
        {.name = "cb_2", .kind = K::Button, .caption = "复制"},
        {.name = "cb_1", .kind = K::Button, .caption = "导入"},
        {.name = "cb_9", .kind = K::Button, .caption = "粘贴"},
        {.name = "st_2", .kind = K::Label, .caption = "待查单词（在下表中双击开始查询）"},
        {.name = "st_1", .kind = K::Label, .caption = "查询结果"},
    };
}

// The result's tools follow the word list, as they were made after it.
QList<kvt::Control> resultTools() {
    using K = kvt::ControlKind;
    // These come from a second Controls made after dw_2 exists, so Tab reaches them after the word
    // list. The constructor gives cb_4 the Esc key.
    return {
        {.name = "cb_3", .kind = K::Button, .caption = "另存为"},
        {.name = "cb_4", .kind = K::Button, .caption = "取消(&Q)"},
        {.name = "cb_5",
         .kind = K::HelpButton,
         .caption = "复制答案",
         .tag = "能把查询结果数据窗口中的答案列内容复制到系统剪贴板上。"},
        {.name = "cb_19",
         .kind = K::HelpButton,
         .caption = "重复过滤",
         .tag = "过滤单词重复的记录"},
    };
}
} // namespace

WXscx::WXscx(QWidget* parent) : rt::Window(parent), m_tips(std::make_unique<kvt::Tooltips>()) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("近似查询"));
    // Mouse tracking makes mouseMoveEvent fire without a button held, so plain hovering clears the
    // status hint.
    setMouseTracking(true);

    using K = kvt::ControlKind;
    const kvt::Controls c(this, controlTable());
    ddlb_1 = c.get<QComboBox>("ddlb_1");
    st_7 = c.get<QLabel>("st_7");
    st_6 = c.get<QLabel>("st_6");
    em_4 = c.get<QSpinBox>("em_4");
    cbx_7 = c.get<QCheckBox>("cbx_7");
    cbx_6 = c.get<QCheckBox>("cbx_6");
    cbx_5 = c.get<QCheckBox>("cbx_5");
    cb_12 = c.get<kvt::UoButton>("cb_12");
    cbx_4 = c.get<QCheckBox>("cbx_4");
    em_3 = c.get<QSpinBox>("em_3");
    st_5 = c.get<QLabel>("st_5");
    em_2 = c.get<QSpinBox>("em_2");
    st_4 = c.get<QLabel>("st_4");
    cbx_3 = c.get<QCheckBox>("cbx_3");
    cbx_2 = c.get<QCheckBox>("cbx_2");
    cbx_1 = c.get<QCheckBox>("cbx_1");
    st_3 = c.get<QLabel>("st_3");
    em_1 = c.get<QSpinBox>("em_1");
    cb_11 = c.get<QPushButton>("cb_11");
    cb_10 = c.get<QPushButton>("cb_10");
    cb_7 = c.get<QPushButton>("cb_7");
    cb_8 = c.get<QPushButton>("cb_8");
    cb_6 = c.get<QPushButton>("cb_6");
    cb_2 = c.get<QPushButton>("cb_2");
    cb_1 = c.get<QPushButton>("cb_1");
    cb_9 = c.get<QPushButton>("cb_9");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    // Clicks select here too, or "取消选中行" would have nothing to remove.
    dw_2 = new WordList(
        {.column = QStringLiteral("dz"), .apostropheIsLetter = true, .clickSelection = true}, this);
    dw_2->setObjectName(QStringLiteral("dw_2"));
    const kvt::Controls results(this, resultTools());
    cb_3 = results.get<QPushButton>("cb_3");
    cb_4 = results.get<QPushButton>("cb_4");
    // Esc triggers cb_4, which is connected to close(), so Esc goes through closeQuery() like any
    // other close.
    cb_4->setShortcut(Qt::Key_Escape);
    cb_5 = results.get<kvt::UoButton>("cb_5");
    cb_19 = results.get<kvt::UoButton>("cb_19");
    dw_1 = new rt::GridView(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    // m_rows is parented to the window. rows() dereferences it, so it must exist before any
    // handler runs.
    m_rows = new rt::GridData(fbcxColumns(), this);
    dw_1->setGrid(m_rows);
    dw_1->setGridFont(QFont(kvt::kPlainFace));
    // The footer counts the non-null cells of column da; 12 rows with 2 null answers show 总计:10.
    dw_1->setFooter([](const rt::GridData& g) {
        return QStringLiteral("总计:") + QString::number(g.nonNullCount(g.column("da")));
    });
    // Only whether the row is current changes the background; the row index and column name are
    // ignored.
    dw_1->setCellStyle([](int, const QString&, bool current) {
        return rt::CellLook{currentRowBackground(current)};
    });
    // gb_1 is made last, so it follows the result tools in Tab order; layOut fills it with the
    // permutation controls.
    const kvt::Controls box(this, {{.name = "gb_1", .kind = K::Group, .caption = "排列查询"}});
    gb_1 = box.get<QGroupBox>("gb_1");
    for (QLabel* l : {st_1, st_2})
        l->setStyleSheet(QStringLiteral("color: blue"));
    // The pointer moves over a spin box's own line edit.
    for (QSpinBox* e : {em_2, em_3}) {
        e->setMouseTracking(true);
        e->installEventFilter(this);
        // findChild can return null; then only the spin box itself is watched.
        if (auto* inner = e->findChild<QLineEdit*>()) {
            inner->setMouseTracking(true);
            inner->installEventFilter(this);
        }
    }

    // A double-click asks for the word; typing edits it.
    dw_2->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // query() ignores this double-click if a run is already going.
    connect(dw_2, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { query(row); });
    // All three mode boxes share modeClicked, which unchecks the other two when one is turned on.
    for (QCheckBox* mode : {cbx_5, cbx_6, cbx_7})
        connect(mode, &QCheckBox::clicked, this, [this, mode] { modeClicked(mode); });
    // The list's tools wait while a run goes on.
    const auto listTool = [this](QPushButton* b, void (WordList::*tool)()) {
        // running() is checked at click time, so a click during a run is dropped, not queued. The
        // pointer-to-member lets one lambda serve all six list tools.
        connect(b, &QPushButton::clicked, this, [this, tool] {
            if (!running())
                (dw_2->*tool)();
        });
    };
    listTool(cb_9, &WordList::paste);
    listTool(cb_11, &WordList::sortWords);
    listTool(cb_10, &WordList::clearWords);
    listTool(cb_6, &WordList::insertAbove);
    listTool(cb_8, &WordList::insertBelow);
    listTool(cb_7, &WordList::removeSelected);
    // Copy is wired without the running() check the other list tools have.
    connect(cb_2, &QPushButton::clicked, this, [this] { dw_2->copyWords(); });
    connect(cb_1, &QPushButton::clicked, this, &WXscx::cb_1_clicked);
    connect(cb_19, &QPushButton::clicked, this, &WXscx::cb_19_clicked);
    connect(cbx_1, &QCheckBox::clicked, this, &WXscx::cbx_1_clicked);
    connect(cbx_2, &QCheckBox::clicked, this, &WXscx::cbx_2_clicked);
    connect(cb_12, &QPushButton::clicked, this, &WXscx::cb_12_clicked);
    connect(cb_5, &QPushButton::clicked, this, &WXscx::cb_5_clicked);
    connect(cb_3, &QPushButton::clicked, this, &WXscx::cb_3_clicked);
    // Both cb_4 and Esc go through close(), so closeQuery() still stops the media.
    connect(cb_4, &QPushButton::clicked, this, &QWidget::close);
    // The result grid's modifiers are dropped here; gridClicked plays the word and passes the hit
    // on to m_order.
    connect(
        dw_1, &rt::GridView::clicked, this,
        [this](int row, const rt::GridHit& hit, Qt::KeyboardModifiers) { gridClicked(row, hit); });
    connect(dw_1, &rt::GridView::doubleClicked, this,
            [this](int row, const rt::GridHit&) { gridDoubleClicked(row); });
    // layOut must run last, because it places every control fetched above.
    layOut();
}

WXscx::~WXscx() = default;

// The window has four grid columns: the word list, its tools, the result grid and the options.
// Column 2 stretches three times as much as column 0, so extra width goes about three parts to the
// results and one to the list. Row 1 holds both grids and takes the spare height. Row 2 puts the
// group range under the list and the permutation box under the results.
void WXscx::layOut() {
    auto* listTools = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cb_9, cb_1, cb_2, cb_6, cb_8, cb_7, cb_10, cb_11})
        listTools->addWidget(w);
    listTools->addStretch();

    auto* range = new QGridLayout;
    range->addWidget(st_4, 0, 0);
    range->addWidget(em_2, 0, 1);
    range->addWidget(st_5, 1, 0);
    range->addWidget(em_3, 1, 1);

    // gb_1 owns this layout, so the permutation box arranges its own source combo, its two
    // permutation checks and its limit.
    auto* permutation = new QGridLayout(gb_1);
    permutation->addWidget(st_7, 0, 0);
    permutation->addWidget(ddlb_1, 0, 1);
    permutation->addWidget(cbx_6, 0, 2);
    permutation->addWidget(st_6, 1, 0);
    permutation->addWidget(em_4, 1, 1);
    permutation->addWidget(cbx_7, 1, 2);

    auto* level = new QHBoxLayout;
    level->addWidget(st_3);
    level->addWidget(em_1);
    auto* options = new QVBoxLayout;
    options->addLayout(level);
    for (QWidget* w : std::initializer_list<QWidget*>{cbx_5, cbx_4, cbx_1, cbx_2, cbx_3, cb_19,
                                                      cb_12, cb_5, cb_4, cb_3})
        options->addWidget(w);
    options->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_2, 0, 0, 1, 2);
    grid->addWidget(st_1, 0, 2);
    grid->addWidget(dw_2, 1, 0);
    grid->addLayout(listTools, 1, 1);
    grid->addWidget(dw_1, 1, 2);
    grid->addLayout(options, 1, 3);
    grid->addLayout(range, 2, 0, 1, 2);
    grid->addWidget(gb_1, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 3);
    grid->setRowStretch(1, 1);
    // This default size is replaced in opened() when both stored dimensions are positive.
    resize(1100, 560);
}

void WXscx::opened(const QVariant& param) {
    Globals& G = g();
    // Both stored dimensions must be above 0; a zero width keeps the default 1100 by 560.
    if (G.newwidth1 > 0 && G.newheight1 > 0)
        kvt::fResize(this, QSize(G.newwidth1, G.newheight1));
    // When g_zjzt is set, the lx2 column starts in the phonetic face; otherwise it keeps the plain
    // grid font set in the constructor.
    if (G.g_zjzt)
        dw_1->setColumnFont(QStringLiteral("lx2"), QFont(kvt::kOwnPhoneticFace));
    // Stored for activated(), which fills dw_2 from its da list on the first activation.
    m_param = param.value<PpSt>();
    // Each opening starts on the first source, 数据库.
    ddlb_1->setCurrentIndex(0);
    rt::centre(this);
}

void WXscx::activated() {
    // activated() can come many times. m_filled makes the list fill only once, so later
    // activations keep the user's edits.
    if (m_filled)
        return;
    m_filled = true;
    if (m_param.da.isEmpty())
        dw_2->rows().insertRow(0); // ready for a word to be typed
    else
        dw_2->setWords(m_param.da);
}

bool WXscx::closeQuery() {
    // Stops any word playback and always returns true, so it never vetoes a close.
    sound().closeAllMedia();
    return true;
}

RunOptions WXscx::options() const {
    RunOptions o;
    // The chain gives Full priority over Partial, and Partial over Inside. With no mode box
    // checked, the mode is Approximate.
    o.mode = cbx_6->isChecked()   ? Mode::Full
             : cbx_7->isChecked() ? Mode::Partial
             : cbx_5->isChecked() ? Mode::Inside
                                  : Mode::Approximate;
    o.level = em_1->value();
    o.merge = cbx_4->isChecked();
    o.from = em_2->value();
    o.to = em_3->value();
    o.limit = em_4->value();
    o.hideRepeats = cbx_1->isChecked();
    return o;
}

// The combo index plus one gives the Source: index 0, 数据库, gives Source(1), and index 3 gives
// Source(4).
Source WXscx::source() const {
    return Source(ddlb_1->currentIndex() + 1);
}

// --- the query ----------------------------------------------------------------

void WXscx::query(int row) {
    // A second double-click during a run is ignored.
    if (running())
        return;
    dw_2->acceptText();
    const RunOptions o = options();
    // Only full and partial permutation runs get a LongLoop and a disabled word list.
    const bool permutation = o.mode == Mode::Full || o.mode == Mode::Partial;
    QString message;
    bool closing = false;
    {
        std::optional<rt::LongLoop> loop;
        if (permutation) {
            loop.emplace(this, rt::LongLoop::Guard::None);
            dw_2->setEnabled(false);
        }
        RunHooks hooks;
        // A close asked for meanwhile has been put off by the loop; the run
        // ends at the next candidate so the close can go ahead.
        hooks.step = [this, &loop](qint64 n) {
            // The progress line shows the count n handed in by runQuery, and yield lets the window
            // process events.
            loop->progress(QStringLiteral("正在查询"), n);
            loop->yield();
            // Returning false asks runQuery to stop at the next candidate once a close is waiting.
            return !rt::closePending(this);
        };
        // Source and dictionary path are read through hooks, so runQuery sees the combo and
        // g().zdwj as they are at the moment it asks.
        hooks.source = [this] { return source(); };
        hooks.dictionaryPath = [] { return g().zdwj; };
        // runQuery writes into rows() and keeps its lookups in m_lookup. Its returned text, which
        // may be empty, is shown only after the loop is gone.
        message = runQuery(kvt::sqlca(), rows(), dw_2->word(row), o, m_lookup, hooks);
        if (o.hideRepeats)
            m_order.sortedByWord();
        // The status text is cleared and the list re-enabled, and the pending close is read while
        // the loop still exists.
        if (permutation) {
            loop->status(QString());
            dw_2->setEnabled(true);
            closing = rt::closePending(this);
        }
    }
    // The LongLoop was destroyed at the end of the block above. If a close was waiting, the
    // message box is skipped so the window can close at once.
    if (!closing)
        tell(message);
}

// Turning a mode on disables merge (cbx_4) and level (em_1) and unchecks the other two modes;
// turning it off enables them again. For example, checking cbx_6 while cbx_5 is on leaves only
// cbx_6 checked.
void WXscx::modeClicked(QCheckBox* box) {
    const bool on = box->isChecked();
    cbx_4->setEnabled(!on);
    em_1->setEnabled(!on);
    if (on)
        for (QCheckBox* other : {cbx_5, cbx_6, cbx_7})
            if (other != box)
                other->setChecked(false);
}

void WXscx::cb_1_clicked() {
    if (running())
        return;
    const QString path = WordList::chooseImportFile();
    // An empty path returns without importing anything.
    if (path.isEmpty())
        return;
    // At most 5000 words are taken. The result tells whether the file opened and whether that
    // limit cut the import short.
    const WordList::Import r = dw_2->importFile(path, 5000, true);
    if (!r.opened)
        tell(QStringLiteral("文件不能打开"));
    else if (r.limitReached)
        tell(QStringLiteral("最多只能导入5000个单词"));
}

// --- the result grid ----------------------------------------------------------

void WXscx::cb_19_clicked() {
    // Hides repeated words now, whatever cbx_1 shows.
    if (!running())
        m_order.hideRepeats(rows());
}

// Checking hides repeated words in rows, and unchecking shows them all again; both do nothing
// during a run.
void WXscx::cbx_1_clicked(bool checked) {
    if (running())
        return;
    if (checked)
        m_order.hideRepeats(rows());
    else
        m_order.showAll(rows());
}

// Switches only the lx2 column's font, and this works even during a run.
void WXscx::cbx_2_clicked(bool checked) {
    dw_1->setColumnFont(QStringLiteral("lx2"),
                        QFont(checked ? kvt::kOwnPhoneticFace : kvt::kPlainFace));
}

void WXscx::cb_12_clicked() {
    // Copies the whole result grid; cb_5 below copies only the answer text.
    if (!running())
        rt::gridio::copyToClipboard(rows());
}

void WXscx::cb_5_clicked() {
    if (!running())
        rt::clipboard().setText(answersText(rows()));
}

void WXscx::cb_3_clicked() {
    // The save dialog is offered with xlsx as its format.
    if (!running())
        rt::gridio::saveAsWithDialog(rows(), QStringLiteral("另存为"), true,
                                     rt::gridio::Format::Xlsx);
}

void WXscx::gridClicked(int row, const rt::GridHit& hit) {
    if (running())
        return;
    // Only rows above 0 play, and only with cbx_3 on. A row with an empty da cell returns before
    // m_order sees the click.
    if (row > 0 && cbx_3->isChecked()) {
        const QString word = rows().item(row, QStringLiteral("da")).toString();
        if (word.isEmpty())
            return;
        playWord(word, kWindow);
    }
    // Every other click, on a row or elsewhere, reaches m_order with its hit.
    m_order.headingClicked(rows(), hit);
}

void WXscx::gridDoubleClicked(int row) {
    if (running() || row < 1)
        return;
    // A record id of 0 or below means the row didn't come from the database, so w_fbxs can't open
    // for it. Otherwise w_fbxs runs through exec with that id.
    const qint64 id = recordId(rows(), row);
    if (id <= 0) {
        tell(QStringLiteral("查询源不是来自数据库，不能打开分表显示窗口"));
        return;
    }
    rt::windows().exec(QStringLiteral("w_fbxs"), id);
}

// --- hints --------------------------------------------------------------------

void WXscx::mouseMoveEvent(QMouseEvent* e) {
    // The window has no help text of its own: it clears a field's.
    if (g().g_tsfs == 2)
        rt::statusLine().setMicrohelp(QString());
    rt::Window::mouseMoveEvent(e);
}

// Events from a spin box's inner line edit are treated as coming from the spin box itself.
// Hovering over em_2 or em_3 shows its hint through m_tips in the g_tsfs style. Only em_3 also
// puts kTo on the status line while it has focus, and clears it when focus leaves. Every event
// still passes on to rt::Window.
bool WXscx::eventFilter(QObject* watched, QEvent* e) {
    if (watched->parent() == em_2 || watched->parent() == em_3)
        watched = watched->parent();
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseMove && (watched == em_2 || watched == em_3))
        m_tips->showHint(static_cast<QWidget*>(watched), watched == em_2 ? kFrom : kTo, g().g_tsfs);
    else if (watched == em_3 && type == QEvent::FocusIn)
        rt::statusLine().setMicrohelp(kTo);
    else if (watched == em_3 && type == QEvent::FocusOut)
        rt::statusLine().setMicrohelp(QString());
    return rt::Window::eventFilter(watched, e);
}

} // namespace kvt3::query
