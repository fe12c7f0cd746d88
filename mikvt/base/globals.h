#pragma once
// The global values of the companion, under the names the whole program
// uses. Every start (and restart) begins with these initial values. The
// speech object is kvt::currentSpeech().
#include <review/schedule.h>

#include <QDate>
#include <QString>

namespace mikvt {

struct Globals {
    int newheight1 = 0; // screen, pixels
    int newwidth1 = 0;
    int index1 = 0; // voice, from 1; below 1 speech is off (-1..-4 say why)
    int index2 = 0; // audio output, from 1
    int sjms = 0;   // word source: 1 due groups, 2 a range of groups, 3 a text file
    int sftm = 0;   // 1: the word window is half transparent
    int jg = 0;     // seconds between two display steps
    QString profile;
    kvt::Offsets fxd{};                  // fxd[1]..fxd[7]
    int c1 = 0, c2 = 0, c3 = 0;          // palette indexes: text, text background, window
    bool f1t2 = false;                   // nothing was due: the range was loaded instead
    bool g_jy = false;                   // mute
    bool g_zjzt = false;                 // the phonetic font was registered
    QDate dqsj;                          // program date
    QDate lssj;                          // program date at the last closing in source 1
    QString str_savename;                // the text source's full path
    QString gtfz;                        // group range "first-last"
    QString wbwj;                        // text source as configured
    QString xxts1;                       // review cycle text
    QString fwav, fmp3;                  // recording folders; empty: none
    QString dns_name1;                   // data-source name
    int reci1 = 0, reci2 = 0, reci3 = 0; // saved rows of sources 1..3
};

Globals& g();
void resetGlobals();

} // namespace mikvt
