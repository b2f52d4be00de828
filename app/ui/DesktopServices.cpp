#include "app/ui/DesktopServices.h"

#include "app/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace DesktopServices {
int TitleWidth(const QString& title) {
    // The window manager draws the title in a font of its own, commonly the desktop's font in
    // bold and a little larger, beside the window's icon and its buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    constexpr int iconAndButtons = 160;
    return QFontMetrics(font).horizontalAdvance(title) + iconAndButtons;
}
} // namespace DesktopServices

namespace {
using Services::Answer;
using Services::Buttons;
using Services::MessageRequest;

// A short message gives a narrow box, whose title the window manager would cut
// ("Printing C... firmation"): the box is made wide enough for the whole title.
void KeepTitleWhole(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(DesktopServices::TitleWidth(box.windowTitle()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

// The buttons show their captions alone; some desktop styles would add an icon to each. Runs
// last before the box shows, when its layout is complete.
void showTextOnly(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    KeepTitleWhole(box);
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
    case Buttons::PrintAnywayBack: {
        QPushButton* anyway =
            box.addButton(QStringLiteral("&Print Anyway"), QMessageBox::AcceptRole);
        QPushButton* back =
            box.addButton(QStringLiteral("&Back to the Invoice"), QMessageBox::RejectRole);
        box.setDefaultButton(back);
        box.setEscapeButton(back);
        showTextOnly(box);
        box.exec();
        return box.clickedButton() == anyway ? Answer::Yes : Answer::No;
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
