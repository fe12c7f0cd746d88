#pragma once
// The login: prepares the program (folder, font, settings, data source,
// connection) and admits the user.
#include "login.h"
#include "settings.h"

#include <db/database.h>
#include <rt/windows.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt {
class UoOk;
class UoClose;
} // namespace kvt

namespace kvt3 {

class WLogin : public rt::Dialog {
    Q_OBJECT
public:
    // cost: what replacing an old plain password by its hash costs (tests
    // take the least).
    explicit WLogin(kvt::HashCost cost = kvt::HashCost::interactive(), QWidget* parent = nullptr);

    void opened(const QVariant& param) override;

    QPushButton* cb_reg;
    kvt::UoOk* cb_ok;
    kvt::UoClose* cb_cancel;
    QLineEdit* sle_pw;
    QLineEdit* sle_name;
    QLabel* st_2;
    QLabel* st_1;

    int tries() const { return ii_time; }

public slots:
    void regodbc();
    void cb_reg_clicked();
    void cb_ok_clicked();
    void cb_cancel_clicked();

private:
    void admit();
    void showFace(LoginFace face);

    int ii_time = 1;
    // The data source, its user and password, and the database path.
    kvt::DataSourceConnector source;
    kvt::HashCost m_cost;
};

} // namespace kvt3
