// The key filters of the numeric boxes.
//
// Input: the first byte picks the mode, the alarm and the locale (en_US, which groups with a
// comma, or de_DE, which groups with a full stop and writes its decimals after a comma); the rest
// are 16-bit key codes.
// - Typing: the codes are typed one after another into an empty amount box, backspace (8) passing
//   unfiltered as in the box's handler. A key is let through unchanged or refused; a refused key
//   that is part of how numbers are written beeps (with the alarm on), except a leading zero;
//   the box never holds more than two characters after its decimal separator, nor a sign.
// - Judging: a text of its own, then one code, for each filter, with the same rules.
#include "app/Codepage.h"
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/Services.h"
#include "app/VerifyData.h"
#include "fuzz/FuzzCheck.h"

#include <QLocale>

namespace {

int beeps = 0;

// The character of a code, as the box would insert it; null for none.
QChar characterOf(int code) {
    if (code < 32 || code > 255)
        return QChar();
    const QString text = AnsiChar(code);
    return text.isEmpty() ? QChar() : text.front();
}

// Part of how some locale writes a number: refused only with a beep.
bool partOfANumber(QChar c) {
    return c.category() == QChar::Number_DecimalDigit || QStringLiteral(".,-+'").contains(c) ||
           c.isSpace();
}

void checkAmountText(const QString& text) {
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        FUZZ_CHECK(text.at(i) != u'-' && text.at(i) != u'+');
        if (IsLocaleDecimalSeparator(text.at(i))) {
            FUZZ_CHECK(point < 0); // one decimal separator
            point = i;
        }
    }
    if (point >= 0)
        FUZZ_CHECK(text.size() - point - 1 <= 2);
}

// One key into a box holding `text`: let through unchanged or refused, and refused in silence
// only when it can be no part of a number, or it is an amount's leading zero.
void checkKey(int code, const QString& text, int result, int before, bool decimalBox) {
    FUZZ_CHECK(result == 0 || result == code);
    FUZZ_CHECK(beeps - before <= (SoundAlarm ? 1 : 0));
    const QChar c = characterOf(code);
    if (result == 0 && SoundAlarm && !c.isNull() && partOfANumber(c) &&
        !(decimalBox && text.isEmpty() && c == u'0'))
        FUZZ_CHECK(beeps - before == 1);
}

int codeAt(const std::uint8_t* data, std::size_t index) {
    return static_cast<qint16>(static_cast<std::uint16_t>(data[index] | (data[index + 1] << 8)));
}

void typeIntoBox(const std::uint8_t* data, std::size_t size) {
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const int code = codeAt(data, i);
        if (code == 8) {
            text.chop(1);
            continue;
        }
        const int before = beeps;
        const int result = VerifyData::VerifyDecimalKey(code, text);
        checkKey(code, text, result, before, true);
        if (result != 0)
            text += characterOf(result);
        checkAmountText(text);
    }
}

void judgeOneKey(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return;
    const int code = codeAt(data, size - 2);
    const QString text = QString::fromLatin1(FuzzBytes(data, size - 2));
    int before = beeps;
    checkKey(code, text, VerifyData::VerifyDecimalKey(code, text), before, true);
    before = beeps;
    checkKey(code, QString(), VerifyData::VerifyDigitKey(code), before, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Services::SetBeepHandler([] { ++beeps; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    SoundAlarm = (data[0] & 1) != 0;
    static const QLocale grouping(QStringLiteral("en_US"));
    static const QLocale decimalComma(QStringLiteral("de_DE"));
    const QLocale& locale = (data[0] & 4) ? decimalComma : grouping;
    if (QLocale() != locale)
        QLocale::setDefault(locale);
    if (data[0] & 2)
        typeIntoBox(data + 1, size - 1);
    else
        judgeOneKey(data + 1, size - 1);
    return 0;
}
