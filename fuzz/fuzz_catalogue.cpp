// The item catalogue's reader: one trimmed description of at most 50 characters per record
// (length / 104, a half rounding to even, at most 254), each record read on its own.
#include "fuzz/FuzzCheck.h"
#include "invoice/ItemCatalogue.h"

using namespace ItemCatalogue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const QStringList list = DescriptionsOf(bytes);

    const qint64 whole = bytes.size() / RecordLength;
    const qint64 rest = bytes.size() % RecordLength;
    qint64 expected = whole;
    if (2 * rest > RecordLength || (2 * rest == RecordLength && whole % 2 == 1))
        ++expected;
    FUZZ_CHECK(list.size() == qMin<qint64>(expected, MaxRecords));

    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& entry = list.at(i);
        FUZZ_CHECK(entry.size() <= DescriptionLength);
        FUZZ_CHECK(!entry.startsWith(u' ') && !entry.endsWith(u' '));
        if ((i + 1) * RecordLength <= bytes.size()) {
            // A whole record gives the same entry wherever it stands in the file.
            const QStringList alone = DescriptionsOf(bytes.mid(i * RecordLength, RecordLength));
            FUZZ_CHECK(alone.size() == 1 && alone.front() == entry);
        }
    }
    return 0;
}
