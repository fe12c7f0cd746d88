#pragma once
// Reads one sheet of a workbook: .xlsx, old .xls, or CSV text. The format
// is told by the file's bytes, not its name; only a file named .csv may be
// text, and one with bytes that are no text is refused. Every value comes as text;
// numbers as a spreadsheet shows them in general format, whole numbers
// without ".0" or an exponent. A cell with nothing in it is null, apart
// from a cell holding empty text.
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kvt {

class SheetReader {
public:
    // A row's cells with something in them: 0-based column and value.
    using Row = QList<std::pair<int, QString>>;

    enum class Kind { None, Xlsx, Xls, Csv };
    enum class Sheet { Active, First };

    // False, with errorString(), when the file cannot be read.
    bool open(const QString& path);
    // Reads a sheet: the workbook's active one or its first. An .xls file
    // gives its first sheet either way, CSV text its only one.
    bool sheet(Sheet which);
    // 1-based; null past the data.
    std::optional<QString> cell(int row, int column) const;
    int rowCount() const { return int(m_rows.size()); }

    Kind kind() const { return m_kind; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& error);
    bool readXlsxSheet(Sheet which);
    bool readXlsSheet();

    QString m_path;
    Kind m_kind = Kind::None;
    QString m_error;
    QList<QString> m_shared; // an .xlsx workbook's shared texts
    QList<Row> m_rows;
};

// Whether a file's first bytes are a workbook's: an .xlsx (zip) or an old
// .xls (OLE), whatever the file's name.
bool isWorkbookHead(const QByteArray& head);

// A number as a spreadsheet's general format shows it: 12 "12",
// 13800138000 "13800138000", 0.1 "0.1"; at most 15 significant digits.
QString numberText(double value);

} // namespace kvt
