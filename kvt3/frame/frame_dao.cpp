/*
 * Runs the frame's login statements against the password table and builds the review-list query.
 * Reads give empty or default results on failure. The three login changes go through changeLogin,
 * which wraps one UPDATE of every row in its own transaction and yields the row count or 0.
 * reviewList only builds the SQL and its values; it runs nothing.
 */
#include "frame_dao.h"

#include <db/database.h>
#include <db/statement.h>

namespace kvt3::dao {

namespace {
// The result is the error text, empty on success.
QString run(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    return kvt::execute(db, sql, values).error;
}

// A login change commits or rolls back on its own; 0 rows is a failure.
int changeLogin(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    kvt::Transaction t(db);
    // A transaction that cannot begin counts as 0 rows changed.
    if (!t.begun())
        return 0;
    const kvt::Change c = kvt::execute(db, sql, values);
    // A failed statement or a commit error gives 0, even if the UPDATE had matched rows.
    if (!c.ok() || !t.commit().isEmpty())
        return 0;
    return c.rows;
}
} // namespace

int autoLoginCount(QSqlDatabase db) {
    // A failed count means the user must log in.
    return int(kvt::count(db, QStringLiteral("SELECT count(*) FROM password WHERE (user1 IS NULL "
                                             "OR user1 = '') AND (pw IS NULL OR pw = '')"))
                   .value_or(0));
}

std::optional<StoredLogin> loginOf(QSqlDatabase db, const QString& user) {
    const kvt::FirstValue v =
        kvt::firstValue(db, QStringLiteral("SELECT pw FROM password WHERE user1 = ?"), {user});
    // No row for the user gives nullopt. A row whose pw is null gives a StoredLogin without a
    // password, which checkPassword then receives.
    if (!v.value)
        return std::nullopt;
    const QVariant pw = *v.value;
    if (pw.isNull())
        return StoredLogin{std::nullopt};
    return StoredLogin{pw.toString()};
}

bool storePasswordHash(QSqlDatabase db, const QString& user, const QString& hash) {
    return run(db, QStringLiteral("UPDATE password SET pw = ? WHERE user1 = ?"), {hash, user})
        .isEmpty();
}

LoginRow storedLogin(QSqlDatabase db) {
    kvt::Statement q(db, QStringLiteral("SELECT user1, pw FROM password"));
    // Only the first row is read; an empty table gives an empty user name and no password.
    if (!q.next())
        return {};
    // A null pw converts to an empty string, so both null and '' count as no password.
    return {q.value(0).toString(), !q.value(1).toString().isEmpty()};
}

int changeUser(QSqlDatabase db, const QString& user) {
    return changeLogin(db, QStringLiteral("UPDATE password SET user1 = ?"), {user});
}

int changePasswordHash(QSqlDatabase db, const QString& hash) {
    return changeLogin(db, QStringLiteral("UPDATE password SET pw = ?"), {hash});
}

int changeUserAndPasswordHash(QSqlDatabase db, const QString& user, const QString& hash) {
    return changeLogin(db, QStringLiteral("UPDATE password SET user1 = ?, pw = ?"), {user, hash});
}

Query reviewList(const QDate& day, const Offsets& fxd, int passTotal) {
    Query q;
    // The eight sj placeholders are filled from reviewListDates, then passTotal binds to cs <= ?.
    // The cs > 0 term leaves out groups whose count is 0.
    q.sql = QStringLiteral("SELECT xh, bt, cs, sj FROM zb WHERE (sj = ? OR sj = ? OR sj = ? OR "
                           "sj = ? OR sj = ? OR sj = ? OR sj = ? OR sj = ?) AND cs <= ? AND cs > 0 "
                           "ORDER BY xh");
    for (const QDate& d : reviewListDates(day, fxd))
        q.values << kvt::dateValue(d);
    q.values << passTotal;
    return q;
}

} // namespace kvt3::dao
