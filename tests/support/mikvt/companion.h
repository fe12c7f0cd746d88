/*
 * Builds the companion program's test harness: a temporary program folder, scripted boxes, fake
 * speech not yet connected and fake sound. It resets the globals and window registry, fixes the
 * clock and moves the working directory into the folder. A test prepares the bank with sql and the
 * settings with set, then calls start, which runs start-up and finds the main window. The
 * destructor undoes each change, restoring the working directory last.
 */
#pragma once
// The companion started offscreen in a program folder with an empty word
// bank, fakes for speech and sound, and scripted boxes and dialogs.
#include "fake_media.h"
#include "program_folder.h"
#include "scripted.h"

#include <mikvt/app/app.h>
#include <mikvt/base/globals.h>
#include <mikvt/review/w_transp.h>

#include <db/database.h>
#include <rt/clock.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

namespace mikvt::test {

// The fixed day the clock reports during every test, at nine in the morning.
inline const QDate kToday(2026, 12, 14);

struct Companion {
    kvt::test::ProgramFolder folder;
    kvt::test::ScriptedUi ui;
    // false leaves the speech object to be made by the program's own start-up.
    kvt::test::FakeSpeech speech{false};
    kvt::test::FakeSound sound;
    QString before = QDir::currentPath();
    mikvt::WTransp* w = nullptr;

    Companion() {
        mikvt::resetGlobals();
        rt::windows().removeAll();
        mikvt::registerWindows();
        rt::Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        QDir::setCurrent(folder.path());
    }
    ~Companion() {
        rt::windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kvt::disconnectDatabase();
        rt::releaseSingleInstance();
        rt::Clock::clearFixed();
        QDir::setCurrent(before);
    }
    // Runs statements on the bank before the start.
    bool sql(const QString& statements) {
        // The connection is closed again afterwards so start-up opens the bank itself; false when
        // the bank cannot be opened.
        if (!folder.connect())
            return false;
        kvt::test::execSql(statements);
        kvt::disconnectDatabase();
        return true;
    }
    void set(const char* section, const char* key, const QString& value) {
        rt::Profile(folder.micfg()).write(section, key, value);
    }
    bool start() {
        try {
            mikvt::startUp();
        } catch (const rt::Halted&) {
            return false;
        }
        w = rt::windows().find<mikvt::WTransp>("w_transp");
        return w != nullptr;
    }
};

} // namespace mikvt::test
