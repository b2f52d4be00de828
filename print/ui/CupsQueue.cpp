#include "print/ui/CupsQueue.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cups/cups.h>
#include <future>
#include <memory>

namespace {
// A connection to the scheduler the toolkit prints through (CUPS_SERVER, the client's
// configuration or the local one), which gives up rather than waits on a scheduler that does
// not answer.
struct Connection {
    http_t* http = nullptr;
    explicit Connection(int timeoutMs) {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            timeoutMs, nullptr);
        if (http)
            httpSetTimeout(http, timeoutMs / 1000.0, nullptr, nullptr);
    }
    ~Connection() {
        if (http)
            httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

constexpr int RequestTimeoutMs = 1500;

struct IppResponse {
    ipp_t* response = nullptr;
    ~IppResponse() {
        if (response)
            ippDelete(response);
    }
};

void AddPrinterUri(ipp_t* request, const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
}

QStringList Keywords(ipp_t* response, const char* name) {
    QStringList words;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO))
        for (int i = 0; i < ippGetCount(attribute); ++i) {
            const QString word = QString::fromUtf8(ippGetString(attribute, i, nullptr));
            if (!word.isEmpty() && word != u"none")
                words << word;
        }
    return words;
}

QString Text(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

// The printer's attributes; answered false when the scheduler could not be asked.
QueueAnswer ReadQueue(http_t* http, const QByteArray& queue) {
    QueueAnswer answer;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    AddPrinterUri(request, queue);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    IppResponse reply{cupsDoRequest(http, request, "/")};
    const ipp_status_t status = reply.response ? ippGetStatusCode(reply.response) : cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        answer.answered = true;
        answer.exists = false;
        answer.error = QString::fromUtf8(cupsLastErrorString());
        return answer;
    }
    if (!reply.response || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return answer;
    answer.answered = true;
    if (ipp_attribute_t* a =
            ippFindAttribute(reply.response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        answer.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(reply.response, "printer-state", IPP_TAG_ENUM))
        answer.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    answer.message = Text(reply.response, "printer-state-message");
    answer.reasons = Keywords(reply.response, "printer-state-reasons");
    return answer;
}

JobAnswer::State StateOf(ipp_jstate_t state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
        return JobAnswer::State::Pending;
    case IPP_JSTATE_HELD:
        return JobAnswer::State::Held;
    case IPP_JSTATE_PROCESSING:
        return JobAnswer::State::Processing;
    case IPP_JSTATE_STOPPED:
        return JobAnswer::State::Stopped;
    case IPP_JSTATE_CANCELED:
        return JobAnswer::State::Cancelled;
    case IPP_JSTATE_ABORTED:
        return JobAnswer::State::Aborted;
    case IPP_JSTATE_COMPLETED:
        return JobAnswer::State::Completed;
    }
    return JobAnswer::State::NotFound;
}

// The user's jobs on the queue; calls `each` with every one.
template <typename Each> void ForEachJob(http_t* http, const QByteArray& queue, Each each) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        each(jobs[i]);
    if (count > 0)
        cupsFreeJobs(count, jobs);
}

// Why the job ended as it did, in the scheduler's words.
void ReadJobReasons(http_t* http, const QByteArray& queue, int id, JobAnswer& answer) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    AddPrinterUri(request, queue);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    static const char* const wanted[] = {"job-state-reasons", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    IppResponse reply{cupsDoRequest(http, request, "/")};
    if (!reply.response || ippGetStatusCode(reply.response) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return;
    answer.message = Text(reply.response, "job-printer-state-message");
    answer.reasons = Keywords(reply.response, "job-state-reasons");
}

void ReadOnce(http_t* http, const QByteArray& queue, const QByteArray& jobName, int afterId,
              QueueAnswer& queueAnswer, JobAnswer& jobAnswer) {
    queueAnswer = ReadQueue(http, queue);
    jobAnswer = JobAnswer();
    if (!queueAnswer.answered || !queueAnswer.exists)
        return;
    int found = 0;
    ForEachJob(http, queue, [&](const cups_job_t& job) {
        if (job.id > afterId && job.id > found && job.title && jobName == job.title) {
            found = job.id;
            jobAnswer.state = StateOf(job.state);
        }
    });
    if (jobAnswer.state == JobAnswer::State::Aborted ||
        jobAnswer.state == JobAnswer::State::Cancelled ||
        jobAnswer.state == JobAnswer::State::Stopped)
        ReadJobReasons(http, queue, found, jobAnswer);
}
} // namespace

namespace CupsQueue {

int LastJobId(const QString& queue) {
    Connection connection(RequestTimeoutMs);
    if (!connection.http)
        return 0;
    int last = 0;
    ForEachJob(connection.http, queue.toUtf8(),
               [&](const cups_job_t& job) { last = std::max(last, job.id); });
    return last;
}

std::optional<QPageLayout::Orientation> DefaultOrientation(const QString& queue) {
    Connection connection(RequestTimeoutMs);
    if (!connection.http)
        return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    AddPrinterUri(request, queue.toUtf8());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "orientation-requested-default");
    IppResponse reply{cupsDoRequest(connection.http, request, "/")};
    if (!reply.response)
        return std::nullopt;
    ipp_attribute_t* a =
        ippFindAttribute(reply.response, "orientation-requested-default", IPP_TAG_ENUM);
    if (!a)
        return std::nullopt;
    switch (ippGetInteger(a, 0)) {
    case IPP_ORIENT_LANDSCAPE:
    case IPP_ORIENT_REVERSE_LANDSCAPE:
        return QPageLayout::Landscape;
    case IPP_ORIENT_PORTRAIT:
    case IPP_ORIENT_REVERSE_PORTRAIT:
        return QPageLayout::Portrait;
    default:
        return std::nullopt;
    }
}

void Read(const QString& queue, const QString& jobName, int afterId, QueueAnswer& queueAnswer,
          JobAnswer& jobAnswer) {
    queueAnswer = QueueAnswer();
    jobAnswer = JobAnswer();
    Connection connection(RequestTimeoutMs);
    if (connection.http)
        ReadOnce(connection.http, queue.toUtf8(), jobName.toUtf8(), afterId, queueAnswer,
                 jobAnswer);
}

QStringList WatchJob(const QString& queue, const QString& jobName, int afterId, int timeoutMs) {
    const QByteArray queueName = queue.toUtf8();
    const QByteArray job = jobName.toUtf8();
    auto watch = std::async(std::launch::async, [=] {
        QueueAnswer queueAnswer;
        JobAnswer jobAnswer;
        const QDeadlineTimer deadline(timeoutMs);
        Connection connection(std::min(RequestTimeoutMs, timeoutMs));
        if (!connection.http)
            return QStringList();
        for (;;) {
            ReadOnce(connection.http, queueName, job, afterId, queueAnswer, jobAnswer);
            if (PrintedJob::Settled(queueAnswer, jobAnswer) || deadline.hasExpired())
                break;
            QThread::msleep(150);
        }
        // Only what has settled is told: a job still waiting on a queue that takes jobs may
        // yet print.
        if (!PrintedJob::Settled(queueAnswer, jobAnswer))
            return QStringList();
        return PrintedJob::TroubleLines(queue, queueAnswer, jobAnswer);
    });
    using namespace std::chrono_literals;
    if (watch.wait_for(0ms) != std::future_status::ready) {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (watch.wait_for(0ms) == std::future_status::ready)
                loop.quit();
        });
        tick.start(30);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return watch.get();
}

} // namespace CupsQueue
