/*
 * Gathers the program's play settings into a kvt::PlayContext and forwards the play.h calls with
 * it. Windows can then sound words without passing folders, voices or devices themselves.
 */
#include "player.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>

#include <media/media.h>
#include <rt/environment.h>
#include <sound/sound.h>

namespace kvt3 {

kvt::PlayContext playContext() {
    Globals& G = g();
    // Not counted yet: the sound stack has not arrived (the main window).
    if (G.lui_numdevs < 0)
        G.lui_numdevs = sound().outputDeviceCount();
    // A fresh context is built on each call, so a changed voice, output or folder applies from the
    // next word.
    kvt::PlayContext c;
    c.programFolder = rt::programFolder();
    c.fwav = G.g_fwav;
    c.fmp3 = G.g_fmp3;
    c.index1 = G.index1;
    c.index2 = G.index2;
    c.numDevs = G.lui_numdevs;
    c.tts = currentSpeech();
    c.sound = &sound();
    return c;
}

void plawav(const QString& word, const QString& fwav, const QString& window) {
    plawav(playContext(), word, fwav, window);
}

void plmp3(const QString& word, const QString& window) {
    plmp3(playContext(), word, window);
}

void playWord(const QString& word, const QString& window) {
    playWord(playContext(), g().g_plfs, word, window);
}

bool speak1(const QString& text, const QString& window) {
    return speak1(currentSpeech(), g().index1, g().index2, text, window);
}

} // namespace kvt3
