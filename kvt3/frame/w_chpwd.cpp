#include "w_chpwd.h"

#include "frame_dao.h"

#include <db/database.h>
#include <db/password.h>
#include <rt/messages.h>
#include <ui/buttons.h>
#include <ui/gbk_limit.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt3 {

namespace {
QLineEdit* secretField(QWidget* parent, const QFont& font) {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setFont(font);
    kvt::limitGbk(e, 20);
    return e;
}

void error(const QString& text) {
    rt::messageBox(QStringLiteral("错误"), text);
}
} // namespace

WChpwd::WChpwd(QWidget* parent) : rt::Dialog(parent) {
    setWindowTitle(QStringLiteral("更改用户及密码"));
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(9);
    sle_1 = secretField(this, song);
    sle_2 = secretField(this, song);
    sle_newpw = secretField(this, song);
    sle_newpwag = secretField(this, song);
    cb_ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cb_ok->setFont(song);
    cb_ok->setAutoDefault(false);
    cb_close = new kvt::UoClose(this);
    st_3 = new QLabel(QStringLiteral("新用户"), this);
    st_4 = new QLabel(QStringLiteral("再次输入新用户"), this);
    st_2 = new QLabel(QStringLiteral("新密码"), this);
    st_1 = new QLabel(QStringLiteral("再次输入新密码"), this);
    for (QLabel* l : {st_3, st_4, st_2, st_1})
        l->setFont(song);
    gb_2 = new QGroupBox(this);
    gb_1 = new QGroupBox(this);

    auto* users = new QGridLayout(gb_2);
    users->addWidget(st_3, 0, 0);
    users->addWidget(sle_1, 0, 1);
    users->addWidget(st_4, 1, 0);
    users->addWidget(sle_2, 1, 1);
    auto* pws = new QGridLayout(gb_1);
    pws->addWidget(st_2, 0, 0);
    pws->addWidget(sle_newpw, 0, 1);
    pws->addWidget(st_1, 1, 0);
    pws->addWidget(sle_newpwag, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_ok);
    buttons->addWidget(cb_close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(gb_2);
    top->addWidget(gb_1);
    top->addLayout(buttons);
    setTabOrder(sle_1, sle_2);
    setTabOrder(sle_2, sle_newpw);
    setTabOrder(sle_newpw, sle_newpwag);
    setTabOrder(sle_newpwag, cb_ok);
    setTabOrder(cb_ok, cb_close);

    for (QLineEdit* e : {sle_1, sle_2, sle_newpw, sle_newpwag})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { leftField(e); });
    connect(cb_ok, &QPushButton::clicked, this, &WChpwd::cb_ok_clicked);
}

void WChpwd::leftField(QLineEdit* field) {
    if (!field->isModified())
        return;
    field->setModified(false);
    if (field == sle_1) {
        sle_2->setFocus();
    } else if (field == sle_2) {
        if (sle_2->text() != sle_1->text()) {
            error(QStringLiteral("前后用户不一致，请重输"));
            sle_2->setFocus();
        } else {
            sle_newpw->setFocus();
        }
    } else if (field == sle_newpw) {
        sle_newpwag->setFocus();
    } else if (sle_newpwag->text() != sle_newpw->text()) {
        error(QStringLiteral("前后密码不一致，请重输"));
        sle_newpwag->setFocus();
    }
}

void WChpwd::cb_ok_clicked() {
    QSqlDatabase db = kvt::sqlca();
    const bool usersAgree = sle_1->text() == sle_2->text();
    const bool passwordsAgree = sle_newpw->text() == sle_newpwag->text();
    // A password under an empty user name could never be typed at the login:
    // a click that would leave that state is refused before anything is stored.
    if (usersAgree || passwordsAgree) {
        const dao::LoginRow stored = dao::storedLogin(db);
        const QString userAfter = usersAgree ? sle_1->text() : stored.user;
        const bool passwordAfter =
            passwordsAgree ? !sle_newpw->text().isEmpty() : stored.hasPassword;
        if (userAfter.isEmpty() && passwordAfter) {
            error(QStringLiteral("用户名为空时不能设置密码，请先输入新用户"));
            sle_1->setFocus();
            return;
        }
    }

    if (usersAgree && passwordsAgree) {
        const std::optional<QString> hash = kvt::hashPassword(sle_newpw->text());
        if (hash && dao::changeUserAndPasswordHash(db, sle_1->text(), *hash) > 0) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("用户已成功更改"));
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("密码已成功更改"));
        } else {
            error(QStringLiteral("无法更改用户"));
            error(QStringLiteral("无法更改密码"));
        }
        done(QDialog::Accepted);
        return;
    }

    if (!usersAgree) {
        error(QStringLiteral("前后新用户不一致，请重输"));
        sle_1->setFocus();
    } else if (dao::changeUser(db, sle_1->text()) > 0) {
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("用户已成功更改"));
    } else {
        error(QStringLiteral("无法更改用户"));
    }

    if (!passwordsAgree) {
        error(QStringLiteral("前后新密码不一致，请重输"));
        sle_newpw->setFocus();
        return;
    }
    const std::optional<QString> hash = kvt::hashPassword(sle_newpw->text());
    if (hash && dao::changePasswordHash(db, *hash) > 0)
        rt::messageBox(QStringLiteral("提示"), QStringLiteral("密码已成功更改"));
    else
        error(QStringLiteral("无法更改密码"));
    done(QDialog::Accepted);
}

} // namespace kvt3
