#include "app/Services.h"

#include "app/ProgramInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace Services {
namespace {
std::function<Answer(const MessageRequest&)> messageBoxHandler;
std::function<void()> beepHandler;
std::function<QDate()> todayProvider;
std::function<void(const QUrl&)> urlOpener;
std::function<void(int)> exitHandler;
std::function<void(int)> terminateHandler;

// The buttons show their captions alone; some desktop styles would add an icon to each.
void showTextOnly(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

Answer showMessageBox(const MessageRequest& request) {
    QMessageBox box(QMessageBox::NoIcon, request.title, QString(request.text).replace("\r\n", "\n"),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    if (request.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        showTextOnly(box);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    showTextOnly(box);
    box.exec();
    return Answer::Ok;
}
} // namespace

Answer MsgBox(const QString& text, const QString& title, Buttons buttons) {
    const MessageRequest request{text, title.isEmpty() ? ProgramTitle() : title, buttons};
    return messageBoxHandler ? messageBoxHandler(request) : showMessageBox(request);
}

Answer MsgBox(const QStringList& lines, const QString& title, Buttons buttons) {
    return MsgBox(lines.join(QStringLiteral("\r\n")), title, buttons);
}

void Beep() {
    if (beepHandler)
        beepHandler();
    else
        QApplication::beep();
}

QDate Today() {
    return todayProvider ? todayProvider() : QDate::currentDate();
}

void OpenUrl(const QUrl& url) {
    if (urlOpener)
        urlOpener(url);
    else
        QDesktopServices::openUrl(url);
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
    std::fflush(nullptr);
    std::_Exit(code);
}

void SetMessageBoxHandler(std::function<Answer(const MessageRequest&)> handler) {
    messageBoxHandler = std::move(handler);
}
void SetBeepHandler(std::function<void()> handler) {
    beepHandler = std::move(handler);
}
void SetTodayProvider(std::function<QDate()> provider) {
    todayProvider = std::move(provider);
}
void SetUrlOpener(std::function<void(const QUrl&)> opener) {
    urlOpener = std::move(opener);
}
void SetExitHandler(std::function<void(int)> handler) {
    exitHandler = std::move(handler);
}
void SetTerminateHandler(std::function<void(int)> handler) {
    terminateHandler = std::move(handler);
}

} // namespace Services
