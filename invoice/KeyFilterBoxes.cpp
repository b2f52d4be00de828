/*
 * Installs character handlers that let Backspace (code 8) through untouched and pass other codes
 * to the decimal or digit check; the decimal check also gets the box's current text.
 */
#include "invoice/KeyFilterBoxes.h"

#include "app/Controls.h"
#include "invoice/VerifyData.h"

namespace VerifyData {
namespace {
constexpr int Backspace = 8;
} // namespace

void FilterDecimalBox(LorvexTextBox* box) {
    box->SetCharHandler([box](int code, const QString& typed) {
        return code == Backspace ? code : VerifyDecimalKey(code, box->text(), typed);
    });
}

void FilterDigitBox(LorvexTextBox* box) {
    box->SetCharHandler([](int code, const QString& typed) {
        return code == Backspace ? code : VerifyDigitKey(code, typed);
    });
}
} // namespace VerifyData
