/*
 * Writes the word query's grid out as files: appended text exports in nine line layouts, an m3u
 * playlist, and numbered mp3 copies in a folder. dcsj asks for a file, opens it for appending and
 * hands the grid to writeExport, which gathers each row's lines through appendRowLines into a
 * block of about 32K characters before each write. makePlaylist opens a replacing file and fills
 * it through writePlaylist, while copyMp3 copies file by file. The playlist and the copies find
 * sound files through SoundFiles::mp3Of and repeatCount. The walk structs carry write failures and
 * counts back, so the caller picks the message, and every box goes through the talk callback.
 */
#include "fbcx_export.h"

#include <grid/grid_io.h>
#include <media/media.h>
#include <rt/clipboard.h>
#include <rt/files.h>
#include <rt/statusline.h>
#include <text/phonetic.h>

namespace kvt3::query {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kWriteError = QStringLiteral("文件写入错误");
const QString kCannotOpen = QStringLiteral("文件不能打开");

// Every notice here is a one-button box under the same title; copyMp3 calls talk directly for its
// two-button question.
void notice(const rt::Talk& talk, const QString& text) {
    talk(kTitle, text);
}

// Looks the cell up by column name on each call; it suits walks that read one cell per row, while
// the export reads whole rows through rowValues.
QString text(const rt::GridData& grid, int row, const QString& column) {
    return grid.item(row, column).toString(); // null reads as ""
}

// Lines of many rows go out in one write: a file takes them into its buffer
// anyway, so a failure shows no sooner line by line, and one encoding per
// block keeps a long export close to the cost of writing its text.
constexpr qsizetype kBlock = 32 * 1024;

// Resolved once per export so each row reads cells by position rather than by name; a position
// outside 1 to the row's cell count reads as empty text in textOf and value.
struct ExportColumns {
    int da, lx2, lx3;
    explicit ExportColumns(const rt::GridData& grid)
        : da(grid.column(QStringLiteral("da"))), lx2(grid.column(QStringLiteral("lx2"))),
          lx3(grid.column(QStringLiteral("lx3"))) {}
};

// A cell's text as a view into the cell; a value of another type is
// converted into hold.
QStringView textOf(const QVariantList& cells, int column, QString& hold) {
    // Positions count from 1, like the grid's columns.
    if (column < 1 || column > cells.size())
        return {};
    const QVariant& v = cells.at(column - 1);
    // A string cell is viewed in place with no copy; the view is valid only while cells lives,
    // which is why appendRowLines keeps the row's list for the whole row.
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    // hold must outlive the returned view, since the view then points into it.
    hold = v.toString();
    return hold;
}

// Appends the lines one row gives in mode to block; ri counts the numbered
// lines.
void appendRowLines(QString& block, const rt::GridData& grid, const ExportColumns& c, int row,
                    QChar mode, qint32& ri) {
    // The row's cells shared, not each copied out as item() does.
    const QVariantList cells = grid.rowValues(row);
    // Reads like textOf but returns an owned QString; QString shares its data implicitly, so a
    // string cell costs no character copy here.
    const auto value = [&cells](int column) -> QString {
        if (column < 1 || column > cells.size())
            return {};
        const QVariant& v = cells.at(column - 1);
        if (v.metaType().id() == QMetaType::QString)
            return *static_cast<const QString*>(v.constData());
        return v.toString();
    };
    // Every line ends in CR LF.
    const auto end = [&block] { block += QLatin1String("\r\n"); };
    // This switch only filters: the even modes take selected rows alone, while 1, 3, 5, 7 and 9
    // take every row.
    switch (mode.unicode()) {
    case '2':
    case '4':
    case '6':
    case '8':
        if (!grid.isSelected(row))
            return;
        break;
    }
    // Modes pair up: 1/2 give the word alone, 3/4 a numbered word with its remark, 5/6 word, tab
    // and meaning, 7/8 word, phonetic and meaning, 9 a five-line record; any other character,
    // including the null QChar from an empty dcfs, adds nothing.
    switch (mode.unicode()) {
    case '1':
    case '2':
        block += value(c.da);
        end();
        return;
    case '3':
    case '4': {
        const QString lx3 = value(c.lx3);
        // A row with an empty remark gives no line and uses no number, so remarks "a", "" and "b"
        // give lines numbered 1 and 2.
        if (lx3.isEmpty())
            return;
        // The layout is number, quoted word, remark, with no separator: 1"apple"remark.
        block += QString::number(ri++);
        block += u'"';
        block += value(c.da);
        block += u'"';
        block += lx3;
        end();
        return;
    }
    case '5':
    case '6':
        block += value(c.da);
        block += u'\t';
        // The meaning loses its line feeds so it stays on one exported line.
        block += qchcf(value(c.lx2));
        end();
        return;
    case '7':
    case '8': {
        // Views into the cells: a long export copies each text once, into
        // the block.
        QString joined; // the meaning with its line feeds taken out, if it had any
        QString numeric;
        const QStringView lx2 = textOf(cells, c.lx2, numeric);
        QStringView s = lx2;
        // Only a meaning holding a line feed is copied; otherwise s stays a view into the cell.
        if (s.contains(u'\n')) {
            joined = qchcf(s.toString());
            s = joined;
        }
        // The result of kvt::jqybView fills the second column and decides the third: when it is
        // empty the whole meaning follows, otherwise kvt::qcybView's part of it.
        const QStringView yb = kvt::jqybView(s);
        block += textOf(cells, c.da, numeric);
        block += u'\t';
        block += yb;
        block += u'\t';
        block += yb.isEmpty() ? s : kvt::qcybView(s);
        end();
        return;
    }
    // Each row becomes five lines: "+" and the word, "#" and the meaning passed through kvt::qcyb
    // and qchcf, then the fixed lines "&", "@1" and "$1".
    case '9':
        block += u'+';
        block += value(c.da);
        block += QLatin1String("\r\n#");
        block += qchcf(kvt::qcyb(value(c.lx2)));
        block += QLatin1String("\r\n&\r\n@1\r\n$1\r\n");
        return;
    }
}

} // namespace

