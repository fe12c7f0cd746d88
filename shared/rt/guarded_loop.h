#pragma once
// The program-wide count of guarded long loops: while one runs, the main
// window refuses to close. Nests; restored on every way out, exceptions too.
namespace rt {

class GuardedLoop {
public:
    GuardedLoop();
    ~GuardedLoop();
    GuardedLoop(const GuardedLoop&) = delete;
    GuardedLoop& operator=(const GuardedLoop&) = delete;
};
int guardedLoops();

} // namespace rt
