#pragma once
// A new workbook of one sheet, written as .xlsx. Every value is written as
// text, so "007", "1-2" or "=A1" stay what they are. Bold rows and wrapped
// columns also take the cells written after them, and a merged range shows
// the value of its first cell.
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kvt {

struct SheetSaveResult {
    bool ok = false;
    QString error;
    QString path; // where it was saved (.xls names become .xlsx)
};

class SheetWriter {
public:
    // The longest text a cell can hold.
    static constexpr int maxCellLength = 32767;

    // 1-based. A null value leaves the cell empty. A value over
    // maxCellLength, or a position outside the sheet, is refused: false,
    // and the save then fails with the same error.
    bool setText(int row, int column, const QString& value);
    // A range such as "a5:b5" (letters in either case); false when it is not one.
    bool merge(const QString& range);
    bool merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void setBold(int row, int column);
    void setRowBold(int row);
    void setColumnWidth(int column, double characters);
    void setColumnWrap(int column);

    // Replaces the file at once, or leaves what was there.
    SheetSaveResult save(const QString& path) const;
    // The name save() writes: a name ending in .xls gets .xlsx.
    static QString savedName(const QString& path);

    QString firstError() const { return m_error; }

private:
    struct Range {
        int r1, c1, r2, c2; // 0-based, inclusive
    };
    QList<QList<QString>> m_rows; // 0-based; a null string is an empty cell
    QList<Range> m_merges;
    QSet<qint64> m_boldCells;
    QSet<int> m_boldRows;
    QList<std::optional<double>> m_widths;
    QSet<int> m_wrapColumns;
    QString m_error;
};

// "a5" as a 1-based row and column.
std::optional<std::pair<int, int>> cellReference(QStringView text);

} // namespace kvt
