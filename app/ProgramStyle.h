#pragma once
// The program's widget style: the toolkit's own style, except that the icon of a menu bar's
// overflow button (shown only when the bar is too narrow for its menus) is loaded when it is
// first drawn. Every window's menu bar asks for that icon when it is built, and loading it at
// once pulls in the image decoders at start-up for a button that is rarely seen.
class QStyle;

namespace ProgramStyle {
// Puts the program's style in place of the application's; does nothing when it already is.
void Install();
// The style that the program's style draws with (the toolkit's own).
QStyle* BaseStyle();
} // namespace ProgramStyle
