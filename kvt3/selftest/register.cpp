/*
 * Registers the two word-list windows with the window registry by name; each factory makes a new
 * window.
 */
#include "register.h"

#include "w_dccs.h"
#include "w_pdxx.h"

#include <rt/windows.h>

namespace kvt3::selftest {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_dccs"), [] { return new WDccs; });
    rt::windows().add(QStringLiteral("w_pdxx"), [] { return new WPdxx; });
}

} // namespace kvt3::selftest
