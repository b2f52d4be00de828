// The invoice counter file's reader: any bytes give a counter in range or nothing, and what the
// program writes for a counter reads back as that counter.
#include "fuzz/FuzzCheck.h"
#include "invoice/InvoiceCounter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const auto state = InvoiceCounter::ParseCounter(bytes);
    if (!state)
        return 0;
    FUZZ_CHECK(state->InvoiceDay >= 1 && state->InvoiceDay <= InvoiceCounter::MaxDay);
    FUZZ_CHECK(state->InvoiceSerial >= 1 && state->InvoiceSerial <= InvoiceCounter::MaxSerial);

    // The line the counter file holds after a save.
    const QByteArray line = QByteArray::number(state->InvoiceDay) + ',' +
                            QByteArray::number(state->InvoiceSerial) + "\r\n";
    const auto again = InvoiceCounter::ParseCounter(line);
    FUZZ_CHECK(again && again->InvoiceDay == state->InvoiceDay &&
               again->InvoiceSerial == state->InvoiceSerial);

    // Only the first two items count: a further line changes nothing.
    const auto longer = InvoiceCounter::ParseCounter(bytes + "\r\n7,9,x\r\n");
    FUZZ_CHECK(longer && longer->InvoiceDay == state->InvoiceDay &&
               longer->InvoiceSerial == state->InvoiceSerial);
    FUZZ_CHECK(InvoiceCounter::NumberText(*state) ==
               QString::number(state->InvoiceDay) + u'-' + QString::number(state->InvoiceSerial));
    return 0;
}
