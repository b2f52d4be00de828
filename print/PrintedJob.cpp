/*
 * Turns what was read back about a queue and a job into a decision and a text. Settled tells
 * whether asking again is pointless, TroubleLines words the outcome, and both work from the two
 * answers alone, keeping nothing between calls. An empty list does not prove that the job printed:
 * a job still pending on a working queue gives one too, so Settled has to be asked first.
 */
#include "print/PrintedJob.h"

namespace {
using State = JobAnswer::State;

// Done, or stopped by the scheduler (an output it could not write): nothing more will come of
// it without someone's hand.
bool Finished(const JobAnswer& job) {
    return job.state == State::Completed || job.state == State::Cancelled ||
           job.state == State::Aborted || job.state == State::Stopped;
}

// The service's reason: its message, else its reason keywords.
QString ReasonOf(const QString& message, const QStringList& reasons) {
    // A message of blanks counts as none: with the keywords "a" and "b" it gives "a, b". With
    // neither message nor keywords the result is empty, and WithReason then adds no second line.
    if (!message.trimmed().isEmpty())
        return message.trimmed();
    return reasons.join(QStringLiteral(", "));
}

QStringList WithReason(QStringList lines, const QString& reason) {
    if (!reason.isEmpty())
        lines << QStringLiteral("The print service says: ") + reason;
    return lines;
}
} // namespace

namespace PrintedJob {

bool Settled(const QueueAnswer& queue, const JobAnswer& job) {
    if (!queue.answered)
        return false;
    // A stopped queue settles the matter even for a pending job, which stays there until the queue
    // is started again.
    if (Finished(job) || !queue.exists || queue.stopped)
        return true;
    // Refused: the queue takes no jobs and has none of ours.
    return !queue.accepting && job.state == State::NotFound;
}

QStringList TroubleLines(const QString& printer, const QueueAnswer& queue, const JobAnswer& job) {
    const QString name = QStringLiteral("\"%1\"").arg(printer);
    // The job's own end is tested before the queue's state, so an invoice that printed raises no
    // alarm when its queue stopped or began to refuse jobs afterwards.
    if (job.state == State::Completed)
        return {};
    if (job.state == State::Aborted)
        return WithReason({QStringLiteral("The printer %1 stopped the invoice's job before it "
                                          "was printed.")
                               .arg(name)},
                          ReasonOf(job.message, job.reasons));
    if (job.state == State::Stopped)
        return WithReason({QStringLiteral("The invoice's job on the printer %1 has stopped and "
                                          "has not printed.")
                               .arg(name)},
                          ReasonOf(job.message, job.reasons));
    if (job.state == State::Cancelled)
        return WithReason(
            {QStringLiteral("The invoice's job on the printer %1 was cancelled.").arg(name)},
            ReasonOf(job.message, job.reasons));
    if (!queue.answered)
        return {};
    if (!queue.exists)
        return WithReason({QStringLiteral("The printer %1 is no longer there: the invoice was "
                                          "not printed.")
                               .arg(name)},
                          queue.error);
    // Both conditions are needed: a queue can refuse new jobs and still print those it already
    // took, so a job found there is not reported as refused.
    if (!queue.accepting && job.state == State::NotFound)
        return WithReason({QStringLiteral("The printer %1 does not accept jobs: the invoice was "
                                          "not printed.")
                               .arg(name)},
                          ReasonOf(queue.message, queue.reasons));
    if (queue.stopped)
        return WithReason({QStringLiteral("The printer %1 is stopped: the invoice waits in its "
                                          "queue and has not printed yet.")
                               .arg(name)},
                          ReasonOf(queue.message, queue.reasons));
    return {};
}

} // namespace PrintedJob
