/*
 * Holds a grid's rows both as a Qt table model and as a plain store. Each Row keeps its typed
 * cells together with its origin, its selection and modified flags and a caller key. Rows move
 * between m_shown, m_filtered and m_removed, and every public row number is a 1-based position in
 * m_shown. Values added by appendRow, appendRows, assignColumn, fill and setData pass through
 * convert, which tries coercion first and then text parsing, while setItem only coerces. Each
 * change is wrapped in the matching Qt begin/end or dataChanged call unless a batch is open
 * (quiet()), in which case the batch's single reset covers everything. The non-null counts are a
 * lazy cache that structural changes drop by clearing m_counted.
 */
#include "grid_data.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace rt {

GridData::GridData(QObject* parent) : QAbstractTableModel(parent) {}

// Unlike setColumns, this constructor sends no reset and no columnsDefined signal.
GridData::GridData(QList<GridColumn> columns, QObject* parent) : QAbstractTableModel(parent) {
    m_columns = std::move(columns);
    rebuildIndex();
}

// Dropping the rows also forgets the filter and the sort column. columnsDefined is emitted even
// inside a batch.
void GridData::setColumns(QList<GridColumn> columns) {
    if (!quiet())
        beginResetModel();
    m_columns = std::move(columns);
    rebuildIndex();
    m_counted = false;
    m_shown.clear();
    m_filtered.clear();
    m_removed.clear();
    m_filter = {};
    m_sortColumn = 0;
    if (!quiet())
        endResetModel();
    emit columnsDefined();
}

// Values are 1-based column numbers, so 0 can mean unknown. The name cache is cleared because an
// old name may now map to another column. When names repeat, QHash::insert overwrites earlier
// values, so the later column wins. For example, with columns "Qty" and "qty", the folded key
// "qty" ends at 2, the exact key "Qty" at 1, and a lookup of "QTY" falls back to "qty" and returns
// 2.
void GridData::rebuildIndex() {
    m_lastName.clear();
    m_lastColumn = 0;
    m_index.clear();
    // Lower-case keys first so an exact name always wins over a folded one.
    for (int c = 0; c < m_columns.size(); ++c)
        m_index.insert(m_columns[c].name.toLower(), c + 1);
    for (int c = 0; c < m_columns.size(); ++c)
        m_index.insert(m_columns[c].name, c + 1);
}

int GridData::column(const QString& name) const {
    if (name.isEmpty())
        return 0;
    // A filter asks for the same name, the same string, once per row.
    // The cache holds the string, so equal data pointers mean equal text.
    if (name.constData() == m_lastName.constData() && name.size() == m_lastName.size())
        return m_lastColumn;
    const int found = lookUpColumn(name);
    // Misses are cached too, as 0.
    m_lastName = name;
    m_lastColumn = found;
    return found;
}

int GridData::lookUpColumn(const QString& name) const {
    const auto it = m_index.constFind(name);
    if (it != m_index.cend())
        return *it;
    // The fallback lowercases the whole name with toLower and reads the folded keys; it gives 0
    // when nothing matches.
    return m_index.value(name.toLower(), 0);
}

const GridColumn& GridData::columnAt(int column) const {
    // A default GridColumn: a Text column with no name that is not editable, so callers always get
    // a usable reference.
    static const GridColumn none;
    return validColumn(column) ? m_columns[column - 1] : none;
}

bool GridData::setHeading(int column, const QString& text) {
    if (!validColumn(column))
        return false;
    m_columns[column - 1].heading = text;
    if (!quiet())
        emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    return true;
}

bool GridData::setColumnFont(int column, const std::optional<QFont>& font) {
    if (!validColumn(column))
        return false;
    m_columns[column - 1].font = font;
    // With no rows, index(0, …) would be invalid, so no signal is sent.
    if (!quiet() && !m_shown.isEmpty())
        emit dataChanged(index(0, column - 1), index(rowCount() - 1, column - 1), {Qt::FontRole});
    return true;
}

