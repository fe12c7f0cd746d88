#include "w_transp.h"

#include "sources.h"
#include "status_tip.h"
#include "text_source.h"

#include <base/errors.h>
#include <base/globals.h>

#include <media/audio.h>
#include <media/media.h>
#include <media/speech_setup.h>
#include <rt/clock.h>
#include <rt/fonts.h>
#include <rt/messages.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <sound/sound.h>
#include <speech/speech.h>
#include <ui/faces.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>

namespace mikvt {

namespace {

QLabel* text(QWidget* parent, int x, int y, int width, int height) {
    auto* l = new QLabel(parent);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    arial.setBold(true);
    l->setFont(arial);
    l->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(width),
                   rt::unitsToPixelsY(height));
    return l;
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
    st_4 = text(this, 69, 140, 1426, 96);
    st_3 = text(this, 1024, 32, 475, 96);
    st_2 = text(this, 69, 32, 901, 96);
    m_cycle->pronounce = [this](const QString& word) { pronounce(word); };
    setMouseTracking(true);
    for (QLabel* l : {st_2, st_3, st_4}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
}

WTransp::~WTransp() = default;

kvt::DbResult WTransp::ljsjk() {
    Globals& G = g();
    if (!m_sourceSet) {
        m_source = kvt::DataSourceConnector({G.dns_name1, ls_database});
        m_sourceSet = true;
    }
    autoCommit = rt::Profile(G.profile).readString(
        QStringLiteral("ODBC"), QStringLiteral("AutoCommit"), QStringLiteral("true"));
    return m_source.connect();
}

void WTransp::opened(const QVariant&) {
    Globals& G = g();
    G.dqsj = rt::Clock::today();
    G.ls_path = QDir::currentPath();
    const QDir folder(G.ls_path);
    ls_database = folder.filePath(QStringLiteral("kvt.db"));
    G.profile = folder.filePath(QStringLiteral("micfg.ini"));
    const QString font = folder.filePath(QStringLiteral("font/Kvtphone.ttf"));
    meword = folder.filePath(QStringLiteral("data/生词本.txt"));
    if (QFile::exists(font))
        G.g_zjzt = rt::addFontFile(font) >= 0;
    if (G.g_zjzt)
        kvt::setFaceFamily(st_3, kvt::kOwnPhoneticFace);
    ii_width = DesignWidth;
    ii_height = DesignHeight;
    profr(settings, ls_database);
    rt::setOpacity(this, G.sftm == 1 ? 0.5 : 1.0);
    // A path with a drive or a leading slash is taken as it stands.
    G.str_savename =
        QDir::isAbsolutePath(G.wbwj) ? G.wbwj : folder.filePath(QStringLiteral("data/") + G.wbwj);
    const kvt::SpeechSetUp s = kvt::setUpSpeech(
        rt::Profile(G.profile), {.selectOutput = false, .warmUpWithoutVoice = true},
        [](const kvt::SpeechResult& r, const kvt::SpeechSetUp& now) {
            g().index1 = now.index1;
            speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("ttsini"));
        });
    G.index1 = s.index1;
    const bool database = G.sjms == 1 || G.sjms == 2;
    if (database)
        ljsjk();
    st_2->show();
    st_3->show();
    st_4->hide();
    move(rt::positionFromUnits({settings.winx, settings.winy}));
    rt::setTopMost(this, true);
    m_cycle->reci = settings.reci;
    loadWords();
    if (database)
        kvt::disconnectDatabase();
    rt::trigger(this, "ue_colo");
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
    const DueRead due = wfxzq(kvt::sqlca(), G.dqsj, G.fxd);
    if (!due.result.ok)
        cursorFailed(due.result.code);
    if (due.groups.isEmpty())
        return false;
    dw_new->reset();
    dueGroups = due.groups;
    zxh.clear();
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
    const auto range = [&] {
        const LoadResult r = gtfzload(kvt::sqlca(), G.gtfz, *dw_new, zxh);
        if (!r.ok)
            cursorFailed(r.code);
    };
    switch (G.sjms) {
    case 1:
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
    default:
        break;
    }
}

int WTransp::sjms1() {
    Globals& G = g();
    G.sjms = 1;
    zxh.clear();
    zxhgs = 0;
    if (!loadDue())
        return 0;
    G.f1t2 = false;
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
    kvt::SpeechResult r = tts->selectVoice(G.index1);
    if (r.ok())
        r = tts->selectOutput(G.index2);
    // The first failure ends the choice, as one box.
    if (!r.ok())
        speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("open"));
}

void WTransp::prepareCycle() {
    DisplayCycle& c = *m_cycle;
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
    if (c.reci > dwrs() || c.reci < 1)
        c.reci = 1;
    prepareCycle();
    autowidth(v, *dw_new, c.reci, c.screenWidth, c.windowX);
    const QString da = dw_new->item(c.reci, Da).toString();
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
    setTimer(g().jg);
}

void WTransp::timer() {
    prepareCycle();
    m_cycle->tick();
    applyView();
}

void WTransp::pronounce(const QString& word) {
    const Globals& G = g();
    kvt::PlayContext ctx;
    ctx.programFolder = G.ls_path;
    ctx.fwav = G.fwav;
    ctx.fmp3 = G.fmp3;
    ctx.index1 = G.index1;
    ctx.index2 = G.index2;
    ctx.numDevs = lui_numdevs;
    ctx.tts = kvt::currentSpeech();
    ctx.sound = &kvt::sound();
    kvt::SpeechResult r;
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
    speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("timer"));
}

void WTransp::applyView() {
    const WordView& v = m_cycle->view;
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
    place(st_2, WordView::st2X, WordView::st2Y, v.st2Width, WordView::st2Height, v.wordPoints,
          v.st2, v.st2Visible);
    place(st_3, v.st3X, WordView::st3Y, v.st3Width, WordView::st3Height, v.wordPoints, v.st3,
          v.st3Visible);
    place(st_4, WordView::st4X, WordView::st4Y, v.st4Width, v.st4Height, v.meaningPoints, v.st4,
          v.st4Visible);
    resize(rt::unitsToPixelsX(v.width), rt::unitsToPixelsY(v.height));
}

void WTransp::mousemove() {
    setTimer(0);
    const int rows = dwrs();
    if (rows < 1)
        return;
    const int reci = m_cycle->reci;
    const bool meaning = st_4->isVisibleTo(this);
    const QDate today = rt::Clock::today();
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
    // Over a text the pointer is not over the window: the word's tip is held
    // back while the cycle is paused, the meaning's always shows.
    if (e->type() == QEvent::MouseMove) {
        if (watched == st_2)
            invo_tooltip.withhold(st_2, m_cycle->ypause);
        return watched == st_2 || watched == st_3 || watched == st_4;
    }
    return rt::Window::eventFilter(watched, e);
}

void WTransp::ue_colo() {
    // The colours come with the menu and colour settings.
}

} // namespace mikvt
