// The reader of FreeInfo.txt: any bytes give eighteen values within their ranges; what the
// program writes for them is one line that reads back as the same values whenever the texts can
// be written as they stand.
#include "app/Codepage.h"
#include "fuzz/FuzzCheck.h"
#include "settings/InvoiceOptions.h"

namespace {
bool writableAsItIs(const QString& text) {
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n') &&
           FromAnsi(ToAnsi(text)) == text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace LorvexRoutines;
    const InvoiceOptionValues values = ParseInvoiceOptions(FuzzBytes(data, size));
    for (quint8 state :
         {values.ckLabor, values.ckShipping, values.ckMisc, values.ckColor, values.ckDiscount})
        FUZZ_CHECK(state == 0 || state == 1);

    const QByteArray file = FormatInvoiceOptions(values);
    FUZZ_CHECK(file.endsWith("\r\n"));
    FUZZ_CHECK(file.count('\r') == 1 && file.count('\n') == 1);
    FUZZ_CHECK(file.count('"') == 8); // four quoted texts

    const InvoiceOptionValues again = ParseInvoiceOptions(file);
    FUZZ_CHECK(FormatInvoiceOptions(again) == file);
    if (writableAsItIs(values.cboRate) && writableAsItIs(values.txtRate) &&
        writableAsItIs(values.cboDiscount) && writableAsItIs(values.cboDays))
        FUZZ_CHECK(again == values);
    return 0;
}
