#pragma once
// What the print service said about a job once it was handed over: the queue's state and the
// job's, as read back from it, and what the user is told about them. The reading itself is the
// printer devices' (print/ui/CupsQueue); this part decides, so that it is tested without a
// print service.
#include <QString>
#include <QStringList>

struct QueueAnswer {
    bool answered = false; // the service answered at all (false: nothing known, nothing said)
    bool exists = true;    // false: the service does not know the queue (deleted, renamed)
    QString error;         // the service's own words when the queue is unknown
    bool accepting = true; // printer-is-accepting-jobs
    bool stopped = false;  // printer-state stopped
    QString message;       // printer-state-message (the reason given with a reject or stop)
    QStringList reasons;   // printer-state-reasons other than "none"
};

struct JobAnswer {
    enum class State {
        NotFound,
        Pending,
        Held,
        Processing,
        Stopped,
        Cancelled,
        Aborted,
        Completed
    };
    State state = State::NotFound;
    QString message;     // job-printer-state-message
    QStringList reasons; // job-state-reasons
};

namespace PrintedJob {
// Whether the answers already decide what to tell: the job is done, or something is wrong.
// While a job waits or prints on a queue that takes jobs, more may come.
bool Settled(const QueueAnswer& queue, const JobAnswer& job);
// The lines to show about the job on the named printer, empty when nothing went wrong (or
// nothing is known): a queue that refused it, stopped, went away, or a job that was aborted,
// cancelled or stopped.
QStringList TroubleLines(const QString& printer, const QueueAnswer& queue, const JobAnswer& job);
} // namespace PrintedJob
