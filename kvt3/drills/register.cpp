/*
 * Makes the four drill windows known to the program's window list by name, each factory building a
 * new window when asked.
 */
#include "register.h"

#include "w_cyhx.h"
#include "w_dctk.h"
#include "w_hx2.h"
#include "w_llk.h"

#include <rt/windows.h>

namespace kvt3::drills {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_hx2"), [] { return new WHx2; });
    rt::windows().add(QStringLiteral("w_dctk"), [] { return new WDctk; });
    rt::windows().add(QStringLiteral("w_cyhx"), [] { return new WCyhx; });
    rt::windows().add(QStringLiteral("w_llk"), [] { return new WLlk; });
}

} // namespace kvt3::drills
