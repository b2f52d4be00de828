// The number boxes' rules: keys typed one after another and the reason a whole text is refused.
//
// Input: the first byte picks the locale (en_US, de_DE, de_CH or ja_JP) and the kind of box; the
// rest are 16-bit characters, each typed as a key (the keypad's when its top bit is set, the
// character then its low 15 bits). Every key reaches the box: its own text, or the locale's
// decimal separator for the keypad's decimal key. The box's reason for a refusal is empty exactly
// when its reader takes the whole text.
#include "app/Money.h"
#include "app/VerifyData.h"
#include "fuzz/FuzzCheck.h"

#include <QLocale>

namespace {
using VerifyData::NumberBox;

bool taken(NumberBox box, const QString& text) {
    switch (box) {
    case NumberBox::Price:
        return ReadLocalePrice(text).ok();
    case NumberBox::Quantity:
        return ReadLocaleQuantity(text).has_value();
    case NumberBox::Hours: {
        const auto hours = ReadLocaleDecimal(text);
        return hours && !hours->negative && RoundedMoney(*hours, 4).ok();
    }
    case NumberBox::Amount: {
        const MoneyReading amount = TakeAmount(text);
        return amount.ok() && !amount.value.isNegative() && !ReadLocaleDecimal(text)->negative;
    }
    case NumberBox::SignedAmount:
        return TakeAmount(text).ok();
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const QLocale locales[] = {
        QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("de_CH")), QLocale(QStringLiteral("ja_JP"))};
    const QLocale& locale = locales[data[0] & 3];
    if (QLocale() != locale)
        QLocale::setDefault(locale);
    const auto box = static_cast<NumberBox>((data[0] >> 2) % 5);
    QString text;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const auto unit = static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8));
        const bool keypad = (unit & 0x8000) != 0;
        const QChar c(static_cast<char16_t>(keypad ? unit & 0x7FFF : unit));
        if (c.isSurrogate() || !c.isPrint())
            continue;
        const QString key(c);
        const QString typed = VerifyData::NumberKeyText(key, keypad);
        FUZZ_CHECK(typed == key || (keypad && typed == locale.decimalPoint()));
        text += typed;
    }
    FUZZ_CHECK(VerifyData::RefusalTip(box, text).isEmpty() == (text.isEmpty() || taken(box, text)));
    return 0;
}
