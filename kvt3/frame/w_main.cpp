#include "w_main.h"

#include <rt/statusline.h>

#include <QLabel>
#include <QStatusBar>

namespace kvt3 {

WMain::WMain(QWidget* parent) : rt::MainWindow(parent) {
    setWindowTitle(QStringLiteral("Vorimo"));
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    m_status->setText(rt::statusLine().shown());
    connect(&rt::statusLine(), &rt::StatusLine::changed, m_status, &QLabel::setText);
}

void WMain::opened(const QVariant&) { setWindowState(Qt::WindowMaximized); }

void WMain::setmicrohelp(const QString& text) { rt::statusLine().setMicrohelp(text); }

} // namespace kvt3