int GridData::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int GridData::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Rows in the removed set are not counted.
int GridData::modifiedCount() const {
    auto modified = [](const Row& r) { return r.modified; };
    return int(std::count_if(m_shown.cbegin(), m_shown.cend(), modified) +
               std::count_if(m_filtered.cbegin(), m_filtered.cend(), modified));
}

QVariant GridData::item(int row, int column) const {
    if (!validRow(row) || !validColumn(column))
        return {};
    return m_shown[row - 1].cells.value(column - 1);
}

QString GridData::itemText(int row, int column) const {
    return columnAt(column).shownText(item(row, column));
}

// The column must already be valid, since m_columns is indexed directly. A value is coerced first;
// only a QString that fails coercion is parsed, so " 3 " into a Long column gives 3, and "x" gives
// nullopt.
std::optional<QVariant> GridData::convert(int column, const QVariant& value) const {
    const GridColumn& col = m_columns[column - 1];
    if (auto typed = col.coerce(value))
        return typed;
    if (value.metaType().id() == QMetaType::QString)
        return col.fromText(value.toString());
    return std::nullopt;
}

void GridData::storeCell(int row, int column, const QVariant& value) {
    Row& r = m_shown[row - 1];
    // The cached count is adjusted by a delta: null to value adds 1, value to null subtracts 1,
    // and any other change adds 0. When nothing is counted yet, the next nonNullCount recounts.
    if (m_counted)
        m_nonNull[column - 1] += int(!isNullCell(value)) - int(!isNullCell(r.cells[column - 1]));
    r.cells[column - 1] = value;
    r.modified = true;
    if (!quiet()) {
        const QModelIndex at = index(row - 1, column - 1);
        emit dataChanged(at, at);
    }
}

// Only coercion is tried, so the text "5" into a Long column is refused here, while setData would
// parse it.
bool GridData::setItem(int row, int column, const QVariant& value) {
    if (!validRow(row) || !validColumn(column))
        return false;
    const std::optional<QVariant> typed = m_columns[column - 1].coerce(value);
    if (!typed)
        return false;
    storeCell(row, column, *typed);
    return true;
}

QVariantList GridData::rowValues(int row) const {
    return validRow(row) ? m_shown[row - 1].cells : QVariantList();
}

QVariantList GridData::columnValues(int column) const {
    QVariantList values;
    if (!validColumn(column))
        return values;
    values.reserve(m_shown.size());
    for (const Row& r : m_shown)
        values << r.cells[column - 1];
    return values;
}

int GridData::nonNullCount(int column) const {
    if (!validColumn(column))
        return 0;
    // Counted once, then kept up to date by single writes, so a footer that
    // shows the count costs the same whatever the number of rows.
    if (!m_counted) {
        // Sized to the current column count and rebuilt from the shown rows only.
        m_nonNull.fill(0, m_columns.size());
        for (const Row& r : m_shown)
            for (int c = 0; c < m_columns.size(); ++c)
                m_nonNull[c] += isNullCell(r.cells[c]) ? 0 : 1;
        m_counted = true;
    }
    return m_nonNull[column - 1];
}

// With 3 rows, before = 2 inserts at index 1 and returns 2, while before = 0 or 4 appends and
// returns 4. Values below 0 or above 4 give -1. The new row has all cells null, origin Inserted,
// and is not marked modified.
int GridData::insertRow(int before) {
    const int count = rowCount();
    if (before < 0 || before > count + 1)
        return -1;
    const int at = (before == 0 || before == count + 1) ? count : before - 1;
    Row r;
    r.cells.resize(m_columns.size());
    if (!quiet())
        beginInsertRows({}, at, at);
    m_shown.insert(at, r);
    m_counted = false;
    if (!quiet())
        endInsertRows();
    return at + 1;
}

