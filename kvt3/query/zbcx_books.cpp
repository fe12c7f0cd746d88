/*
 * Writes the listed groups out as text: a timed lyric file and a word book. Each export checks the
 * list and its settings, asks for a path through chosenText, opens an rt::TextWriter in replace
 * mode and hands it to a write function. That function walks the grid rows, reads each group's
 * words with a dao::GroupWordReader and builds every line with joined, so Lines skips any line
 * that holds a null value. A word cursor that fails returns its code with the file left open, and
 * the export passes it to the scope's cursorFailed. textOf, joined and noRhyme are shared with the
 * sheet exports.
 */
#include "zbcx_files.h"

#include <rt/gbk.h>
#include <rt/profile.h>
#include <rt/statusline.h>
#include <text/phonetic.h>

#include <algorithm>

namespace kvt3::query {

namespace {

const QString kTitle = QStringLiteral("提示");

// Every box in this file goes out under the one title kTitle.
void note(const rt::Talk& talk, const QString& text) {
    talk(kTitle, text);
}

} // namespace

// Keeps null apart from empty: a null value gives a null string, which joined then turns into a
// null line that is not written.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Starts from an empty but non-null string, so parts that are all empty still give a line that is
// written. The first null part returns a null string at once: {"a", null, "b"} gives null.
QString joined(std::initializer_list<QString> parts) {
    QString out(QLatin1String(""));
    for (const QString& p : parts) {
        if (p.isNull())
            return {};
        out += p;
    }
    return out;
}

// Null values never count. Each part must be non-null and read exactly "null", the text the
// workbook import stores for a missing part.
bool noRhyme(const dao::GroupWord& w) {
    const QString null = QStringLiteral("null");
    return !w.qbf.isNull() && !w.hbf.isNull() && w.qbf.toString() == null &&
           w.hbf.toString() == null;
}

// The text exports' save dialog: a failed dialog goes on with the name it
// holds. Nothing when the user cancels.
std::optional<QString> chosenText(const rt::FileRequest& request, const rt::Talk& talk) {
    const rt::FileChoice choice = talk.saveFile(request);
    if (choice.status == rt::FileChoice::Status::Cancelled)
        return std::nullopt;
    QString path = choice.path;
    if (choice.status == rt::FileChoice::Status::Failed) {
        note(talk, QStringLiteral("文件可能已经存在,请重命名文件"));
        // The failed dialog gave no path, so the suggested name is used.
        if (path.isEmpty())
            path = request.initialName;
    }
    return path;
}

// Text writes that remember the first failure; a null line writes nothing.
struct Lines {
    rt::TextWriter& out;
    bool ok = true;
    bool lastWrote = false;
    // Once a write fails, ok stays false, and callers stop their loops on it. lastWrote records
    // whether this line had all its values; exportLyrics reads it to decide on the total-time
    // message.
    bool put(const QString& line) {
        lastWrote = !line.isNull();
        if (lastWrote && !out.writeLine(line))
            ok = false;
        return ok;
    }
};

// A whole number of the pace setting, 16 bits; anything else is 0.
int paceNumber(const QString& text) {
    bool ok = false;
    // toShort takes only -32768..32767 after trimming, so "70000" or "9s" both give 0.
    const short n = text.trimmed().toShort(&ok);
    return ok ? n : 0;
}

// --- lyric file --------------------------------------------------------------------

LyricPace parsePace(const QString& text) {
    // Each 'm' closes the text since the one before it. "9m7m8m2m" gives 9, 7, 8, 2; "9m7m" leaves
    // t3 and t4 at 0. Text after the fourth 'm', or after the last 'm', is ignored.
    int values[4] = {0, 0, 0, 0};
    int marks = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && marks < 4; ++i) {
        if (text.at(i) != u'm')
            continue;
        values[marks++] = paceNumber(text.mid(start, i - start));
        start = i + 1;
    }
    return {values[0], values[1], values[2], values[3]};
}

