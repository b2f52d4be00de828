// The CSV reader and the customer list's reader: any bytes give records or nothing; records
// written again as CSV read back as the same records; a customer list that is read writes back
// as a file that reads as the same list, one record per name.
#include "fuzz/FuzzCheck.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const auto records = InvoiceJournal::ParseCsv(bytes);
    if (!records)
        return 0;
    // A first field that begins with a byte order mark would be read back as the mark of the
    // file; the program's files always begin with their header.
    if (!records->isEmpty() && records->first().first().startsWith(QChar(0xFEFF)))
        return 0;
    QByteArray again;
    for (const QStringList& record : *records) {
        FUZZ_CHECK(!record.isEmpty());
        // A record of one empty field is a blank line, which holds no record.
        if (record.size() == 1 && record[0].isEmpty())
            return 0;
        again += InvoiceJournal::CsvRecord(record);
    }
    FUZZ_CHECK(InvoiceJournal::ParseCsv(again) == *records);

    // The same records as the customer list's file.
    QList<QStringList> file{CustomerRecords::Header()};
    for (const QStringList& record : *records)
        if (record.size() == file[0].size())
            file << record;
    QString fault;
    const auto list = CustomerRecords::CustomerList::FromRecords(file, &fault);
    if (!list)
        return 0;
    QSet<QString> names;
    for (const CustomerRecords::CustomerRecord& record : list->records()) {
        const QString key = CustomerRecords::NameKey(record.fields.name);
        FUZZ_CHECK(!key.isEmpty() && !names.contains(key));
        names.insert(key);
    }
    const QByteArray written = list->ToCsv();
    const auto read = InvoiceJournal::ParseCsv(written);
    FUZZ_CHECK(read && !read->isEmpty() && read->first() == CustomerRecords::Header());
    const auto back = CustomerRecords::CustomerList::FromRecords(*read, &fault);
    FUZZ_CHECK(back && back->ToCsv() == written);
    return 0;
}
