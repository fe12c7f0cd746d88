/*
 * Reads the start-up keys of the profile in one pass. Playback, media-path and review settings go
 * straight into the globals, and the connection keys come back for the login.
 */
#include "settings.h"

#include <kvt3/base/globals.h>

#include <review/schedule.h>
#include <rt/profile.h>

namespace kvt3 {

ConnectionSettings readStartupSettings(const rt::Profile& p, Globals& G) {
    ConnectionSettings c;
    G.g_tsfs = p.readInt(QStringLiteral("Start"), QStringLiteral("tsfs"), 1);
    c.dbms = p.readString(QStringLiteral("ODBC"), QStringLiteral("DBMS"), QStringLiteral("ODBC"));
    c.first =
        p.readString(QStringLiteral("Start"), QStringLiteral("First"), QStringLiteral("true"));
    c.dsnName =
        p.readString(QStringLiteral("ODBC"), QStringLiteral("DSN_Name"), QStringLiteral("kvt1"));
    c.user = p.readString(QStringLiteral("ODBC"), QStringLiteral("USER_Name"));
    c.password = p.readString(QStringLiteral("ODBC"), QStringLiteral("USER_pw"));
    const QString xxts =
        p.readString(QStringLiteral("YWQX"), QStringLiteral("XXTS"), QStringLiteral("1t2t4t7t15t"));
    // xxcs1 stays text here; the main window turns it into the pass total when it fills the list.
    G.xxcs1 = p.readString(QStringLiteral("YWQX"), QStringLiteral("XXCS"), QStringLiteral("7"));
    G.zdwj = p.readString(QStringLiteral("MTLJ"), QStringLiteral("zdwj"));
    G.g_plfs = p.readInt(QStringLiteral("PLAY"), QStringLiteral("plfs"), 1);
    G.g_fwav = p.readString(QStringLiteral("MTLJ"), QStringLiteral("wav"));
    G.g_fmp3 = p.readString(QStringLiteral("MTLJ"), QStringLiteral("mp3"));
    // The review cycle text, by default "1t2t4t7t15t", is parsed into the offsets fxd that every
    // due test uses.
    G.fxd = kvt::parseReviewCycle(xxts);
    // Only the exact text "true" turns auto-commit on; "TRUE" or "1" turn it off.
    c.autoCommit = p.readString(QStringLiteral("ODBC"), QStringLiteral("AutoCommit"),
                                QStringLiteral("true")) == QLatin1String("true");
    return c;
}

} // namespace kvt3
