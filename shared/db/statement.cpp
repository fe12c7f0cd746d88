/*
 * Wraps QSqlQuery for one-shot statements. Statement prepares, binds each value through bindValue
 * and runs in its constructor, keeping the error text and the driver's native code; execute,
 * firstValue and count build on it. beginWriting opens every write transaction with BEGIN
 * IMMEDIATE, and Transaction pairs it with a commit, or a rollback when it is destroyed.
 */
#include "statement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

namespace kvt {

QString errorText(const QSqlError& e, const QString& otherwise) {
    if (!e.isValid())
        return otherwise;
    // text() joins the driver's words with the database's, so it is used only when the database
    // gave none.
    if (!e.databaseText().trimmed().isEmpty())
        return e.databaseText();
    return e.text().trimmed().isEmpty() ? otherwise : e.text();
}

QVariant bindValue(const QVariant& value) {
    // A null typed as a string, so an invalid date or date-time binds as a text null.
    const QVariant null(QMetaType::fromType<QString>());
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // Qt::ISODate gives the 'yyyy-MM-dd' form that stored dates use.
        return value.toDate().isValid() ? QVariant(value.toDate().toString(Qt::ISODate)) : null;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid()
                   ? QVariant(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"))
                   : null;
    default:
        return value;
    }
}

Statement::Statement(QSqlDatabase db, const QString& sql, const QVariantList& values)
    : m_query(db) {
    m_query.setForwardOnly(true); // rows are read once, in order
    if (!m_query.prepare(sql)) {
        m_error = errorText(m_query.lastError(), QStringLiteral("statement not prepared"));
        m_nativeCode = m_query.lastError().nativeErrorCode();
        return;
    }
    for (const QVariant& v : values)
        m_query.addBindValue(bindValue(v));
    if (!m_query.exec()) {
        m_error = errorText(m_query.lastError(), QStringLiteral("statement failed"));
        m_nativeCode = m_query.lastError().nativeErrorCode();
    }
}

bool Statement::next() {
    if (!ok())
        return false;
    if (m_query.next())
        return true;
    // A false from next() means either the end or a failed read; only a valid lastError marks a
    // failure, so reaching the end leaves error() empty.
    if (m_query.lastError().isValid()) {
        m_error = errorText(m_query.lastError(), QStringLiteral("statement failed"));
        m_nativeCode = m_query.lastError().nativeErrorCode();
    }
    return false;
}

QStringList Statement::columnNames() const {
    const QSqlRecord record = m_query.record();
    QStringList names;
    for (int f = 0; f < record.count(); ++f)
        names << record.fieldName(f);
    return names;
}

Change execute(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    Statement s(db, sql, values);
    // A failed statement reports zero rows, so Change::ok() is false both on failure and when no
    // row changed.
    if (!s.ok())
        return {0, s.error()};
    return {s.rowsAffected(), {}};
}

FirstValue firstValue(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    Statement s(db, sql, values);
    if (s.next())
        return {s.value(0), {}};
    // With no row and no failure, error() is empty, which lets the caller tell an empty result
    // from a failure.
    return {std::nullopt, s.error()};
}

std::optional<qint64> count(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    const FirstValue v = firstValue(db, sql, values);
    // A failure and an empty result both give nullopt here.
    if (!v.value)
        return std::nullopt;
    return v.value->toLongLong();
}

QString beginWriting(QSqlDatabase db) {
    // IMMEDIATE takes the write lock at the begin, where the busy timeout
    // waits for the other program; a deferred begin that reads first is
    // refused at once ("database is locked") when the other one writes in
    // between. QSqlDatabase::transaction() always sends a plain BEGIN.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return errorText(q.lastError(), QStringLiteral("transaction not begun"));
    return {};
}

Transaction::Transaction(QSqlDatabase db) : m_db(db) {
    m_error = beginWriting(m_db);
    m_open = m_error.isEmpty();
}

Transaction::~Transaction() {
    rollback();
}

QString Transaction::commit() {
    if (!m_open)
        return m_error.isEmpty() ? QStringLiteral("no transaction is open") : m_error;
    if (m_db.commit()) {
        m_open = false;
        return {};
    }
    const QString why = errorText(m_db.lastError(), QStringLiteral("commit failed"));
    // The failed commit is rolled back so the connection leaves the transaction; the caller gets
    // the commit's reason, not the rollback's.
    rollback();
    return why;
}

void Transaction::rollback() {
    if (!m_open)
        return;
    m_db.rollback();
    m_open = false;
}

} // namespace kvt
