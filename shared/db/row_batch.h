#pragma once
// Many rows written one at a time, fast and each on its own: the rows go in
// transactions of a few hundred, and every row runs in a savepoint of its
// own, so a row whose statements fail is undone alone while the rows before
// it stay, as if each row had been committed by itself. A commit that fails
// takes back every row of its transaction, and says which.
#include "statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kvt {

// A statement prepared once and run many times with new values.
class Prepared {
public:
    Prepared(QSqlDatabase db, const QString& sql);
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // Runs it: an error text, or empty.
    QString run(const QVariantList& values);
    int rowsAffected() const { return m_query.numRowsAffected(); }
    // After run(): the next row of a query.
    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }

private:
    QSqlQuery m_query;
    QString m_error;
};

class RowBatch {
public:
    // How a failing row is undone alone: by a savepoint around it, or, for
    // a row of one statement, by the statement's own rollback, which leaves
    // the transaction and the rows before it as they were.
    enum class Undo { Savepoint, Statement };
    explicit RowBatch(QSqlDatabase db, int rowsPerTransaction = 300, Undo undo = Undo::Savepoint);
    // Rolls back rows not yet committed; call commit() first.
    ~RowBatch();
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    struct Result {
        QString error;       // the row's own failure: the row was undone
        QString commitError; // a commit that failed with this row pending, or the
                             // transaction the database rolled back itself
        QList<qint64> lost;  // the tags of the rows that commit took back
        bool ok() const { return error.isEmpty() && commitError.isEmpty(); }
    };
    // Runs one row: `write` issues its statements and returns "" or an
    // error, which undoes them. A full transaction is committed after it.
    Result row(qint64 tag, const std::function<QString()>& write);
    // Commits the pending rows (before a message box, a yield, the end).
    Result commit();
    int pending() const { return int(m_tags.size()); }

private:
    bool begin(QString& error);
    bool transactionLost() const;

    QSqlDatabase m_db;
    int m_size;
    Undo m_undo;
    bool m_open = false;
    QList<qint64> m_tags; // rows in the open transaction
    // The savepoint statements, prepared once: a row costs its own
    // statements and little else.
    Prepared m_savepoint, m_rollbackTo, m_release;
};

} // namespace kvt
