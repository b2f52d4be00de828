/*
 * Draws the fixed parts of a page around the item rows. PrintPageTop runs first on each page; the
 * driver's PrintInvoiceHeading then calls PrintInvoiceInfo, PrintDetachLine where wanted, and
 * PrintCustomerBlock. Cursor, font and colour live in the surface and carry over between routines,
 * so each block sets its own starting height and lets its further lines follow down from there.
 * Box and rule coordinates are twips, SetPrintPos takes inches, 1440 twips to the inch.
 */
#include "print/PrintLayout.h"

#include "print/CustomerBlock.h"

namespace PrintLayout {

void PrintPageTop(PrinterSurface& surface, const BusinessIdentityRecord& business,
                  const QString& title, float top, const QStringList& sellerLines) {
    surface.SetScaleWidth(12240);
    DrawPageFrame(surface);
    PrintTitle(surface, title);
    PrintBusinessBlock(surface, business, top, sellerLines);
}

void DrawPageFrame(PrinterSurface& surface) {
    surface.SetDrawWidth(6);
    surface.DrawBox(360, 504, 11880, 5040);
    // The rules at 5760 and 6120 enclose the column headings. 13680 is PageBottom, and 12240 is
    // the PageBottom - 1440 from which PrintItems sends the totals to a new page, so these change
    // together.
    for (double y : {5760.0, 6120.0, 14400.0, 12240.0, 13680.0})
        surface.DrawLine(360, y, 11880, y);
    for (double x : {360.0, 1800.0, 11880.0})
        surface.DrawLine(x, 5760, x, 14400);
    // The rule between description and price stops at the sub-total band.
    surface.DrawLine(7920, 5760, 7920, 12240);
    surface.DrawLine(10080, 5760, 10080, 14400);
}

void PrintTitle(PrinterSurface& surface, const QString& title) {
    SetPrintFont(surface, 28, true);
    SetPrintPos(surface, 5.0f, 0.5f);
    surface.PrintLine(title);
    SetPrintFont(surface, 10, true);
}

void PrintBusinessBlock(PrinterSurface& surface, const BusinessIdentityRecord& business, float top,
                        const QStringList& sellerLines) {
    // The business name is blue whatever the colour option.
    surface.SetForeColor(Blue);
    SetPrintPos(surface, 1.0f, top);
    SetPrintFont(surface, 14, true);
    surface.PrintLine(business.Name);
    surface.SetForeColor(Black);
    SetPrintFont(surface, 10, false);
    // A y of 0 keeps the coordinate: only x returns to 1 in, and the lines follow one another
    // down.
    auto line = [&surface](const QString& text) {
        SetPrintPos(surface, 1.0f, 0);
        surface.PrintLine(text);
    };
    line(business.Address);
    if (!business.POBox.isEmpty())
        line(business.POBox);
    QString place;
    if (!business.City.isEmpty())
        place = business.City + QStringLiteral(", ");
    // City "Austin", St "TX" and Zip "78701" give "Austin, TX. 78701".
    if (!business.St.isEmpty())
        place += business.St + QStringLiteral(". ") + business.Zip;
    if (!place.isEmpty())
        line(place);
    if (!business.Tel.isEmpty())
        line(QStringLiteral("Telephone: ") + business.Tel);
    if (!business.Fax.isEmpty())
        line(business.Fax);
    for (const QString& text : sellerLines)
        line(text);
}

void PrintInvoiceInfo(PrinterSurface& surface, bool colour, const QString& account,
                      const QString& invoiceNumber, const QString& date, const QString& reference,
                      const QString& numberLabel, const QStringList& moreLines) {
    // Without the colour option the black left by PrintBusinessBlock stays. With it the column
    // headings turn blue too, since black returns only after them.
    if (colour)
        surface.SetForeColor(Blue);
    SetPrintFont(surface, 10, true);
    SetPrintPos(surface, 5.0f, 0.9f);
    surface.PrintLine(QStringLiteral("Date ") + date);
    auto line = [&surface](const QString& text) {
        SetPrintPos(surface, 5.0f, 0);
        surface.PrintLine(text);
    };
    line(numberLabel + invoiceNumber);
    line(QStringLiteral("Reference: ") + reference);
    line(QStringLiteral("Acct: ") + account);
    // The page number is printed with one space before it, after the label's own.
    line(QStringLiteral("Page  ") + QString::number(surface.Page()));
    // Under the date block, where the column has room above the payment code and the headings.
    for (const QString& text : moreLines)
        line(text);
    PrintColumnHeadings(surface);
    surface.SetForeColor(Black);
}

void PrintColumnHeadings(PrinterSurface& surface) {
    // 4.05 in is 5832 twips, between the heading rules. Print stays on the line, so only x moves
    // until PrintLine ends it; 2.75 in (3960) falls between the column rules at 1800 and 7920.
    SetPrintPos(surface, 0.6f, 4.05f);
    surface.Print(QStringLiteral("QTY"));
    SetPrintPos(surface, 2.75f, 0);
    surface.Print(QStringLiteral("DESCRIPTION"));
    SetPrintPos(surface, 6.1f, 0);
    surface.Print(QStringLiteral("PRICE"));
    SetPrintPos(surface, 7.5f, 0);
    surface.PrintLine(QStringLiteral("TOTAL"));
}

void PrintCustomerBlock(PrinterSurface& surface, const QString& name, const QString& street,
                        const QString& secondLine, const QString& city, const QString& state,
                        const QString& zip, float top, const QString& vatId) {
    // Sets no font of its own: the address is 10 point regular after PrintDetachLine, but bold
    // straight after PrintInvoiceInfo.
    SetPrintPos(surface, 1.0f, top);
    surface.PrintLine(name);
    auto line = [&surface](const QString& text) {
        SetPrintPos(surface, 1.0f, 0);
        surface.PrintLine(text);
    };
    line(street);
    if (!secondLine.isEmpty())
        line(secondLine);
    line(CustomerPlaceLine(city, state, zip, u", "));
    if (!vatId.isEmpty())
        line(CustomerVatLine(vatId));
    surface.SetForeColor(Black);
}

void PrintDetachLine(PrinterSurface& surface) {
    SetPrintFont(surface, 6, true);
    // 3.6 in is 5184 twips, in the gap between the header box's bottom (5040) and the table's top
    // (5760).
    SetPrintPos(surface, 3.0f, 3.6f);
    surface.PrintLine(QStringLiteral("Detach Here and Return Top Section"));
    SetPrintFont(surface, 10, false);
}

} // namespace PrintLayout