// A null text comes back null, not empty; a text without a line feed comes back as the same shared
// string, and only one holding a line feed is copied.
QString qchcf(const QString& yzf) {
    if (yzf.isNull())
        return yzf;
    if (!yzf.contains(u'\n'))
        return yzf;
    QString out = yzf;
    out.remove(u'\n');
    return out;
}

// ri runs across all rows, so numbered counts every numbered line put into a block, including
// those of a block whose write then failed.
ExportWalk writeExport(const rt::GridData& grid, QChar mode, rt::TextWriter& out) {
    ExportWalk walk;
    const ExportColumns columns(grid);
    qint32 ri = 1;
    QString block;
    // The extra room covers the row appended just before the size check; a longer row simply grows
    // the string.
    block.reserve(kBlock + 4096);
    for (int row = 1; row <= grid.rowCount(); ++row) {
        appendRowLines(block, grid, columns, row, mode, ri);
        const bool last = row == grid.rowCount();
        // A block goes out once it reaches kBlock characters or at the last row; an empty final
        // block is not written, so a mode that matches no row writes nothing.
        if (block.size() >= kBlock || (last && !block.isEmpty())) {
            if (!out.write(block)) {
                walk.writeFailed = true;
                break;
            }
            block.resize(0); // keeps the room
        }
    }
    walk.numbered = ri - 1;
    return walk;
}

