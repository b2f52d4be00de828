/*
 * Lays out a payment reminder on the surface from top to bottom and ends the job. The blocks rely
 * on the font, colour and position left on the surface by the calls before them, so their order
 * matters. ReminderTextLines measures with the current font, which must therefore be set before
 * the sentence is broken into lines.
 */
#include "print/ReminderLetter.h"

#include "print/PrintLayout.h"

#include <QLocale>

namespace PrintLayout {

QStringList ReminderTextLines(const PrinterSurface& surface, int width, const QString& text) {
    // A width of 9360 gives a limit of 9340; wrapped lines wider than that are broken up below.
    const double limit = width - 20;
    QStringList lines;
    QString plain = text;
    // Text with CR LF line ends would otherwise keep a stray carriage return at the end of its
    // lines.
    plain.remove(u'\r');
    for (const QString& paragraph : plain.split(u'\n')) {
        for (const QString& line : WrapLines(surface, width, paragraph)) {
            if (surface.TextWidth(line) <= limit) {
                lines.append(line);
                continue;
            }
            // One word wider than the line: as many of its characters as fit, then the rest.
            QString rest = line;
            while (!rest.isEmpty()) {
                // At least one character is taken even when it is wider than the limit, so the
                // loop always ends. With a limit of 9340 and characters 1000 wide, nine are taken,
                // as the tenth would reach 10000.
                qsizetype take = 1;
                while (take < rest.size() && surface.TextWidth(rest.left(take + 1)) <= limit)
                    ++take;
                // A pair of surrogates stays whole.
                if (take < rest.size() && rest[take - 1].isHighSurrogate())
                    ++take;
                lines.append(rest.left(take));
                rest.remove(0, take);
            }
        }
    }
    return lines;
}

void PrintReminderOn(PrinterSurface& surface, const ReminderLetterData& letter) {
    const InvoicePrintData& invoice = letter.invoice;
    const QLocale locale;
    const QString letterDate = locale.toString(letter.date, QLocale::ShortFormat);
    PrintJob job{surface, invoice, letterDate};
    SetupPrinter(job);
    surface.SetScaleWidth(12240);

    PrintBusinessBlock(surface, invoice.business, 0.4f, invoice.sellerLines);

    // The title and the letter's date where the invoice has its title and details.
    if (invoice.colour)
        surface.SetForeColor(Blue);
    SetPrintFont(surface, 20, true);
    SetPrintPos(surface, 5.0f, 0.5f);
    surface.PrintLine(QStringLiteral("Payment reminder"));
    SetPrintFont(surface, 10, true);
    SetPrintPos(surface, 5.0f, 0.9f);
    surface.PrintLine(QStringLiteral("Date ") + letterDate);
    // The surface keeps its colour between calls, so without this the customer's address and the
    // facts would print in the title's blue.
    surface.SetForeColor(Black);

    SetPrintFont(surface, 10, false);
    PrintCustomerBlock(surface, invoice.customerName, invoice.customerStreet,
                       invoice.customerSecondLine, invoice.customerCity, invoice.customerState,
                       invoice.customerZip, 2.3f, invoice.customerVatId);

    // The invoice's facts: a caption and its value on each line.
    const QList<std::pair<QString, QString>> facts{
        {QStringLiteral("Invoice number:"), letter.number},
        {QStringLiteral("Invoice date:"), locale.toString(invoice.date, QLocale::ShortFormat)},
        {QStringLiteral("Due date:"), locale.toString(invoice.dueDate, QLocale::ShortFormat)},
        {QStringLiteral("Amount open:"), FormatCurrency(letter.open)},
        {QStringLiteral("Days overdue:"), locale.toString(letter.daysOverdue)},
    };
    SetPrintPos(surface, 1.0f, 4.0f);
    for (const auto& [caption, value] : facts) {
        SetPrintFont(surface, 10, true);
        SetPrintPos(surface, 1.0f, 0);
        surface.Print(caption);
        // Only the value of the fourth fact, the open amount, is bold; the comparison follows the
        // list's order, so moving the facts moves the emphasis.
        SetPrintFont(surface, 10, caption == facts[3].first);
        SetPrintPos(surface, 2.75f, 0);
        surface.PrintLine(value);
    }

    SetPrintFont(surface, 10, false);
    // The sentence starts at a fixed height, 7200 twips or 5 inches down, however far the facts
    // reached.
    surface.SetCurrentY(ReminderTextTop);
    for (const QString& line : ReminderTextLines(surface, ReminderTextWidth, letter.sentence)) {
        // PrintLine sets x back to 0, so the left edge is set again for each line.
        surface.SetCurrentX(ReminderTextLeft);
        surface.PrintLine(line);
    }
    surface.EndDoc();
}

} // namespace PrintLayout
