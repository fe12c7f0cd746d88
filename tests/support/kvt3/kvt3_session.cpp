/*
 * Sets up and tears down a kvt3 test session, stubs the windows a window opens by name, and reads
 * single values from the bank. The constructor starts from fresh globals and a freshly registered
 * window list, then points the program at the temporary folder. The destructor closes windows and
 * flushes deferred deletes before dropping the connection. StubWindows replaces named windows with
 * recorders, and value runs a query on the program's connection.
 */
#include "kvt3_session.h"

#include <db/database.h>
#include <kvt3/app/app.h>
#include <kvt3/base/globals.h>
#include <rt/environment.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/statusline.h>
#include <rt/windows.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

namespace kvt3::test {

Session::Session(kvt::test::BankKind bank, Connect connect) : folder(bank) {
    kvt3::resetGlobals();
    // The window list is emptied before registering so no window from an earlier test stays; ready
    // stays false when no connection was asked for or it failed.
    rt::windows().removeAll();
    kvt3::registerWindows();
    ready = connect == Connect::Yes && folder.connect();
    rt::statusLine().reset();
    kvt3::Globals& G = kvt3::g();
    rt::setProgramFolder(folder.path());
    G.profile = folder.ini();
}

Session::~Session() {
    rt::windows().closeAll();
    QApplication::processEvents();
    // Windows closed with deleteLater are destroyed only once DeferredDelete events are sent, so
    // this must come before the database is let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kvt::disconnectDatabase(); // before its folder goes
    rt::KeyState::clear();
}

void Session::playFilesOnly() {
    kvt3::Globals& G = kvt3::g();
    G.g_plfs = 1;
    G.index1 = 0;
    G.lui_numdevs = 1;
}

QString Session::dictionary(const QString& text, const QString& name) {
    const QString path = folder.file(name);
    kvt::test::writeFile(path, rt::toGbk(text));
    kvt3::g().zdwj = path;
    return path;
}

void Session::setLogin(const QVariant& user, const QVariant& pw) {
    QSqlQuery q(kvt::sqlca());
    // No WHERE clause: every row of password gets the new user and password.
    q.prepare(QStringLiteral("UPDATE password SET user1 = ?, pw = ?"));
    q.addBindValue(user);
    q.addBindValue(pw);
    if (!q.exec())
        QTest::qFail("the login row was not set", __FILE__, __LINE__);
}

void StubWindows::add(const QString& name) {
    // The lambdas capture this, so the StubWindows must outlive every opening of the windows it
    // adds.
    rt::windows().add(name, [this, name] {
        struct Stub : rt::Window {
            std::function<void(const QVariant&)> onOpen;
            void opened(const QVariant& p) override { onOpen(p); }
        };
        auto* w = new Stub;
        w->onOpen = [this, name](const QVariant& p) {
            opened << name;
            params << p;
        };
        return w;
    });
    rt::windows().scriptModal(name, [this, name](QWidget*) -> std::optional<QVariant> {
        if (recordModal)
            opened << name;
        // A name with no scripted result gives an empty optional, meaning no value.
        return results.value(name);
    });
}

QVariant value(const QString& sql) {
    QSqlQuery q(kvt::sqlca());
    // An invalid QVariant comes back both when the query fails and when it yields no row; only the
    // first column of the first row is read.
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

} // namespace kvt3::test
