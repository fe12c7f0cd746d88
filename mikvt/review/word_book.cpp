/*
 * Reads one row of the word list and appends it to a book file as a word#meaning#phonetic line.
 * BookAppend carries the outcome, and messages() turns its failure flags into the texts to show,
 * the open failure first.
 */
#include "word_book.h"

#include "word_list.h"

#include <grid/grid_data.h>
#include <rt/textfile.h>

namespace mikvt {

QStringList BookAppend::messages() const {
    QStringList out;
    if (openFailed)
        out << QStringLiteral("文件不能打开");
    if (writeFailed)
        out << QStringLiteral("文件写入错误");
    return out;
}

BookAppend adword(const rt::GridData& list, int reci, bool meaningShown, const QString& book) {
    BookAppend result;
    // For example, reci 5 with the meaning shown reads row 4.
    const int row = meaningShown ? reci - 1 : reci;
    if (row < 1 || row > list.rowCount() || readsAsNumber(list.item(row, Da).toString()))
        return result;
    result.wait = true;
    const QVariant da = list.item(row, Da);
    const QVariant lx2 = list.item(row, Lx2);
    // A word row that lacks its word or its meaning still asks for the wait, but it writes nothing
    // and reports no failure.
    if (da.isNull() || lx2.isNull())
        return result;
    const QString line =
        da.toString() + u'#' + lx2.toString() + u'#' + list.item(row, Yb).toString();

    // Written in the book's own encoding: a UTF-8 book stays readable.
    rt::TextWriter out;
    result.openFailed = !out.open(book, rt::TextWriter::Mode::Append);
    result.writeFailed = !out.writeLine(line);
    if (!out.close())
        result.writeFailed = true;
    result.added = !result.openFailed && !result.writeFailed;
    return result;
}

} // namespace mikvt
