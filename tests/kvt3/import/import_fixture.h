#pragma once
// A fresh word bank and scripted boxes for the import windows, and the
// bank's groups and words as lines to compare.
#include "grid_columns.h"
#include "kvt3_session.h"

#include <db/database.h>
#include <grid/grid_data.h>
#include <kvt3/app/app.h>
#include <kvt3/base/globals.h>
#include <kvt3/import/rhyme_text.h>
#include <rt/environment.h>
#include <rt/windows.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace importtest {

using Bank = kvt3::test::Session;

// Each row of a query as its columns joined by "|".
inline QStringList lines(const QString& sql) {
    QStringList out;
    QSqlQuery q(kvt::sqlca());
    if (!q.exec(sql))
        return {QStringLiteral("failed: ") + sql};
    while (q.next()) {
        QStringList fields;
        for (int c = 0; c < q.record().count(); ++c)
            fields << q.value(c).toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList groups() {
    return lines(QStringLiteral("select xh, bt, szbm, bmlx from zb order by xh"));
}

inline QStringList words() {
    return lines(QStringLiteral("select 编号, xh, xh1, da, lx2, qbf, hbf from fb order by 编号"));
}

inline void fill(rt::GridData& grid, const QStringList& rows) {
    for (const QString& r : rows)
        grid.appendRow({r});
}

// The first column.
inline QStringList column(const rt::GridData& grid) {
    return kvt::test::column(grid, 1);
}

} // namespace importtest
