#pragma once
// What the settings window's save makes of its entries: the globals it sets
// and the keys of micfg.ini, in the order the file gets them.
#include <base/globals.h>

#include <rt/profile.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace mikvt {

// The window's entries as they stand.
struct SettingsEntries {
    QStringList periods; // t1..t7
    QString udsn, fwav, fmp3;
    int reci = 0;     // 记录号, for the current source
    int first = 0;    // 分组起(止)
    int last = 0;     // 分组止(起)
    QString textFile; // 文本文件名
    int interval = 0; // seconds
    bool transparent = false;
    bool muted = false;
};

struct SavePlan {
    QList<rt::ProfileEntry> writes;
    bool dsnChanged = false;
};

// Sets the saved globals from the entries and gives the keys to write; the
// data-source name only when it differs from the one shown at opening.
SavePlan planSave(const SettingsEntries& e, Globals& G, const QString& oldudsn);

// How a chosen word-source file is kept: by name when it lies directly in
// the program's data folder, else by its full path.
QString storedTextFile(const QString& chosenPath, const QString& programFolder);

} // namespace mikvt
