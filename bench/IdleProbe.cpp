/*
 * Combines a paint event on the watched window with the event dispatcher's idle signal to choose
 * when to report.
 */
#include "bench/IdleProbe.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

IdleProbe::IdleProbe(QWidget* window) : window_(window) {
    window_->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &IdleProbe::loopIdle);
}

bool IdleProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Paint)
        painted_ = true;
    // Returning false lets the window still handle its paint event.
    return false;
}

void IdleProbe::loopIdle() {
    // Too early: wait for a later idle signal.
    if (!painted_ || !window_->windowHandle() || !window_->windowHandle()->isExposed())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("idle %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // _exit skips the stdio flush, so buffered output would be lost without this.
    std::fflush(stdout);
    _exit(0);
}
