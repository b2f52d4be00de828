#pragma once
// The columns the printed invoice gives its amounts: each amount prints right-aligned at its
// column's right edge and must end its text before the column's left edge, so that no amount
// overprints the description, the price beside it or a total's label. Measured in the printing
// font, in twips, as the layout measures (PrintItems, PrintTotals).
#include "app/Money.h"
#include "print/PrintData.h"

#include <QString>
#include <functional>
#include <optional>

namespace PrintLayout {

// The width of a text in the printing font of the given size and weight, in twips.
using TextMeasure = std::function<double(const QString& text, int points, bool bold)>;

enum class AmountColumn {
    LinePrice, // a line's unit price, between the description and the line's total
    LineTotal, // a line's total, at the right edge
    Total,     // the sub-total, labor, shipping, miscellaneous and tax, beside their labels
    GrandTotal // the TOTAL, beside the payment terms
};

// The largest amount of the form 99…9 in the currency's own unit (the printing font's digits
// share one width) whose currency text fits the column: $9,999,999.99, say.
Money LargestFitting(AmountColumn column, const TextMeasure& measure);

// An amount of the invoice that would not fit its column, and the largest that fits there.
struct Overprint {
    AmountColumn column = AmountColumn::LineTotal;
    QString text; // the amount as it would print
    Money largest;
};
// The first amount of the print data whose text would pass its column's left edge; nullopt when
// every amount fits.
std::optional<Overprint> AmountPastItsColumn(const InvoicePrintData& data,
                                             const TextMeasure& measure);
// One line for a tip or a message: "$123,456,789,012.00 does not fit its column on the printed
// invoice; the largest that fits is $9,999,999,999.99".
QString OverprintText(const Overprint& overprint);

} // namespace PrintLayout
