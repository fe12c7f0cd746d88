#pragma once
// micfg.ini: read once at the word window's opening into the globals and
// the window's own values.
#include <QString>

namespace rt {
class Profile;
}

namespace mikvt {

struct Globals;

// The word window's values that come from the settings.
struct WindowSettings {
    int winx = 0, winy = 0; // layout units
    int reci = 0;           // the row to start from
    QString dbms;           // read and kept: there is one kind of database
    // Read and kept, never joined into a connection, logged or shown.
    QString uid, pwd;
    bool first = false; // exactly "true": register the data source now
};

// Every key in the order of the file's table, with its default; the start
// row by source (source 1 resumes only on the same program date, G.dqsj).
void readSettings(const rt::Profile& profile, Globals& G, WindowSettings& w);

} // namespace mikvt
