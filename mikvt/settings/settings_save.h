#pragma once
// What the settings window shows of the values in force and what its save
// makes of its entries: the keys of micfg.ini, in the order the file gets
// them, and the globals it sets once they are stored.
#include <mikvt/base/globals.h>

#include <rt/profile.h>
#include <rt/talk.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mikvt {

// The window's entries as they stand.
struct SettingsEntries {
    QStringList periods; // t1..t7
    QString udsn, fwav, fmp3;
    int source = 0;   // 数据来源类型 1..3, 0 none chosen
    int reci = 0;     // 记录号, for that source
    int first = 0;    // 分组起(止)
    int last = 0;     // 分组止(起)
    QString textFile; // 文本文件名
    int interval = 0; // seconds
    bool transparent = false;
    bool muted = false;
};

// The 记录号 kept for a source 1..3; nothing for none chosen.
std::optional<int> storedReci(const Globals& G, int source);
// 已初记 marks groups of the bank: not offered for the text file (3).
bool marksLearned(int source);
// The entries as opening shows the values in force: the range as the word
// window reads it, the 记录号 of the source (0 for none known).
SettingsEntries settingsShown(const Globals& G);

struct SavePlan {
    QList<rt::ProfileEntry> writes;
    bool dsnChanged = false;
};

// The keys to write: only the values the user changed from those shown at
// opening (shown.reci being the 记录号 shown for e.source), so a value left
// alone keeps its line as it stands, quotes and all; the speech choices in
// force as kvt::speechChoiceWrites gives them. whole: every value is written
// (a file that showed none of them, chosen in place of a missing one).
SavePlan planSave(const SettingsEntries& shown, const SettingsEntries& e, const Globals& G,
                  bool whole = false);

// Puts the values written in force; only after the file took them.
void applySave(const SettingsEntries& shown, const SettingsEntries& e, Globals& G,
               bool whole = false);

// The settings window's state beside its controls: what opening showed
// (oldudsn among it), the source chosen, and the save.
class SettingsForm {
public:
    // shown: the entries as opening put them in the controls; whole: the
    // file was chosen in place of a missing one and gets every value;
    // reciShown: the 记录号 of shown.source is on show (not in a window
    // left half filled).
    void opened(const SettingsEntries& shown, bool whole, bool reciShown = true);
    // The 记录号 the window shows for a source; its first showing is the
    // one a save compares with.
    void sourceShown(int source, int reci);
    int source() const { return m_source; }

    SavePlan plan(const SettingsEntries& e, const Globals& G) const;
    // After the file took the plan's keys.
    void apply(const SettingsEntries& e, Globals& G) const;
    // The save into G.profile: the new data-source name's notice first, then
    // every key or none; the values go in force only once the file took
    // them. False when the write failed, which has been told.
    bool save(const SettingsEntries& e, Globals& G, const rt::Talk& talk) const;

private:
    SettingsEntries shownFor(const SettingsEntries& e) const;

    SettingsEntries m_shown;
    QHash<int, int> m_shownReci;
    int m_source = 0;
    bool m_whole = false;
};

// How a chosen word-source file is kept: by name when it lies directly in
// the program's data folder, else by its full path.
QString storedTextFile(const QString& chosenPath, const QString& programFolder);

} // namespace mikvt
