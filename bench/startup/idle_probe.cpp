#include "idle_probe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace bench {

namespace {
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void markPhase(const char* name) {
    std::fprintf(stderr, "phase %s %lld\n", name, nowNs());
}

void printWhenIdle(std::function<QWidget*()> window, std::function<bool()> ready) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [window = std::move(window), ready = std::move(ready)] {
                         QWidget* w = window();
                         if (!w || !w->windowHandle() || !w->windowHandle()->isExposed() ||
                             !ready())
                             return;
                         std::printf("%lld\n", nowNs());
                         std::fflush(stdout);
                         _exit(0);
                     });
}

} // namespace bench
