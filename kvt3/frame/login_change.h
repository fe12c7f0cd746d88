#pragma once
// The login change apart from its window: the checks as the user leaves a
// field, and the change itself on OK.
#include <db/password.h>
#include <rt/talk.h>

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kvt3 {

// The four fields, each typed twice: user name, then password.
enum class LoginField { User, UserAgain, Password, PasswordAgain };
struct LoginFields {
    QString user, userAgain, password, passwordAgain;
};

// Leaving a field whose text changed: says a second entry that differs from
// the first, and gives the field to go to (nullopt: where the user went).
std::optional<LoginField> leaveField(LoginField field, const LoginFields& f, const rt::Talk& talk);

// OK: changes the user name and the password whose two entries agree, in
// one transaction when both do, and says each outcome. A click that would
// leave a password under an empty user name is refused before anything is
// stored. Gives the field to put right, or nullopt when the window is done.
// cost: that of the new password's hash.
std::optional<LoginField> changeLogin(QSqlDatabase db, const kvt::HashCost& cost,
                                      const LoginFields& f, const rt::Talk& talk);

} // namespace kvt3
