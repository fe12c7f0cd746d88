#include "w_chpwd.h"

#include "login_change.h"

#include <db/database.h>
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

#include <array>

namespace kvt3 {

namespace {
QLineEdit* secretField(QWidget* parent, const QFont& font) {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setFont(font);
    kvt::limitGbk(e, 20);
    return e;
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

    for (LoginField f :
         {LoginField::User, LoginField::UserAgain, LoginField::Password, LoginField::PasswordAgain})
        connect(field(f), &QLineEdit::editingFinished, this, [this, f] { leftField(f); });
    connect(cb_ok, &QPushButton::clicked, this, &WChpwd::cb_ok_clicked);
}

QLineEdit* WChpwd::field(LoginField f) const {
    const std::array<QLineEdit*, 4> fields{sle_1, sle_2, sle_newpw, sle_newpwag};
    return fields[size_t(f)];
}

LoginFields WChpwd::typed() const {
    return {sle_1->text(), sle_2->text(), sle_newpw->text(), sle_newpwag->text()};
}

void WChpwd::leftField(LoginField which) {
    QLineEdit* left = field(which);
    if (!left->isModified())
        return;
    left->setModified(false);
    if (const auto next = leaveField(which, typed(), rt::boxes()))
        field(*next)->setFocus();
}

void WChpwd::cb_ok_clicked() {
    if (const auto fix =
            changeLogin(kvt::sqlca(), kvt::HashCost::interactive(), typed(), rt::boxes()))
        field(*fix)->setFocus();
    else
        done(QDialog::Accepted);
}

} // namespace kvt3
