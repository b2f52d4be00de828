#pragma once
// The layout routines of the printed invoice. They talk only to a PrinterSurface, whose
// position, font and colour carry over from one routine to the next.
#include "print/PrintData.h"
#include "print/PrinterSurface.h"

#include <QRgb>
#include <QString>
#include <QStringList>

namespace PrintLayout {

constexpr QRgb Black = 0xff000000;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Red = 0xffff0000;

// Lowest y a line of text may reach (9.5 in).
constexpr double PageBottom = 13680;

// One print job: the surface, what it prints, and its date as printed (worked out once, so that
// every page shows the same).
struct PrintJob {
    PrinterSurface& surface;
    const InvoicePrintData& data;
    QString date;
};

// The invoice's date as printed: its own, or today when it has none.
QString PrintedDate(const InvoicePrintData& data);

// ---- Primitives ----
// Inches; a value of 0 or less leaves that coordinate as it is.
void SetPrintPos(PrinterSurface& surface, float x, float y);
// A size of 0 or less keeps the size.
void SetPrintFont(PrinterSurface& surface, qint16 size, bool bold);
// Prints the text so that it ends at the edge (twips).
void PrintRightAligned(PrinterSurface& surface, double edge, const QString& text, bool endLine);
// Prints the text as lines of at most width - 20 twips, each starting at x, the first at y;
// a word wider than that stands alone on its line. Coordinates are plain ints, so a very long
// description cannot overflow them.
void PrintWrapped(PrinterSurface& surface, int x, int y, int width, const QString& text);
// The lines PrintWrapped prints the text in, in the surface's current font.
QStringList WrapLines(const PrinterSurface& surface, int width, const QString& text);
// An amount box's text formatted again in the currency format; a text that holds no amount
// prints as it stands and counts as 0 in the comparisons.
QString AmountText(const QString& box);
bool AmountAboveZero(const QString& box);
bool AmountIsZero(const QString& box);

// ---- Driver and page flow ----
// Lays the invoice out on a surface (the real printer, a preview, or a test's recorder).
void PrintInvoiceOn(PrinterSurface& surface, const InvoicePrintData& data);
void SetupPrinter(PrintJob& job);
void StartNextPage(PrintJob& job);
// Starts the next page first when a line of the sample's height would reach the page bottom.
void FitLine(PrintJob& job, const QString& sample);

// ---- Page frame and header blocks ----
// `sellerLines` stand below the business block (the seller's tax identifiers).
void PrintPageTop(PrinterSurface& surface, const BusinessIdentityRecord& business,
                  const QString& title, float top, const QStringList& sellerLines = {});
void DrawPageFrame(PrinterSurface& surface);
void PrintTitle(PrinterSurface& surface, const QString& title);
void PrintBusinessBlock(PrinterSurface& surface, const BusinessIdentityRecord& business, float top,
                        const QStringList& sellerLines = {});
// `numberLabel` leads the number's line; `moreLines` follow the page number's, each at the
// block's left edge (a credit note's "Credits invoice ..." line).
void PrintInvoiceInfo(PrinterSurface& surface, bool colour, const QString& account,
                      const QString& invoiceNumber, const QString& date, const QString& reference,
                      const QString& numberLabel = QStringLiteral("INVOICE NO: "),
                      const QStringList& moreLines = {});
// The paper's title, "INVOICE" or "CREDIT NOTE".
QString TitleOf(const InvoicePrintData& data);
// The lines under the invoice details, after the page number: a credit note's "Credits invoice
// 45-1 of 14/02/2027", or an invoice's "Payment due: 16/03/2027" where it has a due date (both
// dates in the locale's short form); none for an invoice without one.
QStringList InfoLines(const InvoicePrintData& data);
// A credit note's line under the invoice details; empty for an invoice.
QString CreditsLine(const InvoicePrintData& data);
void PrintColumnHeadings(PrinterSurface& surface);
// The customer's address; the VAT identifier's line below it where one is given.
void PrintCustomerBlock(PrinterSurface& surface, const QString& name, const QString& street,
                        const QString& secondLine, const QString& city, const QString& state,
                        const QString& zip, float top, const QString& vatId = {});
void PrintDetachLine(PrinterSurface& surface);

// ---- Item table, totals and terms ----
void PrintItems(PrintJob& job);
void PrintTotals(PrintJob& job);
void PrintTerms(PrintJob& job);

} // namespace PrintLayout
