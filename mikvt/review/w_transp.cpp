/*
 * Runs the small topmost word window. opened sets the paths, reads the profile, and sets up
 * speech. For a database source (sjms 1 or 2) it connects only for the load. It then loads the
 * list into dw_new, registers the hot keys and starts the timer on the first row. DisplayCycle
 * holds the position and what is on screen. Each step first calls prepareCycle to refresh the mute
 * flag, screen width and window x, then moves the cycle, then calls applyView. Label mouse events
 * go through eventFilter to mouseOn. loadDue fills m_notRaised, and ue_addcs raises the study
 * counts from it. closing writes the row and position back.
 */
#include "w_transp.h"

#include "commands.h"
#include "sources.h"
#include "status_tip.h"
#include "study_count.h"
#include "text_source.h"
#include "word_book.h"

#include <mikvt/base/errors.h>
#include <mikvt/base/globals.h>

#include <grid/grid_io.h>
#include <media/audio.h>
#include <media/media.h>
#include <media/speech_setup.h>
#include <rt/clock.h>
#include <rt/environment.h>
#include <rt/fonts.h>
#include <rt/hotkeys.h>
#include <rt/menus.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <rt/timing.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/controls.h>
#include <ui/faces.h>

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace mikvt {

void profr(WindowSettings& w, const QString& databasePath) {
    Globals& G = g();
    // With no profile the user picks one. Picking none shows a box and calls halt, so G.profile is
    // only replaced by a chosen path.
    if (!QFile::exists(G.profile)) {
        rt::FileRequest r;
        r.title = QStringLiteral("打开文件");
        r.filters = {{QStringLiteral("初始化文件"), QStringLiteral("*.ini")}};
        r.defaultExtension = QStringLiteral("*.ini");
        r.initialName = G.profile;
        r.overwritePrompt = false;
        const rt::FileChoice c = rt::fileDialogs().openFile(r);
        if (!c.chosen()) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("无法打开初始化文件"),
                           rt::Icon::Information);
            rt::halt(rt::HaltMode::Immediate);
        }
        G.profile = c.path;
    }
    readSettings(rt::Profile(G.profile), G, w);
    // readSettings has filled w by now, so w.first reflects the profile just read, not a default.
    if (w.first) {
        // What the registration did shows at the first connect.
        kvt::registerDataSource(G.dns_name1, databasePath);
        writeSetting(QStringLiteral("Start"), QStringLiteral("First"), QStringLiteral("false"),
                     QStringLiteral("w_transp"));
    }
}

namespace {

// The meaning, the phonetic transcription and the word, in the order they
// are made.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    QList<kvt::Control> rows;
    // The names must match the ones looked up in the constructor. All three start in the same
    // face: opened may switch st_3 to the own phonetic face, and applyView sets each point size.
    for (const char* name : {"st_4", "st_3", "st_2"})
        rows += {.name = name, .kind = K::Label, .face = "Arial", .points = 12, .bold = true};
    return rows;
}

// Places a text at its place in the design's units.
void place(QWidget* w, int x, int y, int width, int height) {
    // Each axis is converted on its own, so x and width use the horizontal scale and y and height
    // the vertical one.
    w->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(width),
                   rt::unitsToPixelsY(height));
}

} // namespace

