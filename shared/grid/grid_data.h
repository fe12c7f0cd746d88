#pragma once
// The rows of a grid, also used with no view as an in-memory store.
//
// Rows are 1-based positions among the shown rows, in display order; a
// QModelIndex never leaves this class's Qt side. Rows live in three sets:
// shown, filtered out, and removed (back only with the next fill or reset).
#include "grid_column.h"
#include "row_predicate.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace rt {

enum class RowOrigin { Retrieved, Inserted, Imported };

class GridData : public QAbstractTableModel {
    Q_OBJECT
public:
    // data() answers it with the row's selection flag (a bool).
    static constexpr int SelectedRole = Qt::UserRole + 1;

    explicit GridData(QObject* parent = nullptr);
    explicit GridData(QList<GridColumn> columns, QObject* parent = nullptr);

    // --- columns, 1-based; names match exactly, else ignoring ASCII case
    void setColumns(QList<GridColumn> columns); // drops every row
    const QList<GridColumn>& columns() const { return m_columns; }
    int column(const QString& name) const; // 0 when unknown
    // An empty column for an out-of-range number.
    const GridColumn& columnAt(int column) const;
    bool setHeading(int column, const QString& text);
    bool setColumnFont(int column, const std::optional<QFont>& font);

    // --- counts
    int rowCount(const QModelIndex& parent = {}) const override; // shown rows
    int columnCount(const QModelIndex& parent = {}) const override;
    int filteredCount() const { return int(m_filtered.size()); }
    int deletedCount() const { return int(m_removed.size()); }
    // Shown and filtered rows set since they were retrieved or inserted.
    int modifiedCount() const;

    // --- cells; out-of-range reads give a null QVariant
    QVariant item(int row, int column) const;
    QVariant item(int row, const QString& column) const { return item(row, this->column(column)); }
    QString itemText(int row, int column) const; // as shown (code table, display function)
    QString itemText(int row, const QString& column) const {
        return itemText(row, this->column(column));
    }
    // Typed and unchecked: no typing limit, no item check. Text into a number
    // or date column is refused (false), as is a row or column out of range.
    bool setItem(int row, int column, const QVariant& value);
    bool setItem(int row, const QString& column, const QVariant& value) {
        return setItem(row, this->column(column), value);
    }
    QVariantList rowValues(int row) const;
    QVariantList columnValues(int column) const;
    int nonNullCount(int column) const;

    // --- row edits
    // before = 0 or rowCount() + 1 appends; returns the new row, or -1.
    int insertRow(int before);
    // Cells are converted to the column types (text is parsed); -1 and nothing
    // added when a value does not fit.
    int appendRow(const QVariantList& cells, RowOrigin origin = RowOrigin::Inserted);
    // Appends many rows with one model signal; false, with nothing appended,
    // when a cell does not fit its column.
    bool appendRows(QList<QVariantList> rows, RowOrigin origin = RowOrigin::Inserted);
    // The first column (1-based) whose value would not fit, or 0.
    int firstUnfit(const QVariantList& cells) const;
    bool deleteRow(int row); // to the removed set
    // Many rows at once (numbers as they stand before any goes); false, with
    // nothing removed, when one is out of range.
    bool deleteRows(QList<int> rows);
    void reset(); // empties all three sets; filter and sort stay
    // Values go to rows 1..n in order, appending rows as needed; the other
    // cells stay. False, and nothing changed, when a value does not fit.
    bool assignColumn(int column, const QStringList& values);
    bool assignColumn(int column, const QVariantList& values);
    // This grid's shown values of a column into a column of another grid
    // or store, as assignColumn does.
    bool copyColumn(int column, GridData& target, int targetColumn) const;
    // Replaces all three sets and the selection with retrieved rows, then
    // sorts by the last sort and applies the filter, in that order. A value
    // that does not fit its column leaves that cell empty and keeps the row;
    // the report counts them and names the first (its place in rows, 1-based).
    struct FillReport {
        int unfit = 0;
        int row = 0;
        int column = 0;
        QString value;
    };
    // Taken by value: a caller that hands its rows over (std::move) has its
    // cells moved in, not copied.
    FillReport fill(QList<QVariantList> rows);

