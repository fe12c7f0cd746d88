/*
 * Reads every startup value from the profile, putting the shared ones into Globals and the
 * window's own into WindowSettings. The start row depends on the data source. The review offsets
 * are parsed last, from the review-day text read earlier. G.dqsj must already hold the program
 * date for source 1's resume check.
 */
#include "settings.h"

#include <mikvt/base/globals.h>

#include <rt/clock.h>
#include <rt/profile.h>

namespace mikvt {

void readSettings(const rt::Profile& p, Globals& G, WindowSettings& w) {
    const auto text = [&](const char* section, const char* key, const QString& def = {}) {
        return p.readString(QLatin1String(section), QLatin1String(key), def);
    };
    const auto number = [&](const char* section, const char* key, int def) {
        return p.readInt(QLatin1String(section), QLatin1String(key), def);
    };
    w.dbms = text("ODBC", "DBMS", QStringLiteral("ODBC"));
    // Only the exact lower-case text "true" counts; any other value gives false.
    w.first = text("Start", "First", QStringLiteral("true")) == QLatin1String("true");
    G.dns_name1 = text("ODBC", "DSN_Name", QStringLiteral("kvt1"));
    w.uid = text("ODBC", "USER_Name");
    w.pwd = text("ODBC", "USER_pw");
    G.xxts1 = text("YWQX", "XXTS", QStringLiteral("1t2t4t7t15t"));
    G.index1 = number("TTS", "index1", 1);
    G.index2 = number("TTS", "index2", 1);
    G.sjms = number("sjly", "sjms", 1);
    G.reci1 = number("timer", "reci1", 1);
    G.reci2 = number("timer", "reci2", 2);
    G.reci3 = number("timer", "reci3", 3);
    G.gtfz = text("sjly", "gtfz", QStringLiteral("1-10"));
    // An empty value for the range or the file name is replaced by the same default, so later code
    // never sees either one empty.
    if (G.gtfz.isEmpty())
        G.gtfz = QStringLiteral("1-10");
    G.wbwj = text("sjly", "wbwj", QStringLiteral("New_Word.txt"));
    if (G.wbwj.isEmpty())
        G.wbwj = QStringLiteral("New_Word.txt");
    switch (G.sjms) {
    case 3:
        w.reci = G.reci3;
        break;
    case 2:
        w.reci = G.reci2;
        break;
    case 1:
        G.lssj = rt::dateFromText(text("sjly", "lssj", QStringLiteral("2012-10-10")));
        // The saved row is kept only when the saved date parses and equals the program date; on
        // any other day the list starts at row 1. Sources other than 1 to 3 leave w.reci
        // unchanged.
        w.reci = G.lssj.isValid() && G.lssj == G.dqsj ? G.reci1 : 1;
        break;
    default:
        break;
    }
    G.fwav = text("MTLJ", "wav");
    G.fmp3 = text("MTLJ", "mp3");
    G.g_jy = number("MTLJ", "sfjy", 0) != 0;
    G.jg = number("timer", "jg", 3);
    w.winx = number("other", "winx", 0);
    w.winy = number("other", "winy", 0);
    G.sftm = number("other", "sftm", 1);
    G.c1 = number("other", "c1", 3);
    G.c2 = number("other", "c2", 21);
    G.c3 = number("other", "c3", 2);
    G.fxd = kvt::parseReviewCycle(G.xxts1);
}

} // namespace mikvt
