#pragma once
// What the login decides apart from its window: what it shows once the data
// source has been tried, and what a click on its OK button does.
#include <db/password.h>

#include <QSqlDatabase>
#include <QString>

namespace kvt3 {

// The registration button after a failed connection; straight in when the
// login row holds neither user nor password; else user name and password.
enum class LoginFace { Register, Admit, Ask };
LoginFace loginFace(bool connected, QSqlDatabase db);

// The third wrong user name or password ends the program.
constexpr int kLoginTries = 3;

struct LoginVerdict {
    bool admitted = false;
    int tries = 1;     // the tries counted after the click, from 1
    QString refusal;   // the box under "登录错误"; "" when nothing is said
    bool ends = false; // the program ends after the box
};
// A click on OK with tries counted so far. An empty login row lets anyone
// in; an empty user name does nothing; only a user whose row exists and
// whose password verifies gets in, an old plain password being stored as
// its hash on the way.
// cost: that of the hash stored on the way.
LoginVerdict checkLogin(QSqlDatabase db, const kvt::HashCost& cost, const QString& name,
                        const QString& typed, int tries);

} // namespace kvt3
