#include "app/ui/DesktopServices.h"

#include "app/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
using Services::Answer;
using Services::Buttons;
using Services::MessageRequest;

// The buttons show their captions alone; some desktop styles would add an icon to each.
void showTextOnly(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

Answer showMessageBox(const MessageRequest& request) {
    QMessageBox box(QMessageBox::NoIcon, request.title, QString(request.text).replace("\r\n", "\n"),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    switch (request.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.buttons == Buttons::YesNo ? QMessageBox::Yes
                                                               : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        showTextOnly(box);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    case Buttons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Access keys for the two answers that change something (Escape is Cancel's), which the
        // toolkit's own texts lack.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        showTextOnly(box);
        switch (box.exec()) {
        case QMessageBox::Save:
            return Answer::Save;
        case QMessageBox::Discard:
            return Answer::Discard;
        default:
            return Answer::Cancel;
        }
    case Buttons::Ok:
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    showTextOnly(box);
    box.exec();
    return Answer::Ok;
}
} // namespace

namespace DesktopServices {
void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Services::SetDesktopMessageBox(showMessageBox);
    Services::SetDesktopBeep([] { QApplication::beep(); });
}
} // namespace DesktopServices
