#include "windows.h"

#include "show_request.h"

#include <mikvt/review/w_transp.h>

#include <rt/messages.h>
#include <rt/process.h>
#include <rt/styles.h>
#include <ui/controls.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace mikvt {

namespace {

// The cover picture, and its text over it.
QList<kvt::Control> rjfmTable() {
    using K = kvt::ControlKind;
    return {{.name = "p_1", .kind = K::Label},
            {.name = "st_1",
             .kind = K::Label,
             .caption = "loading..",
             .face = "Arial",
             .points = 12,
             .bold = true}};
}

} // namespace

WRjfm::WRjfm(QWidget* parent) : rt::Window(parent) {
    rt::setFrameless(this, true);
    resize(220, 238);
    const kvt::Controls c(this, rjfmTable());
    p_1 = c.get<QLabel>("p_1");
    st_1 = c.get<QLabel>("st_1");
    st_1->setStyleSheet(QStringLiteral("color: rgb(0,0,128); background: rgb(166,202,240)"));
    st_1->setGeometry(88, 24, 88, 24);
}

void WRjfm::opened(const QVariant&) {
    // The picture sits in the program folder; without it the cover keeps
    // its text.
    const QPixmap cover(QDir::current().filePath(QStringLiteral("rjfm.jpg")));
    p_1->setPixmap(cover);
    p_1->move(0, 0);
    if (!cover.isNull()) {
        p_1->resize(cover.size());
        resize(cover.size());
    }
    st_1->raise();
    rt::centre(this);
    // The lock stands for the anchor window's title: a hidden instance holds
    // it too, and this one takes it before opening its own anchor.
    if (rt::singleInstanceLockPath(QStringLiteral("tarnokwelv")).isEmpty()) {
        rt::messageBox(QStringLiteral("提示"), rt::noRuntimeFolderText(), rt::Icon::StopSign);
        rt::halt(rt::HaltMode::Immediate);
    }
    if (!rt::acquireSingleInstance(QStringLiteral("tarnokwelv"))) {
        rt::messageBox(
            QStringLiteral("提示"),
            QStringLiteral("本程序已经运行，按Alt+z键能显示隐藏的窗口。按确定退出本次运行的程序。"),
            rt::Icon::Information);
        ShowRequests::send();
        rt::halt(rt::HaltMode::Immediate);
    }
    // The running companion answers a later start by showing itself.
    static QPointer<ShowRequests> requests;
    delete requests;
    requests = new ShowRequests(
        [] {
            if (auto* w = rt::windows().find<WTransp>(QStringLiteral("w_transp")))
                w->showRequested();
        },
        qApp);
    requests->listen();
}

WMain::WMain(QWidget* parent) : rt::Window(parent) {
    setWindowTitle(QStringLiteral("tarnokwelv"));
    resize(265, 90);
}

void WMain::opened(const QVariant&) {
    rt::windows().open(QStringLiteral("w_transp"));
}

} // namespace mikvt
