#include "print/AmountColumns.h"

#include "print/PrintLayout.h"

#include <limits>

namespace PrintLayout {
namespace {
// Room kept between an amount and what prints left of it.
constexpr double Gap = 72;
// The description of a line wraps within 1.5 in to 5 in; the price ends at 6.8 in, the line's
// total at 8 in (PrintItems).
constexpr double DescriptionEnd = 2160 + 5040;
constexpr double PriceEdge = 9792;
constexpr double RightEdge = 11520;
// The totals' labels start at 3.5 in, the payment terms at 1.3 in (PrintTotals, PrintTerms).
constexpr double LabelStart = 5040;
constexpr double TermsStart = 1872;

struct ColumnRoom {
    int points;
    bool bold;
    double left;
    double right;
};

ColumnRoom roomOf(AmountColumn column, const TextMeasure& measure) {
    switch (column) {
    case AmountColumn::LinePrice:
        return {10, false, DescriptionEnd + Gap, PriceEdge};
    case AmountColumn::LineTotal:
        return {10, false, PriceEdge + Gap, RightEdge};
    case AmountColumn::Total: {
        double label = 0;
        for (const char* text : {"ITEM SUB-TOTAL", "LABOR", "SHIPPING CHARGE", "ADDITIONAL CHARGES",
                                 "CREDIT ISSUED", "TAX"})
            label = std::max(label, measure(QString::fromLatin1(text), 10, true));
        return {10, true, LabelStart + label + Gap, RightEdge};
    }
    case AmountColumn::GrandTotal:
        return {12, true,
                TermsStart + measure(QStringLiteral("Thank you for your Business"), 10, true) + Gap,
                RightEdge};
    }
    return {10, false, 0, RightEdge};
}

// The TOTAL shares its line with the discount note when one prints (PrintTerms), else with the
// thanks.
ColumnRoom grandTotalRoom(const InvoicePrintData& data, const TextMeasure& measure) {
    ColumnRoom room = roomOf(AmountColumn::GrandTotal, measure);
    if (!data.discount.isEmpty() && data.discount != QStringLiteral("$0.00") &&
        data.discount != FormatCurrency(Money()))
        room.left =
            std::max(room.left, TermsStart +
                                    measure(QStringLiteral("Deduct a Discount of ") +
                                                data.discount + QStringLiteral(" if Paid in ") +
                                                data.discountDays + QStringLiteral(" days"),
                                            10, true) +
                                    Gap);
    return room;
}

bool fits(const QString& text, const ColumnRoom& room, const TextMeasure& measure) {
    return measure(text, room.points, room.bold) <= room.right - room.left;
}

// The largest amount of the form 99…9 in the currency's own unit whose text fits the room.
Money largestIn(const ColumnRoom& room, const TextMeasure& measure) {
    std::int64_t step = 1; // one unit of the currency, in ten-thousandths
    for (int d = CurrencyDecimals(); d < 4; ++d)
        step *= 10;
    Money largest;
    std::int64_t nines = 9;
    for (int digits = 1; digits <= 18 && nines <= std::numeric_limits<std::int64_t>::max() / step;
         ++digits, nines = nines * 10 + 9) {
        const Money amount = Money::fromUnits(nines * step);
        if (!fits(FormatCurrency(amount), room, measure))
            break;
        largest = amount;
    }
    return largest;
}
} // namespace

Money LargestFitting(AmountColumn column, const TextMeasure& measure) {
    return largestIn(roomOf(column, measure), measure);
}

std::optional<Overprint> AmountPastItsColumn(const InvoicePrintData& data,
                                             const TextMeasure& measure) {
    if (!measure)
        return std::nullopt;
    const auto check = [&](AmountColumn column, const QString& text) -> std::optional<Overprint> {
        if (text.isEmpty() || fits(text, roomOf(column, measure), measure))
            return std::nullopt;
        return Overprint{column, text, LargestFitting(column, measure)};
    };
    for (const InvoicePrintRow& row : data.rows) {
        if (auto past = check(AmountColumn::LinePrice, row.price))
            return past;
        if (auto past = check(AmountColumn::LineTotal, row.total))
            return past;
    }
    for (const QString* total :
         {&data.subTotal, &data.labor, &data.shipping, &data.misc, &data.tax})
        if (auto past = check(AmountColumn::Total, AmountText(*total)))
            return past;
    // A tax line's amount shares its line with a label that holds the rate's base amount, so its
    // room is measured per line.
    for (const InvoicePrintTaxLine& line : data.taxLines) {
        const ColumnRoom room{10, true, LabelStart + measure(line.label, 10, true) + Gap,
                              RightEdge};
        if (!line.amount.isEmpty() && !fits(line.amount, room, measure))
            return Overprint{AmountColumn::Total, line.amount, largestIn(room, measure)};
    }
    const QString grandTotal = AmountText(data.grandTotal);
    const ColumnRoom room = grandTotalRoom(data, measure);
    if (grandTotal.isEmpty() || fits(grandTotal, room, measure))
        return std::nullopt;
    return Overprint{AmountColumn::GrandTotal, grandTotal, largestIn(room, measure)};
}

QString OverprintText(const Overprint& overprint) {
    return QStringLiteral("%1 does not fit its column on the printed invoice; the largest that "
                          "fits is %2")
        .arg(overprint.text, FormatCurrency(overprint.largest));
}

} // namespace PrintLayout
