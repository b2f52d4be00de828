// The reader of MyBusinessData.txt: any bytes give a record; what the program writes for it is
// one line of nine quoted items that reads back as the same record whenever the fields can be
// written as they stand.
#include "fuzz/FuzzCheck.h"
#include "settings/BusinessIdentity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Settings;
    const BusinessIdentityRecord record = ParseBusinessIdentity(FuzzBytes(data, size));
    const QByteArray file = FormatBusinessIdentity(record);
    FUZZ_CHECK_ONE_LINE(file, 18);

    const BusinessIdentityRecord again = ParseBusinessIdentity(file);
    FUZZ_CHECK(FormatBusinessIdentity(again) == file);
    const QString fields[] = {record.Name, record.Address, record.POBox, record.City, record.St,
                              record.Zip,  record.Tel,     record.Fax,   record.FEIN};
    bool asItIs = true;
    for (const QString& field : fields)
        asItIs = asItIs && WritableAsItIs(field);
    if (asItIs)
        FUZZ_CHECK(again == record);
    return 0;
}
