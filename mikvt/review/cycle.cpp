/*
 * Steps through the word list one row at a time. Each row's word and then its meaning go into the
 * shared WordView, and pronounce is asked to speak the word. tick drives the cycle from the
 * window's timer. The first tick after opening only completes the row already on screen; later
 * ticks go to nplay, which alternates on xxs and advances reci after the meaning step. nplay1 is
 * the jump used by the group commands: it shows a whole row at once and resets xxs.
 */
#include "cycle.h"

#include "word_list.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>

namespace mikvt {

Player choosePlayer(const QString& fwav, const QString& fmp3) {
    if (fwav.isEmpty())
        return fmp3.isEmpty() ? Player::Tts : Player::Mp3;
    return fmp3.isEmpty() ? Player::Wav : Player::WavMp3;
}

int DisplayCycle::dwrs() const {
    return m_list.rowCount();
}

QString DisplayCycle::cell(int column) const {
    return m_list.item(reci, column).toString();
}

void DisplayCycle::fit() {
    autowidth(view, m_list, reci, screenWidth, windowX);
}

void DisplayCycle::stepA() {
    const QString da = cell(Da);
    if (readsAsNumber(da)) {
        // A numeric Da marks a group header row: it is shown as the group label and recorded in
        // fzxh for the group commands.
        view.st2 = QStringLiteral("第") + da + QStringLiteral("组");
        fzxh = numberValue(da);
    } else {
        view.st2 = rt::trimBlanks(da);
    }
    view.st3 = rt::trimBlanks(cell(Yb));
}

void DisplayCycle::stepB() {
    if (!pfsy || muted)
        return;
    const QVariant da = m_list.item(reci, Da);
    if (da.isNull() || readsAsNumber(da.toString()))
        return;
    if (pronounce)
        pronounce(view.st2);
}

void DisplayCycle::stepC() {
    const bool broken =
        view.st4.contains(u'\n') || view.st4.contains(u'\r') || view.st4.contains(u'\f');
    view.st4Height = broken ? 192 : 96;
    view.height = broken ? 380 : WordView::designHeight;
}

void DisplayCycle::tick() {
    if (dwrs() < 1 || ypause)
        return;
    if (gopen) {
        // The opening has put the word of row reci on screen already.
        view.st4 = rt::trimBlanks(cell(Lx2));
        if (autow)
            stepC();
        gopen = false;
        stepB();
        view.st4Visible = true;
        ++reci;
        xxs = 1;
        return;
    }
    nplay();
}

void DisplayCycle::nplay() {
    const int n = dwrs();
    if (n < 1)
        return;
    if (reci > n)
        reci = 1;
    if (autow)
        fit();
    stepA();
    if (xxs == 1) {
        // The word step takes the meaning band's height back off the window and hides the band.
        view.height -= view.st4Height;
        view.st2Visible = true;
        view.st3Visible = !cell(Yb).isEmpty();
        view.st4Visible = false;
    }
    stepB();
    if (xxs == 2) {
        view.st4 = rt::trimBlanks(cell(Lx2));
        view.height += view.st4Height;
        if (autow)
            stepC();
        view.st4Visible = true;
        // reci may reach n + 1 here. With n = 3, the meaning of row 3 leaves reci at 4, and the
        // next nplay wraps it to 1.
        if (reci <= n)
            ++reci;
    }
    if (++xxs > 2)
        xxs = 1;
}

void DisplayCycle::nplay1() {
    const int n = dwrs();
    if (n < 1)
        return;
    if (autow)
        fit();
    stepA();
    view.st4 = rt::trimBlanks(cell(Lx2));
    // A band already on screen is not added twice, or the window would grow
    // at every group jump made after a meaning step.
    if (!view.st4Visible)
        view.height += view.st4Height;
    if (autow)
        stepC();
    view.st4Visible = true;
    xxs = 1;
    if (reci <= n)
        ++reci;
}

} // namespace mikvt
