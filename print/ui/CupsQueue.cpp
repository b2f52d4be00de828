/*
 * Asks the CUPS scheduler about queues and jobs through a client library loaded at run time.
 * LastJobId has to be called before the invoice is handed over; WatchJob then takes that id and
 * looks only at newer jobs with the given title. It polls on a worker thread with ReadOnce, lets
 * PrintedJob decide and word the outcome, and keeps the caller's event loop running meanwhile.
 * Requests need an open Connection, whose null handle also stands for a library that could not be
 * loaded, so the callers test it before they use any function pointer.
 */
#include "print/ui/CupsQueue.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cups/cups.h>
#include <future>
#include <type_traits>

namespace {
// The client library, loaded when the print service is first asked: linked into the program it
// would load, with its own dependencies (TLS, Kerberos, service discovery), at every start-up,
// while the toolkit's print support loads it only for printing.
struct CupsApi {
    // True only when the library and all the functions below were found; otherwise some pointers
    // may be null and none may be called.
    bool loaded = false;
    // decltype takes the type from the CUPS header without evaluating the expression, so the
    // program needs no link-time reference to the function.
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsFreeJobs) cupsFreeJobs = nullptr;
    decltype(&::cupsGetJobs2) cupsGetJobs2 = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::ippAddInteger) ippAddInteger = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetBoolean) ippGetBoolean = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetStatusCode) ippGetStatusCode = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
};

// The static is initialised once, even if the first calls come from two threads, as WatchJob's
// worker may be one of them. A failed load is kept as well and not tried again while the program
// runs.
const CupsApi& Api() {
    static const CupsApi api = [] {
        CupsApi a;
        static QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return a;
        // Casts the symbol to the type of the field it fills. The chain below stops at the first
        // name that is missing, which leaves loaded false.
        const auto resolve = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            return function != nullptr;
        };
        a.loaded =
            true && resolve(a.cupsDoRequest, "cupsDoRequest") &&
            resolve(a.cupsEncryption, "cupsEncryption") &&
            resolve(a.cupsFreeJobs, "cupsFreeJobs") && resolve(a.cupsGetJobs2, "cupsGetJobs2") &&
            resolve(a.cupsLastError, "cupsLastError") &&
            resolve(a.cupsLastErrorString, "cupsLastErrorString") &&
            resolve(a.cupsServer, "cupsServer") && resolve(a.cupsUser, "cupsUser") &&
            resolve(a.httpAssembleURIf, "httpAssembleURIf") && resolve(a.httpClose, "httpClose") &&
            resolve(a.httpConnect2, "httpConnect2") &&
            resolve(a.httpSetTimeout, "httpSetTimeout") &&
            resolve(a.ippAddInteger, "ippAddInteger") && resolve(a.ippAddString, "ippAddString") &&
            resolve(a.ippAddStrings, "ippAddStrings") && resolve(a.ippDelete, "ippDelete") &&
            resolve(a.ippFindAttribute, "ippFindAttribute") &&
            resolve(a.ippGetBoolean, "ippGetBoolean") && resolve(a.ippGetCount, "ippGetCount") &&
            resolve(a.ippGetInteger, "ippGetInteger") &&
            resolve(a.ippGetStatusCode, "ippGetStatusCode") &&
            resolve(a.ippGetString, "ippGetString") && resolve(a.ippNewRequest, "ippNewRequest") &&
            resolve(a.ippPort, "ippPort");
        return a;
    }();
    return api;
}
} // namespace

