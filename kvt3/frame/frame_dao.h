#pragma once
// The statements of the application frame: the login table.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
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

} // namespace kvt3::dao