    // --- filter, sort, find
    // One predicate or none (a null RowPredicate); replaces the last one and
    // takes effect only with applyFilter(). False for an unknown column.
    bool setFilter(const RowPredicate& predicate = {});
    const RowPredicate& filter() const { return m_filter; }
    // Walks shown rows (display order) then filtered rows; removed rows never.
    void applyFilter();
    // Stable and typed, over the shown rows, once; remembered for fill(). An
    // empty name does nothing (true); an unknown one is false.
    bool sort(int column, bool ascending = true);
    bool sort(const QString& column, bool ascending = true);
    // Qt's entry, for completeness: column is 0-based here, as views pass it.
    void sort(int column, Qt::SortOrder order) override;
    // First row in from..to (backwards when from > to, both clamped) whose
    // cell equals value exactly, letter case counting; 0 when none.
    int find(int column, const QVariant& value, int from, int to) const;
    int find(const QString& column, const QVariant& value, int from, int to) const {
        return find(this->column(column), value, from, to);
    }

    // --- selection flags (they move with their rows)
    bool isSelected(int row) const;
    bool setSelected(int row, bool on = true);
    bool toggleSelected(int row);
    void selectRange(int from, int to, bool on = true); // clamped to the shown rows
    void selectAll() {
        setAllSelected([](bool) { return true; });
    }
    void clearSelection() {
        setAllSelected([](bool) { return false; });
    }
    void invertSelection() {
        setAllSelected([](bool was) { return !was; });
    }
    int selectedCount() const;
    QList<int> selectedRows() const;

    // --- row state
    RowOrigin origin(int row) const;
    bool isModified(int row) const;

    // A value of the caller's own that stays with its row wherever the row
    // moves (inserts above it, sort, filter, delete). It is no cell: views,
    // copy, paste and save never see it. New rows have none (invalid).
    QVariant rowKey(int row) const;
    bool setRowKey(int row, const QVariant& key);

    // Many appended rows cost one model reset: between the two calls no other
    // model signal is sent. Calls nest.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch > 0; }

    // --- Qt model
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // setColumns() replaced the definition (views re-read widths and fonts).
    void columnsDefined();
    // A batch begins: unlike a fill, it keeps the view's current row.
    void batchStarting();

private:
    struct Row {
        QVariantList cells;
        RowOrigin origin = RowOrigin::Inserted;
        bool selected = false;
        bool modified = false;
        QVariant key;
    };

    bool validRow(int row) const { return row >= 1 && row <= m_shown.size(); }
    bool validColumn(int column) const { return column >= 1 && column <= m_columns.size(); }
    bool quiet() const { return m_batch > 0; }
    void rebuildIndex();
    std::optional<QVariant> convert(int column, const QVariant& value) const;
    void storeCell(int row, int column, const QVariant& value);
    QList<int> sortRows(int column, bool ascending); // the old position of each new row
    void filterRows();
    void setAllSelected(const std::function<bool(bool)>& rule);
    void announceSelection(int first, int last);

    QList<GridColumn> m_columns;
    QHash<QString, int> m_index;
    int lookUpColumn(const QString& name) const;
    // The last name asked for (see column()); names change only with the columns.
    mutable QString m_lastName;
    mutable int m_lastColumn = 0;
    QList<Row> m_shown, m_filtered, m_removed;
    RowPredicate m_filter;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
    int m_batch = 0;
    mutable QList<int> m_nonNull; // per column, over the shown rows
    mutable bool m_counted = false;
};

// One model reset for all that happens while it lives, whatever the way out.
class GridBatch {
public:
    explicit GridBatch(GridData& grid) : m_grid(grid) { m_grid.beginBatch(); }
    ~GridBatch() { m_grid.endBatch(); }
    GridBatch(const GridBatch&) = delete;
    GridBatch& operator=(const GridBatch&) = delete;

private:
    GridData& m_grid;
};

} // namespace rt
