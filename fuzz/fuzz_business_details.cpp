// The reader of BusinessDetails.ini: any bytes read as details or as a named damage, never
// both; details that read are written as a file that reads back as the same details.
#include "fuzz/FuzzCheck.h"
#include "settings/BusinessDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Settings;
    const BusinessDetailsReading reading = ParseBusinessDetails(FuzzBytes(data, size));
    if (!reading.ok()) {
        FUZZ_CHECK(reading.record.isEmpty());
        return 0;
    }
    FUZZ_CHECK(BusinessDetailsRefusals(reading.record).isEmpty());
    const QByteArray file = FormatBusinessDetails(reading.record);
    const BusinessDetailsReading again = ParseBusinessDetails(file);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.record == reading.record);
    FUZZ_CHECK(FormatBusinessDetails(again.record) == file);
    return 0;
}
