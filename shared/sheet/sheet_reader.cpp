/*
 * Reads one sheet of an xls, xlsx or CSV file into sparse rows of text, the kind chosen by the
 * file's first bytes and, for text, its suffix. open() resets all state, picks the kind and for
 * xlsx loads the shared string table once; sheet() then fills the rows for a workbook, while a CSV
 * is already filled by open() and keeps its rows. xlsx entries come through a small minizip
 * wrapper and QXmlStreamReader, xls cells through freexl, and each value, numbers included, passes
 * through put() as text. cell() looks values up 1-based by binary search in a row kept sorted by
 * column.
 */
#include "sheet_reader.h"

#include <rt/fields.h>
#include <rt/gbk.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unzip.h>

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

const QByteArray oleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray zipMagic("PK\x03\x04", 4);

// An open zip file; minizip is the one libxlsxwriter loads too, so the
// reader and the writer share its symbols.
class Zip {
public:
    // m_zip stays null when the file cannot be opened as a zip; isOpen() reports it.
    explicit Zip(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip() {
        if (m_zip)
            unzClose(m_zip);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool isOpen() const { return m_zip != nullptr; }

    // An entry by its name in any case; nothing when it is missing or broken.
    std::optional<QByteArray> entry(const QString& name) {
        QString inZip = name;
        // Relationship targets may be absolute ("/xl/..."); names inside the zip have no leading
        // slash.
        if (inZip.startsWith(u'/'))
            inZip.remove(0, 1);
        if (!m_zip || unzLocateFile(m_zip, inZip.toUtf8().constData(), 2) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info;
        // An entry over 2^31 bytes is refused before any memory is taken for it.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > quint64(1) << 31 || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        qsizetype got = 0;
        int n = 0;
        // Read in pieces of at most 1 MiB; a read of 0 or less ends the loop.
        while (got < bytes.size() &&
               (n = unzReadCurrentFile(
                    m_zip, bytes.data() + got,
                    unsigned(std::min<qsizetype>(bytes.size() - got, 1 << 20)))) > 0)
            got += n;
        // Anything short of the full size, a read error or a failed close of the entry yields
        // nothing.
        const bool ok = n >= 0 && got == bytes.size() && unzCloseCurrentFile(m_zip) == UNZ_OK;
        if (!ok)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile m_zip;
};

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// "BC12" as 0-based row and column; false past the sheet's bounds.
bool parseReference(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    int c = 0;
    // Only ASCII letters count as the column part; a reference starting with anything else, such
    // as "$A$1", fails through i == 0.
    while (i < ref.size() && ref[i].unicode() < 128 && ref[i].isLetter()) {
        // Base-26 without a zero digit: "BC12" gives 2 * 26 + 3 = 55 and row 12, returned as
        // column 54 and row 11.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Stopping as soon as the bound is passed keeps a long run of letters from overflowing c.
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    // The rest must be a whole number alone: "A1B" fails.
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > kMaxRows || c < 1)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters XML cannot hold are stored as _xHHHH_ (exactly four hex
// digits), and a literal "_x" as _x005F_x.
QString unescaped(const QString& text) {
    // Most text has no escapes and is returned as it is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // i + 6 < size keeps text[i + 6] in range; the four characters between must all be hex
        // digits, else the underscore is copied as it is.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
            std::all_of(text.begin() + i + 2, text.begin() + i + 6, isHex)) {
            // "_x000D_" becomes one U+000D and seven characters are consumed; "_x005F_x" becomes
            // "_x".
            out += QChar(text.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 7;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The text of an element and all its <t> children, leaving out phonetic runs.
QString runText(QXmlStreamReader& xml) {
    QString text;
    // The reader stands on the opening element (<si> or <is>), which is depth 1; the loop stops
    // after its matching end.
    int depth = 1;
    int skip = 0; // inside <rPh>
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"rPh")
                ++skip;
            else if (xml.name() == u"t" && skip == 0) {
                text += unescaped(xml.readElementText());
                // readElementText has consumed the </t>, so the end element is never seen here.
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"rPh")
                --skip;
        }
    }
    return text;
}

// A row keeps only its cells with something in them, in column order: one
// value far to the right costs one cell, not a row as wide as the sheet.
void put(QList<SheetReader::Row>& rows, int r, int c, std::optional<QString> v) {
    // A cell without a value stores nothing, so cell() reports it as absent.
    if (!v)
        return;
    if (rows.size() <= r)
        rows.resize(r + 1);
    SheetReader::Row& cells = rows[r];
    // Cells usually arrive left to right: appending keeps the row sorted without a search.
    if (cells.isEmpty() || cells.last().first < c) {
        cells.append({c, std::move(*v)});
        return;
    }
    const auto at =
        std::lower_bound(cells.begin(), cells.end(), c,
                         [](const auto& cell, int column) { return cell.first < column; });
    // A second value for the same cell replaces the first.
    if (at != cells.end() && at->first == c)
        at->second = std::move(*v);
    else
        cells.insert(at, {c, std::move(*v)});
}

} // namespace

bool isWorkbookHead(const QByteArray& head) {
    return head.startsWith(oleMagic) || head.startsWith(zipMagic);
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Whole numbers below 1e15 are written as integers: 3.0 gives "3", -0.0 gives "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits, as a spreadsheet keeps, then written out
    // without an exponent.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

bool SheetReader::fail(const QString& error) {
    m_error = error;
    return false;
}

bool SheetReader::open(const QString& path) {
    // Nothing from a previous file survives: kind, error, shared strings and rows are reset first.
    m_path = path;
    m_kind = Kind::None;
    m_error.clear();
    m_shared.clear();
    m_rows.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("文件不能打开: ") + f.errorString());
    const QByteArray head = f.read(8);
    if (head.startsWith(oleMagic)) {
        // Nothing is read yet; readXlsSheet opens the file itself when sheet() is called.
        m_kind = Kind::Xls;
        return true;
    }
    if (head.startsWith(zipMagic)) {
        m_kind = Kind::Xlsx;
        Zip zip(path);
        if (!zip.isOpen())
            return fail(QStringLiteral("不是可读的xlsx文件"));
        // Every sheet uses the same table, so it is read once here; a workbook without one has no
        // shared strings.
        if (const auto sst = zip.entry(QStringLiteral("xl/sharedStrings.xml"))) {
            QXmlStreamReader xml(*sst);
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                    m_shared << runText(xml);
            if (xml.hasError())
                return fail(QStringLiteral("xlsx文件的文本表有错: ") + xml.errorString());
        }
        return true;
    }
    // Text only under a CSV name: any other file that is no workbook (a
    // picture, a web page, a lyric file renamed .xls) is refused, not read
    // as rows of blank words.
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("文件不能打开"));
    // The first eight bytes were read for the head, so reading starts over from the beginning.
    f.seek(0);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("文件不能读: ") + f.errorString());
    rt::TextEncoding encoding;
    const QString text = rt::decodeText(bytes, &encoding);
    // A file holding bytes that are no character is refused instead of importing U+FFFD.
    if (const QList<int> bad = rt::malformedLines(bytes, encoding); !bad.isEmpty())
        return fail(rt::malformedMessage(bad));
    m_kind = Kind::Csv;
    const QList<QStringList> lines = rt::splitFieldLines(text, u',');
    // Empty fields are not stored, so cell() reports them as absent like empty spreadsheet cells.
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            if (!lines[r][c].isEmpty())
                put(m_rows, r, c, lines[r][c]);
    return true;
}

bool SheetReader::sheet(Sheet which) {
    switch (m_kind) {
    case Kind::Xlsx:
        // Rows of the previously read sheet are dropped; a CSV keeps the rows open() read.
        m_rows.clear();
        return readXlsxSheet(which);
    case Kind::Xls:
        m_rows.clear();
        return readXlsSheet();
    case Kind::Csv:
        return true;
    case Kind::None:
        break;
    }
    return fail(QStringLiteral("文件没有打开"));
}

std::optional<QString> SheetReader::cell(int row, int column) const {
    // row and column are 1-based here and 0-based in m_rows; 0 or negative gives nothing.
    if (row < 1 || column < 1 || row > m_rows.size())
        return std::nullopt;
    const Row& cells = m_rows[row - 1];
    const auto at = std::lower_bound(cells.begin(), cells.end(), column - 1,
                                     [](const auto& cell, int c) { return cell.first < c; });
    if (at == cells.end() || at->first != column - 1)
        return std::nullopt;
    return at->second;
}

bool SheetReader::readXlsxSheet(Sheet which) {
    // The zip is opened again for each sheet read.
    Zip zip(m_path);
    if (!zip.isOpen())
        return fail(QStringLiteral("不是可读的xlsx文件"));
    const auto book = zip.entry(QStringLiteral("xl/workbook.xml"));
    if (!book)
        return fail(QStringLiteral("xlsx文件没有工作簿"));
    int active = 0;
    QStringList ids; // the sheets' relation ids, in order
    QXmlStreamReader xml(*book);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"workbookView")
            active = xml.attributes().value(QStringLiteral("activeTab")).toInt();
        else if (xml.name() == u"sheet")
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == u"id")
                    ids << a.value().toString();
    }
    if (xml.hasError() || ids.isEmpty())
        return fail(QStringLiteral("xlsx文件的工作簿有错"));
    // An activeTab past the last sheet falls back to the first sheet.
    const QString id = ids.value(which == Sheet::Active ? active : 0, ids.first());

    // Used when the workbook has no relations entry or no relation with this id.
    QString target = QStringLiteral("worksheets/sheet1.xml");
    if (const auto rels = zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader r(*rels);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship" &&
                r.attributes().value(QStringLiteral("Id")) == id)
                target = r.attributes().value(QStringLiteral("Target")).toString();
    }
    if (!target.startsWith(u'/'))
        target = QStringLiteral("xl/") + target;
    const auto data = zip.entry(target);
    if (!data)
        return fail(QStringLiteral("xlsx文件没有这张工作表: ") + target);

    QXmlStreamReader s(*data);
    int row = -1;
    int nextColumn = 0;
    while (!s.atEnd()) {
        if (s.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (s.name() == u"row") {
            const int r = s.attributes().value(QStringLiteral("r")).toInt();
            // Rows without a number follow the previous one; row starts at -1, so the first such
            // row is 0.
            row = r > 0 ? r - 1 : row + 1;
            if (row >= kMaxRows)
                return fail(QStringLiteral("xlsx文件的工作表有错: 行号超出范围"));
            nextColumn = 0;
            continue;
        }
        if (s.name() != u"c")
            continue;
        const QXmlStreamAttributes a = s.attributes();
        // A cell without a reference takes the column after the previous cell: after C5, it is D5.
        int r = row, c = nextColumn;
        if (a.hasAttribute(QStringLiteral("r")) &&
            !parseReference(a.value(QStringLiteral("r")), r, c))
            return fail(QStringLiteral("xlsx文件的工作表有错: 单元格位置不对"));
        if (c >= kMaxColumns)
            return fail(QStringLiteral("xlsx文件的工作表有错: 单元格位置不对"));
        nextColumn = c + 1;
        const QString type = a.value(QStringLiteral("t")).toString();
        std::optional<QString> value;
        std::optional<QString> raw; // the <v> text
        // Reads the cell's children up to </c>; elements other than <v> and <is>, such as a
        // formula, are skipped.
        while (!s.atEnd()) {
            s.readNext();
            if (s.isEndElement() && s.name() == u"c")
                break;
            if (!s.isStartElement())
                continue;
            if (s.name() == u"v")
                raw = s.readElementText();
            else if (s.name() == u"is")
                value = runText(s);
        }
        if (type == u"inlineStr") {
            // value read from <is>
        } else if (!raw) {
            // A cell with a type but no <v> (one with formatting only) stores nothing.
            value.reset();
        } else if (type == u"s") {
            bool ok = false;
            const int i = raw->toInt(&ok);
            // An index outside the shared table leaves the cell empty instead of failing.
            if (ok && i >= 0 && i < m_shared.size())
                value = m_shared[i];
        } else if (type == u"str" || type == u"e") {
            value = unescaped(*raw);
        } else if (type == u"b") {
            value = *raw == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else {
            bool ok = false;
            const double d = raw->toDouble(&ok);
            // Numbers, dates included, are written by numberText; a <v> that is no number is kept
            // as written.
            value = ok ? numberText(d) : *raw;
        }
        // A cell outside any row and without a reference has row -1 and is dropped.
        if (r >= 0)
            put(m_rows, r, c, std::move(value));
    }
    if (s.hasError())
        return fail(QStringLiteral("xlsx文件的工作表有错: ") + s.errorString());
    return true;
}

bool SheetReader::readXlsSheet() {
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(m_path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        // freexl may have set a handle before failing, and it is closed too.
        if (handle)
            freexl_close(handle);
        return fail(QStringLiteral("不是可读的xls文件"));
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Worksheet index 0 is read, whatever sheet() was asked for.
    bool ok = freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
              freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    for (unsigned int r = 0; ok && r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // One cell that cannot be read stops the whole sheet; the rows read so far stay.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                ok = false;
                break;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                // Integers are written directly; doubles go through numberText as in xlsx.
                put(m_rows, int(r), c, QString::number(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                put(m_rows, int(r), c, numberText(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // freexl hands dates and times over as text, which is kept as given.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                put(m_rows, int(r), c, QString::fromUtf8(v.value.text_value));
                break;
            // Empty cells and any other type store nothing.
            default:
                break;
            }
        }
    }
    // The handle is closed on success and on failure alike.
    freexl_close(handle);
    return ok ? true : fail(QStringLiteral("xls文件的工作表读不出来"));
}

} // namespace kvt
