/*
 * Builds the grid's two editable columns, fills them from word rows or files, and reworks the text
 * column's "\n" marks. Line-style files go through readWordLines and appendWordRows. TAB files are
 * refused when they start like a workbook, and otherwise are handed whole to the grid's TAB
 * importer. A file with undecodable lines adds nothing.
 */
#include "word_import.h"

#include <grid/grid_data.h>
#include <grid/grid_io.h>
#include <rt/gbk.h>
#include <rt/textfile.h>
#include <sheet/sheet_reader.h>
#include <text/phonetic.h>

#include <QFile>

namespace kvt3::import {

namespace {
constexpr int kLongBytes = 50;
}

QList<rt::GridColumn> wordColumns() {
    return {{.name = QStringLiteral("dz"),
             .heading = QStringLiteral("单词"),
             .width = 180,
             .limit = 500,
             .editable = true},
            {.name = QStringLiteral("zw"),
             .heading = QStringLiteral("中文（释义）"),
             .width = 420,
             .limit = 2000,
             .editable = true}};
}

// Twenty-five double-byte characters weigh 50 bytes and count as long; outer blanks are not
// weighed.
bool isLongMeaning(const QString& text) {
    return rt::gbkLength(rt::trimBlanks(text)) >= kLongBytes;
}

void appendWordRows(rt::GridData& grid, const QList<WordRow>& rows) {
    QList<QVariantList> cells;
    cells.reserve(rows.size());
    for (const WordRow& r : rows)
        cells << QVariantList{r.word, r.text};
    grid.appendRows(std::move(cells), rt::RowOrigin::Imported);
}

QString appendWordFile(rt::GridData& grid, WordStyle style, const QString& path,
                       const ImportOptions& options) {
    rt::TextReader reader(path);
    if (!reader.malformedLines().isEmpty())
        return rt::malformedMessage(reader.malformedLines());
    QStringList lines;
    const bool whole = reader.readAll(lines);
    appendWordRows(grid, readWordLines(style, lines, options));
    return whole ? QString() : QStringLiteral("文件不能打开");
}

QString appendTabFile(rt::GridData& grid, const QString& path) {
    const QString cannotOpen = QStringLiteral("文件不能打开");
    {
        // Workbook bytes are no TAB text, whatever the name says.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return cannotOpen;
        // Only the first 8 bytes are tested, and the file closes at the end of this block, before
        // TextReader opens it again.
        if (kvt::isWorkbookHead(f.read(8)))
            return cannotOpen;
    }
    rt::TextReader reader(path);
    if (!reader.malformedLines().isEmpty())
        return rt::malformedMessage(reader.malformedLines());
    QString text;
    if (!reader.readWhole(text))
        return cannotOpen;
    const rt::gridio::ImportResult r = rt::gridio::importText(grid, text, rt::gridio::Format::Tab);
    // An empty file is read and holds no words: nothing to report.
    return r.ok() || r.error == rt::gridio::ImportResult::Error::Empty ? QString() : cannotOpen;
}

QString cutAtLineMark(const QString& text) {
    // The mark is two characters, a backslash and an n, not a line feed; a text with no mark is
    // returned whole.
    const int p = text.indexOf(QStringLiteral("\\n"));
    return p < 0 ? text : text.left(p);
}

QVariant treatLineMarks(const QVariant& text, LineMark mark, bool cut50) {
    if (text.isNull())
        return text;
    QString t = text.toString();
    // Remove and LineFeed hand their numbers 1 and 2 to replace1n.
    t = mark == LineMark::CutBefore ? cutAtLineMark(t) : kvt::replace1n(t, int(mark));
    // The cut weighs the text after its marks have been treated.
    return cut50 ? rt::gbkLeft(t, kLongBytes) : t;
}

void treatLineMarks(rt::GridData& grid, LineMark mark, bool cut50,
                    const std::function<void(int row)>& each) {
    rt::GridBatch batch(grid);
    const int n = grid.rowCount();
    // The row count is read once, and the hook hears each row number before that row's text
    // changes.
    for (int row = 1; row <= n; ++row) {
        if (each)
            each(row);
        grid.setItem(row, 2, treatLineMarks(grid.item(row, 2), mark, cut50));
    }
}

} // namespace kvt3::import
