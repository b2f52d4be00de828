#pragma once
// Key filters of the numeric boxes. Each takes the 8-bit key code of a typed character (and the
// character itself, which a code outside the code page does not tell) and answers the code to
// let through, or 0 to discard the key. Backspace never reaches them: the boxes' character
// handlers pass it unfiltered (FilterDecimalBox, FilterDigitBox in app/ui/KeyFilterBoxes.h).
//
// A key that can belong to a number as the locale writes it (a digit of any script, the
// locale's decimal or group separator, a full stop beside a decimal comma) reaches the box, so
// that the whole text is judged when its value is taken; one that can only be wrong where it
// stands (a third decimal, a second decimal separator, a sign, a separator the locale does not
// use) is refused with a beep when SoundAlarm is set. Keys that never write a number (letters,
// symbols, Ctrl combinations, Enter) are discarded silently.
#include <QString>

namespace VerifyData {
// Amounts (the price and the hourly rate): digits, the locale's separators and at most two
// decimals, judged on the box's whole current text. A leading zero is discarded silently: it
// would not change the amount.
int VerifyDecimalKey(int keyCode, const QString& boxText, const QString& keyText = QString());
// Whole numbers (the quantity): digits and the locale's separators reach the box (a decimal
// separator too, so that "2.5" is refused whole instead of read as 25); a sign or another
// separator beeps.
int VerifyDigitKey(int keyCode, const QString& keyText = QString());
} // namespace VerifyData