namespace {
// A connection to the scheduler the toolkit prints through (CUPS_SERVER, the client's
// configuration or the local one), which gives up rather than waits on a scheduler that does
// not answer.
struct Connection {
    http_t* http = nullptr;
    explicit Connection(int timeoutMs) {
        if (!Api().loaded)
            return; // no client library: nothing is known, nothing is said
        http = Api().httpConnect2(Api().cupsServer(), Api().ippPort(), nullptr, AF_UNSPEC,
                                  Api().cupsEncryption(), 1, timeoutMs, nullptr);
        // The time given to httpConnect2 covers only connecting; this one limits the waits on the
        // open connection. It is in seconds, so 1500 ms becomes 1.5.
        if (http)
            Api().httpSetTimeout(http, timeoutMs / 1000.0, nullptr, nullptr);
    }
    ~Connection() {
        if (http)
            Api().httpClose(http);
    }
    // A copy would close the same connection a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// Limits a single wait, not a whole call, which may send several requests.
constexpr int RequestTimeoutMs = 1500;

// Owns the reply only. The request needs no owner, because cupsDoRequest frees it whether or not
// it succeeds.
struct IppResponse {
    ipp_t* response = nullptr;
    ~IppResponse() {
        if (response)
            Api().ippDelete(response);
    }
};

// Call this right after ippNewRequest, which has already added the charset and language: IPP wants
// the target's URI to follow them. The queue's name is percent-encoded on the way, so a space in
// it becomes %20.
void AddPrinterUri(ipp_t* request, const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    Api().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                           Api().ippPort(), "/printers/%s", queue.constData());
    Api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    Api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                       Api().cupsUser());
}

// The keyword "none" means that there is no reason, so it is dropped: a list holding only "none"
// comes back empty, as does a missing attribute.
QStringList Keywords(ipp_t* response, const char* name) {
    QStringList words;
    if (ipp_attribute_t* attribute = Api().ippFindAttribute(response, name, IPP_TAG_ZERO))
        for (int i = 0; i < Api().ippGetCount(attribute); ++i) {
            const QString word = QString::fromUtf8(Api().ippGetString(attribute, i, nullptr));
            if (!word.isEmpty() && word != u"none")
                words << word;
        }
    return words;
}

// A missing attribute gives an empty text, which ReasonOf passes over in favour of the keywords.
QString Text(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = Api().ippFindAttribute(response, name, IPP_TAG_ZERO);
    return attribute ? QString::fromUtf8(Api().ippGetString(attribute, 0, nullptr)) : QString();
}

