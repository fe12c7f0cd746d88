/*
 * The first dialog shown. On opening it finds the program folder, font and profile, reads the
 * start-up settings, prepares the data source and tries one connection. It then shows the register
 * button or the OK button, or admits at once. Registering connects again and halts on failure; OK
 * checks name and password against the database, carrying the try count in ii_time across clicks.
 * Admission opens the main window and closes this one.
 */
#include "w_login.h"

#include "login.h"
#include <kvt3/base/errors.h>
#include <kvt3/base/globals.h>

#include <db/database.h>
#include <rt/environment.h>
#include <rt/fonts.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <ui/buttons.h>
#include <ui/controls.h>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kvt3 {

namespace {

QList<kvt::Control> controlTable() {
    using K = kvt::ControlKind;
    return {{.name = "cb_reg", .kind = K::Button, .caption = "注册", .face = "Arial", .points = 12},
            {.name = "cb_ok", .kind = K::Ok},
            {.name = "cb_cancel", .kind = K::Close},
            {.name = "sle_pw", .kind = K::Edit, .face = "宋体", .points = 9},
            {.name = "sle_name", .kind = K::Edit, .face = "宋体", .points = 9},
            {.name = "st_2", .kind = K::Label, .caption = "用户密码："},
            {.name = "st_1", .kind = K::Label, .caption = "用 户 名："}};
}

} // namespace

