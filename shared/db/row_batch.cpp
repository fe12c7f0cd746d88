/*
 * Prepared keeps one forward-only query that is run again and again with new values. RowBatch
 * prepares three of them for its savepoint statements and writes rows inside BEGIN IMMEDIATE
 * transactions. It records each successful row's tag until the batch size is reached and commit()
 * runs. When a row fails and the connection is back in autocommit, the transaction has gone, and
 * the pending tags are reported as lost.
 */
#include "row_batch.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace kvt {

Prepared::Prepared(QSqlDatabase db, const QString& sql) : m_query(db) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        m_error = errorText(m_query.lastError(), QStringLiteral("statement not prepared"));
}

QString Prepared::run(const QVariantList& values) {
    if (!ok())
        return m_error;
    // finish() drops the previous run's result set before the values are rebound, so the same
    // prepared statement can run again.
    m_query.finish();
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values[i]);
    if (!m_query.exec())
        return errorText(m_query.lastError(), QStringLiteral("statement failed"));
    return {};
}

// A batch size below 1 becomes 1, so each row then commits on its own.
RowBatch::RowBatch(QSqlDatabase db, int rowsPerTransaction, Undo undo)
    : m_db(db), m_size(std::max(1, rowsPerTransaction)), m_undo(undo),
      m_savepoint(db, QStringLiteral("SAVEPOINT kvt_row")),
      m_rollbackTo(db, QStringLiteral("ROLLBACK TO kvt_row")),
      m_release(db, QStringLiteral("RELEASE kvt_row")) {}

RowBatch::~RowBatch() {
    if (m_open)
        m_db.rollback();
}

bool RowBatch::begin(QString& error) {
    if (m_open)
        return true;
    error = beginWriting(m_db);
    if (!error.isEmpty())
        return false;
    m_open = true;
    return true;
}

bool RowBatch::transactionLost() const {
    // The database itself may have rolled everything back (a full disk, an
    // I/O error, a trigger's ROLLBACK), leaving the connection without one.
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    // The handle holds the sqlite3 pointer; a nonzero autocommit means no transaction is open on
    // the connection any more.
    sqlite3* const connection = *static_cast<sqlite3* const*>(handle.data());
    return connection && sqlite3_get_autocommit(connection) != 0;
}

RowBatch::Result RowBatch::row(qint64 tag, const std::function<QString()>& write) {
    Result r;
    if (!begin(r.error))
        return r;
    if (m_undo == Undo::Statement) {
        r.error = write();
    } else {
        if (const QString e = m_savepoint.run({}); !e.isEmpty()) {
            r.error = e;
            return r;
        }
        r.error = write();
        if (!r.error.isEmpty())
            m_rollbackTo.run({});
        // The savepoint is released on both paths: ROLLBACK TO leaves it on the stack, so without
        // the release the savepoints would pile up row after row.
        m_release.run({});
    }
    if (!r.error.isEmpty() && transactionLost()) {
        // The rows before it went with the transaction: they are lost, and
        // the next row begins a new one.
        r.commitError = r.error;
        r.lost = m_tags;
        m_tags.clear();
        m_open = false;
        return r;
    }
    if (r.error.isEmpty())
        m_tags << tag;
    // With 300 rows per transaction, the 300th successful row triggers the commit. A failed row
    // adds no tag, so it does not count toward the batch.
    if (m_tags.size() >= m_size) {
        const Result c = commit();
        r.commitError = c.commitError;
        r.lost = c.lost;
    }
    return r;
}

RowBatch::Result RowBatch::commit() {
    Result r;
    if (!m_open)
        return r;
    m_open = false;
    if (!m_db.commit()) {
        r.commitError = errorText(m_db.lastError(), QStringLiteral("commit failed"));
        r.lost = m_tags;
        m_db.rollback();
    }
    m_tags.clear();
    return r;
}

} // namespace kvt
