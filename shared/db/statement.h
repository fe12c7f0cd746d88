#pragma once
// Every statement of both programs runs through here: prepared, its values
// bound in order, run, and on failure the database's own text. Writes that
// must be all or nothing run in one Transaction.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kvt {

// What a statement that changes rows did.
struct Change {
    int rows = 0;
    QString error; // the database's text, or empty
    bool ok() const { return error.isEmpty() && rows > 0; }
};

// The database's own words of a failure, without the driver's " Unable to
// fetch row"; `otherwise` when there are none.
QString errorText(const QSqlError& e, const QString& otherwise);

// The value a statement binds for `value`: a date as its stored text
// 'yyyy-MM-dd', a date-time as 'yyyy-MM-dd HH:mm:ss' (invalid ones as
// null, as the driver binds them), because QSQLITE would bind 'yyyy-MM-ddTHH:mm:ss.zzz' and text
// equality with a stored value would fail. Others as they are.
QVariant bindValue(const QVariant& value);

// A statement with bound values (through bindValue), run when it is made;
// its rows are read once, in order, with next() and value().
class Statement {
public:
    Statement(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // The driver's own code of the failure (the old cursor errors showed it).
    const QString& nativeCode() const { return m_nativeCode; }
    // The next row; false at the end, or on a failed read (error() then says).
    bool next();
    QVariant value(int column) const { return m_query.value(column); }
    // The result's columns, by the names the statement gave them.
    QStringList columnNames() const;
    int rowsAffected() const { return m_query.numRowsAffected(); }

private:
    QSqlQuery m_query;
    QString m_error;
    QString m_nativeCode;
};

// One statement that changes rows.
Change execute(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// The first column of the first row: no value when there is no row or the
// statement failed, which error then tells apart.
struct FirstValue {
    std::optional<QVariant> value;
    QString error;
};
FirstValue firstValue(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// A count: nullopt when the statement failed.
std::optional<qint64> count(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// Begins a transaction that writes (BEGIN IMMEDIATE): "" or the database's
// text. Every transaction of both programs writes, so every one begins so.
QString beginWriting(QSqlDatabase db);

// One transaction for one scope: begun when made, rolled back when the
// scope is left without a commit (an exception included). Transactions do
// not nest: the database refuses a second BEGIN on a connection that has
// one open, so that one is not begun (begun() false, with the database's
// reason); no savepoints.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return m_open; }
    const QString& error() const { return m_error; }
    // Empty when committed; else the database's text, and rolled back.
    QString commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
};

} // namespace kvt
