#pragma once
// An invoice for the store's loops and its copy: the PDF copy stands in as a file of the size of
// a one-page invoice, written as the archive writes its copies (atomically, below Invoices/<year>).
#include "app/FileRoutines.h"
#include "records/ProgramStore.h"

#include <QDate>
#include <QString>

namespace StoreCopy {

inline StoredInvoice Invoice(const QString& customer, const QDate& date, const QString& number) {
    InvoicePrintData p;
    p.business.Name = QStringLiteral("Vandrel Tools");
    p.customerName = customer;
    p.date = date;
    const Money price = Money::fromUnits(1250000);
    p.rows = {{QStringLiteral("1"), QStringLiteral("Widget"), FormatCurrency(price),
               FormatCurrency(price)}};
    p.subTotal = p.grandTotal = FormatCurrency(price);
    p.exact.subTotal = p.exact.grandTotal = price;
    StoredInvoice in = ProgramStore::StoredInvoiceOf(p, number);
    in.linePrices = in.lineExtensions = {price};
    return in;
}

inline ProgramStore::WriteCopy Writer() {
    return [](const StoredInvoice& in, const ProgramStore::PlannedCopy& planned) {
        const QString year = QString::number(in.data.date.year());
        FileRoutines::MakeDataFolder(QStringLiteral("/Invoices/") + year);
        QString relative = in.pdfFile;
        if (relative.isEmpty()) {
            relative = year + u'/' + in.key() + QStringLiteral(".pdf");
            planned(relative);
        }
        FileRoutines::ReplaceDataFile(QStringLiteral("/Invoices/") + relative,
                                      "%PDF-1.4\n" + QByteArray(20000, 'x') + "\n%%EOF\n");
        return relative;
    };
}

} // namespace StoreCopy