// Cells past the column count are ignored and missing cells stay null. Every cell is converted
// before any signal, so a failure leaves the store unchanged.
int GridData::appendRow(const QVariantList& cells, RowOrigin origin) {
    Row r;
    r.origin = origin;
    r.cells.resize(m_columns.size());
    for (int c = 1; c <= m_columns.size() && c <= cells.size(); ++c) {
        const std::optional<QVariant> typed = convert(c, cells[c - 1]);
        if (!typed)
            return -1;
        r.cells[c - 1] = *typed;
    }
    const int at = rowCount();
    if (!quiet())
        beginInsertRows({}, at, at);
    m_shown.append(r);
    m_counted = false;
    if (!quiet())
        endInsertRows();
    return at + 1;
}

bool GridData::appendRows(QList<QVariantList> rows, RowOrigin origin) {
    const int columns = int(m_columns.size());
    for (QVariantList& cells : rows) {
        // Each row is padded with nulls or cut to the column count, then converted in place.
        cells.resize(columns);
        for (int c = 1; c <= columns; ++c) {
            std::optional<QVariant> typed = convert(c, cells[c - 1]);
            if (!typed)
                return false;
            cells[c - 1] = *std::move(typed);
        }
    }
    // An empty list succeeds and sends no signal.
    if (rows.isEmpty())
        return true;
    const int at = rowCount();
    if (!quiet())
        beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_shown.reserve(m_shown.size() + rows.size());
    for (QVariantList& cells : rows) {
        Row r;
        r.origin = origin;
        r.cells = std::move(cells);
        m_shown.append(std::move(r));
    }
    m_counted = false;
    if (!quiet())
        endInsertRows();
    return true;
}

// Goes through the target's assignColumn, so the target's types decide what fits; an invalid
// target column gives false there.
bool GridData::copyColumn(int column, GridData& target, int targetColumn) const {
    if (!validColumn(column))
        return false;
    return target.assignColumn(targetColumn, columnValues(column));
}

// Uses the same convert as appendRow, so this names the column appendRow would reject. For
// example, "x" given for a Long second column gives 2.
int GridData::firstUnfit(const QVariantList& cells) const {
    for (int c = 1; c <= m_columns.size() && c <= cells.size(); ++c)
        if (!convert(c, cells[c - 1]))
            return c;
    return 0;
}

bool GridData::deleteRow(int row) {
    if (!validRow(row))
        return false;
    if (!quiet())
        beginRemoveRows({}, row - 1, row - 1);
    // The row keeps its flags and key in the removed set.
    m_removed.append(m_shown.takeAt(row - 1));
    m_counted = false;
    if (!quiet())
        endRemoveRows();
    return true;
}

bool GridData::deleteRows(QList<int> rows) {
    // Sorting and removing duplicates means {3, 1, 3} removes rows 1 and 3 as numbered before the
    // call. Checking only the first and last row then covers every row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return true;
    if (!validRow(rows.first()) || !validRow(rows.last()))
        return false;
    if (!quiet())
        beginResetModel();
    QList<Row> kept;
    kept.reserve(m_shown.size() - rows.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // A single merge walk: next points at the smallest row number still to be removed.
        if (next < rows.size() && rows[next] == i + 1) {
            m_removed.append(std::move(m_shown[i]));
            ++next;
        } else {
            kept.append(std::move(m_shown[i]));
        }
    }
    m_shown = std::move(kept);
    m_counted = false;
    if (!quiet())
        endResetModel();
    return true;
}

// Empties all three sets but keeps m_filter and the sort column, so the next fill still sorts and
// filters.
void GridData::reset() {
    if (!quiet())
        beginResetModel();
    m_counted = false;
    m_shown.clear();
    m_filtered.clear();
    m_removed.clear();
    if (!quiet())
        endResetModel();
}

bool GridData::assignColumn(int column, const QStringList& values) {
    QVariantList list;
    list.reserve(values.size());
    // Each string is wrapped as a QString variant, so convert parses it for non-text columns.
    for (const QString& v : values)
        list.emplaceBack(v);
    return assignColumn(column, list);
}