WTransp::WTransp(QWidget* parent)
    : rt::Window(parent), dw_new(makeWordList()), m_cycle(std::make_unique<DisplayCycle>(*dw_new)) {
    rt::setFrameless(this, true);
    resize(rt::unitsToPixelsX(DesignWidth), rt::unitsToPixelsY(DesignHeight));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    const kvt::Controls c(this, controlTable());
    st_4 = c.get<QLabel>("st_4");
    st_3 = c.get<QLabel>("st_3");
    st_2 = c.get<QLabel>("st_2");
    // In design units the meaning sits below, spanning nearly the whole width (x 69, y 140). The
    // word is on the left of the top line and the phonetic on its right at x 1024.
    place(st_4, 69, 140, 1426, 96);
    place(st_3, 1024, 32, 475, 96);
    place(st_2, 69, 32, 901, 96);
    // The cycle calls back here when a word is to be spoken.
    m_cycle->pronounce = [this](const QString& word) { pronounce(word); };
    setMouseTracking(true);
    rt::enableDragToMove(this);
    // Tracking plus the filter send moves and clicks over a text to eventFilter, not to the
    // window.
    for (QLabel* l : {st_2, st_3, st_4}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
}

WTransp::~WTransp() = default;

kvt::DbResult WTransp::ljsjk() {
    Globals& G = g();
    // The connector is built once, from the source name and ls_database as they stand at that
    // moment. Later changes to either are not picked up. Called from opened, ls_database is
    // already set.
    if (!m_sourceSet) {
        m_source = kvt::DataSourceConnector({G.dns_name1, ls_database});
        m_sourceSet = true;
    }
    // AutoCommit is read again on each connect and defaults to "true".
    autoCommit = rt::Profile(G.profile).readString(
        QStringLiteral("ODBC"), QStringLiteral("AutoCommit"), QStringLiteral("true"));
    return m_source.connect();
}

void WTransp::opened(const QVariant&) {
    Globals& G = g();
    // The program date is fixed at start. loadDue reads by it, and closing stores it as lssj.
    G.dqsj = rt::Clock::today();
    rt::setProgramFolder(QDir::currentPath());
    const QDir folder(rt::programFolder());
    ls_database = folder.filePath(QStringLiteral("kvt.db"));
    G.profile = folder.filePath(QStringLiteral("micfg.ini"));
    const QString font = folder.filePath(QStringLiteral("font/Kvtphone.ttf"));
    meword = folder.filePath(QStringLiteral("data/生词本.txt"));
    if (QFile::exists(font))
        G.g_zjzt = rt::addFontFile(font) >= 0;
    if (G.g_zjzt)
        kvt::setFaceFamily(st_3, kvt::kOwnPhoneticFace);
    // The design size is the normal size that doubleclicked switches back to.
    ii_width = DesignWidth;
    ii_height = DesignHeight;
    // profr must run before anything below reads G's settings (sftm, wbwj, sjms, index1, jg).
    profr(settings, ls_database);
    rt::setOpacity(this, G.sftm == 1 ? 0.5 : 1.0);
    // A path with a drive or a leading slash is taken as it stands.
    G.str_savename =
        QDir::isAbsolutePath(G.wbwj) ? G.wbwj : folder.filePath(QStringLiteral("data/") + G.wbwj);
    // The callback keeps index1 current with the set-up and reports any speech fault under
    // "ttsini".
    const kvt::SpeechSetUp s = kvt::setUpSpeech(
        rt::Profile(G.profile), {.selectOutput = false, .warmUpWithoutVoice = true},
        [](const kvt::SpeechResult& r, const kvt::SpeechSetUp& now) {
            g().index1 = now.index1;
            speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("ttsini"));
        });
    G.index1 = s.index1;
    // Only the due-group and range sources need the database, and the connection is held just for
    // loadWords.
    const bool database = G.sjms == 1 || G.sjms == 2;
    if (database)
        ljsjk();
    // At start the word and phonetic show and the meaning is hidden.
    st_2->show();
    st_3->show();
    st_4->hide();
    move(rt::positionFromUnits({settings.winx, settings.winy}));
    rt::setTopMost(this, true);
    // The stored row is taken as is; showFirstRow moves one outside 1..dwrs back to 1.
    m_cycle->reci = settings.reci;
    loadWords();
    if (database)
        kvt::disconnectDatabase();
    // ue_colo is run by name, as the settings windows run it.
    rt::trigger(this, "ue_colo");
    regkey();
    // When muted, no device count is taken and no voice is chosen.
    if (!G.g_jy) {
        lui_numdevs = kvt::sound().outputDeviceCount();
        selectSpeech();
    }
    showFirstRow();
    rt::windows().close(QStringLiteral("w_rjfm"));
}

