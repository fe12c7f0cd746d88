/*
 * Holds the companion's single Globals instance and puts it back to initial values.
 */
#include "globals.h"

#include <rt/environment.h>

namespace mikvt {

namespace {
Globals g_globals;
}

Globals& g() {
    return g_globals;
}

void resetGlobals() {
    g_globals = Globals();
    rt::setProgramFolder({});
}

} // namespace mikvt
