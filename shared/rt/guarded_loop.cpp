/*
 * Each living GuardedLoop adds one to a counter that guardedLoops reports.
 */
#include "guarded_loop.h"

namespace rt {

namespace {
int g_guarded = 0;
}

GuardedLoop::GuardedLoop() {
    ++g_guarded;
}
GuardedLoop::~GuardedLoop() {
    --g_guarded;
}
int guardedLoops() {
    return g_guarded;
}

} // namespace rt
