#pragma once
// The numeric boxes' character handlers: each typed key goes through its key filter
// (app/VerifyData.h), judged on the box's text less a selection the key replaces; Backspace
// passes unfiltered.
class LorvexTextBox;

namespace VerifyData {
// Installs the character handler of a decimal or a digit box.
void FilterDecimalBox(LorvexTextBox* box);
void FilterDigitBox(LorvexTextBox* box);
} // namespace VerifyData
