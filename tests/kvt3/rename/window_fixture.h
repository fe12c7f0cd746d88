#pragma once
// The renaming window opened offscreen with scripted boxes and dialogs, and
// small helpers for the files and rows of its tests.
#include "grid_columns.h"
#include "kvt3_session.h"

#include <grid/grid_data.h>
#include <kvt3/rename/register.h>
#include <kvt3/rename/w_frn.h>
#include <rt/keys.h>
#include <rt/windows.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace kvt3::rename::test {

inline bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(path.toUtf8()) > 0;
}

inline rt::FileChoice chosen(const QString& path) {
    return {rt::FileChoice::Status::Chosen, path, {}, 0};
}

using kvt::test::column;

struct Window : kvt3::test::Session {
    WFrn* w = nullptr;
    Window() : Session(kvt::test::BankKind::Empty, Connect::No) {
        w = qobject_cast<WFrn*>(rt::windows().open("w_frn"));
    }
    void list(const QString& folder) {
        ui.dialogs.answers << chosen(folder);
        w->cb_1_clicked();
    }
    void operation(int item, const QString& first = {}) {
        w->ddlb_1->setCurrentIndex(item);
        w->em_1->setText(first);
        w->cb_5_clicked();
    }
};

} // namespace kvt3::rename::test
