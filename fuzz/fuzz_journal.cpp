// The journal's reader: any bytes give whole lines of the header's fields, and lines of another
// number of fields named in order, or a fault; a torn last line cut off leaves the same lines;
// what the program writes for the whole lines reads back as them exactly, and a line of another
// width put among them is named and leaves them as they were.
#include "fuzz/FuzzCheck.h"
#include "records/InvoiceJournal.h"

using namespace InvoiceJournal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const JournalReading read = ParseJournal(bytes);
    const qsizetype columns = JournalHeader().size();
    FUZZ_CHECK(read.fault.isEmpty() || (read.lines.isEmpty() && read.badLines.isEmpty()));
    for (qsizetype i = 0; i < read.badLines.size(); ++i) {
        const JournalBadLine& bad = read.badLines[i];
        FUZZ_CHECK(bad.line >= 2 && bad.fields >= 1 && bad.fields != columns);
        FUZZ_CHECK(i == 0 || bad.line > read.badLines[i - 1].line);
    }
    // Every entry's line lies past the header and the lines left out, in order.
    const JournalContents contents = JournalEntries(read.lines, read.badLines);
    FUZZ_CHECK(contents.entries.size() == read.lines.size());
    for (qsizetype i = 0; i < contents.entries.size(); ++i) {
        const int line = contents.entries[i].line;
        FUZZ_CHECK(i == 0 ? line >= 2 : line > contents.entries[i - 1].line);
        for (const JournalBadLine& bad : read.badLines)
            FUZZ_CHECK(bad.line != line);
    }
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
                   repaired.lines == read.lines && repaired.badLines == read.badLines);
    }
    if (!read.fault.isEmpty())
        return 0;
    QByteArray written = "\xEF\xBB\xBF" + CsvRecord(JournalHeader());
    for (const QStringList& line : read.lines) {
        FUZZ_CHECK(line.size() == columns);
        written += JournalRecord(line);
    }
    const JournalReading again = ParseJournal(written);
    FUZZ_CHECK(again.fault.isEmpty() && !again.tornLastLine && again.badLines.isEmpty() &&
               again.lines == read.lines);
    // A line with a field more after the first line is named, the others read as before.
    if (!read.lines.isEmpty()) {
        QStringList wider = read.lines.first();
        wider << QString();
        QByteArray mixed = "\xEF\xBB\xBF" + CsvRecord(JournalHeader()) +
                           JournalRecord(read.lines.first()) + JournalRecord(wider);
        for (qsizetype i = 1; i < read.lines.size(); ++i)
            mixed += JournalRecord(read.lines[i]);
        const JournalReading reread = ParseJournal(mixed);
        const QList<JournalBadLine> named{{3, columns + 1}};
        FUZZ_CHECK(reread.fault.isEmpty() && reread.lines == read.lines &&
                   reread.badLines == named);
    }
    return 0;
}
