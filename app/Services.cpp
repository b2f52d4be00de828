/*
 * Routes the program's contacts with the outside (message boxes, beep, date, links, child
 * programs, exit) through replaceable functions held in this file's variables. Each call uses its
 * handler if one is set and otherwise a default: a desktop function for messages and beeps, Qt or
 * the C library for the rest. Plain messages can also be queued while a HeldMessages object
 * exists, and are shown when the last one is destroyed.
 */
#include "app/Services.h"

#include "app/ProgramInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Services {
namespace {
std::function<Answer(const MessageRequest&)> messageBoxHandler;
std::function<void()> beepHandler;
std::function<QDate()> todayProvider;
std::function<bool(const QUrl&)> urlOpener;
std::function<void(const QString&, const QStringList&, ProgramFinished)> programStarter;
std::function<void(int)> exitHandler;
std::function<void(int)> terminateHandler;

std::function<Answer(const MessageRequest&)> desktopMessageBox;

// Number of live HeldMessages objects; scopes may nest, and only the outermost one's end shows the
// queue.
int holders = 0;
QList<MessageRequest> heldMessages;
std::function<void()> desktopBeep;

// No windows to show it in: the message goes to standard error, answered by its default button.
Answer writeMessage(const MessageRequest& request) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(request.title),
                 qPrintable(QString(request.text).replace("\r\n", "\n")));
    switch (request.buttons) {
    case Buttons::YesNo:
        return Answer::Yes;
    case Buttons::YesNoDefaultNo:
    case Buttons::PrintAnywayBack:
        return Answer::No;
    case Buttons::SaveDiscardCancel:
        return Answer::Save;
    default:
        return Answer::Ok;
    }
}

Answer Show(const MessageRequest& request) {
    if (messageBoxHandler)
        return messageBoxHandler(request);
    return desktopMessageBox ? desktopMessageBox(request) : writeMessage(request);
}
} // namespace

Answer MsgBox(const QString& text, const QString& title, Buttons buttons) {
    const MessageRequest request{text, title.isEmpty() ? ProgramName() : title, buttons};
    // Only messages with a lone OK button can wait, since their answer is known beforehand. A
    // question needs a real answer, so it is shown at once, even ahead of messages already queued.
    if (holders > 0 && buttons == Buttons::Ok) {
        heldMessages.append(request);
        return Answer::Ok;
    }
    return Show(request);
}

HeldMessages::HeldMessages() {
    ++holders;
}

HeldMessages::~HeldMessages() {
    if (--holders > 0)
        return;
    // The queue is emptied before anything is shown, so a new HeldMessages scope opened while
    // these messages are up starts with its own list and repeats none of them.
    const QList<MessageRequest> held = std::exchange(heldMessages, {});
    for (const MessageRequest& request : held)
        Show(request);
}

Answer MsgBox(const QStringList& lines, const QString& title, Buttons buttons) {
    return MsgBox(lines.join(QStringLiteral("\r\n")), title, buttons);
}

void Beep() {
    if (beepHandler)
        beepHandler();
    else if (desktopBeep)
        desktopBeep();
}

QDate Today() {
    return todayProvider ? todayProvider() : QDate::currentDate();
}

bool OpenUrl(const QUrl& url) {
    return urlOpener ? urlOpener(url) : QDesktopServices::openUrl(url);
}

void StartProgram(const QString& program, const QStringList& arguments, ProgramFinished finished) {
    if (programStarter) {
        programStarter(program, arguments, std::move(finished));
        return;
    }
    // The application object is the parent, so the process outlives this call; done() deletes it
    // through the event loop because it runs inside one of the process's own signals.
    auto* process = new QProcess(QCoreApplication::instance());
    const auto done = [process, finished](bool succeeded) {
        process->deleteLater();
        if (finished)
            finished(succeeded);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [done](int code, QProcess::ExitStatus status) {
                         // Success means a normal exit with code 0; a crash or an exit code of 3
                         // both report false.
                         done(status == QProcess::NormalExit && code == 0);
                     });
    // A program that cannot be started sends no finished signal.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [done](QProcess::ProcessError error) {
                         // A crash raises errorOccurred as well as finished, so other errors are
                         // passed over here; otherwise the callback would run twice.
                         if (error == QProcess::FailedToStart)
                             done(false);
                     });
    // With the null device as input, a child that reads standard input meets end of file instead
    // of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments);
}

void ExitProgram(int code) {
    if (exitHandler)
        exitHandler(code);
    else
        QCoreApplication::exit(code);
}

void Terminate(int code) {
    if (terminateHandler) {
        terminateHandler(code);
        return;
    }
    // _Exit runs no destructors or atexit handlers and need not flush streams, so buffered output
    // is written out first.
    std::fflush(nullptr);
    std::_Exit(code);
}

// Passing an empty function to this or any setter below brings back the fallback, as each use
// tests its function first.
void SetMessageBoxHandler(std::function<Answer(const MessageRequest&)> handler) {
    messageBoxHandler = std::move(handler);
}
void SetBeepHandler(std::function<void()> handler) {
    beepHandler = std::move(handler);
}
void SetTodayProvider(std::function<QDate()> provider) {
    todayProvider = std::move(provider);
}
void SetUrlOpener(std::function<bool(const QUrl&)> opener) {
    urlOpener = std::move(opener);
}
void SetProgramStarter(
    std::function<void(const QString&, const QStringList&, ProgramFinished)> starter) {
    programStarter = std::move(starter);
}
void SetExitHandler(std::function<void(int)> handler) {
    exitHandler = std::move(handler);
}
void SetTerminateHandler(std::function<void(int)> handler) {
    terminateHandler = std::move(handler);
}
// Used only while no message box handler is set; without either, messages go to standard error.
void SetDesktopMessageBox(std::function<Answer(const MessageRequest&)> show) {
    desktopMessageBox = std::move(show);
}
void SetDesktopBeep(std::function<void()> beep) {
    desktopBeep = std::move(beep);
}

} // namespace Services
