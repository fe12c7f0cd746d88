#include "settings.h"

#include "globals.h"

#include <rt/gbk.h>
#include <rt/profile.h>

namespace kvt3 {

namespace {
constexpr std::array<int, 8> kDefaultOffsets{0, 1, 2, 4, 7, 15, 30, 60};

// A decimal number, optionally signed; anything else is 0.
int integerValue(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

std::array<int, 8> parseReviewCycle(const QString& xxts) {
    std::array<int, 8> fxd{};
    // The cycle is scanned byte by byte in GBK, as it always was: only the
    // lower-case "t" byte closes a number.
    const QByteArray x = rt::toGbk(xxts);
    int closers = 0;
    qsizetype previous = -1; // byte index of the previous closer
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i) != 't')
            continue;
        ++closers;
        if (closers <= 7)
            fxd[closers] = integerValue(rt::fromGbk(x.mid(previous + 1, i - previous - 1)));
        previous = i;
    }
    for (int k = 1; k <= 7; ++k)
        if (fxd[k] == 0)
            fxd[k] = kDefaultOffsets[k];
    return fxd;
}

ConnectionSettings readStartupSettings(const rt::Profile& p) {
    Globals& G = g();
    ConnectionSettings c;
    G.g_tsfs = p.readInt(QStringLiteral("Start"), QStringLiteral("tsfs"), 1);
    c.dbms = p.readString(QStringLiteral("ODBC"), QStringLiteral("DBMS"), QStringLiteral("ODBC"));
    c.first = p.readString(QStringLiteral("Start"), QStringLiteral("First"), QStringLiteral("true"));
    c.dsnName =
        p.readString(QStringLiteral("ODBC"), QStringLiteral("DSN_Name"), QStringLiteral("kvt1"));
    c.user = p.readString(QStringLiteral("ODBC"), QStringLiteral("USER_Name"));
    c.password = p.readString(QStringLiteral("ODBC"), QStringLiteral("USER_pw"));
    const QString xxts =
        p.readString(QStringLiteral("YWQX"), QStringLiteral("XXTS"), QStringLiteral("1t2t4t7t15t"));
    G.xxcs1 = p.readString(QStringLiteral("YWQX"), QStringLiteral("XXCS"), QStringLiteral("7"));
    G.zdwj = p.readString(QStringLiteral("MTLJ"), QStringLiteral("zdwj"));
    G.g_plfs = p.readInt(QStringLiteral("PLAY"), QStringLiteral("plfs"), 1);
    G.g_fwav = p.readString(QStringLiteral("MTLJ"), QStringLiteral("wav"));
    G.g_fmp3 = p.readString(QStringLiteral("MTLJ"), QStringLiteral("mp3"));
    G.fxd = parseReviewCycle(xxts);
    c.autoCommit = p.readString(QStringLiteral("ODBC"), QStringLiteral("AutoCommit"),
                                QStringLiteral("true")) == QLatin1String("true");
    return c;
}

int passTotal(const QString& xxcs1) {
    const int n = integerValue(xxcs1);
    return n == 0 ? 9 : n;
}

} // namespace kvt3
