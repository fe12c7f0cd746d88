/*
 * Opens the word import window, w_drwb, through the window registry on top of Bank, whose ui and
 * folder hold the scripted dialogs, messages and files. put() writes word|text rows straight into
 * the window's grid, and shown() reads them back in the same form from row 1. Both, like grid(),
 * need open() to have set w first. choose() queues a file-dialog answer and file() writes raw
 * bytes into the fixture folder, and key state is cleared on construction and destruction.
 */
#pragma once
// The word import window on a fresh bank, with rows put straight into its
// grid.
#include "import_fixture.h"

#include <grid/grid_view.h>
#include <kvt3/import/w_drwb.h>
#include <rt/gbk.h>
#include <rt/keys.h>
#include <ui/buttons.h>

#include <QFileInfo>

namespace importtest {

struct WordWindow : Bank {
    // w is null until open(), and qobject_cast leaves it null if the opened window is not a WDrwb.
    kvt3::import::WDrwb* w = nullptr;

    WordWindow() { rt::KeyState::clear(); }
    ~WordWindow() { rt::KeyState::clear(); }

    kvt3::import::WDrwb* open() {
        w = qobject_cast<kvt3::import::WDrwb*>(rt::windows().open(QStringLiteral("w_drwb")));
        return w;
    }
    rt::GridData& grid() const { return w->rows(); }
    // Rows of "word|text".
    void put(const QStringList& rows) const {
        // A row without a bar gets an empty text, and a row with several bars keeps everything
        // after the first bar as its text.
        for (const QString& r : rows)
            grid().appendRow({r.section(QLatin1Char('|'), 0, 0), r.section(QLatin1Char('|'), 1)});
    }
    QStringList shown() const {
        QStringList out;
        for (int row = 1; row <= grid().rowCount(); ++row)
            out << grid().item(row, 1).toString() + QLatin1Char('|') +
                       grid().item(row, 2).toString();
        return out;
    }
    void choose(const QString& path,
                rt::FileChoice::Status status = rt::FileChoice::Status::Chosen) {
        rt::FileChoice c;
        c.status = status;
        c.path = path;
        // A cancelled answer with an empty path also gets an empty name.
        c.name = QFileInfo(path).fileName();
        ui.dialogs.answers << c;
    }
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.file(name);
        kvt::test::writeFile(path, bytes);
        return path;
    }
};

} // namespace importtest
