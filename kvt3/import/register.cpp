/*
 * Adds the three import windows to the window registry, each under its name with a factory that
 * makes a new one.
 */
#include "register.h"

#include "w_dr.h"
#include "w_dresd.h"
#include "w_drwb.h"

#include <rt/windows.h>

namespace kvt3::import {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_dr"), [] { return new WDr; });
    rt::windows().add(QStringLiteral("w_drwb"), [] { return new WDrwb; });
    rt::windows().add(QStringLiteral("w_dresd"), [] { return new WDresd; });
}

} // namespace kvt3::import
