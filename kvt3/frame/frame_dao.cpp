#include "frame_dao.h"

#include <QSqlQuery>

namespace kvt3::dao {

int autoLoginCount(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM password WHERE (user1 IS NULL OR user1 = '') "
                               "AND (pw IS NULL OR pw = '')")) ||
        !q.next())
        return 0; // a failed count means the user must log in
    return q.value(0).toInt();
}

std::optional<StoredLogin> loginOf(QSqlDatabase db, const QString& user) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pw FROM password WHERE user1 = ?"));
    q.addBindValue(user);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QVariant pw = q.value(0);
    if (pw.isNull())
        return StoredLogin{std::nullopt};
    return StoredLogin{pw.toString()};
}

bool storePasswordHash(QSqlDatabase db, const QString& user, const QString& hash) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE password SET pw = ? WHERE user1 = ?"));
    q.addBindValue(hash);
    q.addBindValue(user);
    return q.exec();
}

} // namespace kvt3::dao
