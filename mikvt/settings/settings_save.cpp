#include "settings_save.h"

#include <ui/form_fields.h>

#include <QDir>
#include <QFileInfo>

namespace mikvt {

SavePlan planSave(const SettingsEntries& e, Globals& G, const QString& oldudsn) {
    QString xxzq;
    for (int k = 1; k <= 7; ++k) {
        G.fxd[k] = kvt::fieldNumber(e.periods.value(k - 1));
        xxzq += QString::number(G.fxd[k]) + QLatin1Char('t');
    }
    G.fwav = e.fwav;
    G.fmp3 = e.fmp3;
    if (G.sjms == 1)
        G.reci1 = e.reci;
    else if (G.sjms == 2)
        G.reci2 = e.reci;
    else if (G.sjms == 3)
        G.reci3 = e.reci;
    G.gtfz = QString::number(e.first) + QLatin1Char('-') + QString::number(e.last);
    G.wbwj = e.textFile.trimmed();
    G.jg = e.interval;
    G.sftm = e.transparent ? 1 : 0;
    G.g_jy = e.muted;

    const auto key = [](const char* section, const char* k, const QString& value) {
        return rt::ProfileEntry{QLatin1String(section), QLatin1String(k), value};
    };
    SavePlan plan;
    plan.writes << key("YWQX", "XXTS", xxzq) << key("MTLJ", "wav", G.fwav)
                << key("MTLJ", "mp3", G.fmp3)
                << key("MTLJ", "sfjy", G.g_jy ? QStringLiteral("1") : QStringLiteral("0"))
                << key("TTS", "index1", QString::number(G.index1))
                << key("TTS", "index2", QString::number(G.index2));
    plan.dsnChanged = e.udsn != oldudsn;
    if (plan.dsnChanged)
        plan.writes << key("ODBC", "DSN_Name", e.udsn)
                    << key("Start", "First", QStringLiteral("true"));
    plan.writes << key("sjly", "sjms", QString::number(G.sjms))
                << key("timer", "jg", QString::number(G.jg)) << key("sjly", "gtfz", G.gtfz)
                << key("sjly", "wbwj", G.wbwj) << key("other", "sftm", QString::number(G.sftm));
    if (G.sjms >= 1 && G.sjms <= 3) {
        const int reci[] = {G.reci1, G.reci2, G.reci3};
        plan.writes << rt::ProfileEntry{QStringLiteral("timer"),
                                        QStringLiteral("reci%1").arg(G.sjms),
                                        QString::number(reci[G.sjms - 1])};
    }
    return plan;
}

QString storedTextFile(const QString& chosenPath, const QString& programFolder) {
    const QFileInfo chosen(chosenPath);
    const QString inData =
        QDir(programFolder).filePath(QStringLiteral("data/") + chosen.fileName());
    return chosenPath == inData ? chosen.fileName() : chosenPath;
}

} // namespace mikvt
