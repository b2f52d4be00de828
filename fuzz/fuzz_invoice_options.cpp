// The reader of FreeInfo.txt: any bytes give eighteen values within their ranges; what the
// program writes for them is one line that reads back as the same values whenever the texts can
// be written as they stand.
#include "fuzz/FuzzCheck.h"
#include "settings/InvoiceOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Settings;
    const InvoiceOptionValues values = ParseInvoiceOptions(FuzzBytes(data, size));
    for (quint8 state :
         {values.ckLabor, values.ckShipping, values.ckMisc, values.ckColor, values.ckDiscount})
        FUZZ_CHECK(state == 0 || state == 1);

    const QByteArray file = FormatInvoiceOptions(values);
    FUZZ_CHECK_ONE_LINE(file, 8); // four quoted texts

    const InvoiceOptionValues again = ParseInvoiceOptions(file);
    FUZZ_CHECK(FormatInvoiceOptions(again) == file);
    if (WritableAsItIs(values.cboRate) && WritableAsItIs(values.txtRate) &&
        WritableAsItIs(values.cboDiscount) && WritableAsItIs(values.cboDays))
        FUZZ_CHECK(again == values);
    return 0;
}
