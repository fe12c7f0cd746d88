/*
 * Builds the main window and its review-reminder list and carries both through start-up, refresh
 * and shutdown. WMain places the links and the list at design positions scaled once to the screen.
 * Its first activation and first paint drive m_first, whose steps fill the list, wait for the
 * audio module, set up speech and count output devices. ReviewList wraps a GridData filled by the
 * review query for the program date g().dqsj, hands double clicks, sorts, popups, self-tests,
 * batch changes and the time machine to the review_list helpers, and refreshes through ue_sx.
 */
#include "w_main.h"

#include "frame_dao.h"
#include "menus.h"
#include "review.h"
#include "review_list.h"
#include "settings.h"
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <kvt3/base/speech_setup.h>
#include <kvt3/base/structs.h>

#include <db/database.h>
#include <grid/grid_data.h>
#include <grid/sql_source.h>
#include <rt/busy.h>
#include <rt/clipboard.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/fonts.h>
#include <rt/launcher.h>
#include <rt/menus.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <sound/sound.h>
#include <ui/controls.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace kvt3 {

namespace {

// Design geometry in layout units, for the 1024 x 768 screen.
struct Place {
    // x, y, width and height in layout units, before scaling.
    int x, y, w, h;
};
constexpr Place kSt4{1719, 256, 704, 92};
constexpr Place kDw1{663, 412, 2994, 1568};
constexpr Place kSt2{1111, 2228, 2514, 108};
constexpr Place kSt1{1111, 2128, 2505, 108};

const QString kLink1 = QStringLiteral("https://cn.bing.com/dict/");
const QString kLink2 = QStringLiteral("https://en.wiktionary.org/");

// The real and design screen sizes; before start-up has read them, the design.
struct Screens {
    int newWidth, oldWidth, newHeight, oldHeight;
};
// A stored size of 0 or less falls back to the 1024 x 768 design, so scaling changes nothing until
// start-up has set the sizes.
Screens screens() {
    const Globals& G = g();
    auto orDesign = [](int v, int design) { return v > 0 ? v : design; };
    return {orDesign(G.newwidth1, 1024), orDesign(G.oldwidth, 1024), orDesign(G.newheight1, 768),
            orDesign(G.oldheight, 768)};
}

// Each edge is scaled from the design screen to the real one in layout units, then converted to
// pixels; on the design screen kDw1 stays 2994 by 1568 units.
QRect scaled(const Place& p) {
    const Screens s = screens();
    return QRect(unitsToPixelsX(scaleX(p.x, s.newWidth, s.oldWidth)),
                 unitsToPixelsY(scaleY(p.y, s.newHeight, s.oldHeight)),
                 unitsToPixelsX(scaleX(p.w, s.newWidth, s.oldWidth)),
                 unitsToPixelsY(scaleY(p.h, s.newHeight, s.oldHeight)));
}

// The reminder link; the list is made after it.
QList<kvt::Control> reminderLink() {
    using K = kvt::ControlKind;
    return {
        {.name = "st_4", .kind = K::Label, .caption = "复习提醒", .face = "Arial", .points = 10}};
}

// The dictionary links, made after the list.
QList<kvt::Control> dictionaryLinks() {
    using K = kvt::ControlKind;
    return {{.name = "st_2",
             .kind = K::Label,
             .caption = "英文维基词典：" + kLink2,
             .face = "宋体",
             .points = 12,
             .bold = true},
            {.name = "st_1",
             .kind = K::Label,
             .caption = "在线词典：" + kLink1,
             .face = "宋体",
             .points = 12,
             .bold = true}};
}

} // namespace

int scaleX(int units, int newWidth, int oldWidth) {
    // The product is taken in 64 bits before dividing, and the quotient is cut toward zero into a
    // 16-bit integer: 2994 units on a 1280-wide screen give 2994 * 1280 / 1024 = 3742.5, stored as
    // 3742.
    return qint16(qint64(units) * newWidth / double(oldWidth));
}
int scaleY(int units, int newHeight, int oldHeight) {
    return qint16(qint64(units) * newHeight / double(oldHeight));
}
ListWidths listColumnWidths(int newWidth, int newHeight, int oldWidth) {
    // They follow the screen's height over the design width, as they always did.
    const int narrow = int(qint64(newHeight) * 600 / oldWidth);
    // With height 768 and design width 1024, narrow above is 768 * 600 / 1024 = 450 and date is
    // 525.
    const int date = int(qint64(newHeight) * 700 / oldWidth);
    const int list = scaleX(kDw1.w, newWidth, oldWidth);
    // The fields are number, title, count and date; the title takes what is left of the list, 2994
    // - 2 * 450 - 525 = 1569 units in that example.
    return {narrow, list - 2 * narrow - date, narrow, date};
}

