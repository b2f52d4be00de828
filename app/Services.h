#pragma once
// Seams between the program and the world: message boxes, the beep, today's date, the browser
// and the end of the process. Each has a default that talks to the desktop; tests replace them
// to answer and observe. The message box and the beep are the windows' own: the windows library
// puts them in place (DesktopServices::Install) before any window or message shows. Without
// it, as in a program or test of the core alone, a message is written to standard error and
// answered with its default button, and the beep is silent.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Services {

// YesNo has Yes as its default button, YesNoDefaultNo has No; SaveDiscardCancel asks whether
// to keep changes before leaving (Save the default, Cancel the Escape key); PrintAnywayBack
// offers "Print Anyway" (answered Yes) and "Back to the Invoice" (No, the default and Escape).
enum class Buttons { Ok, YesNo, YesNoDefaultNo, SaveDiscardCancel, PrintAnywayBack };
enum class Answer { Ok, Yes, No, Save, Discard, Cancel };

struct MessageRequest {
    QString text;  // lines joined by CR LF
    QString title; // the program's name, "Ostrel Lorvex (Free)", when the caller gives none
    Buttons buttons = Buttons::Ok;
};

// Application-modal message box, no icon.
Answer MsgBox(const QString& text, const QString& title = QString(), Buttons buttons = Buttons::Ok);
// The same with several lines, joined by CR LF.
Answer MsgBox(const QStringList& lines, const QString& title = QString(),
              Buttons buttons = Buttons::Ok);
void Beep();

// While one lives, a message box with the OK button alone waits and is shown, in order, when
// the last one ends; a question is asked at once. The print command's close-out holds its
// messages so that no box left open stands between a confirmed print and the files that record
// it.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
};

QDate Today();
// Hands an address (a web page, a local folder) to the desktop; answers whether it took it.
bool OpenUrl(const QUrl& url);
// Starts a program without waiting for it, its arguments handed over as they are (no shell),
// and calls `finished` on the user-interface thread once it has ended: true when it ran and
// exited with 0, false when it could not be started, crashed or exited with another code.
using ProgramFinished = std::function<void(bool succeeded)>;
void StartProgram(const QString& program, const QStringList& arguments, ProgramFinished finished);
// Leaves the event loop with the given code once every window is closed (the normal end).
void ExitProgram(int code);
// Stops the process at once after an unexpected failure has been reported.
void Terminate(int code);

// Test hooks; an empty function restores the default.
void SetMessageBoxHandler(std::function<Answer(const MessageRequest&)> handler);
void SetBeepHandler(std::function<void()> handler);
void SetTodayProvider(std::function<QDate()> provider);
void SetUrlOpener(std::function<bool(const QUrl&)> opener);
void SetProgramStarter(
    std::function<void(const QString&, const QStringList&, ProgramFinished)> starter);
void SetExitHandler(std::function<void(int)> handler);
void SetTerminateHandler(std::function<void(int)> handler);

// The windows library's message box and beep, the defaults of MsgBox and Beep.
void SetDesktopMessageBox(std::function<Answer(const MessageRequest&)> show);
void SetDesktopBeep(std::function<void()> beep);

} // namespace Services
