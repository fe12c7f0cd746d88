#pragma once
// Changing the program's login: user name and password, each typed twice.
#include "login_change.h"

#include <rt/windows.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt {
class UoClose;
}

namespace kvt3 {

class WChpwd : public rt::Dialog {
    Q_OBJECT
public:
    // cost: what hashing the new password costs (tests take the least).
    explicit WChpwd(kvt::HashCost cost = kvt::HashCost::interactive(), QWidget* parent = nullptr);

    QLineEdit* sle_1;
    QLineEdit* sle_2;
    QLineEdit* sle_newpw;
    QLineEdit* sle_newpwag;
    QPushButton* cb_ok;
    kvt::UoClose* cb_close;
    QLabel* st_3;
    QLabel* st_4;
    QLabel* st_2;
    QLabel* st_1;
    QGroupBox* gb_2;
    QGroupBox* gb_1;

public slots:
    void cb_ok_clicked();

private:
    QLineEdit* field(LoginField f) const;
    LoginFields typed() const;
    void leftField(LoginField which);

    kvt::HashCost m_cost;
};

} // namespace kvt3
