#include "invoice/VerifyData.h"

#include "app/LorvexVariables.h"
#include "app/Services.h"

#include <QLocale>

namespace VerifyData {
namespace {
bool isDigit(int code) {
    return code >= '0' && code <= '9';
}
} // namespace

int VerifyDecimalKey(int keyCode, const QString& boxText) {
    // The box holds its decimals after a "."; where the locale writes a comma there, the comma
    // key types the point, so that "14,95" typed out of habit is not taken for 1495.
    if (keyCode == ',' && QLocale().decimalPoint() == QStringLiteral(","))
        keyCode = '.';
    if (keyCode == '0' && boxText.isEmpty())
        return 0; // an amount cannot begin with a zero
    if (boxText.size() >= 3 && boxText.contains(u'.') && boxText.at(boxText.size() - 3) == u'.')
        return 0; // two decimals typed: nothing more fits anywhere in the box
    if (keyCode == '.' && boxText.contains(u'.')) {
        if (SoundAlarm)
            Services::Beep();
        return 0;
    }
    if (!isDigit(keyCode) && keyCode != '.')
        return 0;
    return keyCode;
}

int VerifyDigitKey(int keyCode) {
    return isDigit(keyCode) ? keyCode : 0;
}

} // namespace VerifyData
