// The key filters of the numeric boxes.
//
// Input: the first byte picks the mode, the alarm and the locale (en_US, which groups with a
// comma, or de_DE, whose decimal comma types the box's point); the rest are 16-bit key codes.
// - Typing: the codes are typed one after another into an empty amount box, backspace (8) passing
//   unfiltered as in the box's handler; the text must stay an amount the box can hold.
// - Judging: a text of its own, then one code, for each filter.
#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/Services.h"
#include "fuzz/FuzzCheck.h"
#include "invoice/VerifyData.h"

#include <QLocale>

namespace {

int beeps = 0;

bool isDigitCode(int code) {
    return code >= '0' && code <= '9';
}

// Digits and at most one ".", at most two digits after it, never a leading zero.
void checkAmountText(const QString& text) {
    FUZZ_CHECK(!text.startsWith(u'0'));
    const qsizetype point = text.indexOf(u'.');
    for (qsizetype i = 0; i < text.size(); ++i)
        FUZZ_CHECK(isDigitCode(text.at(i).unicode()) || i == point);
    if (point >= 0)
        FUZZ_CHECK(text.size() - point - 1 <= 2);
    if (!text.isEmpty() && text != QStringLiteral("."))
        FUZZ_CHECK(ReadTypedMoney(text).status != MoneyReading::Status::NotANumber);
}

// The key the box takes a typed code for: the decimal comma of the locale is its point.
int meant(int code) {
    return code == ',' && QLocale().decimalPoint() == QStringLiteral(",") ? int('.') : code;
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
        FUZZ_CHECK(result == 0 || result == meant(code));
        FUZZ_CHECK(beeps - before <= (SoundAlarm && meant(code) == '.' && result == 0 ? 1 : 0));
        if (result != 0)
            text += QChar(result);
        checkAmountText(text);
    }
}

void judgeOneKey(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return;
    const int code = codeAt(data, size - 2);
    const QString text = QString::fromLatin1(FuzzBytes(data, size - 2));
    const int before = beeps;
    const int decimal = VerifyData::VerifyDecimalKey(code, text);
    FUZZ_CHECK(decimal == 0 ||
               (decimal == meant(code) && (isDigitCode(code) || meant(code) == '.')));
    FUZZ_CHECK(beeps - before <= (SoundAlarm && meant(code) == '.' ? 1 : 0));
    const int digit = VerifyData::VerifyDigitKey(code);
    FUZZ_CHECK(digit == (isDigitCode(code) ? code : 0));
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
