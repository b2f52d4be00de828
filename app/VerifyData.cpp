/*
 * Turns a typed key into the text a number box receives, and explains in one line why a box's
 * whole text gives no value, testing its form first, then its sign, then the limits of that kind
 * of box.
 */
#include "app/VerifyData.h"

#include "app/Money.h"

#include <QLocale>

namespace VerifyData {

QString NumberKeyText(const QString& keyText, bool keypadKey) {
    // Keypad digits and keys outside the keypad pass through unchanged; in a locale with a decimal
    // comma, a keypad full stop gives a comma.
    if (keypadKey && keyText.size() == 1 &&
        (keyText == u'.' || keyText == u',' || keyText == QChar(0x066B)))
        return QLocale().decimalPoint();
    return keyText;
}

QString RefusalTip(NumberBox box, const QString& text) {
    if (text.isEmpty())
        return QString();
    const std::optional<DecimalNumber> number = ReadLocaleDecimal(text);
    const QString notA = box == NumberBox::Quantity ? QStringLiteral("Not a whole number: %1")
                         : box == NumberBox::Hours  ? QStringLiteral("Not a number of hours: %1")
                                                    : QStringLiteral("Not an amount: %1");
    if (!number)
        return notA.arg(text);
    // The sign is judged before the switch, so a negative fraction in a quantity box is refused
    // for its sign, not for its decimals.
    if (number->negative && box != NumberBox::SignedAmount)
        return box == NumberBox::Quantity
                   ? QStringLiteral("Not a whole number of 0 or more: %1").arg(text)
                   : QStringLiteral("Not a number of 0 or more: %1").arg(text);
    switch (box) {
    case NumberBox::Price:
        if (number->fractionDigits.size() > 2)
            return QStringLiteral("Two decimals at most: %1").arg(text);
        if (!ReadLocalePrice(text).ok())
            return QStringLiteral("Too large an amount: %1").arg(text);
        break;
    case NumberBox::Quantity:
        // Fractions are refused first, so that a failure of ReadLocaleQuantity can be reported as
        // a matter of size.
        if (number->point)
            return notA.arg(text);
        if (!ReadLocaleQuantity(text))
            return QStringLiteral("Too large a quantity: %1").arg(text);
        break;
    case NumberBox::Hours:
        if (!RoundedMoney(*number, 4).ok())
            return QStringLiteral("Too large a number of hours: %1").arg(text);
        break;
    case NumberBox::Amount:
    case NumberBox::SignedAmount:
        if (!TakeAmount(text).ok())
            return QStringLiteral("Too large an amount: %1").arg(text);
        break;
    }
    return QString();
}

} // namespace VerifyData
