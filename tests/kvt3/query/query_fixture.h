#pragma once
// The fixture bank with a few more words, scripted boxes, and stand-ins for
// the windows the word query opens.
#include "program_folder.h"
#include "scripted.h"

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

inline QVariant value(const QString& sql) {
    QSqlQuery q(kvt::sqlca());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

inline bool loadBank() {
    QFile f(QStringLiteral(KVT_FIXTURES_DIR "/bank.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString sql;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.startsWith(QLatin1String("--")))
            sql += line + u'\n';
    for (const QString& statement : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            kvt::test::execSql(statement);
    // Ids 11 on: an ungrouped word with rhyme parts, and words for the
    // further queries.
    kvt::test::execSql(
        "INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) VALUES "
        "(0, 0, 'zoo', '动物园', '', 'null', 'null'), (5, 1, 'in', '在里面', '', 'null', 'null'), "
        "(5, 2, 'inch', '英寸', '', 'null', 'null'), (5, 3, 'begin', '开始', '', 'null', 'null'), "
        "(5, 4, 'find', '找到', '', 'null', 'null'), (5, 5, 'tent', '帐篷', '', 'null', 'null'), "
        "(5, 6, 'god', '神', '', 'null', 'null'), (5, 7, 'level', '水平', '', 'null', 'null')");
    return !QTest::currentTestFailed();
}

// Windows the word query opens, each recording its opening.
struct Stubs {
    QStringList opened;
    QList<QVariant> params;
    QHash<QString, std::optional<QVariant>> results;

    void add(const QString& name) {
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
            return results.value(name);
        });
    }
};

struct Bank {
    kvt::test::ProgramFolder folder;
    kvt::test::ScriptedUi ui;
    Stubs stubs;
    bool ready = false;

    Bank() {
        kvt3::resetGlobals();
        rt::windows().removeAll();
        kvt3::registerWindows();
        if (!folder.connect())
            return;
        ready = loadBank();
        rt::statusLine().reset();
        kvt3::Globals& G = kvt3::g();
        rt::setProgramFolder(folder.path());
        G.profile = folder.ini();
        G.g_plfs = 1;
        G.index1 = 0; // no voice: words are played from files only
        G.lui_numdevs = 1;
        for (const QString name : {"w_dccs", "w_zbxs", "w_yb", "w_fbxs", "w_bkj", "w_yblr",
                                   "w_xscx", "w_choose_receiver", "w_plgl", "w_plgl1"})
            stubs.add(name);
    }
    ~Bank() {
        rt::windows().closeAll();
        QApplication::processEvents();
        rt::KeyState::clear();
    }

    // A GBK dictionary file in the program folder, named in the globals.
    QString dictionary(const QString& text, const QString& name = QStringLiteral("zd.txt")) {
        const QString path = folder.file(name);
        kvt::test::writeFile(path, rt::toGbk(text));
        kvt3::g().zdwj = path;
        return path;
    }
};

inline QStringList column(const rt::GridData& grid, const QString& name) {
    QStringList out;
    for (int row = 1; row <= grid.rowCount(); ++row)
        out << grid.item(row, name).toString();
    return out;
}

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
