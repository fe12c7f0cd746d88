#pragma once
// What leaves the word query as files: the text exports, the playlist and
// the numbered mp3 copies. Every box and dialog goes through the window's
// talk; the window only hands over its grid and settings.
#include <grid/grid_data.h>
#include <rt/talk.h>
#include <rt/textfile.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace kvt3::query {

// The text without any line feed; carriage returns and a literal "\n" stay.
// A null text stays null.
QString qchcf(const QString& yzf);

// --- text exports ------------------------------------------------------------

struct ExportWalk {
    bool writeFailed = false; // a write failed; the walk ended there
    qint32 numbered = 0;      // numbered lines tried (modes 3 and 4)
};
// Appends the lines of mode ('1'..'9') for the shown rows; any other mode
// writes nothing. Rows go out in blocks, and a failed write ends the walk
// after the block it carried.
ExportWalk writeExport(const rt::GridData& grid, QChar mode, rt::TextWriter& out);

// "导出": the dialog, the append, and every message of the export.
void dcsj(const rt::GridData& grid, const QString& dcfs, const rt::Talk& talk);

// "粘贴导入": rows from the clipboard's text, or the notice that there is none.
void pasteRows(rt::GridData& grid, const rt::Talk& talk);

// --- playlist and mp3 copies -------------------------------------------------

// The window's settings the sound files are found by.
struct SoundFiles {
    QString plgs1; // extension with its dot
    QString m3u;   // the repeat count as typed in the settings
    QString fmp3;  // base folder, "" for the program's own
    QString programFolder;

    // The word's mp3 file, or "" when it has none (also for a word that
    // would leave the folder).
    QString mp3Of(const QString& word) const;
    // A text that is no number counts as 0.
    qint32 repeatCount() const;
};

struct PlaylistWalk {
    bool writeFailed = false;
    qint32 selected = 0; // selected rows met
    qint32 found = 0;    // of them, those with an mp3 file
};
// "#EXTM3U" and the entry and path lines of each selected row, k times.
PlaylistWalk writePlaylist(const rt::GridData& grid, const SoundFiles& files, rt::TextWriter& out);

// "生成m3u": proposes "from-to.m3u" when both group fields hold text.
void makePlaylist(const rt::GridData& grid, const SoundFiles& files, const QString& from,
                  const QString& to, const rt::Talk& talk);

// The copy's name: the running number padded to width, the word, the extension.
QString copyName(qint32 number, int width, const QString& word, const QString& ext);
// Digits of repeat × shown rows.
int copyWidth(qint32 repeat, qint32 rows);

// "复制mp3文件" into a folder chosen already. escapeHeld is read once per
// row before the row is looked at; true ends the run without a word.
void copyMp3(const rt::GridData& grid, const SoundFiles& files, const QString& folder,
             const std::function<bool()>& escapeHeld, const rt::Talk& talk);

} // namespace kvt3::query
