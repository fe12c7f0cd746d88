#pragma once
// The statements of the application frame: login, review list, time
// machine and the login change.
#include "review.h"

#include <kvt3/common/common_dao.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace kvt3::dao {

// Rows whose user and password are both null or empty.
int autoLoginCount(QSqlDatabase db);

struct StoredLogin {
    std::optional<QString> password; // nullopt when the row holds no password
};
// The login row of a user name, if one exists.
std::optional<StoredLogin> loginOf(QSqlDatabase db, const QString& user);
bool storePasswordHash(QSqlDatabase db, const QString& user, const QString& hash);
// The login row as it stands: its user name ("" when none) and whether it
// holds a non-empty password.
struct LoginRow {
    QString user;
    bool hasPassword = false;
};
LoginRow storedLogin(QSqlDatabase db);

// The login change sets every row in a transaction of its own; the result is
// the number of rows changed (0 after a rollback).
int changeUser(QSqlDatabase db, const QString& user);
int changePasswordHash(QSqlDatabase db, const QString& hash);
// Both in one transaction, so neither lands without the other.
int changeUserAndPasswordHash(QSqlDatabase db, const QString& user, const QString& hash);

// The review list: groups near a review day of `day`, counted 1..passTotal.
struct Query {
    QString sql;
    QVariantList values;
};
Query reviewList(const QDate& day, const Offsets& fxd, int passTotal);

// Groups due on day under the due rule (the time machine's count).
using kvt::dueGroupCount;

} // namespace kvt3::dao