WLogin::WLogin(kvt::HashCost cost, QWidget* parent) : rt::Dialog(parent), m_cost(cost) {
    setWindowTitle(QStringLiteral("用户登录"));
    const kvt::Controls c(this, controlTable());
    cb_reg = c.get<QPushButton>("cb_reg");
    cb_reg->setAutoDefault(false);
    // Hidden until showFace picks the register face.
    cb_reg->hide();
    cb_ok = c.get<kvt::UoOk>("cb_ok");
    cb_cancel = c.get<kvt::UoClose>("cb_cancel");
    // Cancel does not close the dialog by itself; its click handler halts the program instead.
    cb_cancel->setClosesWindow(false);
    sle_pw = c.get<QLineEdit>("sle_pw");
    sle_pw->setEchoMode(QLineEdit::Password);
    sle_name = c.get<QLineEdit>("sle_name");
    st_2 = c.get<QLabel>("st_2");
    st_1 = c.get<QLabel>("st_1");

    auto* grid = new QGridLayout(this);
    grid->addWidget(st_1, 0, 0);
    grid->addWidget(sle_name, 0, 1);
    grid->addWidget(st_2, 1, 0);
    grid->addWidget(sle_pw, 1, 1);
    grid->addWidget(cb_reg, 2, 0, 1, 2, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_ok);
    buttons->addWidget(cb_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setTabOrder(sle_name, sle_pw);
    setTabOrder(sle_pw, cb_ok);
    setTabOrder(cb_ok, cb_cancel);
    sle_name->setFocus();

    connect(cb_reg, &QPushButton::clicked, this, &WLogin::cb_reg_clicked);
    connect(cb_ok, &QPushButton::clicked, this, &WLogin::cb_ok_clicked);
    connect(cb_cancel, &QPushButton::clicked, this, &WLogin::cb_cancel_clicked);
    connect(sle_name, &QLineEdit::returnPressed, this, [this] { sle_pw->setFocus(); });
    // Return in an empty password field does nothing; otherwise it tries the login as OK would.
    connect(sle_pw, &QLineEdit::returnPressed, this, [this] {
        if (!sle_pw->text().isEmpty()) {
            cb_ok->setFocus();
            cb_ok_clicked();
        }
    });
}

void WLogin::opened(const QVariant&) {
    Globals& G = g();
    // The working directory becomes the program folder first, because the profile, font and
    // database paths below are built from it.
    rt::setProgramFolder(QDir::currentPath());
    G.profile = QDir(rt::programFolder()).filePath(QStringLiteral("kvt1.ini"));
    const QString font = QDir(rt::programFolder()).filePath(QStringLiteral("font/Kvtphone.ttf"));
    // g_zjzt records whether the bundled font file was added; a missing file leaves it unchanged.
    if (QFile::exists(font))
        G.g_zjzt = rt::addFontFile(font) >= 0;

    // Without kvt1.ini beside the program the user picks a profile, and cancelling the picker
    // halts at once.
    if (!QFile::exists(G.profile)) {
        rt::FileRequest r;
        r.title = QStringLiteral("打开文件");
        r.filters = {{QStringLiteral("初始化文件"), QStringLiteral("*.ini")}};
        r.defaultExtension = QStringLiteral("*.ini");
        r.initialFolder = rt::programFolder();
        const rt::FileChoice c = rt::fileDialogs().openFile(r);
        if (!c.chosen()) {
            rt::messageBox(QStringLiteral("提示"), QStringLiteral("无法打开初始化文件"));
            rt::halt(rt::HaltMode::Immediate);
        }
        G.profile = c.path;
    }
    const rt::Profile profile(G.profile);
    const ConnectionSettings s = readStartupSettings(profile, G);
    // The connector gets the DSN name and the path of kvt.db in the program folder.
    source = kvt::DataSourceConnector(
        {s.dsnName, QDir(rt::programFolder()).filePath(QStringLiteral("kvt.db"))});
    // On a first run the data source is registered and First is written as false, so later starts
    // skip this step.
    if (s.first == QLatin1String("true")) {
        regodbc();
        writeSetting(QStringLiteral("Start"), QStringLiteral("First"), QStringLiteral("false"),
                     QStringLiteral("w_login"));
    }
    const bool connected = source.connectOnce().ok;
    // loginFace picks the face from whether the connection succeeded and from the shared
    // connection's state.
    const LoginFace face = loginFace(connected, kvt::sqlca());
    showFace(face);
    if (face == LoginFace::Register)
        rt::messageBox(
            QStringLiteral("提示"),
            QStringLiteral("请单击登录窗口中的注册按钮(自动对注册ODBC数据源),后再登录。"));
}

void WLogin::regodbc() {
    kvt::registerDataSource(source.settings().name, source.settings().databasePath);
}

void WLogin::showFace(LoginFace face) {
    // The admit face leaves the buttons alone: it opens w_main and closes the login.
    if (face == LoginFace::Admit)
        return admit();
    // Otherwise exactly one of register and OK is visible.
    cb_reg->setVisible(face == LoginFace::Register);
    cb_ok->setVisible(face != LoginFace::Register);
}

void WLogin::admit() {
    rt::windows().open(QStringLiteral("w_main"));
    closeWith(QVariant());
}

void WLogin::cb_reg_clicked() {
    // On failure both messages are shown and the program halts, so the face set just before
    // matters only on success.
    const kvt::DbResult r = source.registerAndConnect();
    showFace(loginFace(r.ok, kvt::sqlca()));
    if (!r.ok) {
        rt::messageBox(QStringLiteral("连接数据库失败"), r.error);
        rt::messageBox(QStringLiteral("请自行配制ODBC数据源"),
                       QStringLiteral("DNS名为:") + source.settings().name +
                           QStringLiteral("数据库名:") + source.settings().databasePath);
        rt::halt(rt::HaltMode::Immediate);
    }
}

void WLogin::cb_ok_clicked() {
    // ii_time starts at 1 and is replaced by the verdict's count on each click, so checkLogin
    // alone decides how tries add up and when v.ends is set.
    const LoginVerdict v =
        checkLogin(kvt::sqlca(), m_cost, sle_name->text(), sle_pw->text(), ii_time);
    ii_time = v.tries;
    if (v.admitted)
        return admit();
    // An empty refusal shows no message and keeps focus where it is.
    if (v.refusal.isEmpty())
        return; // no user name
    rt::messageBox(QStringLiteral("登录错误"), v.refusal, rt::Icon::Exclamation);
    // A refusal that ends the session halts in order after its message; otherwise focus returns to
    // the name field for another try.
    if (v.ends)
        rt::halt(rt::HaltMode::Orderly);
    sle_name->setFocus();
}

void WLogin::cb_cancel_clicked() {
    rt::halt(rt::HaltMode::Orderly);
}

} // namespace kvt3