// The due groups of the program date; false when none is due.
bool WTransp::loadDue() {
    const Globals& G = g();
    // A failed read goes to cursorFailed, and the code goes on with whatever groups came back.
    const DueRead due = wfxzq(kvt::sqlca(), G.dqsj, G.fxd);
    if (!due.result.ok)
        cursorFailed(due.result.code);
    if (due.groups.isEmpty())
        return false;
    // The list is reset only when a group is due, so a false return leaves the list on screen
    // untouched.
    dw_new->reset();
    dueGroups = due.groups;
    // A copy, so raiseStudyCounts can take groups off it without touching dueGroups.
    m_notRaised = dueGroups;
    zxh.clear();
    // zxh lists the group numbers in due order. Due groups with xh 3 and 7 give zxh [3, 7] and
    // zxhgs 2.
    for (const kvt::DueGroup& d : dueGroups)
        zxh << d.xh;
    zxhgs = int(zxh.size());
    const LoadResult r = fxsjload(kvt::sqlca(), dueGroups, zxhgs, *dw_new);
    if (!r.ok)
        cursorFailed(r.code);
    return true;
}

void WTransp::loadWords() {
    Globals& G = g();
    // closing compares this to G.sjms, so a source changed after the load keeps its own stored
    // row.
    m_loadedSource = G.sjms;
    const auto range = [&] {
        const LoadResult r = gtfzload(kvt::sqlca(), G.gtfz, *dw_new, zxh);
        if (!r.ok)
            cursorFailed(r.code);
    };
    switch (G.sjms) {
    case 1:
        // With nothing due, f1t2 marks the fall-back to the range, and the range is loaded
        // instead.
        if (!loadDue()) {
            G.f1t2 = true;
            range();
        }
        break;
    case 2:
        G.f1t2 = false;
        range();
        break;
    case 3:
        // A file cut short gives the rows read before the fault, silently.
        if (QFile::exists(G.str_savename))
            txtload(*dw_new, G.str_savename);
        else
            rt::messageBox(QStringLiteral("错误提示"),
                           QStringLiteral("找不到文件:") + G.str_savename +
                               QStringLiteral("。请正确配制后重新启动本程序"),
                           rt::Icon::Information);
        break;
    // Any other source loads nothing, and showFirstRow then shows "无数据".
    default:
        break;
    }
}

int WTransp::sjms1() {
    Globals& G = g();
    G.sjms = 1;
    // zxh, dueGroups and m_notRaised are cleared before loadDue. So with nothing due, 0 returns
    // and the old list stays on screen with none of it due or raisable.
    zxh.clear();
    zxhgs = 0;
    // The list on screen stays, but nothing of it is due on that day.
    dueGroups.clear();
    m_notRaised.clear();
    if (!loadDue())
        return 0;
    G.f1t2 = false;
    // A fresh due list can be raised again, and the display starts over at row 1 with no group
    // open.
    yadd = false;
    G.reci1 = 1;
    m_cycle->reci = 1;
    m_cycle->gopen = false;
    return 1;
}

// A failed choice goes to the error handler and the set-up goes on: the
// window must not stall behind the cover.
void WTransp::selectSpeech() {
    kvt::Speech* tts = kvt::currentSpeech();
    if (!tts)
        return; // no engine: nothing to choose
    const Globals& G = g();
    // Below 1 the set-up found no engine, voice or output, or no such voice:
    // there is nothing to choose, and the stored voice stays for next time.
    if (G.index1 < 1)
        return;
    // The output is only chosen once the voice was chosen.
    kvt::SpeechResult r = tts->selectVoice(G.index1);
    if (r.ok())
        r = tts->selectOutput(G.index2);
    // The first failure ends the choice, as one box.
    if (!r.ok())
        speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("open"));
}

void WTransp::prepareCycle() {
    DisplayCycle& c = *m_cycle;
    // Refreshed before each step because the mute can toggle and the window can be dragged between
    // steps.
    c.muted = g().g_jy;
    c.screenWidth = rt::pixelsToUnitsX(g().newwidth1);
    c.windowX = rt::pixelsToUnitsX(x());
}

