// The journal's reader: any bytes give whole lines of the header's fields or a fault; a torn last
// line cut off leaves the same lines; and what the program writes for those lines reads back as
// them exactly.
#include "fuzz/FuzzCheck.h"
#include "invoice/InvoiceJournal.h"

using namespace InvoiceArchive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const JournalReading read = ParseJournal(bytes);
    const qsizetype columns = JournalHeader().size();
    FUZZ_CHECK(read.fault.isEmpty() || read.lines.isEmpty());
    FUZZ_CHECK(read.tornLastLine == (read.tornAt >= 0));
    if (read.tornLastLine) {
        FUZZ_CHECK(read.tornAt < bytes.size() && !bytes.endsWith('\n') && !bytes.endsWith('\r'));
        FUZZ_CHECK(read.tornAt == 0 || bytes.at(read.tornAt - 1) == '\n' ||
                   bytes.at(read.tornAt - 1) == '\r');
        FUZZ_CHECK(!bytes.mid(read.tornAt).contains('\n') &&
                   !bytes.mid(read.tornAt).contains('\r'));
        // The repair of the next write: the torn line cut off, the rest read as before.
        const JournalReading repaired = ParseJournal(bytes.left(read.tornAt));
        FUZZ_CHECK(!repaired.tornLastLine && repaired.fault == read.fault &&
                   repaired.lines == read.lines);
    }
    if (!read.fault.isEmpty())
        return 0;
    QByteArray written = "\xEF\xBB\xBF" + CsvRecord(JournalHeader());
    for (const QStringList& line : read.lines) {
        FUZZ_CHECK(line.size() == columns);
        written += JournalRecord(line);
    }
    const JournalReading again = ParseJournal(written);
    FUZZ_CHECK(again.fault.isEmpty() && !again.tornLastLine && again.lines == read.lines);
    return 0;
}
