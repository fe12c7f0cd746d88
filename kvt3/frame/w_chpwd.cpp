/*
 * A dialog for changing the program's login. Four masked fields take the new user name and
 * password, each twice. Leaving an edited field checks all four values and may move focus to
 * another field. OK hands them to changeLogin with the hashing cost given at construction, and
 * only an accepted change closes the dialog.
 */
#include "w_chpwd.h"

#include "login_change.h"

#include <db/database.h>
#include <rt/messages.h>
#include <ui/buttons.h>
#include <ui/controls.h>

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
// The four fields of names and passwords show dots and take at most 20
// GBK bytes.
QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    const auto secret = [](const char* name) {
        return kvt::Control{
            .name = name, .kind = K::Edit, .face = "宋体", .points = 9, .limit = 20};
    };
    const auto label = [](const char* name, const char* caption) {
        return kvt::Control{
            .name = name, .kind = K::Label, .caption = caption, .face = "宋体", .points = 9};
    };
    return {
        secret("sle_1"),
        secret("sle_2"),
        secret("sle_newpw"),
        secret("sle_newpwag"),
        {.name = "cb_ok", .kind = K::Button, .caption = "确定(&Y)", .face = "宋体", .points = 9},
        {.name = "cb_close", .kind = K::Close},
        label("st_3", "新用户"),
        label("st_4", "再次输入新用户"),
        label("st_2", "新密码"),
        label("st_1", "再次输入新密码"),
        {.name = "gb_2", .kind = K::Group},
        {.name = "gb_1", .kind = K::Group}};
}
} // namespace

WChpwd::WChpwd(kvt::HashCost cost, QWidget* parent) : rt::Dialog(parent), m_cost(cost) {
    setWindowTitle(QStringLiteral("更改用户及密码"));
    // Controls builds every widget in the table under this dialog, and get fetches each by its
    // table name, so the names here and in controlTable must match.
    const kvt::Controls c(this, controlTable());
    sle_1 = c.get<QLineEdit>("sle_1");
    sle_2 = c.get<QLineEdit>("sle_2");
    sle_newpw = c.get<QLineEdit>("sle_newpw");
    sle_newpwag = c.get<QLineEdit>("sle_newpwag");
    for (QLineEdit* e : {sle_1, sle_2, sle_newpw, sle_newpwag})
        e->setEchoMode(QLineEdit::Password);
    cb_ok = c.get<QPushButton>("cb_ok");
    // Keeps OK from becoming the default button when it takes focus.
    cb_ok->setAutoDefault(false);
    cb_close = c.get<kvt::UoClose>("cb_close");
    st_3 = c.get<QLabel>("st_3");
    st_4 = c.get<QLabel>("st_4");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");
    gb_2 = c.get<QGroupBox>("gb_2");
    gb_1 = c.get<QGroupBox>("gb_1");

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
    // Tab runs down the user group, then the password group, then OK and close.
    setTabOrder(sle_1, sle_2);
    setTabOrder(sle_2, sle_newpw);
    setTabOrder(sle_newpw, sle_newpwag);
    setTabOrder(sle_newpwag, cb_ok);
    setTabOrder(cb_ok, cb_close);

    // editingFinished fires on Return and on focus loss; each field passes its own LoginField to
    // leftField.
    for (LoginField f :
         {LoginField::User, LoginField::UserAgain, LoginField::Password, LoginField::PasswordAgain})
        connect(field(f), &QLineEdit::editingFinished, this, [this, f] { leftField(f); });
    connect(cb_ok, &QPushButton::clicked, this, &WChpwd::cb_ok_clicked);
}

QLineEdit* WChpwd::field(LoginField f) const {
    const std::array<QLineEdit*, 4> fields{sle_1, sle_2, sle_newpw, sle_newpwag};
    // Indexes by the LoginField value, so the enum's values must run 0 to 3 as User, UserAgain,
    // Password, PasswordAgain.
    return fields[size_t(f)];
}

LoginFields WChpwd::typed() const {
    return {sle_1->text(), sle_2->text(), sle_newpw->text(), sle_newpwag->text()};
}

void WChpwd::leftField(LoginField which) {
    QLineEdit* left = field(which);
    // An untouched field is skipped, and the flag is reset first, so a second editingFinished
    // after Return and then focus loss checks nothing twice.
    if (!left->isModified())
        return;
    left->setModified(false);
    // leaveField sees all four values; a field it names takes focus, otherwise focus stays where
    // the user moved it.
    if (const auto next = leaveField(which, typed(), rt::boxes()))
        field(*next)->setFocus();
}

void WChpwd::cb_ok_clicked() {
    // A field returned by changeLogin means the change was refused and focus goes there; only an
    // empty result accepts the dialog.
    if (const auto fix = changeLogin(kvt::sqlca(), m_cost, typed(), rt::boxes()))
        field(*fix)->setFocus();
    else
        done(QDialog::Accepted);
}

} // namespace kvt3
