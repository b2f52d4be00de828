// Puts one kept invoice into the invoice store of a program folder, as a confirmed print leaves
// it (counter, copy and journal done), for the end-to-end roads that start from a store:
//
//   lorvex_storefixture <program folder> <number> <date> <due date, or -> <total in cents>
#include "app/FileRoutines.h"
#include "records/InvoiceStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: lorvex_storefixture <folder> <number> <date> <due> <cents>\n");
        return 2;
    }
    StoredInvoice in;
    in.number = args[2];
    in.data.invoiceNumber = QStringLiteral("Inv# ") + args[2];
    in.data.date = QDate::fromString(args[3], Qt::ISODate);
    in.data.dueDate = QDate::fromString(args[4], Qt::ISODate);
    in.data.customerName = QStringLiteral("Ada Quill");
    in.data.reference = QStringLiteral("PO-7731");
    in.data.exact.subTotal = in.data.exact.grandTotal =
        Money::fromUnits(args[5].toLongLong() * 100);
    in.data.subTotal = in.data.grandTotal = ExactPlainAmount(in.data.exact.grandTotal);
    in.currency = QStringLiteral("USD");
    try {
        InvoiceStore store;
        store.open(args[1] + InvoiceStore::FileName);
        store.setImportDone();
        const qint64 id = store.addPrinted(in);
        store.confirm(id);
        store.markKept(id, QStringLiteral("%1/%2.pdf").arg(in.data.date.year()).arg(in.number));
        store.markJournalWritten(id);
        store.close();
    } catch (const LorvexFailure& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
        return 1;
    }
    return 0;
}
