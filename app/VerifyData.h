#pragma once
// The rules of the number boxes. Every printable key typed into a number box reaches it, as a
// paste does: a key dropped there would leave a text that means another number ("9/99" becoming
// 999), so the whole text is judged when its value is taken, and a text that gives no value is
// refused then with the reason beside the box (RefusalTip).
#include <QString>

namespace VerifyData {
// The kinds of number box, by the rule that takes their value: the price and the setup's hourly
// rate (an amount of 0 or more, two decimals at most), the quantity (a whole number of 0 or
// more), the hours (a number of 0 or more), the labor total and shipping (an amount of 0 or
// more) and the miscellaneous charge or credit (an amount of either sign).
enum class NumberBox { Price, Quantity, Hours, Amount, SignedAmount };

// What a key typed into a number box puts there: the key's own text, except for the keypad's
// decimal key (`keypadKey` with a full stop, comma or Arabic decimal separator), which types the
// locale's decimal separator whatever the keyboard layout gives it.
QString NumberKeyText(const QString& keyText, bool keypadKey);

// Why the box's rule takes no value from its whole text, as one short line for a tip beside the
// box ("Not an amount: 9/99"); empty when the rule takes the text (or the text is empty, which
// the box's own step answers).
QString RefusalTip(NumberBox box, const QString& text);
} // namespace VerifyData
