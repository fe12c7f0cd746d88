/*
 * Checks and applies the login change. leaveField moves focus through the four fields, stopping on
 * a second entry that differs. changeLogin stores whatever agrees and reports each outcome through
 * the talk callback.
 */
#include "login_change.h"

#include "frame_dao.h"

#include <db/password.h>

namespace kvt3 {

namespace {
void error(const rt::Talk& talk, const QString& text) {
    talk(QStringLiteral("错误"), text);
}
void note(const rt::Talk& talk, const QString& text) {
    talk(QStringLiteral("提示"), text);
}
} // namespace

std::optional<LoginField> leaveField(LoginField field, const LoginFields& f, const rt::Talk& talk) {
    switch (field) {
    case LoginField::User:
        return LoginField::UserAgain;
    case LoginField::UserAgain:
        // A mismatch keeps the focus on the second user field.
        if (f.userAgain != f.user) {
            error(talk, QStringLiteral("前后用户不一致，请重输"));
            return LoginField::UserAgain;
        }
        return LoginField::Password;
    case LoginField::Password:
        return LoginField::PasswordAgain;
    case LoginField::PasswordAgain:
        // PasswordAgain falls through to the password comparison below. A match returns nullopt,
        // leaving the focus where the user went.
        break;
    }
    if (f.passwordAgain == f.password)
        return std::nullopt;
    error(talk, QStringLiteral("前后密码不一致，请重输"));
    return LoginField::PasswordAgain;
}

std::optional<LoginField> changeLogin(QSqlDatabase db, const kvt::HashCost& cost,
                                      const LoginFields& f, const rt::Talk& talk) {
    const bool usersAgree = f.user == f.userAgain;
    const bool passwordsAgree = f.password == f.passwordAgain;
    // A password under an empty user name could never be typed at the login.
    if (usersAgree || passwordsAgree) {
        // The stored row fills in the side that will not change. For example, a new password with
        // mismatched user entries is checked against the stored user name.
        const dao::LoginRow stored = dao::storedLogin(db);
        const QString userAfter = usersAgree ? f.user : stored.user;
        const bool passwordAfter = passwordsAgree ? !f.password.isEmpty() : stored.hasPassword;
        if (userAfter.isEmpty() && passwordAfter) {
            error(talk, QStringLiteral("用户名为空时不能设置密码，请先输入新用户"));
            return LoginField::User;
        }
    }

    // A hash failure and a failed change give the same two messages.
    if (usersAgree && passwordsAgree) {
        const std::optional<QString> hash = kvt::hashPassword(f.password, cost);
        if (hash && dao::changeUserAndPasswordHash(db, f.user, *hash) > 0) {
            note(talk, QStringLiteral("用户已成功更改"));
            note(talk, QStringLiteral("密码已成功更改"));
        } else {
            error(talk, QStringLiteral("无法更改用户"));
            error(talk, QStringLiteral("无法更改密码"));
        }
        return std::nullopt;
    }

    // When the user entries differ, the mismatch is reported and the user is left unchanged, but
    // the password is still handled below.
    if (!usersAgree)
        error(talk, QStringLiteral("前后新用户不一致，请重输"));
    else if (dao::changeUser(db, f.user) > 0)
        note(talk, QStringLiteral("用户已成功更改"));
    else
        error(talk, QStringLiteral("无法更改用户"));

    // A password mismatch sends the focus to Password, after any user change has already been
    // stored.
    if (!passwordsAgree) {
        error(talk, QStringLiteral("前后新密码不一致，请重输"));
        return LoginField::Password;
    }
    const std::optional<QString> hash = kvt::hashPassword(f.password, cost);
    if (hash && dao::changePasswordHash(db, *hash) > 0)
        note(talk, QStringLiteral("密码已成功更改"));
    else
        error(talk, QStringLiteral("无法更改密码"));
    return std::nullopt;
}

} // namespace kvt3