// The printer's attributes; answered false when the scheduler could not be asked.
QueueAnswer ReadQueue(http_t* http, const QByteArray& queue) {
    QueueAnswer answer;
    ipp_t* request = Api().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    AddPrinterUri(request, queue);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    Api().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        int(std::size(wanted)), nullptr, wanted);
    IppResponse reply{Api().cupsDoRequest(http, request, "/")};
    // Without a reply the client library's last error stands in for the status, so an unknown
    // queue is recognised either way.
    const ipp_status_t status =
        reply.response ? Api().ippGetStatusCode(reply.response) : Api().cupsLastError();
    // An unknown queue is a definite answer, unlike a scheduler that could not be reached: it lets
    // Settled end the watch at once.
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        answer.answered = true;
        answer.exists = false;
        answer.error = QString::fromUtf8(Api().cupsLastErrorString());
        return answer;
    }
    // The successful status codes are the lowest numbers and end with this one, so a greater value
    // means that the request was not fulfilled.
    if (!reply.response || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return answer;
    answer.answered = true;
    // An attribute left out of the reply keeps its default, accepting and not stopped, so that no
    // trouble is reported without evidence.
    if (ipp_attribute_t* a =
            Api().ippFindAttribute(reply.response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        answer.accepting = Api().ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = Api().ippFindAttribute(reply.response, "printer-state", IPP_TAG_ENUM))
        answer.stopped = Api().ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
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
    // Reached by a state value that is none of the above; the job is then treated as not found.
    return JobAnswer::State::NotFound;
}

// The user's jobs on the queue; calls `each` with every one.
template <typename Each> void ForEachJob(http_t* http, const QByteArray& queue, Each each) {
    cups_job_t* jobs = nullptr;
    // Asks for the user's own jobs, finished ones included. A short job may be done before the
    // first look, and without the finished ones it would seem never to have arrived. On failure
    // the count is not positive, so nothing is visited or freed.
    const int count = Api().cupsGetJobs2(http, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        each(jobs[i]);
    // The jobs and their titles live only until here, so the callback must copy what it wants to
    // keep.
    if (count > 0)
        Api().cupsFreeJobs(count, jobs);
}

// Why the job ended as it did, in the scheduler's words.
void ReadJobReasons(http_t* http, const QByteArray& queue, int id, JobAnswer& answer) {
    ipp_t* request = Api().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    AddPrinterUri(request, queue);
    Api().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    static const char* const wanted[] = {"job-state-reasons", "job-printer-state-message"};
    Api().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        int(std::size(wanted)), nullptr, wanted);
    IppResponse reply{Api().cupsDoRequest(http, request, "/")};
    // On failure the answer keeps the state found earlier and simply has no reason to show.
    if (!reply.response || Api().ippGetStatusCode(reply.response) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return;
    answer.message = Text(reply.response, "job-printer-state-message");
    answer.reasons = Keywords(reply.response, "job-state-reasons");
}

void ReadOnce(http_t* http, const QByteArray& queue, const QByteArray& jobName, int afterId,
              QueueAnswer& queueAnswer, JobAnswer& jobAnswer) {
    queueAnswer = ReadQueue(http, queue);
    // Each round starts from a blank answer, so a state from an earlier round cannot be mistaken
    // for a present one.
    jobAnswer = JobAnswer();
    if (!queueAnswer.answered || !queueAnswer.exists)
        return;
    int found = 0;
    ForEachJob(http, queue, [&](const cups_job_t& job) {
        // The newest match wins, whatever order the list has. With afterId 41 and jobs 40, 42 and
        // 43 of the same title, 40 is too old and 43 is chosen, even if 42 comes after it.
        if (job.id > afterId && job.id > found && job.title && jobName == job.title) {
            found = job.id;
            jobAnswer.state = StateOf(job.state);
        }
    });
    // The job list carries no reasons, so a second request fetches them, but only for the states
    // whose message shows them. A job id was found in these cases, since the state would otherwise
    // still be NotFound.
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
    // Job ids start at 1, so 0, also returned without a connection, lets WatchJob consider all the
    // user's jobs on the queue.
    int last = 0;
    ForEachJob(connection.http, queue.toUtf8(),
               [&](const cups_job_t& job) { last = std::max(last, job.id); });
    return last;
}

std::optional<QPageLayout::Orientation> DefaultOrientation(const QString& queue) {
    Connection connection(RequestTimeoutMs);
    if (!connection.http)
        return std::nullopt;
    ipp_t* request = Api().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    AddPrinterUri(request, queue.toUtf8());
    Api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                       "orientation-requested-default");
    IppResponse reply{Api().cupsDoRequest(connection.http, request, "/")};
    if (!reply.response)
        return std::nullopt;
    ipp_attribute_t* a =
        Api().ippFindAttribute(reply.response, "orientation-requested-default", IPP_TAG_ENUM);
    if (!a)
        return std::nullopt;
    // QPageLayout knows only two orientations, so the reversed ones count as their plain
    // counterparts. Any other value gives no preference, as a missing attribute does.
    switch (Api().ippGetInteger(a, 0)) {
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

QStringList WatchJob(const QString& queue, const QString& jobName, int afterId, int timeoutMs) {
    const QByteArray queueName = queue.toUtf8();
    const QByteArray job = jobName.toUtf8();
    // The async policy is required: a deferred task would never report ready, and the event loop
    // below would not end. The lambda copies its inputs, so the worker shares no variables with
    // the caller.
    auto watch = std::async(std::launch::async, [=] {
        QueueAnswer queueAnswer;
        JobAnswer jobAnswer;
        // Started before connecting, so that the time spent on the connection counts too.
        const QDeadlineTimer deadline(timeoutMs);
        // A short watch also shortens the waits: 500 ms gives 500, while 5000 gives 1500.
        Connection connection(std::min(RequestTimeoutMs, timeoutMs));
        if (!connection.http)
            return QStringList();
        for (;;) {
            ReadOnce(connection.http, queueName, job, afterId, queueAnswer, jobAnswer);
            // The deadline is looked at only after a reading, so there is at least one, and the
            // watch can outlast its timeout by the length of the last round.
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
    // A worker that is already done needs no event loop.
    if (watch.wait_for(0ms) != std::future_status::ready) {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (watch.wait_for(0ms) == std::future_status::ready)
                loop.quit();
        });
        tick.start(30);
        // Windows go on repainting while the worker polls, but clicks and keys are held back, so
        // the user cannot start another action in the middle of this call. The timer looks every
        // 30 ms whether the worker is done and then ends the loop.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Ready by now, so this does not block; an exception thrown in the worker would be raised
    // again here.
    return watch.get();
}

} // namespace CupsQueue
