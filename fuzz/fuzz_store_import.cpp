// Moving the old files into the store: any journal and customer list (the input split at its
// first NUL byte) give invoices known by their totals and customers once each, and every line
// that is not taken is named; what is taken, written back as the program writes the files,
// is taken again the same.
#include "fuzz/FuzzCheck.h"
#include "records/CustomerRecords.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceStore.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray journal = split < 0 ? bytes : bytes.left(split);
    const QByteArray customers = split < 0 ? QByteArray() : bytes.mid(split + 1);
    const ImportPlan plan = PlanImport(&journal, split < 0 ? nullptr : &customers);

    for (const QString& skipped : plan.skipped)
        FUZZ_CHECK(skipped.startsWith(QStringLiteral("journal.csv")) ||
                   skipped.startsWith(QStringLiteral("customers.csv")));
    // Each whole line of the journal is either taken or named.
    const InvoiceJournal::JournalReading reading = InvoiceJournal::ParseJournal(journal);
    qsizetype journalSkipped = 0;
    for (const QString& skipped : plan.skipped)
        journalSkipped += skipped.startsWith(QStringLiteral("journal.csv line ")) ? 1 : 0;
    if (reading.fault.isEmpty())
        FUZZ_CHECK(plan.invoices.size() + journalSkipped ==
                   reading.lines.size() + reading.badLines.size());
    else
        FUZZ_CHECK(plan.invoices.isEmpty());
    int lastLine = 1;
    for (const StoredInvoice& in : plan.invoices) {
        FUZZ_CHECK(in.totalsOnly && in.state == InvoiceState::Kept);
        FUZZ_CHECK(in.data.date.isValid() && in.year == in.data.date.year());
        FUZZ_CHECK(in.journalLine > lastLine);
        lastLine = in.journalLine;
        const auto number = ParseInvoiceNumber(in.data.invoiceNumber);
        FUZZ_CHECK(number ? in.day == number->day && in.serial == number->serial
                          : in.day == 0 && in.serial == 0);
    }
    QSet<QString> keys;
    CustomerRecords::CustomerList list;
    for (qsizetype i = plan.customers.size() - 1; i >= 0; --i) {
        const StoredCustomer& c = plan.customers[i];
        const QString key = CustomerRecords::NameKey(c.fields.name);
        FUZZ_CHECK(!key.isEmpty() && !keys.contains(key));
        keys.insert(key);
        list.Remember(c.fields, c.lastUsed);
    }

    // Written back as the program wrote them, and moved in again: the same.
    QByteArray rewritten =
        "\xEF\xBB\xBF" + InvoiceJournal::CsvRecord(InvoiceJournal::JournalHeader());
    for (const StoredInvoice& in : plan.invoices)
        rewritten += InvoiceJournal::JournalRecord(
            {in.data.invoiceNumber, in.data.date.toString(Qt::ISODate), in.data.customerName,
             in.data.reference, QString(), QString(), QString(), QString(), QString(), QString(),
             QString(), in.pdfFile});
    const QByteArray customerFile = list.ToCsv();
    const ImportPlan again = PlanImport(&rewritten, &customerFile);
    FUZZ_CHECK(again.skipped.isEmpty());
    FUZZ_CHECK(again.invoices.size() == plan.invoices.size());
    for (qsizetype i = 0; i < plan.invoices.size(); ++i) {
        const InvoicePrintData &a = again.invoices[i].data, &b = plan.invoices[i].data;
        FUZZ_CHECK(a.invoiceNumber == b.invoiceNumber && a.date == b.date &&
                   a.customerName == b.customerName && a.reference == b.reference &&
                   again.invoices[i].pdfFile == plan.invoices[i].pdfFile);
    }
    FUZZ_CHECK(again.customers.size() == plan.customers.size());
    for (qsizetype i = 0; i < plan.customers.size(); ++i) {
        const CustomerFields &a = again.customers[i].fields, &b = plan.customers[i].fields;
        FUZZ_CHECK(a.name == b.name && a.street == b.street && a.po == b.po && a.city == b.city &&
                   a.st == b.st && a.zip == b.zip && a.tel == b.tel &&
                   again.customers[i].lastUsed == plan.customers[i].lastUsed);
    }
    return 0;
}
