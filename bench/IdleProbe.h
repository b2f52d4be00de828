#pragma once
// Ends a start-up benchmark at the moment its window is on the screen, painted, and the event
// loop has nothing left to do: prints the monotonic clock in nanoseconds and leaves the process
// at once, so that no shutdown work is counted.
#include <QObject>

class QWidget;

class IdleProbe : public QObject {
public:
    explicit IdleProbe(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loopIdle();
    QWidget* window_;
    bool painted_ = false;
};