void WTransp::showFirstRow() {
    DisplayCycle& c = *m_cycle;
    WordView& v = c.view;
    if (dwrs() < 1) {
        v.st2 = QStringLiteral("无数据");
        applyView();
        return;
    }
    // Example: a stored row of 50 with 30 rows loaded starts at row 1.
    if (c.reci > dwrs() || c.reci < 1)
        c.reci = 1;
    prepareCycle();
    autowidth(v, *dw_new, c.reci, c.screenWidth, c.windowX);
    const QString da = dw_new->item(c.reci, Da).toString();
    // A number in da marks a group's header row: "3" shows as "第3组" and makes fzxh 3. Any other da
    // is a word, and its phonetic shows only when it has one.
    if (readsAsNumber(da)) {
        v.st2 = QStringLiteral("第") + da + QStringLiteral("组");
        c.fzxh = numberValue(da);
    } else {
        v.st2 = da;
        const QString yb = dw_new->item(c.reci, Yb).toString();
        if (!yb.isEmpty()) {
            v.st3 = yb;
            v.st3Visible = true;
        }
    }
    applyView();
    // The display then moves on every jg interval.
    setTimer(g().jg);
}

void WTransp::timer() {
    prepareCycle();
    m_cycle->tick();
    applyView();
}

void WTransp::pronounce(const QString& word) {
    const Globals& G = g();
    kvt::PlayContext ctx = kvt::PlayContext::companion();
    ctx.programFolder = rt::programFolder();
    ctx.fwav = G.fwav;
    ctx.fmp3 = G.fmp3;
    ctx.index1 = G.index1;
    ctx.index2 = G.index2;
    ctx.numDevs = lui_numdevs;
    ctx.tts = kvt::currentSpeech();
    ctx.sound = &kvt::sound();
    kvt::SpeechResult r;
    // choosePlayer decides from the wav and mp3 settings which player speaks the word.
    switch (choosePlayer(G.fwav, G.fmp3)) {
    case Player::Tts:
        r = kvt::pltts(ctx, word);
        break;
    case Player::Wav:
        r = kvt::plawav(ctx, word, G.fwav);
        break;
    case Player::Mp3:
        r = kvt::plmp3(ctx, word);
        break;
    case Player::WavMp3:
        r = kvt::pwavmp3(ctx, word);
        break;
    }
    // Every result, success included, is handed to speechError under "timer".
    speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("timer"));
}

void WTransp::applyView() {
    const WordView& v = m_cycle->view;
    // The font is reset only when the size differs. Fixed positions come from m_places; widths,
    // texts, visibility and sizes come from the view.
    const auto place = [](QLabel* l, int x, int y, int w, int h, int points, const QString& text,
                          bool shown) {
        l->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(w),
                       rt::unitsToPixelsY(h));
        if (l->font().pointSize() != points) {
            QFont f = l->font();
            f.setPointSize(points);
            l->setFont(f);
        }
        l->setText(text);
        l->setVisible(shown);
    };
    const ViewPlaces& p = m_places;
    place(st_2, p.st2X, p.st2Y, v.st2Width, p.st2Height, v.wordPoints, v.st2, v.st2Visible);
    // The phonetic's x comes from the view, not m_places, so it can follow the word's width.
    place(st_3, v.st3X, p.st3Y, v.st3Width, p.st3Height, v.wordPoints, v.st3, v.st3Visible);
    place(st_4, p.st4X, p.st4Y, v.st4Width, v.st4Height, v.meaningPoints, v.st4, v.st4Visible);
    // The window is resized last, to the size the view asks for.
    resize(rt::unitsToPixelsX(v.width), rt::unitsToPixelsY(v.height));
}

void WTransp::mousemove() {
    // The timer is stopped here and restarted at the end, so the display waits a whole interval
    // after the pointer moves.
    setTimer(0);
    const int rows = dwrs();
    if (rows < 1)
        return;
    const int reci = m_cycle->reci;
    const bool meaning = st_4->isVisibleTo(this);
    const QDate today = rt::Clock::today();
    // While the meaning shows, the cycle already points one past the row on screen. So with reci 5
    // and the meaning visible, both tips describe row 4, and with reci 1 no tip is added.
    if (meaning && reci > 1)
        invo_tooltip.addTool(st_4, usmess(g(), rows, reci - 1, today));
    if (!meaning && reci >= 1)
        invo_tooltip.addTool(st_2, usmess(g(), rows, reci, today));
    else if (meaning && reci >= 2)
        invo_tooltip.addTool(st_2, usmess(g(), rows, reci - 1, today));
    setTimer(g().jg);
}

