// The print driver: one job of the invoice on a printer surface, and its page flow.
#include "app/Services.h"
#include "print/PaymentCode.h"
#include "print/PrintLayout.h"

#include <QLocale>

namespace PrintLayout {

QString PrintedDate(const InvoicePrintData& data) {
    const QDate date = data.date.isValid() ? data.date : Services::Today();
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString TitleOf(const InvoicePrintData& data) {
    return data.isCreditNote() ? QStringLiteral("CREDIT NOTE") : QStringLiteral("INVOICE");
}

// The credit note is tested first, so a due date held in its data is not printed.
QStringList InfoLines(const InvoicePrintData& data) {
    if (data.isCreditNote())
        return {CreditsLine(data)};
    if (data.dueDate.isValid())
        return {QStringLiteral("Payment due: ") +
                QLocale().toString(data.dueDate, QLocale::ShortFormat)};
    return {};
}

QString CreditsLine(const InvoicePrintData& data) {
    if (!data.isCreditNote())
        return {};
    // Both values go in with one arg call, so a "%2" inside the credited number is not taken for
    // the date's place.
    return QStringLiteral("Credits invoice %1 of %2")
        .arg(data.creditedNumber, QLocale().toString(data.creditedDate, QLocale::ShortFormat));
}

void SetupPrinter(PrintJob& job) {
    PrinterSurface& surface = job.surface;
    surface.SetColorMode(job.data.colour ? SurfaceColorMode::Colour : SurfaceColorMode::Monochrome);
    surface.SetPortrait();
    surface.SetLetterPaper();
    surface.SetFontName(QStringLiteral("Ariel"));
    surface.SetForeColor(Black);
    surface.SetFontBold(false);
}

void FitLine(PrintJob& job, const QString& sample) {
    // A line may not even touch the bottom: at y 13440 a height of 240 gives 13680 and starts a
    // new page, while at 13439 the line stays.
    if (job.surface.CurrentY() + job.surface.TextHeight(sample) >= PageBottom)
        StartNextPage(job);
}

// The invoice details and the customer's address, at the top of every page; the first page
// has the detach line between them.
void PrintInvoiceHeading(PrintJob& job, bool detachLine) {
    const InvoicePrintData& data = job.data;
    PrintInvoiceInfo(job.surface, data.colour, data.customerAccount, data.invoiceNumber, job.date,
                     data.reference,
                     data.isCreditNote() ? QStringLiteral("CREDIT NOTE NO: ")
                                         : QStringLiteral("INVOICE NO: "),
                     InfoLines(data));
    if (detachLine)
        PrintDetachLine(job.surface);
    PrintCustomerBlock(job.surface, data.customerName, data.customerStreet, data.customerSecondLine,
                       data.customerCity, data.customerState, data.customerZip, 2.3f,
                       data.customerVatId);
}

void StartNextPage(PrintJob& job) {
    PrinterSurface& surface = job.surface;
    // The page turns before anything is drawn, because PrintInvoiceInfo prints surface.Page() in
    // the new heading.
    surface.NewPage();
    PrintPageTop(surface, job.data.business, TitleOf(job.data), 0.5f, job.data.sellerLines);
    PrintInvoiceHeading(job, false);
    // The customer block leaves the cursor in the header box. It moves to 0.75 in and 4.4 in, just
    // under the heading rule at 6120, where the caller goes on with the table. Font and colour are
    // not put back: the heading leaves 10 point bold and black.
    surface.SetCurrentX(1080);
    surface.SetCurrentY(6336);
}

// The order matters: SetupPrinter settles paper and colour mode before anything is drawn, and the
// payment code goes on while page 1 is still current, since PrintItems may turn pages. PrintItems
// also makes room for the totals before PrintTotals runs, and EndDoc closes the job last.
void PrintInvoiceOn(PrinterSurface& surface, const InvoicePrintData& data) {
    PrintJob job{surface, data, PrintedDate(data)};
    SetupPrinter(job);
    PrintPageTop(surface, data.business, TitleOf(data), 0.4f, data.sellerLines);
    // A credit note asks for no payment: no remittance slip, no payment code.
    PrintInvoiceHeading(job, data.remittance && !data.isCreditNote());
    if (!data.isCreditNote())
        PrintPaymentCode(surface, data);
    PrintItems(job);
    PrintTotals(job);
    surface.EndDoc();
}

} // namespace PrintLayout