QString timeTag(int seconds) {
    // Hours are dropped before the split: 3725 seconds gives 125, shown as "[02:05.00]".
    const int s = seconds % 3600;
    return QStringLiteral("[%1:%2.00]")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

LyricWalk writeLyrics(QSqlDatabase db, const rt::GridData& grid, const LyricPace& pace,
                      const QString& from, const QString& to, rt::TextWriter& out,
                      const std::function<void(int)>& progress) {
    LyricWalk walk;
    Lines lines{out};
    // The four header lines come first. A failed write here only sets lines.ok, which stops both
    // pass loops before any group is written.
    for (const QString& line :
         {QStringLiteral("[ti:Vorimo") + rt::trimBlanks(from) + u'-' + rt::trimBlanks(to) + u']',
          QStringLiteral("[ar:]"), QStringLiteral("[al:]"), QStringLiteral("[by:Vorimo]")})
        lines.put(line);
    dao::GroupWordReader reader(db);
    int time = 0;
    // The running time is a time of day: it stays within one day.
    const auto advance = [&](int seconds) {
        time = std::clamp(time + seconds, 0, 24 * 3600 - 1);
        return timeTag(time);
    };
    // With the default pace 9, 7, 8, 2, the first group line is [00:00.00] and its first word runs
    // [00:07.00] to [00:15.00]. The second word runs [00:22.00] to [00:30.00], and the next group
    // line is 9 seconds later at [00:39.00].
    for (int pass = 1; lines.ok && pass <= pace.t4; ++pass) {
        for (int r = 1; lines.ok && r <= grid.rowCount(); ++r) {
            if (progress)
                progress(r);
            // Only the very first group line of the file sits at 0. Every later one, including the
            // first of each later pass, comes t1 seconds after the previous tag.
            const QString tag = advance(pass == 1 && r == 1 ? 0 : pace.t1);
            const qint64 xh = grid.item(r, QStringLiteral("xh")).toLongLong();
            const QString szbm = textOf(grid.item(r, QStringLiteral("szbm")));
            // A null title makes the group line null, so it is skipped without stopping; only a
            // failed write breaks out.
            if (!lines.put(
                    joined({tag, textOf(grid.item(r, QStringLiteral("bt"))), QStringLiteral("("),
                            QString::number(xh), szbm.isNull() ? QString(QLatin1String("")) : szbm,
                            QStringLiteral(")")})))
                break;
            QString error;
            const std::optional<QList<dao::GroupWord>> words = reader.words(xh, &error);
            if (!words) {
                walk.failedCode = error; // the file stays open: the program ends on it
                return walk;
            }
            for (const dao::GroupWord& w : *words) {
                const QString front = advance(pace.t2);
                walk.lastTag = advance(pace.t3);
                // A word with no rhyme line of its own is written as its lx2 and da instead of its
                // two parts.
                const bool none = noRhyme(w);
                if (!lines.put(joined({front, textOf(none ? w.lx2 : w.qbf), walk.lastTag,
                                       textOf(none ? w.da : w.hbf)})))
                    break;
            }
        }
    }
    // A failed write anywhere keeps the old file.
    walk.ok = out.close() && lines.ok;
    walk.lastWrote = lines.lastWrote;
    return walk;
}

void exportLyrics(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk) {
    const QString& from = scope.from;
    const QString& to = scope.to;
    const LyricPace pace = parsePace(
        rt::Profile(scope.profile)
            .readString(QStringLiteral("PLAY"), QStringLiteral("lrc"), QStringLiteral("9m7m8m2m")));
    // Only upper bounds are checked for the three waits, and only a lower bound for the passes.
    if (pace.t1 > 60 || pace.t2 > 60 || pace.t3 > 60) {
        note(talk, QStringLiteral("最大值不能超过60秒"));
        return;
    }
    if (pace.t4 < 1) {
        note(talk, QStringLiteral("循环次数不能小于1"));
        return;
    }
    if (grid.rowCount() < 1) {
        note(talk, QStringLiteral("无记录,不能导出"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("lrc歌词文件(*.lrc)"), QStringLiteral("*.lrc")}};
    request.defaultExtension = QStringLiteral("lrc");
    // The file is named after the number fields only when both are filled, e.g. "12-40.lrc".
    request.initialName =
        !from.isEmpty() && !to.isEmpty()
            ? rt::trimBlanks(from) + u'-' + rt::trimBlanks(to) + QStringLiteral(".lrc")
            : QStringLiteral("口诀歌词.lrc");
    const std::optional<QString> path = chosenText(request, talk);
    if (!path)
        return;
    rt::TextWriter out;
    if (!out.open(*path, rt::TextWriter::Mode::Replace)) {
        note(talk, QStringLiteral("文件不能打开"));
        return;
    }
    const LyricWalk walk = writeLyrics(scope.db, grid, pace, from, to, out, [](int row) {
        rt::statusLine().setMicrohelp(QStringLiteral("正在导出lrc文件...") + QString::number(row));
    });
    // When the last line was skipped for a null value, the file is still written, but no total
    // time is shown.
    if (walk.failedCode)
        scope.cursorFailed(*walk.failedCode);
    else if (!walk.ok)
        note(talk, QStringLiteral("文件写入错误"));
    else if (walk.lastWrote)
        note(talk, QStringLiteral("歌词总时间为:") + walk.lastTag);
}

// --- word book ----------------------------------------------------------------------

QString wordBookLine(bool chineseFirst, const dao::GroupWord& w) {
    const QString lx2 = textOf(w.lx2);
    const QString da = textOf(w.da);
    QString p = kvt::jqyb(lx2);
    // A transcription wrapped in slashes, such as "/abc/", loses its first and last character
    // before trimming. An empty result leaves the phonetic part out of the line.
    if (p.startsWith(u'/'))
        p = p.mid(1, p.size() - 2);
    p = rt::trimBlanks(p);
    const QString hash = QStringLiteral("#");
    // English-first lines lead with da. Chinese-first lines lead with the rhyme parts, or with lx2
    // and da for a word that has no rhyme line of its own.
    if (!chineseFirst)
        return p.isEmpty() ? joined({da, QStringLiteral(" #"), lx2})
                           : joined({da, QStringLiteral(" #"), kvt::qcyb(lx2), hash, p});
    if (noRhyme(w))
        return p.isEmpty() ? joined({lx2, hash, da}) : joined({kvt::qcyb(lx2), hash, da, hash, p});
    const QString qbf = textOf(w.qbf);
    const QString hbf = textOf(w.hbf);
    return p.isEmpty() ? joined({qbf, hash, hbf}) : joined({qbf, hash, hbf, hash, p});
}

BookWrite writeWordBook(QSqlDatabase db, const rt::GridData& grid, bool chineseFirst,
                        rt::TextWriter& out, const std::function<void(int)>& progress) {
    Lines lines{out};
    dao::GroupWordReader reader(db);
    for (int r = 1; lines.ok && r <= grid.rowCount(); ++r) {
        if (progress)
            progress(r);
        if (!lines.put(textOf(grid.item(r, QStringLiteral("bt")))))
            break;
        QString error;
        const std::optional<QList<dao::GroupWord>> words =
            reader.words(grid.item(r, QStringLiteral("xh")).toLongLong(), &error);
        if (!words)
            return {false, error}; // the file stays open: the program ends on it
        for (const dao::GroupWord& w : *words)
            if (!lines.put(wordBookLine(chineseFirst, w)))
                break;
    }
    // A failed write anywhere keeps the old file.
    return {out.close() && lines.ok};
}

void exportWordBook(const rt::GridData& grid, const ExportScope& scope, const rt::Talk& talk) {
    if (grid.rowCount() < 1) {
        note(talk, QStringLiteral("无记录,不能导出"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    request.filters = {{QStringLiteral("Quillet生词本(*.dat)"), QStringLiteral("*.dat")}};
    request.defaultExtension = QStringLiteral("dat");
    request.initialName = QStringLiteral("New_Word.dat");
    const std::optional<QString> path = chosenText(request, talk);
    if (!path)
        return;
    // OK chooses Chinese first; any other answer writes English first.
    const bool chineseFirst =
        talk(kTitle, QStringLiteral("按确定导出中文在先的生词本，取消为英语在先的生词本。"),
             rt::Icon::Exclamation, rt::Buttons::OkCancel, 2) == rt::Answer::First;
    rt::TextWriter out;
    if (!out.open(*path, rt::TextWriter::Mode::Replace)) {
        note(talk, QStringLiteral("文件不能打开"));
        return;
    }
    const BookWrite written = writeWordBook(scope.db, grid, chineseFirst, out, [](int row) {
        rt::statusLine().setMicrohelp(QStringLiteral("正在导出dat文件...") + QString::number(row));
    });
    if (written.failedCode)
        scope.cursorFailed(*written.failedCode);
    else
        note(talk, written.ok ? QStringLiteral("导出成功") : QStringLiteral("文件写入错误"));
}

} // namespace kvt3::query