void WTransp::mouseMoveEvent(QMouseEvent* e) {
    mousemove();
    rt::Window::mouseMoveEvent(e);
}

bool WTransp::eventFilter(QObject* watched, QEvent* e) {
    const MouseTarget target = watched == st_2   ? MouseTarget::Word
                               : watched == st_3 ? MouseTarget::Phonetic
                               : watched == st_4 ? MouseTarget::Meaning
                                                 : MouseTarget::Window;
    // Only the three texts are handled here; anything else watched goes to the window's own
    // filter.
    if (target == MouseTarget::Window)
        return rt::Window::eventFilter(watched, e);
    // m is read only in the three button cases, where the event is a mouse event.
    const auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // A press on a text neither drags the window nor reaches it.
        if (m->button() == Qt::RightButton)
            mouseOn(target, MouseEvent::RightPress);
        return true;
    case QEvent::MouseButtonRelease:
        // After a double-click the next left release is taken as the end of it, not a click.
        // Press, release, double-click, release gives one Click and one DoubleClick.
        if (m->button() == Qt::LeftButton && !std::exchange(m_afterDouble, false))
            mouseOn(target, MouseEvent::Click);
        return true;
    case QEvent::MouseButtonDblClick:
        if (m->button() == Qt::LeftButton) {
            m_afterDouble = true;
            mouseOn(target, MouseEvent::DoubleClick);
        }
        return true;
    case QEvent::MouseMove:
        // Over a text the pointer is not over the window: the word's tip is
        // held back while the cycle is paused, the meaning's always shows.
        if (target == MouseTarget::Word)
            invo_tooltip.withhold(st_2, m_cycle->ypause);
        return true;
    default:
        return false;
    }
}

void WTransp::mouseOn(MouseTarget target, MouseEvent event) {
    // mouseAction chooses the action from where the mouse is, what it did, and whether the cycle
    // is paused.
    switch (mouseAction(target, event, m_cycle->ypause)) {
    case MouseAction::NextStep:
        prepareCycle();
        // nplay moves the cycle one step forward, as a tick does.
        m_cycle->nplay();
        applyView();
        break;
    case MouseAction::SwitchView:
        doubleclicked();
        break;
    case MouseAction::Popup:
        mpop();
        break;
    case MouseAction::Drag: // the window's own drag filter does it
    case MouseAction::None:
        break;
    }
}

void WTransp::mousePressEvent(QMouseEvent* e) {
    // A right press on the window itself asks for the menu. The base handler still gets the press,
    // so dragging keeps working.
    if (e->button() == Qt::RightButton)
        mouseOn(MouseTarget::Window, MouseEvent::RightPress);
    rt::Window::mousePressEvent(e);
}

void WTransp::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        mouseOn(MouseTarget::Window, MouseEvent::DoubleClick);
    rt::Window::mouseDoubleClickEvent(e);
}

void WTransp::doubleclicked() {
    const Globals& G = g();
    const QSize screen(rt::pixelsToUnitsX(G.newwidth1), rt::pixelsToUnitsY(G.newheight1));
    // switchView toggles between the normal view and the enlarged one, using the screen and the
    // design size in units. When it gives a new x, the window moves only horizontally.
    m_places = switchView(m_cycle->autow, m_cycle->view, screen, QSize(ii_width, ii_height));
    if (m_places.windowX)
        move(rt::unitsToPixelsX(*m_places.windowX), y());
    applyView();
}

void WTransp::ue_addcs() {
    if (yadd) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("增加次数已成功，不能再增加"),
                       rt::Icon::Information);
        return;
    }
    // Only the due groups loaded are raised: a range or a text list has none.
    if (m_notRaised.isEmpty())
        return;
    ljsjk();
    // The display pauses while the raise and its box are up.
    m_cycle->ypause = true;
    setTimer(0);
    const CountRaise r = raiseStudyCounts(kvt::sqlca(), m_notRaised);
    // The connection is closed before any box opens, so nothing holds the database while the user
    // reads.
    kvt::disconnectDatabase();
    if (!r.ok()) {
        rt::messageBox(QStringLiteral("更新次数出错"), r.error, rt::Icon::Information);
        // After a failure the unraised groups stay in m_notRaised and the menu item stays enabled,
        // so the raise can be given again.
        yadd = false;
        return;
    }
    // Nothing raised is no success; the groups moved on are off the list anyway.
    yadd = r.raised > 0;
    const RaiseWords said = raiseWords(r);
    // Cancel is the default button. OK resumes the display; Cancel, or closing the box, ends the
    // program.
    if (rt::messageBox(said.title, said.text, rt::Icon::Question, rt::Buttons::OkCancel, 2) ==
        rt::Answer::First) {
        setTimer(g().jg);
        m_cycle->ypause = false;
        return;
    }
    quit();
}

