#pragma once
// The program's icon, built into the program (the packaged PNG files, 16 to 256 pixels), so
// that every window, dialog and message box shows it wherever the program runs from.
#include <QIcon>

namespace ProgramIcon {
// The icon in every size it comes in.
QIcon Icon();
// Makes it the icon of every window of the program, those already open included.
void Install();
} // namespace ProgramIcon