// Every value is converted first, so one value that does not fit leaves everything unchanged. With
// 3 rows and 5 values, rows 1 to 3 get new cells and rows 4 and 5 are appended with only this
// column set. With fewer values, later rows keep their cells. Filtered rows are not touched.
bool GridData::assignColumn(int column, const QVariantList& values) {
    if (!validColumn(column))
        return false;
    QVariantList typed;
    typed.reserve(values.size());
    for (const QVariant& v : values) {
        std::optional<QVariant> t = convert(column, v);
        if (!t)
            return false;
        typed.emplaceBack(*std::move(t));
    }
    const int existing = rowCount();
    const int overlap = std::min<int>(existing, typed.size());
    // Cells are written directly, without storeCell, so the cached count is dropped.
    m_counted = false;
    for (int i = 0; i < overlap; ++i) {
        m_shown[i].cells[column - 1] = typed[i];
        m_shown[i].modified = true;
    }
    if (!quiet() && overlap > 0)
        emit dataChanged(index(0, column - 1), index(overlap - 1, column - 1));
    if (typed.size() > existing) {
        if (!quiet())
            beginInsertRows({}, existing, int(typed.size()) - 1);
        for (qsizetype i = existing; i < typed.size(); ++i) {
            Row r;
            r.cells.resize(m_columns.size());
            r.cells[column - 1] = typed[i];
            r.modified = true;
            m_shown.append(r);
        }
        if (!quiet())
            endInsertRows();
    }
    return true;
}

GridData::FillReport GridData::fill(QList<QVariantList> rows) {
    FillReport report;
    if (!quiet())
        beginResetModel();
    m_counted = false;
    m_shown.clear();
    m_filtered.clear();
    m_removed.clear();
    m_shown.reserve(rows.size());
    const int columns = int(m_columns.size());
    for (QVariantList& cells : rows) {
        Row r;
        r.origin = RowOrigin::Retrieved;
        r.cells = std::move(cells);
        r.cells.resize(columns);
        for (int c = 1; c <= columns; ++c) {
            QVariant& cell = r.cells[c - 1];
            std::optional<QVariant> typed = convert(c, cell);
            // Only the first unfit cell is recorded. Its row is its place in the input, since
            // every row is appended before sorting.
            if (!typed && ++report.unfit == 1) {
                report.row = int(m_shown.size()) + 1;
                report.column = c;
                report.value = cell.toString();
            }
            // A cell that does not fit becomes null, and its row is kept.
            cell = std::move(typed).value_or(QVariant());
        }
        m_shown.append(std::move(r));
    }
    // Sort before filtering: a differsFromPrevious filter needs sorted rows.
    if (m_sortColumn > 0)
        sortRows(m_sortColumn, m_sortAscending);
    filterRows();
    if (!quiet())
        endResetModel();
    return report;
}

// Every column the predicate names must resolve, or the filter is refused. The new filter takes
// effect only when applyFilter runs.
bool GridData::setFilter(const RowPredicate& predicate) {
    const QStringList names = predicate.columns();
    if (std::any_of(names.cbegin(), names.cend(),
                    [this](const QString& n) { return column(n) == 0; }))
        return false;
    m_filter = predicate;
    return true;
}

void GridData::applyFilter() {
    // With no filter and nothing filtered out, there is nothing to redo.
    if (m_filter.isNull() && m_filtered.isEmpty())
        return;
    if (!quiet())
        beginResetModel();
    // Rows that were filtered out rejoin after the shown rows and are then tested again; with a
    // null filter, filterRows keeps them all shown.
    m_shown.append(std::move(m_filtered));
    m_filtered.clear();
    m_counted = false;
    filterRows();
    if (!quiet())
        endResetModel();
}

void GridData::filterRows() {
    if (m_filter.isNull())
        return;
    // Tested first and moved after, since each test may read the row before.
    std::vector<bool> keep(m_shown.size());
    // The row before in the current order, whether or not it was kept.
    const QVariantList* previous = nullptr;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // Const access never detaches the list, so the pointer kept in previous stays valid across
        // iterations.
        const QVariantList& cells = std::as_const(m_shown)[i].cells;
        // Only Truth::True keeps a row; any other result filters it out.
        keep[i] = m_filter.evaluate(RowContext(*this, cells, previous)) == Truth::True;
        kept += keep[i] ? 1 : 0;
        previous = &cells;
    }
    QList<Row> shown, out;
    shown.reserve(kept);
    out.reserve(m_shown.size() - kept);
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        (keep[i] ? shown : out).append(std::move(m_shown[i]));
    m_shown = std::move(shown);
    // Added to the rows already filtered out.
    m_filtered.append(std::move(out));
    m_counted = false;
}