// The first character of dcfs picks the mode; an even mode with nothing selected still ends in the
// plain completion notice with nothing written.
void dcsj(const rt::GridData& grid, const QString& dcfs, const rt::Talk& talk) {
    if (grid.rowCount() == 0) {
        notice(talk, QStringLiteral("没有可导出的记录"));
        return;
    }
    rt::statusLine().setMicrohelp(QStringLiteral("导出的内容将以添加的方式保存在文本文件中"));
    rt::FileRequest request;
    request.title = QStringLiteral("打开文件");
    request.initialName = QStringLiteral("导出.txt");
    request.defaultExtension = QStringLiteral("TXT");
    request.filters = {{QStringLiteral("文本文件 (*.TXT)"), QStringLiteral("*.TXT")},
                       {QStringLiteral("Excel文件 (*.xls)"), QStringLiteral("*.xls")}};
    request.overwritePrompt = false; // the export appends
    const rt::FileChoice choice = talk.saveFile(request);
    if (!choice.chosen())
        return;
    rt::TextWriter out;
    // Append mode: an existing file keeps its text and the export follows it.
    if (!out.open(choice.path, rt::TextWriter::Mode::Append)) {
        notice(talk, kCannotOpen);
        return;
    }
    const QChar mode = dcfs.isEmpty() ? QChar() : dcfs.at(0);
    const ExportWalk walk = writeExport(grid, mode, out);
    // Buffered lines may fail only as the file is closed.
    const bool closed = out.close();
    rt::statusLine().setMicrohelp(QString());
    if (!closed || walk.writeFailed) {
        notice(talk, kWriteError); // and never the completion text after it
        return;
    }
    // Only modes 3 and 4 report a count: the numbered lines, that is the rows whose remark had
    // text.
    if (mode == u'3' || mode == u'4')
        notice(talk, QStringLiteral("导出完成。解释有内容的共有") + QString::number(walk.numbered) +
                         QStringLiteral("个记录"));
    else
        notice(talk, QStringLiteral("导出完成"));
}

// Only checks that the clipboard holds text; how that text maps to columns is left to
// pasteFromClipboard.
void pasteRows(rt::GridData& grid, const rt::Talk& talk) {
    if (rt::clipboard().text().isEmpty()) {
        notice(talk, QStringLiteral("剪贴板中没有内容或不能粘贴"));
        return;
    }
    rt::gridio::pasteFromClipboard(grid);
}

// --- playlist and mp3 copies -------------------------------------------------

QString SoundFiles::mp3Of(const QString& word) const {
    // kvt::filen builds the path from the extension, the word, fmp3 and the program folder; an
    // empty path and a path with no file on disk both give "".
    const QString path = kvt::filen(plgs1, word, QStringLiteral("mp3"), fmp3, programFolder);
    return !path.isEmpty() && rt::files::exists(path) ? path : QString();
}

qint32 SoundFiles::repeatCount() const {
    bool ok = false;
    // Blanks around the number are dropped, so "3 " gives 3; a negative number is kept, and the
    // loops over it then run no times.
    const qint32 k = m3u.trimmed().toInt(&ok);
    return ok ? k : 0;
}

PlaylistWalk writePlaylist(const rt::GridData& grid, const SoundFiles& files, rt::TextWriter& out) {
    PlaylistWalk walk;
    const qint32 k = files.repeatCount();
    // The header goes first; if it fails, the walk ends before any row.
    if (!out.writeLine(QStringLiteral("#EXTM3U"))) {
        walk.writeFailed = true;
        return walk;
    }
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (!grid.isSelected(row))
            continue;
        ++walk.selected;
        const QString word = text(grid, row, QStringLiteral("da")).trimmed();
        const QString path = files.mp3Of(word);
        if (path.isEmpty())
            continue;
        ++walk.found;
        // With k 0 a row with a file still counts as found but adds no entry.
        for (qint32 n = 0; n < k; ++n) {
            // The entry line is written before the check, so a failed entry line still has its
            // path line tried; either failing ends the walk.
            const bool entry = out.writeLine(QStringLiteral("#EXTINF:0,") + word);
            if (!out.writeLine(path) || !entry) {
                walk.writeFailed = true;
                return walk;
            }
        }
    }
    return walk;
}

