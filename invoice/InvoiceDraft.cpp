/*
 * Keeps one invoice's lines and amounts, turning the texts of entry boxes into money and handing
 * the arithmetic to InvoiceTotals. Steps that affect the totals compute a new Amounts record
 * beside amounts_ and assign it only when nothing was refused, so a failure halfway leaves the
 * draft intact. Labor lives in two places: CalculateLabor and LeaveLaborTotal set amounts_.Labor,
 * and AcceptLabor then records acceptedLabor_, which LeaveAmount counts and PrintData prints. The
 * pending flags tie each leave step to an earlier enter step.
 */
#include "invoice/InvoiceDraft.h"

#include <algorithm>

namespace {
using Refusal = InvoiceDraft::Refusal;
using AmountAnswer = InvoiceDraft::AmountAnswer;

// Without a text the answer's text is empty, as in the refusals of TakeDiscount and
// CalculateLabor.
AmountAnswer refused(Refusal why, const QString& text = QString()) {
    return AmountAnswer{why, Money(), text};
}

AmountAnswer taken(Money amount) {
    return AmountAnswer{Refusal::None, amount, FormatCurrency(amount)};
}

// The text an amount box is read from: an empty box counts as (and shows) 0.
QString amountText(const QString& text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}
} // namespace

void InvoiceDraft::Clear() {
    lines_.fill(Line{});
    lineCount_ = 0;
    amounts_ = InvoiceTotals::Amounts{};
    // Kept outside the amounts record, so it needs its own reset; otherwise the next invoice would
    // print and total the old labor.
    acceptedLabor_ = Money();
}

InvoiceDraft::LineAnswer InvoiceDraft::Post(const QString& description, const QString& quantity,
                                            const QString& price,
                                            const InvoiceTotals::TaxSettings& tax) {
    if (description.isEmpty())
        return {Refusal::NoDescription};
    if (price.isEmpty())
        return {Refusal::NoPrice};
    if (quantity.isEmpty())
        return {Refusal::NoQuantity};
    if (lineCount_ >= MaxLines)
        return {Refusal::Full};
    const MoneyReading unitPrice = InvoiceTotals::PriceOf(price);
    if (!unitPrice.ok())
        return {Refusal::PriceNotANumber};
    const auto count = InvoiceTotals::QuantityOf(quantity);
    if (!count)
        return {Refusal::QuantityNotANumber};
    const auto extension = InvoiceTotals::Extension(unitPrice.value, *count);
    // A failed extension carries through as nullopt, so one check covers both a product and a
    // total that do not fit.
    const auto next = extension ? InvoiceTotals::PostLine(amounts_, *extension, tax) : std::nullopt;
    if (!next)
        return {Refusal::TooLarge};
    // The count is still the old one here and serves as the zero-based index: the first post fills
    // index 0, then answers row 1.
    lines_[lineCount_] = Line{quantity, description, FormatCurrency(unitPrice.value),
                              FormatCurrency(*extension), *extension};
    amounts_ = *next;
    ++lineCount_;
    return {Refusal::None, lineCount_};
}

InvoiceDraft::LineAnswer InvoiceDraft::Delete(int row, const InvoiceTotals::TaxSettings& tax) {
    if (row < 1 || row > lineCount_)
        return {Refusal::NoSuchLine};
    // Must run before the lines shift, since LineAt(row) would then give the following line's
    // extension.
    const auto next = InvoiceTotals::RemoveLine(amounts_, LineAt(row).exactExtension, tax);
    if (!next)
        return {Refusal::TooLarge};
    amounts_ = *next;
    // Deleting row 2 of 4 moves indexes 2 and 3 to 1 and 2, and index 3 is then blanked. For the
    // last row the range is empty and nothing moves.
    std::move(lines_.begin() + row, lines_.begin() + lineCount_, lines_.begin() + row - 1);
    --lineCount_;
    lines_[lineCount_] = Line{};
    return {Refusal::None, row};
}

AmountAnswer InvoiceDraft::TakeDiscount(const QString& discountText) {
    const auto next = InvoiceTotals::WithDiscount(amounts_, discountText);
    if (!next)
        return refused(Refusal::TooLarge);
    amounts_ = *next;
    return taken(amounts_.Discount);
}

