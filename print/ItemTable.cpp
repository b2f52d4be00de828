#include "print/PrintLayout.h"

#include <cmath>

namespace PrintLayout {

void PrintItems(PrintJob& job) {
    PrinterSurface& surface = job.surface;
    if (job.data.colour)
        surface.SetForeColor(Blue);
    SetPrintPos(surface, 0.75f, 4.5f);
    for (qsizetype r = 0; r < job.data.rows.size(); ++r) {
        const InvoicePrintRow& row = job.data.rows[r];
        const QString rate = r < job.data.rowRates.size() ? job.data.rowRates[r] : QString();
        FitLine(job, row.quantity);
        PrintRightAligned(surface, 1440, row.quantity, false);
        PrintRightAligned(surface, 9792, row.price, false);
        PrintRightAligned(surface, 11520, row.total, false);
        if (!rate.isEmpty()) {
            // The line's VAT rate, small, right of the quantity.
            const int size = surface.FontSize();
            const bool bold = surface.FontBold();
            SetPrintFont(surface, 7, false);
            SetPrintPos(surface, 1.03f, 0);
            surface.Print(rate);
            surface.SetFontSize(size);
            surface.SetFontBold(bold);
        }
        // A row is never split: its description prints whole once the row has started.
        SetPrintPos(surface, 1.5f, 0);
        PrintWrapped(surface, static_cast<int>(std::lround(surface.CurrentX())),
                     static_cast<int>(std::lround(surface.CurrentY())), 5040, row.description);
        FitLine(job, row.quantity);
    }
    // Rows that end at or below 8.5 in leave no room for the totals on this page.
    if (surface.CurrentY() >= PageBottom - 1440)
        StartNextPage(job);
    surface.SetForeColor(Black);
}

} // namespace PrintLayout
