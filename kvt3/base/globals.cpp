/*
 * One process-wide Globals value, handed out by reference and reset wholesale.
 */
#include "globals.h"

#include <rt/environment.h>

namespace kvt3 {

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

} // namespace kvt3