void makePlaylist(const rt::GridData& grid, const SoundFiles& files, const QString& from,
                  const QString& to, const rt::Talk& talk) {
    if (grid.rowCount() == 0) {
        notice(talk, QStringLiteral("无记录,不能导出"));
        return;
    }
    rt::FileRequest request;
    request.title = QStringLiteral("选择文件");
    // Both group fields must hold text; " 3" and "5 " propose "3-5.m3u".
    request.initialName = !from.isEmpty() && !to.isEmpty()
                              ? from.trimmed() + u'-' + to.trimmed() + QStringLiteral(".m3u")
                              : QStringLiteral("播放列表.m3u");
    request.defaultExtension = QStringLiteral("m3u");
    request.filters = {{QStringLiteral("m3u文件(*.m3u)"), QStringLiteral("*.m3u")}};
    const rt::FileChoice choice = talk.saveFile(request);
    // The notice for a failed choice comes before the chosen() check.
    if (choice.status == rt::FileChoice::Status::Failed)
        notice(talk, QStringLiteral("文件可能已经存在,请重命名文件"));
    if (!choice.chosen())
        return;
    // A new file takes the old one's place only when whole: a failed write
    // leaves the old playlist as it was.
    rt::TextWriter out;
    if (!out.open(choice.path, rt::TextWriter::Mode::Replace)) {
        notice(talk, kCannotOpen);
        return;
    }
    const PlaylistWalk walk = writePlaylist(grid, files, out);
    if (walk.writeFailed) {
        out.close(); // drops the new text
        notice(talk, kWriteError);
        return;
    }
    // Both notices can show after one walk, and the file is still kept, holding only the header
    // when nothing matched.
    if (walk.selected == 0)
        notice(talk, QStringLiteral(
                         "请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择要播放mp3的单词"));
    if (walk.found == 0)
        notice(talk, QStringLiteral("在") + files.programFolder +
                         QStringLiteral("/mp3/下,不存在对应单词的mp3文件"));
    // Closing is what puts the new file in place, so its failure is reported as a write error.
    if (!out.close())
        notice(talk, kWriteError);
}

QString copyName(qint32 number, int width, const QString& word, const QString& ext) {
    // Number 7, width 3, word "cat" and ext ".mp3" give "007cat.mp3"; a number wider than width is
    // not cut.
    return QString::number(number).rightJustified(width, u'0') + word + ext;
}

int copyWidth(qint32 repeat, qint32 rows) {
    // The width is the digit count of the largest number possible: repeat 3 and 40 rows give 120,
    // width 3. The product is taken in 64 bits so it cannot overflow; repeat 0 gives width 1.
    return int(QString::number(qint64(repeat) * rows).size());
}

void copyMp3(const rt::GridData& grid, const SoundFiles& files, const QString& folder,
             const std::function<bool()>& escapeHeld, const rt::Talk& talk) {
    const qint32 k = files.repeatCount();
    const qint32 rows = grid.rowCount();
    const int width = copyWidth(k, rows);
    // i is the next running number; it advances for every copy tried, failed or not.
    qint32 i = 1;
    QStringList missing; // dats
    for (qint32 row = 1; row <= rows; ++row) {
        if (escapeHeld())
            return;
        if (!grid.isSelected(row))
            continue;
        const QString word = text(grid, row, QStringLiteral("da")).trimmed();
        const QString path = files.mp3Of(word);
        if (path.isEmpty()) {
            missing << word;
            continue;
        }
        for (qint32 n = 0; n < k; ++n, ++i) {
            const QString target = folder + u'/' + copyName(i, width, word, files.plgs1);
            // Replace::No makes the copy fail when the target already exists.
            if (rt::files::copy(path, target, rt::files::Replace::No))
                continue;
            // The first button ends the run at once with no summary; the other goes on to the next
            // copy.
            if (talk(kTitle,
                     path + QStringLiteral("复制失败,可能目标文件夹已存在同名文件。"
                                           "单击确定可中途退出。"),
                     rt::Icon::Exclamation, rt::Buttons::OkCancel, 2) == rt::Answer::First)
                return;
        }
    }
    // i still 1 means no copy was tried: nothing selected, no selected word with a file, or a
    // repeat of 0.
    if (i == 1)
        notice(talk, QStringLiteral(
                         "请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择要复制mp3的单词"));
    QString dats1 = QStringLiteral("复制结束");
    if (!missing.isEmpty()) {
        dats1 += QStringLiteral(",共有以下") + QString::number(missing.size()) +
                 QStringLiteral("个单词不存在对应的mp3文件:");
        // At most the first 20 missing words are listed; with more, an extra notice comes first
        // and the summary ends in an ellipsis line.
        for (const QString& word : missing.mid(0, 20))
            dats1 += u'\n' + word;
        if (missing.size() > 20) {
            notice(talk, QStringLiteral("超过20以后的单词不再列出"));
            dats1 += QStringLiteral("\n......");
        }
    }
    // The summary shows only when a copy was tried or a word had no file.
    if (i > 1 || !missing.isEmpty())
        notice(talk, dats1);
}

} // namespace kvt3::query