AmountAnswer InvoiceDraft::CalculateLabor(const QString& rateText, const QString& hoursText) {
    if (hoursText.isEmpty())
        return refused(Refusal::NoHours);
    const auto hours = ReadLocaleDecimal(hoursText);
    // Only the sign is tested here; hours that read as no number pass on to LaborOf.
    if (hours && hours->negative)
        return refused(Refusal::Negative);
    const auto labor = InvoiceTotals::LaborOf(rateText, hoursText);
    if (!labor)
        return refused(Refusal::NotANumber);
    // Sets the labor alone: tax and grand total stay as they were.
    amounts_.Labor = *labor;
    return taken(amounts_.Labor);
}

AmountAnswer InvoiceDraft::LeaveLaborTotal(const QString& text) {
    if (!laborPending_)
        return refused(Refusal::NotEntered, text);
    const QString read = amountText(text);
    const MoneyReading labor = InvoiceTotals::ReadAmount(read);
    if (!labor.ok())
        return refused(Refusal::NotANumber, read);
    if (labor.value.isNegative())
        return refused(Refusal::Negative, read);
    // Cleared only on success, so after a refusal the box can be left again with corrected text.
    laborPending_ = false;
    amounts_.Labor = labor.value;
    return taken(amounts_.Labor);
}

AmountAnswer InvoiceDraft::AcceptLabor(const QString& laborTotalText,
                                       const InvoiceTotals::TaxSettings& tax) {
    if (laborTotalText.isEmpty())
        return refused(Refusal::NoLaborTotal, laborTotalText);
    const MoneyReading shown = ReadLocaleMoney(laborTotalText);
    if (!shown.ok())
        return refused(Refusal::NotANumber, laborTotalText);
    const auto next = InvoiceTotals::AcceptLabor(amounts_, tax);
    if (!next)
        return refused(Refusal::TooLarge, laborTotalText);
    amounts_ = *next;
    // Comes from the box's text, while the step above worked from amounts_.Labor; the two agree
    // only if the labor was calculated or its box left beforehand.
    acceptedLabor_ = shown.value;
    return taken(acceptedLabor_);
}

bool InvoiceDraft::EnterAmount(AddOn addOn) {
    // Read before the flag is set, or the answer would be true every time.
    const bool wasPending = pending(addOn);
    pending(addOn) = true;
    (addOn == AddOn::Shipping ? amounts_.Ship : amounts_.Misc) = Money();
    return wasPending;
}

AmountAnswer InvoiceDraft::LeaveAmount(AddOn addOn, const QString& text) {
    if (!pending(addOn))
        return refused(Refusal::NotEntered, text);
    const QString read = amountText(text);
    const MoneyReading reading = InvoiceTotals::ReadAmount(read);
    if (!reading.ok())
        return refused(Refusal::NotANumber, read);
    if (addOn == AddOn::Shipping && reading.value.isNegative())
        return refused(Refusal::Negative, read);
    // The total counts the labor as accepted ("Enter"), the labor the paper shows; a labor
    // total typed or calculated but never accepted stays off both.
    InvoiceTotals::Amounts onPaper = amounts_;
    onPaper.Labor = acceptedLabor_;
    auto next = addOn == AddOn::Shipping ? InvoiceTotals::WithShipping(onPaper, reading.value)
                                         : InvoiceTotals::WithMisc(onPaper, reading.value);
    if (!next)
        return refused(Refusal::TooLarge, read);
    pending(addOn) = false;
    // Puts the unaccepted labor back: with 80 typed and 50 accepted, the total is worked out with
    // 50, yet 80 remains for a later AcceptLabor.
    next->Labor = amounts_.Labor;
    amounts_ = *next;
    // The step stores exactly the amount read, so the box shows that amount.
    return taken(reading.value);
}

InvoicePrintData InvoiceDraft::PrintData() const {
    InvoicePrintData data;
    for (int row = 1; row <= lineCount_; ++row) {
        const Line& line = LineAt(row);
        data.rows.append(
            InvoicePrintRow{line.quantity, line.description, line.price, line.extension});
    }
    data.subTotal = FormatCurrency(amounts_.Total);
    data.labor = FormatCurrency(acceptedLabor_);
    data.shipping = FormatCurrency(amounts_.Ship);
    data.misc = FormatCurrency(amounts_.Misc);
    data.tax = FormatCurrency(amounts_.Tax);
    data.grandTotal = FormatCurrency(amounts_.GrandTotal);
    data.discount = FormatCurrency(amounts_.Discount);
    // Filled by position, so the order must match the fields of exact.
    data.exact = {amounts_.Total, acceptedLabor_,      amounts_.Ship,    amounts_.Misc,
                  amounts_.Tax,   amounts_.GrandTotal, amounts_.Discount};
    return data;
}
