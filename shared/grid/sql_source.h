#pragma once
// A grid's SELECT with bound values, run as every other statement is
// (kvt::Statement: its date binding, its error text). The values are always
// bound, never joined into the text, so a word such as "don't" needs no
// quoting.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace rt {

class GridData;

struct RetrieveResult {
    int count = -1;     // rows retrieved, or -1
    QString error;      // the database's text when count is -1
    QString nativeCode; // and its own code
    // Values that did not fit their column: their cells are empty, their
    // rows kept. The first one's row (in retrieval order), column and text.
    int unfit = 0;
    int unfitRow = 0;
    int unfitColumn = 0;
    QString unfitValue;
    bool ok() const { return count >= 0; }
};

class SqlSource {
public:
    SqlSource() = default;
    explicit SqlSource(QString sql, QVariantList values = {})
        : m_sql(std::move(sql)), m_values(std::move(values)) {}

    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }
    // One value per ? placeholder, in order.
    const QVariantList& values() const { return m_values; }
    void setValues(const QVariantList& values) { m_values = values; }

    // Result columns go to the grid columns of the same name (ASCII case
    // ignored); others are skipped and grid columns without a field stay null.
    // On success the grid's three row sets and its selection are replaced and
    // its sort and filter are applied again; on failure the grid is untouched.
    RetrieveResult retrieve(GridData& grid, const QSqlDatabase& db) const;

private:
    QString m_sql;
    QVariantList m_values;
};

} // namespace rt
