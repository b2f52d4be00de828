// The reader of MyBusinessData.txt: any bytes give a record; what the program writes for it is
// one line of nine quoted items that reads back as the same record whenever the fields can be
// written as they stand.
#include "app/Codepage.h"
#include "fuzz/FuzzCheck.h"
#include "settings/BusinessIdentity.h"

namespace {
// A field the file keeps as it is: no quote or line end, and every character in the code page.
bool writableAsItIs(const QString& field) {
    return !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n') &&
           FromAnsi(ToAnsi(field)) == field;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace LorvexRoutines;
    const BusinessIdentityRecord record = ParseBusinessIdentity(FuzzBytes(data, size));
    const QByteArray file = FormatBusinessIdentity(record);
    FUZZ_CHECK(file.endsWith("\r\n"));
    FUZZ_CHECK(file.count('\r') == 1 && file.count('\n') == 1);
    FUZZ_CHECK(file.count('"') == 18);

    const BusinessIdentityRecord again = ParseBusinessIdentity(file);
    FUZZ_CHECK(FormatBusinessIdentity(again) == file);
    const QString fields[] = {record.Name, record.Address, record.POBox, record.City, record.St,
                              record.Zip,  record.Tel,     record.Fax,   record.FEIN};
    bool asItIs = true;
    for (const QString& field : fields)
        asItIs = asItIs && writableAsItIs(field);
    if (asItIs)
        FUZZ_CHECK(again == record);
    return 0;
}