void WTransp::ue_pause() {
    DisplayCycle& c = *m_cycle;
    c.ypause = !c.ypause;
    // A paused cycle has no timer; resuming restarts it at jg.
    setTimer(c.ypause ? 0 : g().jg);
}

void WTransp::ue_hide() {
    // While hidden the timer is stopped, so the cycle does not advance unseen.
    if (isVisible()) {
        setTimer(0);
        hide();
    } else {
        show();
        setTimer(g().jg);
    }
}

void WTransp::showRequested() {
    // Shown through ue_hide so the timer restarts with it.
    if (!isVisible())
        ue_hide();
    raise();
    activateWindow();
}

void WTransp::ue_jy() {
    // Only the cycle's flag flips. The menu shows mute as checked when G.g_jy is set or pfsy is
    // off.
    m_cycle->pfsy = !m_cycle->pfsy;
}

void WTransp::ue_xyd() {
    prepareCycle();
    nextWord(*m_cycle);
    applyView();
}

void WTransp::ue_syd() {
    prepareCycle();
    previousWord(*m_cycle);
    applyView();
}

void WTransp::ue_xyz() {
    prepareCycle();
    // Group steps walk zxh, and how they move depends on the source.
    nextGroup(*m_cycle, zxh, g().sjms);
    applyView();
}

void WTransp::ue_syz() {
    prepareCycle();
    previousGroup(*m_cycle, zxh, g().sjms);
    applyView();
}

void WTransp::ue_dele() {
    // Nothing is redrawn here; the next step or tick shows the change.
    dropRow(*m_cycle, *dw_new);
}

void WTransp::ue_save() {
    const Globals& G = g();
    // The last two characters of today's date text end the proposed name.
    const QString day = rt::dateText(rt::Clock::today()).right(2);
    rt::FileRequest r;
    r.title = QStringLiteral("保存文件");
    // For a text list the name is the text file's name with its last four characters cut, then the
    // day. qMin keeps a name shorter than four from underflowing.
    r.initialName = G.sjms == 3
                        ? G.str_savename.chopped(qMin<qsizetype>(4, G.str_savename.size())) + day
                        : QStringLiteral("存盘") + day;
    r.defaultExtension = QStringLiteral("csv");
    r.filters = {{QStringLiteral("csv文件"), QStringLiteral("*.csv")}};
    r.initialFolder = QDir(rt::programFolder()).filePath(QStringLiteral("data"));
    r.overwritePrompt = false;
    const rt::FileChoice c = rt::fileDialogs().saveFile(r);
    // On every return the current folder goes back to the program folder, whatever the dialog did
    // to it.
    const auto back = qScopeGuard([] { QDir::setCurrent(rt::programFolder()); });
    if (!c.chosen())
        return;
    // overwritePrompt is off, so the code asks itself. Only the box's first button (Retry)
    // overwrites an existing file.
    if (QFileInfo::exists(c.path) &&
        rt::messageBox(QStringLiteral("保存"), c.path + QStringLiteral("已经存在,是否覆盖?"),
                       rt::Icon::Exclamation, rt::Buttons::RetryCancel) != rt::Answer::First)
        return;
    if (rt::gridio::saveAs(*dw_new, c.path, rt::gridio::Format::Csv, false).ok)
        rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("存盘成功!"),
                       rt::Icon::Information);
    else
        rt::messageBox(QStringLiteral("错误信息"), QStringLiteral("存盘失败!"),
                       rt::Icon::Information);
}

void WTransp::mpop() {
    // The menu is built when the menu is asked for, and deleted when popup returns.
    const std::unique_ptr<QMenu> m = makeMenu();
    rt::popup(m.get());
}