ReviewList* mainList() {
    auto* main = rt::windows().find<WMain>(QStringLiteral("w_main"));
    // Null when the main window is not open.
    return main ? main->dw_1 : nullptr;
}

// --- the review-reminder list ------------------------------------------------

ReviewList::ReviewList(WMain* main) : rt::GridView(main), m_main(main) {
    setObjectName(QStringLiteral("dw_1"));
    // m_data is a child of the view, so it lives exactly as long as the list.
    m_data = new rt::GridData(reviewColumns(), this);
    setGrid(m_data);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    horizontalHeader()->setFont(arial);
    setFooter([](const rt::GridData& d) { return QStringLiteral("总数：%1").arg(d.rowCount()); });
    // The style reads g().dqsj and g().fxd on each call, so a new program date recolours cells
    // without rebinding.
    setCellStyle([this](int row, const QString& column, bool isCurrent) {
        return reviewCellLook(*m_data, row, column, isCurrent, g().dqsj, g().fxd);
    });
    setMouseTracking(true);
    // The hit is ignored: the learning window starts from the current row.
    connect(this, &rt::GridView::doubleClicked, this,
            [this](int, const rt::GridHit&) { doubleClickedRow(currentRow()); });
    connect(this, &rt::GridView::headerClicked, this, &ReviewList::sortByHeader);
    connect(this, &rt::GridView::rightButtonDown, this,
            [this](int, const rt::GridHit&) { showPopup(); });
    connect(this, &rt::GridView::mouseMoved, this, [](int, const rt::GridHit&) {
        rt::statusLine().setMicrohelp(QStringLiteral(
            "要复习数据窗口中显示的某组单词,可直接在其对应的行双击,就可打开背单词窗口。"
            "当天要复习的以粉红色显示。右击能弹出菜单。"));
    });
}

void ReviewList::retrieve() {
    // The query is built from the program date, the review offsets and the pass total xxcs, then
    // run on the shared connection into m_data.
    const dao::Query q = dao::reviewList(g().dqsj, g().fxd, m_main->xxcs);
    rt::SqlSource(q.sql, q.values).retrieve(*m_data, kvt::sqlca());
}

QList<int> ReviewList::dueGroups() const {
    return kvt3::dueGroups(*m_data, g().dqsj, g().fxd);
}

QColor ReviewList::xhColour(int row) const {
    return reviewCellLook(*m_data, row, QStringLiteral("xh"), false, g().dqsj, g().fxd).background;
}

void ReviewList::ue_sx() {
    // The program date is set before retrieving, because both the query and the due colours read
    // it.
    g().dqsj = rt::Clock::today().addDays(m_main->ddts);
    retrieve();
    rt::statusLine().setDefaultText(defaultStatusText(m_main->ddts));
}

void ReviewList::doubleClickedRow(int row) {
    if (const auto st = reviewStart(*m_data, row, g().dqsj, g().fxd))
        rt::windows().open(QStringLiteral("w_kvt"), QVariant::fromValue(*st));
}

void ReviewList::sortByHeader(const QString& column) {
    if (column.isEmpty())
        return;
    // ib_flag lives in the main window and flips after each sort, so successive clicks alternate
    // direction whichever column is clicked.
    m_data->sort(column, m_main->ib_flag);
    m_main->ib_flag = !m_main->ib_flag;
}

void ReviewList::showPopup() {
    // The menu is built fresh for each popup and deleted when showPopup returns.
    std::unique_ptr<QMenu> menu(makeListMenu(m_main));
    rt::popup(menu.get());
}

void ReviewList::openSelfTest(const QList<int>& rows) {
    // The words of each selected group are added to one self-test, in the rows' order.
    DccsSt st;
    for (int xh : selfTestGroups(*m_data, rows))
        addGroupWords(st, xh);
    rt::windows().open(QStringLiteral("w_dccs"), QVariant::fromValue(st));
}

void ReviewList::ue_item1() {
    openSelfTest({currentRow()}); // none: an empty test
}

void ReviewList::ue_item2() {
    QList<int> rows;
    // Every row from 1 to rowCount goes to the test.
    for (int row = 1; row <= m_data->rowCount(); ++row)
        rows << row;
    openSelfTest(rows);
}

void ReviewList::ue_item3() {
    // Needs a current row; w_zbxs then runs through exec with that row's group number.
    if (currentRow() < 1)
        return;
    rt::windows().exec(QStringLiteral("w_zbxs"),
                       m_data->item(currentRow(), QStringLiteral("xh")).toLongLong());
}

