#include "sql_source.h"

#include "grid_data.h"

#include <db/statement.h>

namespace rt {

namespace {

RetrieveResult retrieveFailed(const kvt::Statement& statement) {
    RetrieveResult r;
    r.error = statement.error();
    r.nativeCode = statement.nativeCode();
    return r;
}

} // namespace

RetrieveResult SqlSource::retrieve(GridData& grid, const QSqlDatabase& db) const {
    kvt::Statement query(db, m_sql, m_values);
    if (!query.ok())
        return retrieveFailed(query);

    // Field f of the result lands in grid column target[f] (0 = none).
    const QStringList names = query.columnNames();
    QList<int> target(names.size());
    for (int f = 0; f < names.size(); ++f)
        target[f] = grid.column(names[f]);

    const int columns = grid.columnCount();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList cells(columns);
        for (int f = 0; f < target.size(); ++f) {
            if (target[f] == 0)
                continue;
            const QVariant v = query.value(f);
            // SQLite hands dates back as their stored text; GridData parses
            // 'yyyy-MM-dd…' into a QDate for a date column.
            cells[target[f] - 1] = isNullCell(v) ? QVariant() : v;
        }
        rows << cells;
    }
    if (!query.ok())
        return retrieveFailed(query);
    RetrieveResult r;
    r.count = int(rows.size());
    const GridData::FillReport report = grid.fill(std::move(rows));
    r.unfit = report.unfit;
    r.unfitRow = report.row;
    r.unfitColumn = report.column;
    r.unfitValue = report.value;
    return r;
}

} // namespace rt
