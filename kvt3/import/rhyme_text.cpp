/*
 * Fills the rhyme grid's single column kj from a text file or from pasted text, one row per line
 * that is still non-empty after trimming its blanks, and reads the help file in one piece. The
 * file path asks rt::TextReader for malformed lines before any row is added, so such a file adds
 * nothing. Both appends keep an rt::GridBatch alive for their whole loop.
 */
#include "rhyme_text.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>
#include <rt/textfile.h>

namespace kvt3::import {

QList<rt::GridColumn> rhymeColumns() {
    return {{.name = QStringLiteral("kj"),
             .heading = QStringLiteral("口诀"),
             .width = 560,
             .limit = 200,
             .editable = true}};
}

// A read error returns its message but keeps the rows already appended. Reaching End returns the
// empty string that the caller takes as success.
QString appendRhymeFile(rt::GridData& grid, const QString& path) {
    rt::TextReader reader(path);
    if (!reader.malformedLines().isEmpty())
        return rt::malformedMessage(reader.malformedLines());
    rt::GridBatch batch(grid);
    QString line;
    for (;;) {
        switch (reader.readLine(line)) {
        case rt::TextReader::Status::Line:
            line = rt::trimBlanks(line);
            if (!line.isEmpty())
                grid.appendRow({line});
            break;
        case rt::TextReader::Status::End:
            return {};
        case rt::TextReader::Status::Error:
            return QStringLiteral("文件不能打开");
        }
    }
}

void appendRhymeText(rt::GridData& grid, const QString& text) {
    rt::GridBatch batch(grid);
    // Splitting on LF and chopping one trailing CR accepts both LF and CRLF line ends. A lone CR
    // stays inside its line.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString kept = rt::trimBlanks(line.toString());
        if (!kept.isEmpty())
            grid.appendRow({kept});
    }
}

QString readHelpText(const QString& path) {
    rt::TextReader reader(path);
    QString text;
    return reader.readWhole(text) ? text : QString();
}

} // namespace kvt3::import
