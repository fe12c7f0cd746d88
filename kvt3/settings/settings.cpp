/*
 * Turns the kvt1.ini settings into the form's text values and back. loadForm reads each key with
 * its default, splits the packed review offsets and lyric times with splitNumbers, and fills a
 * FormRow by column name. planSave reverses this: it rebuilds the packed strings from the row and
 * lists every key write in file order, adds the speech choices and, when the data source name
 * changed, the restart flag. The restore copies the default file from the program's resources
 * through a save file, so a failed write leaves the old file in place.
 */
#include "settings.h"

#include <media/speech_setup.h>
#include <rt/files.h>
#include <ui/field_rules.h>

#include <QFile>
#include <QSaveFile>

namespace kvt3::settings {

// Adjacent names are chained pairwise by the window, so t4 leads to cs, and t5 only follows after
// the test and folder fields.
QStringList tabOrder() {
    return {QStringLiteral("t1"),   QStringLiteral("t2"),     QStringLiteral("t3"),
            QStringLiteral("t4"),   QStringLiteral("cs"),     QStringLiteral("plrj"),
            QStringLiteral("para"), QStringLiteral("plgs1"),  QStringLiteral("plgs2"),
            QStringLiteral("pic"),  QStringLiteral("m3u"),    QStringLiteral("lrc1"),
            QStringLiteral("lrc2"), QStringLiteral("lrc3"),   QStringLiteral("lrc4"),
            QStringLiteral("udsn"), QStringLiteral("test_1"), QStringLiteral("fwav"),
            QStringLiteral("fmp3"), QStringLiteral("fwmv"),   QStringLiteral("fjpg"),
            QStringLiteral("t5"),   QStringLiteral("t6"),     QStringLiteral("t7"),
            QStringLiteral("zdwj"), QStringLiteral("plfs"),   QStringLiteral("test_2"),
            QStringLiteral("tsfs")};
}

void splitNumbers(const QString& text, QChar sep, QList<int>& parts) {
    // start marks the first character of the part being read; k counts the parts stored and stops
    // the scan once the list is full.
    qsizetype start = 0;
    int k = 0;
    for (qsizetype i = 0; i < text.size() && k < parts.size(); ++i) {
        if (text[i] != sep)
            continue;
        // Example: "1t2t4t" with sep 't' stores 1, 2, 4 in parts[0..2]; "9m7m8" with sep 'm'
        // stores 9 and 7 only, because the trailing 8 has no closing 'm'.
        parts[k++] = kvt::fieldNumber(text.mid(start, i - start));
        start = i + 1;
    }
}

Loaded loadForm(const rt::Profile& p, QList<int>& lrc) {
    Loaded l;
    // Reads a string key, passing def to the profile as the key's default.
    const auto text = [&p](const char* section, const char* key, const QString& def = {}) {
        return p.readString(QLatin1String(section), QLatin1String(key), def);
    };
    // The hint mode comes from the Start section, not PLAY, and it also fills the tsfs list at the
    // end.
    l.g_tsfs = p.readInt(QStringLiteral("Start"), QStringLiteral("tsfs"), 1);
    FormRow& r = l.row;
    r[QStringLiteral("udsn")] = text("ODBC", "DSN_Name", QStringLiteral("kvt1"));
    // Seven review offsets packed as numbers each closed by 't'; they are split into t1..t7 below.
    const QString xxts = text("YWQX", "XXTS", QStringLiteral("1t2t4t7t15t30t60t"));
    // Kept as read in xxcs1; the form's cs field shows only its number form.
    l.xxcs1 = text("YWQX", "XXCS", QStringLiteral("9"));
    r[QStringLiteral("plrj")] = text("PLAY", "PLRJ", QStringLiteral("/usr/bin/xdg-open"));
    r[QStringLiteral("para")] = text("PLAY", "PARA");
    r[QStringLiteral("plgs1")] = text("PLAY", "PLgs1", QStringLiteral(".mp3"));
    r[QStringLiteral("plgs2")] = text("PLAY", "PLgs2", QStringLiteral(".wmv"));
    l.g_plfs = p.readInt(QStringLiteral("PLAY"), QStringLiteral("plfs"), 1);
    r[QStringLiteral("pic")] = text("PLAY", "pic", QStringLiteral(".jpg"));
    // Read as an integer and shown as its decimal text.
    r[QStringLiteral("m3u")] =
        QString::number(p.readInt(QStringLiteral("PLAY"), QStringLiteral("m3u"), 2));
    // Four lyric times packed with 'm' closers; the default yields 9, 7, 8, 2.
    const QString lrcText = text("PLAY", "lrc", QStringLiteral("9m7m8m2m"));
    r[QStringLiteral("fwav")] = text("MTLJ", "wav");
    r[QStringLiteral("fmp3")] = text("MTLJ", "mp3");
    r[QStringLiteral("fwmv")] = text("MTLJ", "wmv");
    r[QStringLiteral("fjpg")] = text("MTLJ", "jpg");
    l.zdwj = text("MTLJ", "zdwj");

    // Zero-filled, so offsets missing from the packed text show as 0 and not as left-over values.
    QList<int> days(7, 0);
    splitNumbers(xxts, u't', days);
    // Grown to four parts so the split has room; parts already there from the last load stay where
    // the text stops early.
    lrc.resize(4);
    splitNumbers(lrcText, u'm', lrc);
    for (int k = 0; k < 7; ++k)
        r[QStringLiteral("t%1").arg(k + 1)] = QString::number(days[k]);
    // fieldNumber turns a non-number into 0, so a bad XXCS shows as 0 here while xxcs1 keeps the
    // raw text.
    r[QStringLiteral("cs")] = QString::number(kvt::fieldNumber(l.xxcs1));
    for (int k = 0; k < 4; ++k)
        r[QStringLiteral("lrc%1").arg(k + 1)] = QString::number(lrc[k]);
    r[QStringLiteral("zdwj")] = l.zdwj;
    // The test words are not read from the file; each load resets them.
    r[QStringLiteral("test_1")] = QStringLiteral("sea");
    r[QStringLiteral("test_2")] = QStringLiteral("tea");
    r[QStringLiteral("plfs")] = QString::number(l.g_plfs);
    r[QStringLiteral("tsfs")] = QString::number(l.g_tsfs);
    return l;
}

QStringList checkedBeforeSave() {
    return {QStringLiteral("t1"),   QStringLiteral("t2"),   QStringLiteral("t3"),
            QStringLiteral("t4"),   QStringLiteral("t5"),   QStringLiteral("t6"),
            QStringLiteral("t7"),   QStringLiteral("cs"),   QStringLiteral("m3u"),
            QStringLiteral("lrc1"), QStringLiteral("lrc2"), QStringLiteral("lrc3"),
            QStringLiteral("lrc4")};
}

// Builds everything a save needs without touching the file: the values to put in force, and the
// ordered list of key writes.
SavePlan planSave(const FormRow& row, const std::array<int, 5>& index, const QString& oldudsn) {
    SavePlan s;
    const auto number = [&row](const QString& name) { return kvt::fieldNumber(row.value(name)); };
    QString xxts;
    // Slots 1..7 are filled and slot 0 stays zero. Each offset is packed again with a closing 't',
    // e.g. 1,2,4,7,15,30,60 gives "1t2t4t7t15t30t60t".
    for (int k = 1; k <= 7; ++k) {
        s.fxd[k] = number(QStringLiteral("t%1").arg(k));
        xxts += QString::number(s.fxd[k]) + u't';
    }
    s.g_plfs = number(QStringLiteral("plfs"));
    s.g_tsfs = number(QStringLiteral("tsfs"));
    s.zdwj = row.value(QStringLiteral("zdwj"));
    QString lrc;
    // Same packing as loadForm reads back: four numbers, each closed by 'm'.
    for (int k = 1; k <= 4; ++k)
        lrc += QString::number(number(QStringLiteral("lrc%1").arg(k))) + u'm';

    const auto add = [&s](const char* section, const char* key, const QString& value) {
        s.writes.append({QLatin1String(section), QLatin1String(key), value});
    };
    add("YWQX", "XXTS", xxts);
    add("YWQX", "XXCS", QString::number(number(QStringLiteral("cs"))));
    // The player path is stored wrapped in double quotes.
    add("PLAY", "PLRJ", u'"' + row.value(QStringLiteral("plrj")) + u'"');
    add("PLAY", "PARA", row.value(QStringLiteral("para")));
    add("PLAY", "PLgs1", row.value(QStringLiteral("plgs1")));
    add("PLAY", "PLgs2", row.value(QStringLiteral("plgs2")));
    add("PLAY", "pic", row.value(QStringLiteral("pic")));
    add("PLAY", "m3u", QString::number(number(QStringLiteral("m3u"))));
    add("PLAY", "lrc", lrc);
    add("PLAY", "plfs", QString::number(s.g_plfs));
    add("Start", "tsfs", QString::number(s.g_tsfs));
    add("MTLJ", "wav", row.value(QStringLiteral("fwav")));
    add("MTLJ", "mp3", row.value(QStringLiteral("fmp3")));
    add("MTLJ", "wmv", row.value(QStringLiteral("fwmv")));
    add("MTLJ", "jpg", row.value(QStringLiteral("fjpg")));
    add("MTLJ", "zdwj", s.zdwj);
    // The speech choice keys come after the form's keys; index[0] is not used.
    s.writes.append(kvt::speechChoiceWrites({index[1], index[2], index[3], index[4]}));
    const QString udsn = row.value(QStringLiteral("udsn"));
    // A change counts only when both names are non-empty, so a cleared field or an empty name at
    // opening writes no DSN.
    s.dsnChanged = !udsn.isEmpty() && !oldudsn.isEmpty() && udsn != oldudsn;
    if (s.dsnChanged) {
        add("ODBC", "DSN_Name", udsn);
        // The next start registers the data source under the new name.
        add("Start", "First", QStringLiteral("true"));
    }
    return s;
}

QByteArray defaultSettings() {
    QFile f(QStringLiteral(":/kvt3/kvt1.ini"));
    // An empty array when the resource cannot be opened; writeDefaults then writes zero bytes and
    // reports Done.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Restore writeDefaults(QIODevice& out) {
    const QByteArray bytes = defaultSettings();
    // Done only when the device accepted every byte in this one write call.
    return out.write(bytes) == bytes.size() ? Restore::Done : Restore::WriteFailed;
}

Restore restoreDefaults(const QString& path) {
    // QSaveFile writes to a temporary file and replaces path only when committed.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Restore::CannotOpen;
    const bool written = writeDefaults(f) == Restore::Done;
    // The commit helper is told whether the write succeeded; a false flag or a failed commit
    // yields WriteFailed.
    return rt::files::commit(f, written) ? Restore::Done : Restore::WriteFailed;
}

} // namespace kvt3::settings
