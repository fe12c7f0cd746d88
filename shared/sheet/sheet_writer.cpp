/*
 * Collects cells, merges, bold marks, widths and wrap flags in memory through SheetWriter's
 * setters, and save() turns them into one libxlsxwriter worksheet. setText keeps only the first
 * refused call's error, and save() returns that error before it touches any file. save() writes
 * into a temporary file beside the target. It lays down column and row formats first, then merged
 * ranges, then each remaining non-null cell as a string in one of four bold/wrap formats. It then
 * renames the temporary file over the target, and cellBytes escapes the text so the workbook reads
 * back the same characters.
 */
#include "sheet_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace kvt {

namespace {

// The size of an .xlsx sheet. setText, merge and setColumnWidth refuse positions beyond it, and
// cellReference gives up once the column letters pass maxColumns.
constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;

// Packs a 0-based row and column into one set key, with the column in the low 20 bits: row 2,
// column 3 gives 2*1048576+3 = 2097155.
qint64 key(int r, int c) {
    return (qint64(r) << 20) | c;
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the text needs cellBytes' care: an escape-like "_x", U+0000,
// a character XML cannot hold at all.
bool needsCare(const QString& text) {
    for (QChar c : text)
        if (c == u'_' || c.unicode() == 0 || c.isSurrogate() || c.unicode() >= 0xFFFE)
            return true;
    return false;
}

// The workbook stores characters XML cannot hold as _xHHHH_ (the library
// does it for the control characters, but reads U+0000 as the text's end);
// text that reads like one keeps its underscore as _x005F_, or a reader
// would decode it. U+FFFE, U+FFFF and half a surrogate pair have no form
// at all, and one would make the whole workbook unreadable: they become
// U+FFFD.
QByteArray cellBytes(const QString& text) {
    // Text without an underscore, U+0000, a surrogate, U+FFFE or U+FFFF goes out as UTF-8 without
    // the character-by-character copy.
    if (!needsCare(text))
        return text.toUtf8();
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the exact form _x, four hex digits, _ is escaped: "a_x0041_b" becomes
        // "a_x005F_x0041_b", while "_x12_" is copied as it is.
        if (c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_') {
            out += QLatin1String("_x005F_");
        } else if (c.unicode() == 0) {
            out += QLatin1String("_x0000_");
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || c.unicode() >= 0xFFFE) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

// Counts code points rather than UTF-16 units: a low surrogate adds nothing, so an emoji followed
// by "ab" is 4 units but counts 3 here.
int codePoints(const QString& s) {
    int n = 0;
    for (QChar ch : s)
        if (!ch.isLowSurrogate())
            ++n;
    return n;
}

// Closes the workbook once; the file is written then.
struct Workbook {
    lxw_workbook* book = nullptr;
    // Closes a workbook that save() left open when it returned early; the result is ignored there.
    ~Workbook() {
        if (book)
            workbook_close(book);
    }
    // Lets save() see the close's error, which is when the file is written; nulling book keeps the
    // destructor from closing it twice.
    lxw_error close() {
        lxw_error e = workbook_close(book);
        book = nullptr;
        return e;
    }
};

} // namespace

// Reads ASCII letters as a base-26 column with A=1, then a row number: "ab12" gives column 1*26+2
// = 28 and row 12. It fails on a row outside 1..maxRows or a column past maxColumns. The digit
// test also refuses a sign or blank that toInt would accept, as in "a+5".
std::optional<std::pair<int, int>> cellReference(QStringView text) {
    qsizetype i = 0;
    int column = 0;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) {
        column = column * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        if (column > maxColumns)
            return std::nullopt;
        ++i;
    }
    // No letters, or letters with nothing after them, is no reference.
    if (i == 0 || i == text.size())
        return std::nullopt;
    bool ok = false;
    const int row = text.mid(i).toInt(&ok);
    if (!ok || row < 1 || row > maxRows || !text[i].isDigit())
        return std::nullopt;
    return std::pair{row, column};
}

// Nothing is stored once the position or length check fails; only the first failure's message is
// kept in m_error, and later ones just return false.
bool SheetWriter::setText(int row, int column, const QString& value) {
    QString error;
    if (row < 1 || row > maxRows || column < 1 || column > maxColumns)
        error = QStringLiteral("单元格位置不对: %1,%2").arg(row).arg(column);
    else if (codePoints(value) > maxCellLength)
        error = QStringLiteral("第%1行第%2列的内容超过%3个字符")
                    .arg(row)
                    .arg(column)
                    .arg(maxCellLength);
    if (!error.isEmpty()) {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }
    // Rows and cells grow with null strings, which save() skips as empty cells.
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<QString>& cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = value;
    return true;
}

// Both ends must parse; ends given in reverse order, such as "b5:a5", are refused by the numeric
// merge.
bool SheetWriter::merge(const QString& range) {
    const QStringList ends = range.trimmed().split(u':');
    if (ends.size() != 2)
        return false;
    const auto a = cellReference(ends[0]);
    const auto b = cellReference(ends[1]);
    if (!a || !b)
        return false;
    return merge(a->first, a->second, b->first, b->second);
}

// Stored 0-based and inclusive. A one-cell range is accepted here, but save() skips it.
bool SheetWriter::merge(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    if (firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn ||
        lastRow > maxRows || lastColumn > maxColumns)
        return false;
    m_merges.append({firstRow - 1, firstColumn - 1, lastRow - 1, lastColumn - 1});
    return true;
}

// Bold marks and wrapped columns are stored 0-based without range checks; save() only looks them
// up.
void SheetWriter::setBold(int row, int column) {
    m_boldCells.insert(key(row - 1, column - 1));
}

void SheetWriter::setRowBold(int row) {
    m_boldRows.insert(row - 1);
}

// Columns in between get empty optionals, so save() sets a width only where one was given.
void SheetWriter::setColumnWidth(int column, double characters) {
    if (column < 1 || column > maxColumns)
        return;
    if (m_widths.size() < column)
        m_widths.resize(column);
    m_widths[column - 1] = characters;
}

void SheetWriter::setColumnWrap(int column) {
    m_wrapColumns.insert(column - 1);
}

// Matched in any case, with a lowercase x appended: "a.XLS" becomes "a.XLSx".
QString SheetWriter::savedName(const QString& path) {
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return path + u'x';
    return path;
}

SheetSaveResult SheetWriter::save(const QString& path) const {
    SheetSaveResult out;
    out.path = savedName(path);
    if (!m_error.isEmpty()) {
        out.error = m_error;
        return out;
    }
    // Written beside the target and renamed over it, so a failed save
    // leaves the old file whole.
    const QFileInfo target(out.path);
    // A hidden name in the target's own directory keeps the rename below on one file system.
    QTemporaryFile temp(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open()) {
        out.error = temp.errorString();
        return out;
    }
    // Closed so the library can open the same name. The QTemporaryFile still deletes it on every
    // failure return until setAutoRemove(false).
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());

