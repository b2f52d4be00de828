#pragma once
// The program's widget style: the toolkit's own style, with two changes.
// - The icon of a menu bar's overflow button (shown only when the bar is too narrow for its
//   menus) is loaded when it is first drawn. Every window's menu bar asks for that icon when it
//   is built, and loading it at once pulls in the image decoders at start-up for a button that
//   is rarely seen.
// - Menu bars, menus, popups and dialogs keep the system's colours whatever colours the window
//   they belong to has (the invoice window is black with light-blue captions).
#include <QPalette>

class QStyle;
class QWidget;

namespace ProgramStyle {
// Puts the program's style in place of the application's; does nothing when it already is.
void Install();
// The style that the program's style draws with (the toolkit's own).
QStyle* BaseStyle();
// The system's colours for a kind of widget with every role set, so that none of them comes
// from the window the widget belongs to.
QPalette SystemPalette(const QWidget* widget);
} // namespace ProgramStyle
