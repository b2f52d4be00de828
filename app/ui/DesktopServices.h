#pragma once
#include <QString>

// The windows' side of the program's seams (app/Services.h): the message box and the beep.
namespace DesktopServices {
// Makes the desktop's message box and beep the defaults of Services::MsgBox and Services::Beep.
// Runs at start-up and when a window is made; running it again changes nothing.
void Install();
// The width a message box needs for its whole title, in pixels: the title in the window
// manager's usual font, its icon and its buttons.
int TitleWidth(const QString& title);
} // namespace DesktopServices