void ReviewList::us_plxg() {
    const auto ask = [] { return rt::windows().exec(QStringLiteral("w_plxg")); };
    // The list is refreshed only when the change ran; a refused or cancelled change leaves it as
    // retrieved.
    if (changeListedGroups(kvt::sqlca(), *m_data, ask, rt::Clock::today(), g().dqsj, g().fxd,
                           rt::boxes()))
        ue_sx();
}

void ReviewList::us_sgjq() {
    // The time machine's answer replaces the day offset ddts, and ue_sx moves the program date and
    // refreshes.
    m_main->ddts = timeMachineOffset(rt::windows().exec(QStringLiteral("w_sgjq")), m_main->ddts);
    ue_sx();
}

void ReviewList::us_zz() {
    // Resetting ddts to 0 brings the program date back to today before the message shows it.
    m_main->ddts = 0;
    ue_sx();
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("本软件当前日期改成和操作系统日期一致:") +
                                               rt::dateText(g().dqsj));
}

// --- the main window ---------------------------------------------------------

WMain::WMain(QWidget* parent)
    : rt::MainWindow(parent),
      m_first({[this] { fillList(); },
               // The speech engine comes with the audio module, loaded once
               // the window is drawn.
               [this](std::function<void()> step) { kvt::whenAudioLoaded(this, std::move(step)); },
               [] { return setUpSpeech(rt::Profile(g().profile), g()); },
               [] {
                   // Counts only while the value is still -1, so a count made earlier is kept.
                   if (g().lui_numdevs < 0)
                       g().lui_numdevs = sound().outputDeviceCount();
               }}) {
    setWindowTitle(QStringLiteral("Vorimo"));
    // m_client is the background; the event filter turns its double click, right press and mouse
    // moves into actions.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("mdi_1"));
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    st_4 = kvt::Controls(m_client, reminderLink()).get<QLabel>("st_4");
    st_4->setStyleSheet(
        QStringLiteral("QLabel { color: palette(link) } QLabel:disabled { color: gray }"));
    st_4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Constructed with WMain so it keeps m_main, then reparented onto the client area where it is
    // drawn.
    dw_1 = new ReviewList(this);
    dw_1->setParent(m_client);
    const kvt::Controls links(m_client, dictionaryLinks());
    st_2 = links.get<QLabel>("st_2");
    st_1 = links.get<QLabel>("st_1");
    // White cannot be read on the button face the links stand on.
    for (QLabel* link : {st_2, st_1})
        link->setStyleSheet(QStringLiteral("QLabel { color: palette(link) }"));
    // A label has no cursor or click of its own: the links get both here.
    for (QLabel* link : {st_4, st_2, st_1}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    // Live only when its window exists, like the menu items.
    if (!rt::windows().has(QStringLiteral("w_fxzq"))) {
        // With the reminder link disabled and given an arrow cursor, the event filter ignores its
        // clicks.
        st_4->setEnabled(false);
        st_4->setCursor(Qt::ArrowCursor);
    }

    m_status = kvt::Controls(this, {{.name = "st_status", .kind = kvt::ControlKind::Label}})
                   .get<QLabel>("st_status");
    statusBar()->addWidget(m_status, 1);
    m_status->setText(rt::statusLine().shown());
    // The status label mirrors every change of the shared status line, starting from what it shows
    // now.
    connect(&rt::statusLine(), &rt::StatusLine::changed, m_status, &QLabel::setText);

    auto* toolbar = addToolBar(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    buildMainMenu(this, menuBar(), toolbar);
}

void WMain::opened(const QVariant&) {
    layOut();
    // The sound stack loads after the first paint; its devices are counted
    // when it arrives, or by the first play that comes sooner.
    g().lui_numdevs = kvt::audioLoaded() ? sound().outputDeviceCount() : -1;
    rt::maximise(this);
}

// The frame keeps its controls where the design puts them, scaled once to the
// screen by its own rule; they do not follow the window's size.
void WMain::layOut() {
    // The scaled geometry is the same on every call, so a resize puts the controls back rather
    // than stretching them.
    st_4->setGeometry(scaled(kSt4));
    dw_1->setGeometry(scaled(kDw1));
    st_2->setGeometry(scaled(kSt2));
    st_1->setGeometry(scaled(kSt1));
}

void WMain::resizeEvent(QResizeEvent* e) {
    rt::MainWindow::resizeEvent(e);
    layOut();
}

void WMain::activated() {
    m_first.activated();
}

void WMain::fillList() {
    Globals& G = g();
    // xxcs is computed from the configured text xxcs1 before retrieve passes it to the query.
    xxcs = passTotal(G.xxcs1);
    const Screens s = screens();
    const ListWidths w = listColumnWidths(s.newWidth, s.newHeight, s.oldWidth);
    dw_1->setColumnWidth(QStringLiteral("xh"), unitsToPixelsX(w.xh));
    // The frame takes a few pixels that the design's units did not.
    const int others = unitsToPixelsX(w.xh) + unitsToPixelsX(w.cs) + unitsToPixelsX(w.sj);
    // The title column takes the smaller of its design width and what the list's inner width
    // leaves after the other three, so the four columns fit inside the frame.
    dw_1->setColumnWidth(QStringLiteral("bt"),
                         qMin(unitsToPixelsX(w.bt), unitsToPixelsX(w.xh + w.bt + w.cs + w.sj) -
                                                        2 * dw_1->frameWidth() - others));
    dw_1->setColumnWidth(QStringLiteral("cs"), unitsToPixelsX(w.cs));
    dw_1->setColumnWidth(QStringLiteral("sj"), unitsToPixelsX(w.sj));
    // dqsj is set to today plus ddts before the first retrieve reads it.
    G.dqsj = rt::Clock::today().addDays(ddts);
    dw_1->retrieve();
}

bool WMain::event(QEvent* e) {
    // The base handler runs first; the first-paint signal is a side effect and never changes the
    // result.
    const bool done = rt::MainWindow::event(e);
    // The window has been drawn once it has handled its first update request.
    if (e->type() == QEvent::UpdateRequest)
        m_first.painted();
    return done;
}

bool WMain::closeQuery() {
    // Each tool window runs its own close check; a busy one is not destroyed.
    for (const char* name : {"w_kvt", "w_fbcx", "w_dr", "w_drwb", "w_dresd", "w_zbcaxun",
                             "w_choose_receiver", "w_dccs", "w_xscx"})
        rt::windows().close(QString::fromLatin1(name));
    // While a guarded loop runs the close is refused and nothing more happens; otherwise the
    // clipboard is cleared and speech released before the immediate halt.
    if (rt::guardedLoops() > 0)
        return false; // a guarded loop runs: refused without a message
    rt::clipboard().clear();
    releaseSpeech();
    rt::halt(rt::HaltMode::Immediate);
}

void WMain::closing() {
    // Disconnects the database, then removes the font file the login added, if it exists.
    kvt::disconnectDatabase();
    const QString font = QDir(rt::programFolder()).filePath(QStringLiteral("font/Kvtphone.ttf"));
    if (QFile::exists(font))
        rt::removeFontFile(font);
}

void WMain::setmicrohelp(const QString& text) {
    rt::statusLine().setMicrohelp(text);
}

void WMain::doubleclicked() {
    // An empty KvtSt opens the learning window with no groups chosen.
    rt::windows().open(QStringLiteral("w_kvt"), QVariant::fromValue(KvtSt{}));
}

void WMain::showHelp() {
    // The help ships as HTML, so the file and the message name help.html.
    const QString path = QDir(rt::programFolder()).filePath(QStringLiteral("help.html"));
    // An opener can only say it started, so the file is looked for first.
    if (!QFile::exists(path) || !rt::launcher().openWithAssociatedProgram(path))
        rt::messageBox(QStringLiteral("提示"),
                       QStringLiteral("在路径") + rt::programFolder() +
                           QStringLiteral("中没有help.html文件"),
                       rt::Icon::Information);
}

bool WMain::eventFilter(QObject* watched, QEvent* e) {
    // On the background a left double click opens learning and a right press pops the background
    // menu; handled events return true so nothing else sees them.
    if (watched == m_client) {
        if (e->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            doubleclicked();
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            std::unique_ptr<QMenu> menu(makeBackgroundMenu(this));
            rt::popup(menu.get());
            return true;
        }
        // Mouse moves only set the help text and go on to the base filter.
        if (e->type() == QEvent::MouseMove)
            rt::statusLine().setMicrohelp(
                QStringLiteral("在主窗口空白处双击，可打开背单词窗口（初记）。右击能弹出菜单。"));
    } else if (e->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // On the links only a left release acts; a disabled reminder link falls through to the
        // base filter.
        if (watched == st_4 && st_4->isEnabled()) {
            rt::windows().open(QStringLiteral("w_fxzq"));
            return true;
        }
        if (watched == st_1 || watched == st_2) {
            // st_1 opens kLink1 and st_2 opens kLink2 with the associated program.
            rt::launcher().openWithAssociatedProgram(watched == st_1 ? kLink1 : kLink2);
            return true;
        }
    }
    return rt::MainWindow::eventFilter(watched, e);
}

} // namespace kvt3