bool GridData::sort(const QString& column, bool ascending) {
    if (column.isEmpty())
        return true;
    // An unknown name resolves to 0, which the int overload rejects.
    return sort(this->column(column), ascending);
}

void GridData::sort(int column, Qt::SortOrder order) {
    sort(column + 1, order == Qt::AscendingOrder);
}

bool GridData::sort(int column, bool ascending) {
    if (!validColumn(column))
        return false;
    // The sort is remembered even in a batch, so fill reapplies it.
    m_sortColumn = column;
    m_sortAscending = ascending;
    if (quiet()) {
        sortRows(column, ascending);
        return true;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QList<int> order = sortRows(column, ascending);
    // order[i] is the old row now at position i, and newRowOf inverts it. For example, order {2,
    // 0, 1} gives newRowOf {1, 2, 0}.
    QList<int> newRowOf(order.size());
    for (int i = 0; i < order.size(); ++i)
        newRowOf[order[i]] = i;
    // Persistent indexes held by views are moved so they follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after << index(newRowOf[idx.row()], idx.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

// Text keys are built once per row; other types compare through compareCells. Descending order
// swaps the arguments of the same stable sort, so equal rows keep their relative order in both
// directions and nulls come last when descending.
QList<int> GridData::sortRows(int column, bool ascending) {
    const int c = column - 1;
    const ColumnType type = m_columns[c].type;
    const QList<Row>& rows = m_shown;
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (type == ColumnType::Text) {
        // One key per row, not two encodings per comparison; nulls first.
        struct Key {
            QByteArray text;
            bool null;
        };
        std::vector<Key> keys;
        keys.reserve(size_t(rows.size()));
        for (const Row& r : rows) {
            const bool null = isNullCell(r.cells[c]);
            keys.push_back({null ? QByteArray() : textOrderKey(r.cells[c].toString()), null});
        }
        const auto less = [&keys](int a, int b) {
            const Key &x = keys[size_t(a)], &y = keys[size_t(b)];
            // A null sorts before a value; two nulls compare equal.
            if (x.null != y.null)
                return x.null;
            return x.text < y.text;
        };
        if (ascending)
            std::stable_sort(order.begin(), order.end(), less);
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    } else {
        const auto less = [&](int a, int b) {
            return compareCells(rows[a].cells[c], rows[b].cells[c], type) < 0;
        };
        if (ascending)
            std::stable_sort(order.begin(), order.end(), less);
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    }
    QList<Row> sorted;
    sorted.reserve(order.size());
    // Rows are moved into the new order, not copied.
    for (int i : std::as_const(order))
        sorted << std::move(m_shown[i]);
    m_shown = std::move(sorted);
    return order;
}

int GridData::find(int column, const QVariant& value, int from, int to) const {
    const int count = rowCount();
    if (!validColumn(column) || count == 0)
        return 0;
    // Both ends are clamped and included. With 10 rows, from = 12 and to = 3 scans rows 10 down to
    // 3.
    from = std::clamp(from, 1, count);
    to = std::clamp(to, 1, count);
    const int step = from <= to ? 1 : -1;
    const ColumnType type = m_columns[column - 1].type;
    for (int row = from;; row += step) {
        if (cellEquals(m_shown[row - 1].cells[column - 1], value, type))
            return row;
        if (row == to)
            break;
    }
    return 0;
}

bool GridData::isSelected(int row) const {
    return validRow(row) && m_shown[row - 1].selected;
}

bool GridData::setSelected(int row, bool on) {
    if (!validRow(row))
        return false;
    // A signal is sent only when the flag changes.
    if (m_shown[row - 1].selected != on) {
        m_shown[row - 1].selected = on;
        announceSelection(row, row);
    }
    return true;
}

bool GridData::toggleSelected(int row) {
    return validRow(row) && setSelected(row, !m_shown[row - 1].selected);
}

void GridData::selectRange(int from, int to, bool on) {
    if (m_shown.isEmpty())
        return;
    // Swapped and clamped: selectRange(8, -2) with 5 rows selects rows 1 to 5, and the rows are
    // announced even if unchanged.
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 1);
    to = std::min(to, rowCount());
    if (from > to)
        return;
    for (int row = from; row <= to; ++row)
        m_shown[row - 1].selected = on;
    announceSelection(from, to);
}

void GridData::setAllSelected(const std::function<bool(bool)>& rule) {
    // rule receives each row's current flag and returns its new one.
    for (Row& r : m_shown)
        r.selected = rule(r.selected);
    if (!m_shown.isEmpty())
        announceSelection(1, rowCount());
}

void GridData::announceSelection(int first, int last) {
    // Covers the full width of the rows but names only SelectedRole.
    if (!quiet())
        emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1), {SelectedRole});
}

