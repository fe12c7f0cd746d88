/*
 * Decides the login window's face and the verdict of an OK click from the password table, storing
 * a rehash once an old password verifies.
 */
#include "login.h"

#include "frame_dao.h"

#include <db/password.h>

namespace kvt3 {

LoginFace loginFace(bool connected, QSqlDatabase db) {
    if (!connected)
        return LoginFace::Register;
    // Exactly one row with empty user and password admits. Zero rows or several such rows ask.
    return dao::autoLoginCount(db) == 1 ? LoginFace::Admit : LoginFace::Ask;
}

LoginVerdict checkLogin(QSqlDatabase db, const kvt::HashCost& cost, const QString& name,
                        const QString& typed, int tries) {
    LoginVerdict v;
    v.tries = tries;
    if (dao::autoLoginCount(db) == 1) {
        v.admitted = true;
        return v;
    }
    // An empty name returns the tries unchanged, with no refusal and no box.
    if (name.isEmpty())
        return v;
    const auto stored = dao::loginOf(db, name);
    const kvt::PasswordCheck check =
        stored ? kvt::checkPassword(stored->password, typed) : kvt::PasswordCheck{};
    if (check.admitted) {
        if (check.rehash)
            if (const auto hash = kvt::hashPassword(typed, cost))
                dao::storePasswordHash(db, name, *hash);
        v.admitted = true;
        return v;
    }
    // With kLoginTries 3, tries 1 and 2 refuse and count up. A wrong third try ends the program.
    if (tries >= kLoginTries) {
        v.refusal = QStringLiteral("对不起，你无权使用本系统!");
        v.ends = true;
        return v;
    }
    v.tries = tries + 1;
    v.refusal = QStringLiteral("请输入正确的用户名或密码");
    return v;
}

} // namespace kvt3