std::unique_ptr<QMenu> WTransp::makeMenu() {
    const Globals& G = g();
    const DisplayCycle& c = *m_cycle;
    auto m = std::unique_ptr<QMenu>(rt::newPopup(this, QStringLiteral("m_pop")));
    // Through QPointer an item fired after the window is gone finds a null window.
    QPointer<WTransp> self(this);
    const auto item = [&](const char* name, const QString& text, const char* event,
                          const rt::ItemState& state = {}) {
        QAction* a = rt::addItem(m.get(), this, text,
                                 rt::eventOn([self] { return self.data(); }, event), state);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    const auto window = [&](const char* name, const QString& text, const QString& target,
                            bool modal) {
        QAction* a = rt::addItem(m.get(), this, text,
                                 [target, modal] {
                                     if (modal)
                                         rt::windows().exec(target);
                                     else
                                         rt::windows().open(target);
                                 },
                                 {.enabled = rt::windows().has(target)});
        a->setObjectName(QString::fromUtf8(name));
    };
    item("m_单词发音", QStringLiteral("暂停(Alt+x)"), "ue_pause",
         {.checkable = true, .checked = c.ypause});
    item("m_静音", QStringLiteral("静音(Alt+a)"), "ue_jy",
         {.enabled = !G.g_jy, .checkable = true, .checked = G.g_jy || !c.pfsy});
    item("m_1", QStringLiteral("隐藏(Atl+z)"), "ue_hide");
    item("m_显示分组", QStringLiteral("上一组(向下键)"), "ue_syz");
    item("m_显示音标", QStringLiteral("下一组(向上键)"), "ue_xyz");
    item("m_上一条", QStringLiteral("上一条(向左键)"), "ue_syd");
    item("m_下一条", QStringLiteral("下一条(向右键)"), "ue_xyd");
    item("m_删除单词", QStringLiteral("删除单词(Ctrl+x)"), "ue_dele");
    item("m_存盘", QStringLiteral("存盘"), "ue_save");
    // The raise is offered only for a due list with nothing raised yet that did not fall back to
    // the range.
    item("m_增学习次数", QStringLiteral("增学习次数"), "ue_addcs",
         {.enabled = G.sjms == 1 && !yadd && !G.f1t2, .checkable = true, .checked = yadd});
    window("m_时光机器", QStringLiteral("时光机器"), QStringLiteral("w_sgjq"), true);
    item("m_单词测试", QStringLiteral("加入我的生词本(Alt+d)"), "ue_szb");
    window("m_颜色设置", QStringLiteral("颜色设置"), QStringLiteral("w_cset"), false);
    window("m_删除", QStringLiteral("其他设置"), QStringLiteral("w_fxzq"), false);
    QAction* end = rt::addItem(m.get(), this, QStringLiteral("退出"), [] { quit(); });
    end->setObjectName(QStringLiteral("m_退出"));
    return m;
}

void WTransp::closeEvent(QCloseEvent* e) {
    rt::Window::closeEvent(e);
    // A close from the desktop ends the program as "退出" does: the unseen
    // anchor would keep it running, holding the lock. Queued on the anchor,
    // so a quit already under way drops it; an orderly end or a reset
    // closes without this event.
    if (e->isAccepted())
        if (QWidget* anchor = rt::windows().find(QStringLiteral("w_main")))
            QTimer::singleShot(0, anchor, [] { quit(); });
}

void WTransp::quit() {
    // Both windows are closed before the program halts at once.
    rt::windows().close(QStringLiteral("w_transp"));
    rt::windows().close(QStringLiteral("w_main"));
    rt::halt(rt::HaltMode::Immediate);
}

void WTransp::closing() {
    Globals& G = g();
    const QString reci = QString::number(m_cycle->reci);
    const QString window = QStringLiteral("w_transp");
    // The row shown belongs to the list loaded: a source saved since the
    // load keeps the row saved for it. The range loaded in place of due
    // groups keeps the range's row.
    if (G.sjms == m_loadedSource && G.sjms >= 1 && G.sjms <= 3) {
        const bool due = G.sjms == 1 && !G.f1t2;
        // A due list writes reci1 and stores the program date as lssj. A due source that fell back
        // to the range writes reci2, the range's key.
        const int list = G.sjms == 1 && G.f1t2 ? 2 : G.sjms;
        writeSetting(QStringLiteral("timer"), QStringLiteral("reci%1").arg(list), reci, window);
        if (due) {
            G.lssj = G.dqsj;
            writeSetting(QStringLiteral("sjly"), QStringLiteral("lssj"), rt::dateText(G.lssj),
                         window);
        }
    }
    // The position is kept in design units, both in settings and in the profile.
    const QPoint at = rt::positionToUnits(pos());
    settings.winx = at.x();
    settings.winy = at.y();
    writeSetting(QStringLiteral("other"), QStringLiteral("winx"), QString::number(at.x()), window);
    writeSetting(QStringLiteral("other"), QStringLiteral("winy"), QString::number(at.y()), window);
    // Then the timer stops and the hot keys, speech and media are let go.
    setTimer(0);
    releaseKeys();
    kvt::releaseSpeech();
    kvt::sound().closeAllMedia();
}

namespace {
// The hot keys by their fixed names, and the command each raises.
struct HotKey {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    const char* event;
};
// Each id comes from rt::hotKeyId on the entry's name. The handler looks the pressed id up in this
// same table.
const HotKey kHotKeys[] = {
    {"myatomid", Qt::AltModifier, Qt::Key_Z, "ue_hide"},
    {"myatomid1", Qt::AltModifier, Qt::Key_A, "ue_jy"},
    {"myatomid3", Qt::AltModifier, Qt::Key_D, "ue_szb"},
    {"myatomid4", Qt::NoModifier, Qt::Key_Right, "ue_xyd"},
    {"myatomid5", Qt::NoModifier, Qt::Key_Left, "ue_syd"},
    {"myatomid6", Qt::NoModifier, Qt::Key_Up, "ue_xyz"},
    {"myatomid7", Qt::NoModifier, Qt::Key_Down, "ue_syz"},
    {"myatomid8", Qt::AltModifier, Qt::Key_X, "ue_pause"},
    {"myatomid9", Qt::ControlModifier, Qt::Key_X, "ue_dele"},
};
} // namespace

// A combination another program holds stays without its key, silently; the
// menu still has the command.
void WTransp::regkey() {
    rt::HotKeys& keys = rt::hotKeys();
    QPointer<WTransp> self(this);
    // One handler serves every key, and the QPointer stops it from firing on a destroyed window.
    keys.setHandler([self](int id) {
        if (!self)
            return;
        for (const HotKey& k : kHotKeys)
            if (rt::hotKeyId(QString::fromLatin1(k.name)) == id)
                rt::trigger(self, k.event);
    });
    // m_keys is cleared first, so a second regkey does not list ids twice. grab's outcome is not
    // checked.
    m_keys.clear();
    for (const HotKey& k : kHotKeys) {
        const int id = rt::hotKeyId(QString::fromLatin1(k.name));
        keys.grab(id, k.modifiers, k.key);
        m_keys << id;
    }
}

void WTransp::releaseKeys() {
    // as_const keeps the loop from detaching the list it then clears.
    for (int id : std::as_const(m_keys))
        rt::hotKeys().release(id);
    m_keys.clear();
}

void WTransp::ue_szb() {
    // adword adds the row reci to the new-word book at meword, told whether the meaning is
    // visible. Each message it returns shows as its own box.
    const BookAppend r = adword(*dw_new, m_cycle->reci, st_4->isVisibleTo(this), meword);
    for (const QString& text : r.messages())
        rt::messageBox(QStringLiteral("提示"), text, rt::Icon::Information);
    // When adword asks for it, the code waits one second here.
    if (r.wait)
        rt::wait(1000, this);
}

void WTransp::ue_colo() {
    const Globals& G = g();
    const WordColours c = wordColours(G.c1, G.c2, G.c3);
    for (QLabel* l : {st_2, st_3, st_4}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c.text);
        p.setColor(QPalette::Window, c.textBackground);
        l->setPalette(p);
        // Background fill lets each text's own background colour show behind it.
        l->setAutoFillBackground(true);
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, c.window);
    setPalette(p);
}

} // namespace mikvt
