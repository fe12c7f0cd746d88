#include "sql_source.h"

#include "grid_data.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace rt {

QVariant sqlBindValue(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    default:
        return value;
    }
}

namespace {

QString errorText(const QSqlQuery& query) {
    const QSqlError e = query.lastError();
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? QStringLiteral("SQL error") : text;
}

RetrieveResult retrieveFailed(const QString& error) {
    RetrieveResult r;
    r.error = error;
    return r;
}

} // namespace

RetrieveResult SqlSource::retrieve(GridData& grid, const QSqlDatabase& db) const {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(m_sql))
        return retrieveFailed(errorText(query));
    for (const QVariant& v : m_values)
        query.addBindValue(sqlBindValue(v));
    if (!query.exec())
        return retrieveFailed(errorText(query));

    // Field f of the result lands in grid column target[f] (0 = none).
    const QSqlRecord record = query.record();
    QList<int> target(record.count());
    for (int f = 0; f < record.count(); ++f)
        target[f] = grid.column(record.fieldName(f));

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
    if (query.lastError().isValid())
        return retrieveFailed(errorText(query));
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
