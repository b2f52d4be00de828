#pragma once
// The windows' side of the program's seams (app/Services.h): the message box and the beep.
namespace DesktopServices {
// Makes the desktop's message box and beep the defaults of Services::MsgBox and Services::Beep.
// Runs at start-up and when a window is made; running it again changes nothing.
void Install();
} // namespace DesktopServices