    Workbook wb;
    lxw_workbook_options options = {};
    // Zip64 lets the archive go past the plain zip format's size limits.
    options.use_zip64 = LXW_TRUE;
    wb.book = workbook_new_opt(tempName.constData(), &options);
    if (!wb.book) {
        out.error = QStringLiteral("不能建立工作簿");
        return out;
    }
    // faces[0] stays null, the library's default format.
    lxw_worksheet* ws = workbook_add_worksheet(wb.book, nullptr);
    // The four faces a cell can have: plain, bold, wrapped, both.
    lxw_format* faces[4] = {nullptr, workbook_add_format(wb.book), workbook_add_format(wb.book),
                            workbook_add_format(wb.book)};
    format_set_bold(faces[1]);
    format_set_text_wrap(faces[2]);
    format_set_bold(faces[3]);
    format_set_text_wrap(faces[3]);
    auto faceOf = [&](int r, int c) {
        const bool bold = m_boldRows.contains(r) || m_boldCells.contains(key(r, c));
        const bool wrap = m_wrapColumns.contains(c);
        return faces[(bold ? 1 : 0) | (wrap ? 2 : 0)];
    };

    lxw_error e = LXW_NO_ERROR;
    // Column settings run to the later of the last width and the last wrapped column: a width at
    // index 2 and a wrap at index 5 give 6 columns.
    const int widthColumns =
        std::max(int(m_widths.size()),
                 int(m_wrapColumns.isEmpty()
                         ? 0
                         : *std::max_element(m_wrapColumns.begin(), m_wrapColumns.end()) + 1));
    for (int c = 0; c < widthColumns && !e; ++c) {
        const bool wrap = m_wrapColumns.contains(c);
        const std::optional<double> width = m_widths.value(c);
        // A wrapped column without a width takes the default width, so its wrap format can still
        // be attached.
        if (width || wrap)
            e = worksheet_set_column(ws, c, c, width.value_or(LXW_DEF_COL_WIDTH),
                                     wrap ? faces[2] : nullptr);
    }
    for (int r : m_boldRows)
        if (!e)
            e = worksheet_set_row(ws, r, LXW_DEF_ROW_HEIGHT, faces[1]);

    QSet<qint64> merged; // cells a merge writes
    for (const Range& m : m_merges) {
        if (m.r1 == m.r2 && m.c1 == m.c2)
            continue; // one cell: nothing to merge, and the workbook would refuse it
        // A merged range shows its top-left cell's value; a cell never set gives a null string,
        // written as empty text.
        const QString value = m_rows.value(m.r1).value(m.c1);
        if (!e)
            e = worksheet_merge_range(ws, m.r1, m.c1, m.r2, m.c2, cellBytes(value).constData(),
                                      faceOf(m.r1, m.c1));
        // Every cell of the range is recorded, so the cell loop below does not write over the
        // merge.
        for (int r = m.r1; r <= m.r2; ++r)
            for (int c = m.c1; c <= m.c2; ++c)
                merged.insert(key(r, c));
    }
    for (int r = 0; r < m_rows.size() && !e; ++r) {
        const QList<QString>& cells = m_rows[r];
        for (int c = 0; c < cells.size() && !e; ++c) {
            if (cells[c].isNull() || (!merged.isEmpty() && merged.contains(key(r, c))))
                continue;
            e = worksheet_write_string(ws, r, c, cellBytes(cells[c]).constData(), faceOf(r, c));
        }
    }
    // Closing here, not in the destructor, is what lets a write error from the library reach
    // out.error.
    if (!e)
        e = wb.close();
    if (e) {
        out.error = QString::fromUtf8(lxw_strerror(e));
        return out;
    }
    // The new file keeps the old one's permissions, or gets the usual ones.
    const QFile::Permissions perms = target.exists() ? QFile::permissions(out.path)
                                                     : QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temp.fileName(), perms);
    // On POSIX, rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (std::rename(tempName.constData(), QFile::encodeName(out.path).constData()) != 0) {
        out.error = QString::fromLocal8Bit(std::strerror(errno));
        return out;
    }
    // The temporary name is gone after the rename; nothing is left for the QTemporaryFile to
    // delete.
    temp.setAutoRemove(false);
    out.ok = true;
    return out;
}

} // namespace kvt
