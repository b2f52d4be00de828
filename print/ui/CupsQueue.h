#pragma once
// Asking the print service (CUPS, through libcups) about a queue and the jobs the user sent to
// it: its default orientation before a job, and after one, whether the queue took it, is
// stopped or gone, and whether the job was aborted or cancelled. The toolkit hands a job over
// without its id, so the job is found by its name among the user's jobs newer than those the
// queue held before.
#include "print/PrintedJob.h"

#include <QPageLayout>
#include <QString>
#include <optional>

namespace CupsQueue {
// The highest id among the user's jobs on the queue; 0 when it holds none or does not answer.
int LastJobId(const QString& queue);
// The orientation the queue prints in unless told otherwise; nothing when it does not say.
std::optional<QPageLayout::Orientation> DefaultOrientation(const QString& queue);
// Reads the queue's state, and that of the newest of the user's jobs named jobName with an id
// above afterId, again and again until they settle or timeoutMs pass, on a thread of its own:
// the window keeps painting meanwhile, while the user's input waits. Answers the lines to tell
// the user (PrintedJob::TroubleLines), empty when all is well or nothing is known.
QStringList WatchJob(const QString& queue, const QString& jobName, int afterId, int timeoutMs);
} // namespace CupsQueue
