#pragma once
// The number boxes' keys and refusals (the rules in app/VerifyData.h).
#include <QString>

class QLineEdit;
class QWidget;

namespace VerifyData {
// Makes a one-line box (or a combo box's line) a number box: every key types what it types
// anywhere, except the keypad's decimal key, which types the locale's decimal separator.
void MakeNumberBox(QLineEdit* box);
// Shows why a box's text was refused, as a tip at the box (the beep is an option, so the reason
// is shown with or without it); an empty reason shows nothing.
void ShowRefusalTip(QWidget* box, const QString& reason);
} // namespace VerifyData