int GridData::selectedCount() const {
    return int(
        std::count_if(m_shown.cbegin(), m_shown.cend(), [](const Row& r) { return r.selected; }));
}

QList<int> GridData::selectedRows() const {
    QList<int> rows;
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].selected)
            rows << i + 1;
    return rows;
}

RowOrigin GridData::origin(int row) const {
    // Out of range reports Inserted.
    return validRow(row) ? m_shown[row - 1].origin : RowOrigin::Inserted;
}

bool GridData::isModified(int row) const {
    return validRow(row) && m_shown[row - 1].modified;
}

QVariant GridData::rowKey(int row) const {
    return validRow(row) ? m_shown[row - 1].key : QVariant();
}

bool GridData::setRowKey(int row, const QVariant& key) {
    if (!validRow(row))
        return false;
    m_shown[row - 1].key = key;
    return true;
}

void GridData::beginBatch() {
    // Only the outermost call sends batchStarting and then begins the reset; after that quiet() is
    // true, so inner calls send nothing.
    if (m_batch++ == 0) {
        emit batchStarting();
        beginResetModel();
    }
}

void GridData::endBatch() {
    // An unmatched endBatch is ignored, and only the outermost one ends the reset.
    if (m_batch == 0)
        return;
    if (--m_batch == 0)
        endResetModel();
}

QVariant GridData::data(const QModelIndex& index, int role) const {
    const int row = index.row() + 1, column = index.column() + 1;
    if (!validRow(row) || !validColumn(column))
        return {};
    const GridColumn& col = m_columns[column - 1];
    const Row& r = m_shown[row - 1];
    switch (role) {
    case Qt::DisplayRole:
        return col.shownText(r.cells[column - 1]);
    case Qt::EditRole:
        // The editor receives the typed value, not the shown text.
        return r.cells[column - 1];
    case Qt::FontRole:
        return col.font ? QVariant(*col.font) : QVariant();
    case Qt::TextAlignmentRole:
        // Number and Long columns align right; all others align left.
        if (col.type == ColumnType::Long || col.type == ColumnType::Number)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case SelectedRole:
        return r.selected;
    default:
        return {};
    }
}

QVariant GridData::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return validColumn(section + 1) ? QVariant(m_columns[section].headingText()) : QVariant();
    // Vertical headers number the rows from 1.
    return section + 1;
}

Qt::ItemFlags GridData::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editability is set per column; invalid indexes use columnAt's default, which is not
    // editable.
    if (index.isValid() && columnAt(index.column() + 1).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridData::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = index.row() + 1, column = index.column() + 1;
    if (role != Qt::EditRole || !validRow(row) || !validColumn(column))
        return false;
    // Unlike setItem, this uses convert, so editor text such as "12" into a Long column is parsed
    // to 12, and storeCell marks the row modified.
    const std::optional<QVariant> typed = convert(column, value);
    if (!typed)
        return false;
    storeCell(row, column, *typed);
    return true;
}

} // namespace rt
