#include "w_transp.h"

#include "sources.h"

#include <base/errors.h>
#include <base/globals.h>

#include <media/audio.h>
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
#include <QFile>
#include <QLabel>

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

WTransp::WTransp(QWidget* parent) : rt::Window(parent) {
    rt::setFrameless(this, true);
    resize(rt::unitsToPixelsX(DesignWidth), rt::unitsToPixelsY(DesignHeight));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    st_4 = text(this, 69, 140, 1426, 96);
    st_3 = text(this, 1024, 32, 475, 96);
    st_2 = text(this, 69, 32, 901, 96);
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
    dw_new = makeWordList();
    reci = settings.reci;
    loadWords();
    if (database)
        kvt::disconnectDatabase();
    dwrs = dw_new->rowCount();
    rt::trigger(this, "ue_colo");
    if (!G.g_jy) {
        lui_numdevs = kvt::sound().outputDeviceCount();
        selectSpeech();
    }
    showFirstRow();
    rt::windows().close(QStringLiteral("w_rjfm"));
}

void WTransp::loadWords() {
    Globals& G = g();
    switch (G.sjms) {
    case 1: {
        const DueResult due = wfxzq(kvt::sqlca(), G.dqsj, G.fxd);
        if (!due.ok)
            cursorFailed(due.code);
        dueGroups = due.groups;
        zxh.clear();
        for (const kvt::DueGroup& d : dueGroups)
            zxh.append(d.xh);
        zxhgs = int(zxh.size());
        if (zxhgs < 1) {
            G.f1t2 = true;
            const LoadResult r = gtfzload(kvt::sqlca(), parseRange(G.gtfz), *dw_new, zxh);
            if (!r.ok)
                cursorFailed(r.code);
        } else {
            const LoadResult r = fxsjload(kvt::sqlca(), zxh, zxhgs, *dw_new);
            if (!r.ok)
                cursorFailed(r.code);
        }
        break;
    }
    case 2: {
        G.f1t2 = false;
        const LoadResult r = gtfzload(kvt::sqlca(), parseRange(G.gtfz), *dw_new, zxh);
        if (!r.ok)
            cursorFailed(r.code);
        break;
    }
    case 3:
        if (!QFile::exists(G.str_savename))
            rt::messageBox(QStringLiteral("错误提示"),
                           QStringLiteral("找不到文件:") + G.str_savename +
                               QStringLiteral("。请正确配制后重新启动本程序"));
        // The text source itself comes with the word files.
        break;
    default:
        break;
    }
}

// A failed choice goes to the error handler and the set-up goes on: the
// window must not stall behind the cover.
void WTransp::selectSpeech() {
    kvt::Speech* tts = kvt::currentSpeech();
    if (!tts)
        return; // no engine: nothing to choose
    const Globals& G = g();
    kvt::SpeechResult r = tts->selectVoice(G.index1);
    if (!r.ok())
        speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("open"));
    r = tts->selectOutput(G.index2);
    if (!r.ok())
        speechError(r, QStringLiteral("w_transp"), {}, QStringLiteral("open"));
}

void WTransp::showFirstRow() {
    if (dwrs < 1) {
        st_2->setText(QStringLiteral("无数据"));
        return;
    }
    if (reci > dwrs || reci < 1)
        reci = 1;
    const QString da = dw_new->item(reci, Da).toString();
    if (readsAsNumber(da)) {
        st_2->setText(QStringLiteral("第") + da + QStringLiteral("组"));
        fzxh = numberValue(da);
    } else {
        st_2->setText(da);
        const QString yb = dw_new->item(reci, Yb).toString();
        if (!yb.isEmpty()) {
            st_3->setText(yb);
            st_3->show();
        }
    }
    setTimer(g().jg);
}

void WTransp::ue_colo() {
    // The colours come with the menu and colour settings.
}

} // namespace mikvt
