#pragma once
// The fixture bank with a few more words, scripted boxes, and stand-ins for
// the windows the word query opens.
#include "grid_columns.h"
#include "kvt3_session.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/app/app.h>
#include <kvt3/base/globals.h>
#include <kvt3/query/query.h>
#include <rt/environment.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <rt/statusline.h>
#include <rt/windows.h>

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace querytest {

using kvt::test::column;
using kvt3::test::value;

struct Bank : kvt3::test::Session {
    kvt3::test::StubWindows stubs;

    Bank() : Session(kvt::test::BankKind::Fixture) {
        if (!ready)
            return;
        // Ids 11 on: an ungrouped word with rhyme parts, and words for the
        // further queries.
        kvt::test::execSql(
            "INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
            "(0, 0, 'zoo', '动物园', '', 'null', 'null'), (5, 1, 'in', '在里面', '', 'null', "
            "'null'), "
            "(5, 2, 'inch', '英寸', '', 'null', 'null'), (5, 3, 'begin', '开始', '', 'null', "
            "'null'), "
            "(5, 4, 'find', '找到', '', 'null', 'null'), (5, 5, 'tent', '帐篷', '', 'null', "
            "'null'), "
            "(5, 6, 'god', '神', '', 'null', 'null'), (5, 7, 'level', '水平', '', 'null', 'null')");
        ready = !QTest::currentTestFailed();
        playFilesOnly();
        for (const QString name : {"w_dccs", "w_zbxs", "w_yb", "w_fbxs", "w_bkj", "w_yblr",
                                   "w_xscx", "w_choose_receiver", "w_plgl", "w_plgl1"})
            stubs.add(name);
    }
};

inline QList<int> selected(const rt::GridData& grid) {
    return grid.selectedRows();
}

// A grid of the result record holding the given words (ids from 1).
inline void fillWords(rt::GridData& grid, const QStringList& words) {
    grid.setColumns(kvt3::query::fbcxColumns());
    qint64 id = 0;
    for (const QString& w : words)
        grid.appendRow({++id, 1, id, w.isNull() ? QVariant() : QVariant(w), {}, {}, {}, {}});
}

} // namespace querytest
