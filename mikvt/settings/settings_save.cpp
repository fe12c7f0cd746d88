/*
 * Turns the settings window's entries into profile writes and global updates. settingsShown reads
 * the globals into entries. SettingsForm keeps those entries as the baseline, along with the first
 * record number shown for each source. On save, planSave lists only the keys that differ from that
 * baseline, and applySave sets the same values in Globals once the write has succeeded. Both go
 * through changes(), so the values written and the values set follow the same comparison.
 */
#include "settings_save.h"

#include <mikvt/review/sources.h>

#include <media/speech_setup.h>
#include <ui/field_rules.h>

#include <QDir>
#include <QFileInfo>

namespace mikvt {

namespace {

bool periodsChanged(const SettingsEntries& shown, const SettingsEntries& e) {
    // The seven period fields are compared by their kvt::fieldNumber value, not as text; a missing
    // entry reads as an empty text.
    for (int k = 0; k < 7; ++k)
        if (kvt::fieldNumber(e.periods.value(k)) != kvt::fieldNumber(shown.periods.value(k)))
            return true;
    return false;
}

bool rangeChanged(const SettingsEntries& shown, const SettingsEntries& e) {
    return e.first != shown.first || e.last != shown.last;
}

QString range(const SettingsEntries& e) {
    return QString::number(e.first) + QLatin1Char('-') + QString::number(e.last);
}

bool sourceKnown(int source) {
    return source >= 1 && source <= 3;
}

// What a save writes and then puts in force: the values changed from what
// opening showed, or every one.
struct Changes {
    bool periods, fwav, fmp3, muted, source, interval, range, textFile, transparent, reci;
};

Changes changes(const SettingsEntries& shown, const SettingsEntries& e, bool whole) {
    // reci counts only for a known source 1..3, even on a whole save.
    return {whole || periodsChanged(shown, e),
            whole || e.fwav != shown.fwav,
            whole || e.fmp3 != shown.fmp3,
            whole || e.muted != shown.muted,
            whole || e.source != shown.source,
            whole || e.interval != shown.interval,
            whole || rangeChanged(shown, e),
            whole || e.textFile.trimmed() != shown.textFile.trimmed(),
            whole || e.transparent != shown.transparent,
            sourceKnown(e.source) && (whole || e.reci != shown.reci)};
}

} // namespace

std::optional<int> storedReci(const Globals& G, int source) {
    const int reci[] = {G.reci1, G.reci2, G.reci3};
    if (!sourceKnown(source))
        return std::nullopt;
    return reci[source - 1];
}

bool marksLearned(int source) {
    return source != 3;
}

SettingsEntries settingsShown(const Globals& G) {
    SettingsEntries e;
    // fxd is read from index 1, so fxd[1] shows as periods[0].
    for (int k = 1; k <= 7; ++k)
        e.periods << QString::number(G.fxd[k]);
    e.udsn = G.dns_name1;
    e.fwav = G.fwav;
    e.fmp3 = G.fmp3;
    e.source = G.sjms;
    e.reci = storedReci(G, G.sjms).value_or(0);
    const GroupRange range = parseGroupRange(G.gtfz);
    e.first = range.xhq;
    e.last = range.xhz;
    e.textFile = G.wbwj;
    e.interval = G.jg;
    e.transparent = G.sftm == 1;
    e.muted = G.g_jy;
    return e;
}

SavePlan planSave(const SettingsEntries& shown, const SettingsEntries& e, const Globals& G,
                  bool whole) {
    const Changes c = changes(shown, e, whole);
    SavePlan plan;
    const auto key = [&plan](const char* section, const char* k, const QString& value) {
        plan.writes << rt::ProfileEntry{QLatin1String(section), QLatin1String(k), value};
    };
    if (c.periods) {
        QString xxzq;
        // Periods 1, 2, 4, 7, 15, 30, 60 give "1t2t4t7t15t30t60t", with each number followed by t.
        for (int k = 0; k < 7; ++k)
            xxzq += QString::number(kvt::fieldNumber(e.periods.value(k))) + QLatin1Char('t');
        key("YWQX", "XXTS", xxzq);
    }
    if (c.fwav)
        key("MTLJ", "wav", e.fwav);
    if (c.fmp3)
        key("MTLJ", "mp3", e.fmp3);
    if (c.muted)
        key("MTLJ", "sfjy", e.muted ? QStringLiteral("1") : QStringLiteral("0"));
    // The speech choices are written on every save, whether they changed or not.
    plan.writes << kvt::speechChoiceWrites({G.index1, G.index2});
    // The data-source name is compared regardless of whole, and a change to it also sets
    // Start/First to true.
    plan.dsnChanged = e.udsn != shown.udsn;
    if (plan.dsnChanged) {
        key("ODBC", "DSN_Name", e.udsn);
        key("Start", "First", QStringLiteral("true"));
    }
    if (c.source)
        key("sjly", "sjms", QString::number(e.source));
    if (c.interval)
        key("timer", "jg", QString::number(e.interval));
    if (c.range)
        key("sjly", "gtfz", range(e));
    if (c.textFile)
        key("sjly", "wbwj", e.textFile.trimmed());
    if (c.transparent)
        key("other", "sftm", e.transparent ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.reci)
        plan.writes << rt::ProfileEntry{QStringLiteral("timer"),
                                        QStringLiteral("reci%1").arg(e.source),
                                        QString::number(e.reci)};
    return plan;
}

void applySave(const SettingsEntries& shown, const SettingsEntries& e, Globals& G, bool whole) {
    const Changes c = changes(shown, e, whole);
    // periods[k-1] goes back to fxd[k], the mirror of settingsShown.
    if (c.periods)
        for (int k = 1; k <= 7; ++k)
            G.fxd[k] = kvt::fieldNumber(e.periods.value(k - 1));
    if (c.fwav)
        G.fwav = e.fwav;
    if (c.fmp3)
        G.fmp3 = e.fmp3;
    if (c.muted)
        G.g_jy = e.muted;
    if (c.source)
        G.sjms = e.source;
    if (c.interval)
        G.jg = e.interval;
    if (c.range)
        G.gtfz = range(e);
    if (c.textFile)
        G.wbwj = e.textFile.trimmed();
    if (c.transparent)
        G.sftm = e.transparent ? 1 : 0;
    // applySave sets neither the data-source name nor the speech choices.
    if (c.reci)
        (e.source == 1 ? G.reci1 : e.source == 2 ? G.reci2 : G.reci3) = e.reci;
}

void SettingsForm::opened(const SettingsEntries& shown, bool whole, bool reciShown) {
    m_shown = shown;
    m_whole = whole;
    m_source = shown.source;
    m_shownReci.clear();
    // A record number that is not on show is left out, so the first sourceShown for that source
    // becomes its baseline.
    if (reciShown && sourceKnown(shown.source))
        m_shownReci.insert(shown.source, shown.reci);
}

void SettingsForm::sourceShown(int source, int reci) {
    m_source = source;
    // Only the first showing for each source is kept; returning to a source later does not move
    // its baseline.
    if (sourceKnown(source) && !m_shownReci.contains(source))
        m_shownReci.insert(source, reci);
}

SettingsEntries SettingsForm::shownFor(const SettingsEntries& e) const {
    SettingsEntries shown = m_shown;
    // A source that was never shown compares with its own entry, so its reci counts as unchanged
    // unless whole is set. For example, the window opens on source 1 with 40, then source 2 is
    // shown as 15 and edited to 20: the plan writes timer/reci2=20.
    shown.reci = m_shownReci.value(e.source, e.reci);
    return shown;
}

SavePlan SettingsForm::plan(const SettingsEntries& e, const Globals& G) const {
    return planSave(shownFor(e), e, G, m_whole);
}

void SettingsForm::apply(const SettingsEntries& e, Globals& G) const {
    applySave(shownFor(e), e, G, m_whole);
}

bool SettingsForm::save(const SettingsEntries& e, Globals& G, const rt::Talk& talk) const {
    const SavePlan p = plan(e, G);
    // The notice comes before the write, so it shows even if the write then fails.
    if (p.dsnChanged)
        talk(QStringLiteral("提示"), QStringLiteral("重新进入本软件后新的用户DSN才生效"),
             rt::Icon::Information);
    // Every key or none: a key lost unseen would lose the user's settings.
    if (!rt::Profile(G.profile).write(p.writes)) {
        talk(QStringLiteral("提示"), QStringLiteral("保存失败"), rt::Icon::Information);
        return false;
    }
    apply(e, G);
    return true;
}

QString storedTextFile(const QString& chosenPath, const QString& programFolder) {
    const QFileInfo chosen(chosenPath);
    // With programFolder C:/mikvt, C:/mikvt/data/a.txt is kept as a.txt, while
    // C:/mikvt/data/sub/a.txt keeps its full path.
    const QString inData =
        QDir(programFolder).filePath(QStringLiteral("data/") + chosen.fileName());
    return chosenPath == inData ? chosen.fileName() : chosenPath;
}

} // namespace mikvt
