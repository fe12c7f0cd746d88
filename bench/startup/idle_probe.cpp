/*
 * Stamps named start-up points on the steady clock in one process-wide list. An application-wide
 * event filter catches the first window exposure and the first widget paint. printWhenIdle waits
 * for the event loop's first wait with the window exposed and usable, stamps idle, and then prints
 * everything and exits once finished() holds. markPhase keeps only the first stamp of each name,
 * so repeated events add nothing. watchFirstFrame needs the application object to exist already.
 */
#include "idle_probe.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <link.h>
#include <unistd.h>
#include <utility>

namespace bench {

namespace {
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QList<std::pair<const char*, long long>>& phases() {
    static QList<std::pair<const char*, long long>> list;
    return list;
}

int loadedLibraries() {
    int n = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* count) { return ++*static_cast<int*>(count), 0; }, &n);
    return n;
}

// Shared objects loaded when the first paint began.
int libraries = 0;

// The first exposure and the first paint anywhere in the application.
class FrameWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && qobject_cast<QWindow*>(watched))
            markPhase("window mapped");
        else if (e->type() == QEvent::Paint && watched->isWidgetType() && !libraries) {
            markPhase("first paint");
            // The nonzero count also works as the flag that the first paint was seen, so later
            // paints skip this branch.
            libraries = loadedLibraries();
        }
        return false;
    }
};
} // namespace

void markPhase(const char* name) {
    // Names are compared by content, not by pointer, so the same name passed from two literals
    // still counts once.
    for (const auto& p : phases())
        if (std::strcmp(p.first, name) == 0)
            return;
    phases().append({name, nowNs()});
}

void watchFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new FrameWatch);
}

void printWhenIdle(std::function<QWidget*()> window, std::function<bool()> usable,
                   std::function<bool()> finished) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
        [window = std::move(window), usable = std::move(usable), finished = std::move(finished),
         idle = 0LL]() mutable {
            // Idle is stamped once only. Later wake-ups just recheck finished(), so a slow
            // finished() never moves the idle time.
            if (!idle) {
                QWidget* w = window();
                if (!w || !w->windowHandle() || !w->windowHandle()->isExposed() || !usable())
                    return;
                idle = nowNs();
            }
            if (!finished())
                return;
            for (const auto& [name, ns] : phases())
                std::printf("phase %s %lld\n", QByteArray(name).replace(' ', '_').constData(), ns);
            std::printf("idle %lld\n", idle);
            std::printf("libraries %d\n", libraries);
            std::fflush(stdout);
            // _exit skips destructors and exit handlers, so teardown neither runs nor is timed.
            _exit(0);
        });
}

} // namespace bench
