/*
 * Builds a one-line sample invoice and drives the print command over it with steps of its own. The
 * printer choice, the printing and the questions are stubs that answer at once, while recording,
 * confirming, discarding and keeping go through Forms. Those last three act on the id that the
 * recording step stores.
 */
#include "support/ConfirmedPrint.h"

#include "app/LorvexVariables.h"
#include "app/Money.h"
#include "app/ui/Forms.h"
#include "invoice/PrintCommand.h"
#include "records/ui/InvoiceArchive.h"

InvoicePrintData OneWidgetInvoice(const QString& customer, const QDate& date) {
    InvoicePrintData data;
    data.customerName = customer;
    data.date = date;
    const Money price = Money::fromUnits(125000);
    // With a quantity of 1, the unit price, the row total and the invoice total are one amount.
    data.rows = {{QStringLiteral("1"), QStringLiteral("Widget"), FormatCurrency(price),
                  FormatCurrency(price)}};
    data.subTotal = data.grandTotal = FormatCurrency(price);
    data.exact.subTotal = data.exact.grandTotal = price;
    return data;
}

void CloseOutConfirmedPrint(InvoiceCounterState& counter, const InvoicePrintData& data,
                            const std::function<void(const QStringList&)>& report,
                            const QByteArray& einvoice) {
    const QString number = InvoiceNumber;
    // Stays 0 until recordPrinted runs; the steps capture it by reference, so later ones see the
    // new id.
    qint64 recorded = 0;
    QList<Money> extensions;
    // Reads the amounts back from the rows' formatted text, one entry per row in order.
    for (const InvoicePrintRow& row : data.rows)
        extensions << ReadLocaleMoney(row.total).value;
    PrintCommandSteps steps;
    steps.invoiceNumber = number;
    // The record in the invoice store, as the invoice window hands it on.
    steps.recordFault = [] { return Forms::PrintRecordFault(); };
    steps.recordPrinted = [&] {
        recorded = Forms::RecordPrintedInvoice(data, number, extensions, extensions, einvoice);
    };
    steps.discardPrinted = [&] { Forms::DiscardPrintedInvoice(recorded); };
    steps.confirmPrinted = [&] { Forms::ConfirmPrintedInvoice(recorded); };
    steps.selectPrinter = [] { return true; };
    steps.setBusy = [](bool) {};
    steps.printInvoice = [] {};
    steps.askPrintedOk = [] { return true; };
    steps.askRetry = [] { return false; };
    // Replaces the caller's own counter, so a following call continues from the updated state.
    steps.updateCounter = [&] { counter = InvoiceCounter::Update(counter); };
    steps.keepCopy = [&] { Forms::KeepConfirmedInvoice(recorded); };
    steps.clearInvoice = [] {};
    steps.report = report;
    steps.finish = [] {};
    RunPrintCommand(steps);
}
