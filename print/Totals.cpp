#include "app/Money.h"
#include "print/PrintLayout.h"

namespace PrintLayout {

namespace {
const QString SubTotalLabel = QStringLiteral("ITEM SUB-TOTAL");

// Whether a part has a line of its own: above zero on an invoice; on a credit note, whose amounts
// are the invoice's negated, below zero, so that each line stands where the invoice had it.
bool HasLine(const InvoicePrintData& data, const QString& amountBox) {
    if (!data.isCreditNote())
        return AmountAboveZero(amountBox);
    return !AmountIsZero(amountBox) && !AmountAboveZero(amountBox);
}

void PrintTotalLine(PrintJob& job, const QString& label, const QString& amountBox) {
    FitLine(job, SubTotalLabel);
    SetPrintPos(job.surface, 3.5f, 0);
    job.surface.Print(label);
    PrintRightAligned(job.surface, 11520, AmountText(amountBox), true);
}
} // namespace

void PrintTotals(PrintJob& job) {
    PrinterSurface& surface = job.surface;
    const InvoicePrintData& data = job.data;
    if (data.colour)
        surface.SetForeColor(Blue);
    SetPrintFont(surface, 10, true);
    FitLine(job, SubTotalLabel);
    surface.PrintLine(QString());
    SetPrintPos(surface, 3.5f, 0);
    surface.Print(SubTotalLabel);
    PrintRightAligned(surface, 11520, AmountText(data.subTotal), true);
    if (HasLine(data, data.labor))
        PrintTotalLine(job, QStringLiteral("LABOR"), data.labor);
    if (HasLine(data, data.shipping))
        PrintTotalLine(job, QStringLiteral("SHIPPING CHARGE"), data.shipping);
    if (!AmountIsZero(data.misc))
        PrintTotalLine(job,
                       HasLine(data, data.misc) ? QStringLiteral("ADDITIONAL CHARGES")
                                                : QStringLiteral("CREDIT ISSUED"),
                       data.misc);
    if (data.taxLines.isEmpty()) {
        if (HasLine(data, data.tax))
            PrintTotalLine(job, QStringLiteral("TAX"), data.tax);
    }
    // The tax per rate: one line each, an untaxed rate's reason below it.
    for (const InvoicePrintTaxLine& line : data.taxLines) {
        FitLine(job, SubTotalLabel);
        SetPrintPos(surface, 3.5f, 0);
        surface.Print(line.label);
        PrintRightAligned(surface, 11520, line.amount, true);
        // The note's lines each fit above the page bottom, as every total line does.
        if (!line.note.isEmpty())
            for (const QString& noteLine : WrapLines(surface, 6480, line.note)) {
                FitLine(job, SubTotalLabel);
                surface.SetCurrentX(5040);
                surface.PrintLine(noteLine);
            }
    }
    PrintTerms(job);
    if (data.colour)
        surface.SetForeColor(Red);
    SetPrintFont(surface, 12, true);
    surface.SetCurrentY(13824);
    PrintRightAligned(surface, 11520, AmountText(data.grandTotal), true);
}

void PrintTerms(PrintJob& job) {
    PrinterSurface& surface = job.surface;
    const InvoicePrintData& data = job.data;
    if (data.colour)
        surface.SetForeColor(Blue);
    surface.SetCurrentY(13824);
    // A credit note offers no discount for early payment.
    if (!data.isCreditNote() && data.discount != QStringLiteral("$0.00") &&
        data.discount != FormatCurrency(Money())) {
        SetPrintPos(surface, 1.3f, 0);
        surface.PrintLine(QStringLiteral("Deduct a Discount of ") + data.discount +
                          QStringLiteral(" if Paid in ") + data.discountDays +
                          QStringLiteral(" days"));
    }
    SetPrintPos(surface, 1.3f, 0);
    surface.PrintLine(QStringLiteral("Thank you for your Business"));
}

} // namespace PrintLayout
