#pragma once
// The global values of kvt3, under the names the whole program uses. Every
// start (and restart) begins with these initial values. The program folder
// is rt::programFolder(), the speech object kvt::currentSpeech().
#include <rt/guarded_loop.h>

#include <QDate>
#include <QString>
#include <array>

namespace kvt3 {

struct Globals {
    int oldheight = 0;  // design screen: 768 from start-up on
    int newheight1 = 0; // real screen, pixels
    int oldwidth = 0;   // design screen: 1024 from start-up on
    int newwidth1 = 0;
    int index1 = 0;           // English voice, from 1; below 1 speech is off (-1..-4 say why)
    int index2 = 0;           // audio output
    int index3 = 0;           // Chinese voice
    int index4 = 0;           // voice for marked-up text
    int g_plfs = 0;           // play mode
    int g_tsfs = 0;           // hint mode: 1 tooltips, else the status line
    QString xxcs1;            // pass total, as text
    QString profile;          // settings file
    std::array<int, 8> fxd{}; // review offsets in days, fxd[1]..fxd[7]
    bool g_zjzt = false;      // the phonetic font file was registered
    QDate dqsj;               // program date
    bool g_cs = false;
    QString zdwj;        // dictionary file
    QString g_fwav;      // wav base folder
    QString g_fmp3;      // mp3 base folder
    int lui_numdevs = 0; // wave output devices; -1 until the sound stack is loaded
    // No guarded long loop (a recording, a continuous playback) runs: each
    // such run holds an rt::GuardedLoop, so the count cannot go stale.
    bool xhjs() const { return rt::guardedLoops() == 0; }
};

Globals& g();
// Back to the initial values, the program folder unset too (tests; a
// restart gets them from a new process).
void resetGlobals();

} // namespace kvt3
