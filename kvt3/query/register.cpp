/*
 * Makes the query module's six windows known to the program's window registry, each under its name
 * with a factory that builds a fresh window; w_plgl1 and w_plgl are two separate entries.
 */
#include "register.h"

#include "w_choose_receiver.h"
#include "w_fbcx.h"
#include "w_plgl.h"
#include "w_xscx.h"
#include "w_zbcaxun.h"

#include <rt/windows.h>

namespace kvt3::query {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_fbcx"), [] { return new WFbcx; });
    rt::windows().add(QStringLiteral("w_xscx"), [] { return new WXscx; });
    rt::windows().add(QStringLiteral("w_zbcaxun"), [] { return new WZbcaxun; });
    rt::windows().add(QStringLiteral("w_choose_receiver"), [] { return new WChooseReceiver; });
    rt::windows().add(QStringLiteral("w_plgl1"), [] { return new WPlgl1; });
    rt::windows().add(QStringLiteral("w_plgl"), [] { return new WPlgl; });
}

} // namespace kvt3::query
