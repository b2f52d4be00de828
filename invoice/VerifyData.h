#pragma once
// Key filters of the numeric boxes. Each takes the 8-bit key code of a typed character and
// answers the code to let through, or 0 to discard the key. Backspace never reaches them: the
// boxes' character handlers pass it unfiltered (FilterDecimalBox, FilterDigitBox in
// invoice/KeyFilterBoxes.h).
#include <QString>

namespace VerifyData {
// Amounts: digits and one "." with at most two decimals, judged on the box's whole current
// text. A second "." beeps when SoundAlarm is set; every other refusal is silent. Where the
// locale's decimal separator is a comma, the comma key counts as "." and answers ".".
int VerifyDecimalKey(int keyCode, const QString& boxText);
// Whole numbers: digits only, never a beep.
int VerifyDigitKey(int keyCode);
} // namespace VerifyData
