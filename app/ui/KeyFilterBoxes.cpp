#include "app/ui/KeyFilterBoxes.h"

#include "app/VerifyData.h"
#include "app/ui/Controls.h"

namespace VerifyData {
namespace {
constexpr int Backspace = 8;

// The text a key is judged against: the box's text, less a selection the key would replace
// (after a refused value the box holds it selected, to be typed over).
QString textBeforeKey(const LorvexTextBox* box) {
    QString text = box->text();
    if (box->hasSelectedText())
        text.remove(box->selectionStart(), box->selectedText().size());
    return text;
}
} // namespace

void FilterDecimalBox(LorvexTextBox* box) {
    box->SetCharHandler([box](int code, const QString& typed) {
        return code == Backspace ? code : VerifyDecimalKey(code, textBeforeKey(box), typed);
    });
}

void FilterDigitBox(LorvexTextBox* box) {
    box->SetCharHandler([](int code, const QString& typed) {
        return code == Backspace ? code : VerifyDigitKey(code, typed);
    });
}
} // namespace VerifyData
