#include "app/VerifyData.h"

#include "app/Codepage.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/Services.h"

namespace VerifyData {
namespace {

enum class KeyKind { Digit, Decimal, Group, Sign, OtherSeparator, NoPartOfANumber };

// The character a key types: the key's own text, else the character of its code.
QChar characterOf(int keyCode, const QString& keyText) {
    if (keyCode < 32)
        return QChar(); // Enter and the Ctrl combinations type nothing into a number
    if (!keyText.isEmpty())
        return keyText.front();
    if (keyCode > 255)
        return QChar();
    const QString text = AnsiChar(keyCode);
    return text.isEmpty() ? QChar() : text.front();
}

KeyKind kindOf(QChar c) {
    if (c.isNull())
        return KeyKind::NoPartOfANumber;
    if (c.category() == QChar::Number_DecimalDigit)
        return KeyKind::Digit;
    if (IsLocaleDecimalSeparator(c))
        return KeyKind::Decimal;
    if (IsLocaleGroupSeparator(c))
        return KeyKind::Group;
    if (c == u'-' || c == u'+' || c == QChar(0x2212))
        return KeyKind::Sign;
    // How other locales write their separators: the user means a number.
    if (c == u'.' || c == u',' || c == u'\'' || c == QChar(0x066B) || c == QChar(0x066C) ||
        c == QChar(0x2019) || c.isSpace())
        return KeyKind::OtherSeparator;
    return KeyKind::NoPartOfANumber;
}

int refuseAloud() {
    if (SoundAlarm)
        Services::Beep();
    return 0;
}

// The characters after the box's decimal separator; -1 when it has none.
qsizetype decimalsTyped(const QString& text) {
    for (qsizetype i = text.size(); i-- > 0;)
        if (IsLocaleDecimalSeparator(text.at(i)))
            return text.size() - 1 - i;
    return -1;
}

// The filter of both kinds of box. `amountText` is an amount box's whole current text, which
// limits where a digit or a separator may stand; a box of whole numbers (none) lets every digit
// and separator through, so that its whole text is judged when its value is taken.
int filterKey(int keyCode, const QString& keyText, const QString* amountText) {
    const QChar c = characterOf(keyCode, keyText);
    switch (kindOf(c)) {
    case KeyKind::Digit:
        if (!amountText)
            return keyCode;
        if (c.digitValue() == 0 && amountText->isEmpty())
            return 0; // an amount does not begin with a zero; the amount stays the same
        if (decimalsTyped(*amountText) >= 2)
            return refuseAloud(); // two decimals typed: nothing more fits anywhere in the box
        return keyCode;
    case KeyKind::Decimal:
    case KeyKind::Group:
        // One decimal separator, and no grouping among the decimals.
        return amountText && decimalsTyped(*amountText) >= 0 ? refuseAloud() : keyCode;
    case KeyKind::Sign:
    case KeyKind::OtherSeparator:
        return refuseAloud();
    case KeyKind::NoPartOfANumber:
        break;
    }
    return 0;
}

} // namespace

int VerifyDecimalKey(int keyCode, const QString& boxText, const QString& keyText) {
    return filterKey(keyCode, keyText, &boxText);
}

int VerifyDigitKey(int keyCode, const QString& keyText) {
    return filterKey(keyCode, keyText, nullptr);
}

} // namespace VerifyData
