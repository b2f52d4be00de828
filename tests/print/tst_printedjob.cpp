// What the user is told about a job from the print service's answers, and when the answers
// settle: every state a queue and a job can be in.
#include "print/PrintedJob.h"

#include <QTest>

using State = JobAnswer::State;

// Each row pairs one answer about the queue with one about the job, and told() asks both questions
// of that pair: whether waiting can end, and which lines the user sees.
class tst_PrintedJob : public QObject {
    Q_OBJECT
private slots:
    void told_data();
    void told();
};

namespace {
// Turns a row's keyword into an answer. A word that matches no condition, such as "idle", gives an
// existing queue that answers, accepts jobs and has nothing to say.
QueueAnswer Queue(const QString& how) {
    QueueAnswer queue;
    queue.answered = how != "silent";
    queue.exists = how != "gone";
    queue.error = how == "gone" ? QStringLiteral("The printer or class does not exist.") : "";
    queue.accepting = how != "rejecting";
    queue.stopped = how == "stopped";
    // The blanks around the message are there to be trimmed: the expected lines say "Toner low"
    // without them.
    if (how == "rejecting" || how == "stopped")
        queue.message = QStringLiteral("  Toner low  ");
    // The comparison for "stopped" above is exact and leaves this keyword false, so the flag is
    // set here. The message stays empty, which lets the reasons be shown instead.
    if (how == "stopped, reasons only")
        queue.stopped = true, queue.reasons = QStringList{"media-jam-error", "door-open"};
    return queue;
}
} // namespace

void tst_PrintedJob::told_data() {
    QTest::addColumn<QString>("queue"); // how the queue answered
    // The state travels as an int, so the enum needs no metatype declaration; told() casts it
    // back.
    QTest::addColumn<int>("job");       // a State
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QStringList>("lines");
    const QString ok;
    QTest::newRow("printed") << "idle" << int(State::Completed) << true << QStringList();
    // A completed job outweighs the queue: its refusing of jobs since then is no trouble for this
    // invoice.
    QTest::newRow("printed on a queue rejecting since")
        << "rejecting" << int(State::Completed) << true << QStringList();
    QTest::newRow("still printing") << "idle" << int(State::Processing) << false << QStringList();
    QTest::newRow("waiting") << "idle" << int(State::Pending) << false << QStringList();
    QTest::newRow("held") << "idle" << int(State::Held) << false << QStringList();
    QTest::newRow("not yet listed") << "idle" << int(State::NotFound) << false << QStringList();
    // Silence settles nothing, so the question stays open and the user is told nothing yet.
    QTest::newRow("no answer") << "silent" << int(State::NotFound) << false << QStringList();
    // A job that is not found is an open case on an idle queue, but final on one that refuses
    // jobs.
    QTest::newRow("refused")
        << "rejecting" << int(State::NotFound) << true
        << QStringList{
               "The printer \"A4 Office\" does not accept jobs: the invoice was not printed.",
               "The print service says: Toner low"};
    // Settled here does not mean finished: the job is still pending, but a stopped queue is reason
    // enough to tell the user now.
    QTest::newRow("waiting on a stopped queue")
        << "stopped" << int(State::Pending) << true
        << QStringList{"The printer \"A4 Office\" is stopped: the invoice waits in its queue and "
                       "has not printed yet.",
                       "The print service says: Toner low"};
    QTest::newRow("stopped, the reasons as keywords")
        << "stopped, reasons only" << int(State::Pending) << true
        << QStringList{"The printer \"A4 Office\" is stopped: the invoice waits in its queue and "
                       "has not printed yet.",
                       "The print service says: media-jam-error, door-open"};
    // The second line comes from the queue's error text, not from its message.
    QTest::newRow("gone")
        << "gone" << int(State::NotFound) << true
        << QStringList{"The printer \"A4 Office\" is no longer there: the invoice was not printed.",
                       "The print service says: The printer or class does not exist."};
    // For a job that ended badly on a working queue, the explanation is the job's own message.
    QTest::newRow("aborted")
        << "idle" << int(State::Aborted) << true
        << QStringList{"The printer \"A4 Office\" stopped the invoice's job before it was printed.",
                       "The print service says: Filter failed"};
    QTest::newRow("cancelled")
        << "idle" << int(State::Cancelled) << true
        << QStringList{"The invoice's job on the printer \"A4 Office\" was cancelled.",
                       "The print service says: Filter failed"};
    QTest::newRow("stopped job")
        << "idle" << int(State::Stopped) << true
        << QStringList{"The invoice's job on the printer \"A4 Office\" has stopped and has not "
                       "printed.",
                       "The print service says: Filter failed"};
}

void tst_PrintedJob::told() {
    QFETCH(QString, queue);
    QFETCH(int, job);
    QFETCH(bool, settled);
    QFETCH(QStringList, lines);
    JobAnswer answer;
    answer.state = State(job);
    // Every row gets this message, also those that expect no lines or the queue's text. It must
    // therefore show up only where the job itself is the trouble.
    answer.message = QStringLiteral("Filter failed");
    const QueueAnswer queueAnswer = Queue(queue);
    QCOMPARE(PrintedJob::Settled(queueAnswer, answer), settled);
    QCOMPARE(PrintedJob::TroubleLines(QStringLiteral("A4 Office"), queueAnswer, answer), lines);
}

// The functions under test work on plain values, so the test runs without an application object.
QTEST_APPLESS_MAIN(tst_PrintedJob)
#include "tst_printedjob.moc"
