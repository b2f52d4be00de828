/*
 * Holds one invoice while it is being entered and turns it into the data that is printed. A draft
 * moves from NotStarted through Lines and Choosing to Labor, when labor is chosen, and then to
 * Amounts; methods called in the wrong step refuse or return false. Steps that change the totals
 * work on a copy of the amounts and store it once the arithmetic has succeeded, and posts,
 * accepted labor and add-on amounts are also undone when a text would not fit its printed column.
 * Labor is kept twice: amounts_.Labor is what was last typed or calculated, acceptedLabor_ is what
 * the paper shows. InvoicePrintDataOf finally joins the draft with the business, the customer and
 * the settings.
 */
#include "invoice/InvoiceDraft.h"

#include <QLocale>
#include <algorithm>

namespace {
using Refusal = InvoiceDraft::Refusal;
using AmountAnswer = InvoiceDraft::AmountAnswer;

using Focus = InvoiceDraft::Focus;

// A refusal carries a zero amount; `text` is what was read from the box, and `focus` tells the
// window where to go next.
AmountAnswer refused(Refusal why, Focus focus, const QString& text = QString()) {
    return AmountAnswer{why, Money(), text, focus};
}

AmountAnswer taken(Money amount, Focus focus) {
    return AmountAnswer{Refusal::None, amount, FormatCurrency(amount), focus};
}

InvoiceDraft::ContinueAnswer refusedContinue(Refusal why) {
    InvoiceDraft::ContinueAnswer answer;
    answer.refusal = why;
    return answer;
}

// The text an amount box is read from: an empty box counts as (and shows) 0.
QString amountText(const QString& text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}
} // namespace

// Empties the lines, amounts and labor but leaves step_ alone; Restart is the counterpart that
// moves the step back and keeps the contents.
void InvoiceDraft::Clear() {
    lines_.fill(Line{});
    lineCount_ = 0;
    amounts_ = InvoiceTotals::Amounts{};
    acceptedLabor_ = Money();
    acceptedHours_.clear();
    hours_.clear();
    laborFrom_ = LaborFrom::Nothing;
}

void InvoiceDraft::Restart() {
    step_ = Step::NotStarted;
}

bool InvoiceDraft::StartLines() {
    if (step_ != Step::NotStarted)
        return false;
    step_ = Step::Lines;
    return true;
}

bool InvoiceDraft::CompleteItems() {
    if (step_ != Step::Lines)
        return false;
    step_ = Step::Choosing;
    return true;
}

// May run again after "Redo". Both TooLarge refusals return before any member is assigned, so a
// refused call leaves the draft as it was.
InvoiceDraft::ContinueAnswer InvoiceDraft::Continue(const AddOns& chosen,
                                                    const InvoiceSettings& settings) {
    ContinueAnswer answer;
    if (!continuing())
        return refusedContinue(Refusal::OutOfStep);
    // An add-on no longer chosen ("Redo") leaves the total: its box can no longer be entered.
    InvoiceTotals::Amounts kept = amounts_;
    if ((!chosen.shipping && !kept.Ship.isZero()) || (!chosen.misc && !kept.Misc.isZero())) {
        // The total is worked out with the accepted labor, so that labor typed but not accepted
        // does not slip into it; the typed value is put back afterwards.
        InvoiceTotals::Amounts onPaper = kept;
        onPaper.Labor = acceptedLabor_;
        if (!chosen.shipping)
            onPaper.Ship = Money();
        if (!chosen.misc)
            onPaper.Misc = Money();
        // WithMisc is used even when only shipping was dropped, to get a new total. With shipping
        // 5 and miscellaneous 2, dropping shipping passes Ship 0 and the unchanged 2.
        const auto next = InvoiceTotals::WithMisc(onPaper, onPaper.Misc);
        if (!next)
            return refusedContinue(Refusal::TooLarge);
        kept = *next;
        kept.Labor = amounts_.Labor;
    }
    if (chosen.discount) {
        const auto discount = InvoiceTotals::WithDiscount(kept, settings.discountText);
        if (!discount)
            return refusedContinue(Refusal::TooLarge);
        kept = *discount;
        answer.discountText = FormatCurrency(kept.Discount);
    }
    // From here on nothing can refuse, so the members may change one after another.
    amounts_ = kept;
    // A box still waiting for its amount stays pending only while its add-on is chosen.
    shipPending_ = shipPending_ && chosen.shipping;
    miscPending_ = miscPending_ && chosen.misc;
    chosen_ = chosen;
    answer.showCompletion = chosen.any();
    if (!chosen.labor) {
        step_ = Step::Amounts;
        answer.focus = AfterLabor();
        return answer;
    }
    step_ = Step::Labor;
    answer.showLabor = true;
    // The rate box shows the rate only for calculated labor; in flat labor it stays as it is and
    // "Calculate" has no rate.
    rate_ = settings.calculatedLabor ? settings.hourlyRate : MoneyReading{};
    if (settings.calculatedLabor) {
        answer.rateText = rate_.ok() ? FormatCurrencyExact(rate_.value) : QString();
        answer.focus = Focus::Hours;
    } else {
        answer.focus = Focus::LaborTotal;
    }
    return answer;
}

// Finds the next box after labor by passing over add-ons that were not chosen. With only
// miscellaneous chosen, this goes on to AfterShipping, which answers Misc when the completion
// boxes are shown.
InvoiceDraft::Focus InvoiceDraft::AfterLabor() const {
    if (!chosen_.shipping)
        return AfterShipping();
    return CompletionShown() ? Focus::Shipping : Focus::Stay;
}

InvoiceDraft::Focus InvoiceDraft::AfterShipping() const {
    if (!chosen_.misc)
        return PrintEnabled() ? Focus::Print : Focus::StartInvoice;
    return CompletionShown() ? Focus::Misc : Focus::Stay;
}

// The empty boxes are checked before the full page and before any number is read, so the first
// refusal that applies is the one answered. A refused post leaves lines and amounts unchanged.
InvoiceDraft::LineAnswer InvoiceDraft::Post(const QString& description, const QString& quantity,
                                            const QString& price,
                                            const InvoiceTotals::TaxSettings& tax, bool reduced) {
    if (step_ != Step::Lines)
        return {Refusal::OutOfStep};
    if (description.isEmpty())
        return {Refusal::NoDescription};
    if (price.isEmpty())
        return {Refusal::NoPrice};
    if (quantity.isEmpty())
        return {Refusal::NoQuantity};
    if (lineCount_ >= MaxLines)
        return {Refusal::Full};
    // The whole draft is copied because the line is stored before the last two checks, and either
    // of them may have to take it back.
    const InvoiceDraft before = *this;
    const MoneyReading unitPrice = ReadLocalePrice(price);
    if (!unitPrice.ok())
        return {Refusal::PriceNotANumber};
    const auto count = InvoiceTotals::QuantityOf(quantity);
    if (!count)
        return {Refusal::QuantityNotANumber};
    const auto extension = InvoiceTotals::Extension(unitPrice.value, *count);
    // PostLine runs only when the extension could be worked out; a failure of either one ends as
    // TooLarge.
    auto next = extension ? InvoiceTotals::PostLine(amounts_, *extension, tax) : std::nullopt;
    if (!next)
        return {Refusal::TooLarge};
    // The quantity as the locale writes that number ("1,500", "٣"), not the keys that typed it.
    const bool atReducedRate =
        reduced && tax.mode != InvoiceTotals::TaxMode::None && !tax.reducedRateText.isEmpty();
    lines_[lineCount_] = Line{QLocale().toString(qlonglong(*count)),
                              description,
                              FormatCurrency(unitPrice.value),
                              FormatCurrency(*extension),
                              *extension,
                              atReducedRate,
                              unitPrice.value};
    // The line must be counted before reprice runs, because partsWith reads the lines up to
    // lineCount_.
    ++lineCount_;
    if (!reprice(*next, tax, acceptedLabor_)) {
        *this = before;
        return {Refusal::TooLarge};
    }
    amounts_ = *next;
    if (undoneForPaper(before, true))
        return {Refusal::PastItsColumn};
    // Rows are numbered from 1, so the new count is also the row of the line just posted.
    return {Refusal::None, lineCount_};
}

// `row` counts from 1, while lines_ is indexed from 0. The amounts are stored last, so a refusal
// has only the lines and their count to put back.
InvoiceDraft::LineAnswer InvoiceDraft::Delete(int row, const InvoiceTotals::TaxSettings& tax) {
    if (step_ != Step::Lines)
        return {Refusal::OutOfStep};
    if (row < 1 || row > lineCount_)
        return {Refusal::NoSuchLine};
    auto next = InvoiceTotals::RemoveLine(amounts_, LineAt(row).exactExtension, tax);
    if (!next)
        return {Refusal::TooLarge};
    const auto before = lines_;
    // Closes the gap by moving the later lines up one place. Deleting row 2 of 5 moves indexes 2
    // to 4 onto 1 to 3; the count becomes 4 and index 4 is emptied.
    std::move(lines_.begin() + row, lines_.begin() + lineCount_, lines_.begin() + row - 1);
    --lineCount_;
    lines_[lineCount_] = Line{};
    if (!reprice(*next, tax, acceptedLabor_)) {
        lines_ = before;
        ++lineCount_;
        return {Refusal::TooLarge};
    }
    amounts_ = *next;
    return {Refusal::None, row};
}

AmountAnswer InvoiceDraft::TakeDiscount(const QString& discountText) {
    if (!continuing())
        return refused(Refusal::OutOfStep, Focus::Stay);
    const auto next = InvoiceTotals::WithDiscount(amounts_, discountText);
    if (!next)
        return refused(Refusal::TooLarge, Focus::Stay);
    amounts_ = *next;
    return taken(amounts_.Discount, Focus::Stay);
}

// Sets the labor from hours and the rate, but only as typed labor: the paper and the total follow
// when AcceptLabor runs.
AmountAnswer InvoiceDraft::CalculateLabor(const QString& hoursText) {
    if (step_ != Step::Labor)
        return refused(Refusal::OutOfStep, Focus::Stay);
    AmountAnswer answer = laborOfHours(hoursText);
    if (answer.ok()) {
        amounts_.Labor = answer.amount;
        laborFrom_ = LaborFrom::Hours;
        hours_.clear();
        if (const auto hours = ReadLocaleDecimal(hoursText)) {
            // The hours are kept with a point whatever the locale's decimal sign, and with a
            // leading zero: no integer digits and the fraction "5" give "0.5".
            hours_ = hours->integerDigits.isEmpty() ? QStringLiteral("0") : hours->integerDigits;
            if (!hours->fractionDigits.isEmpty())
                hours_ += u'.' + hours->fractionDigits;
        }
    } else if (laborFrom_ == LaborFrom::Hours) {
        // Labor that came from earlier hours no longer matches the box, so it is withdrawn. A
        // total typed in the labor box does not depend on the hours and stays.
        amounts_.Labor = Money();
        laborFrom_ = LaborFrom::Nothing;
        answer.withdrawn = true;
    }
    return answer;
}

AmountAnswer InvoiceDraft::laborOfHours(const QString& hoursText) const {
    if (hoursText.isEmpty())
        return refused(Refusal::NoHours, Focus::Hours);
    const auto hours = ReadLocaleDecimal(hoursText);
    if (hours && hours->negative)
        return refused(Refusal::Negative, Focus::Hours);
    // Without a usable rate there is no labor, and the answer is NotANumber, the same as when
    // LaborOf gives no result.
    const auto labor =
        rate_.ok() ? InvoiceTotals::LaborOf(rate_.value, hoursText) : std::optional<Money>();
    if (!labor)
        return refused(Refusal::NotANumber, Focus::Hours);
    return taken(*labor, Focus::Enter);
}

bool InvoiceDraft::EnterLaborTotal() {
    if (step_ != Step::Labor)
        return false;
    // Marks the box as entered. LeaveLaborTotal reads the text only while this is set, and
    // AcceptLabor refuses until it is cleared.
    laborPending_ = true;
    return true;
}

// A refused text leaves laborPending_ set, so the box can be left again after a correction. An
// empty box is read as 0 and counts as a labor total, which AcceptLabor then takes.
AmountAnswer InvoiceDraft::LeaveLaborTotal(const QString& text) {
    // A box entered before the labor step ended ("Redo" without labor) is no longer the labor's.
    if (step_ != Step::Labor)
        laborPending_ = false;
    if (!laborPending_)
        return refused(Refusal::NotEntered, Focus::Stay, text);
    const QString read = amountText(text);
    const MoneyReading labor = InvoiceTotals::ReadAmount(read);
    if (!labor.ok())
        return refused(Refusal::NotANumber, Focus::LaborTotal, read);
    if (labor.value.isNegative())
        return refused(Refusal::Negative, Focus::LaborTotal, read);
    laborPending_ = false;
    laborFrom_ = LaborFrom::TotalBox;
    hours_.clear();
    amounts_.Labor = labor.value;
    return taken(amounts_.Labor, Focus::Enter);
}

AmountAnswer InvoiceDraft::AcceptLabor(const InvoiceTotals::TaxSettings& tax) {
    if (step_ != Step::Labor)
        return refused(Refusal::OutOfStep, Focus::Stay);
    // The labor total box holds text whose leave step refused it: that text is corrected first.
    if (laborPending_)
        return refused(Refusal::NotANumber, Focus::LaborTotal);
    // The source is tested rather than the amount, because zero is a valid labor total.
    if (laborFrom_ == LaborFrom::Nothing)
        return refused(Refusal::NoLaborTotal, Focus::Redo);
    auto next = InvoiceTotals::AcceptLabor(amounts_, tax);
    // The new labor is passed in explicitly, since acceptedLabor_ still holds the old one until
    // the step succeeds.
    if (!next || !reprice(*next, tax, next->Labor))
        return refused(Refusal::TooLarge, Focus::LaborTotal);
    // Copied before step_ and the accepted labor change, so a total too wide for its column leads
    // back to the Labor step with the earlier accepted labor.
    const InvoiceDraft before = *this;
    amounts_ = *next;
    acceptedLabor_ = amounts_.Labor;
    acceptedHours_ = laborFrom_ == LaborFrom::Hours ? hours_ : QString();
    step_ = Step::Amounts;
    if (undoneForPaper(before, false))
        return refused(Refusal::PastItsColumn, Focus::LaborTotal);
    return taken(acceptedLabor_, AfterLabor());
}

bool InvoiceDraft::mayEnter(AddOn addOn) const {
    return CompletionShown() && (addOn == AddOn::Shipping ? chosen_.shipping : chosen_.misc);
}

// Prepares a box for typing, or answers at once with the next focus when its add-on may not be
// entered. `again` tells that the box was already pending, as after a refused leave.
InvoiceDraft::EntryAnswer InvoiceDraft::EnterAmount(AddOn addOn) {
    Money& amount = addOn == AddOn::Shipping ? amounts_.Ship : amounts_.Misc;
    if (!mayEnter(addOn)) {
        // The box of an add-on not chosen hands on at once: its step runs as for an empty box
        // (the total as the shipping or miscellaneous step makes it), and no amount is taken.
        if (CompletionShown()) {
            InvoiceTotals::Amounts onPaper = amounts_;
            onPaper.Labor = acceptedLabor_;
            auto next = addOn == AddOn::Shipping ? InvoiceTotals::WithShipping(onPaper, Money())
                                                 : InvoiceTotals::WithMisc(onPaper, Money());
            // When the total cannot be worked out the amounts stay as they are; the answer still
            // hands the focus on.
            if (next) {
                next->Labor = amounts_.Labor;
                amounts_ = *next;
            }
        }
        return EntryAnswer{false, true, FormatCurrency(amount),
                           addOn == AddOn::Shipping ? AfterShipping() : Focus::Print};
    }
    const bool wasPending = pending(addOn);
    pending(addOn) = true;
    // Only the amount itself goes to zero here; the total is worked out again when LeaveAmount
    // takes the new text.
    amount = Money();
    EntryAnswer answer;
    answer.again = wasPending;
    return answer;
}

// Makes the box pending again without clearing its amount, unlike EnterAmount.
bool InvoiceDraft::ResumeAmount(AddOn addOn) {
    if (!mayEnter(addOn))
        return false;
    pending(addOn) = true;
    return true;
}

// Takes the text of a pending box. Refusals for the text, the size or the printed width leave the
// box pending, so the corrected text can be taken by the next leave.
AmountAnswer InvoiceDraft::LeaveAmount(AddOn addOn, const QString& text) {
    const Focus here = addOn == AddOn::Shipping ? Focus::Shipping : Focus::Misc;
    if (!mayEnter(addOn))
        pending(addOn) = false;
    if (!pending(addOn))
        return refused(Refusal::NotEntered, Focus::Stay, text);
    const QString read = amountText(text);
    const MoneyReading reading = InvoiceTotals::ReadAmount(read);
    if (!reading.ok())
        return refused(Refusal::NotANumber, here, read);
    // Shipping may not be negative, but the miscellaneous amount may, as it can be a credit.
    if (addOn == AddOn::Shipping && reading.value.isNegative())
        return refused(Refusal::Negative, here, read);
    // The total counts the labor as accepted ("Enter"), the labor the paper shows; a labor
    // total typed or calculated but never accepted stays off both.
    InvoiceTotals::Amounts onPaper = amounts_;
    onPaper.Labor = acceptedLabor_;
    auto next = addOn == AddOn::Shipping ? InvoiceTotals::WithShipping(onPaper, reading.value)
                                         : InvoiceTotals::WithMisc(onPaper, reading.value);
    if (!next)
        return refused(Refusal::TooLarge, here, read);
    // Copied while the box is still pending, so undoing the step for the paper's sake restores
    // that too.
    const InvoiceDraft before = *this;
    pending(addOn) = false;
    // The labor was swapped for the accepted one only to work out the total; the typed value goes
    // back.
    next->Labor = amounts_.Labor;
    amounts_ = *next;
    if (undoneForPaper(before, false))
        return refused(Refusal::PastItsColumn, here, read);
    // The step stores exactly the amount read, so the box shows that amount.
    return taken(reading.value, addOn == AddOn::Shipping ? AfterShipping() : Focus::Print);
}

// Tax is worked out per rate when the settings ask for it or when at least one posted line has the
// reduced rate.
bool InvoiceDraft::PerRate(const InvoiceTotals::TaxSettings& tax) const {
    return tax.perRate || std::any_of(lines_.begin(), lines_.begin() + lineCount_,
                                      [](const Line& line) { return line.reduced; });
}

// Lists everything on the invoice with its VAT category and rate. Labor is a parameter because
// AcceptLabor needs the parts for a labor not stored yet.
QList<InvoiceTotals::VatPart> InvoiceDraft::partsWith(const InvoiceTotals::TaxSettings& tax,
                                                      Money labor) const {
    using InvoiceTotals::TaxMode;
    using InvoiceTotals::VatCategory;
    QList<InvoiceTotals::VatPart> parts;
    const bool taxed = tax.mode != TaxMode::None;
    for (int row = 1; row <= lineCount_; ++row) {
        const Line& line = LineAt(row);
        if (!taxed)
            parts.append({line.exactExtension, tax.untaxed, QString()});
        else
            parts.append({line.exactExtension, VatCategory::Standard,
                          line.reduced ? tax.reducedRateText : tax.rateText});
    }
    // Labor is taxed at the standard rate only in MaterialAndLabor mode; in the others it joins
    // the untaxed parts.
    if (tax.mode == TaxMode::MaterialAndLabor)
        parts.append({labor, VatCategory::Standard, tax.rateText});
    else
        parts.append({labor, tax.untaxed, QString()});
    // Shipping and the charge or credit are never taxed.
    parts.append({amounts_.Ship, tax.untaxed, QString()});
    parts.append({amounts_.Misc, tax.untaxed, QString()});
    return parts;
}

QList<InvoiceTotals::VatPart> InvoiceDraft::VatParts(const InvoiceTotals::TaxSettings& tax) const {
    return partsWith(tax, acceptedLabor_);
}

// Replaces the tax in `amounts` by the sum of the taxes per rate, and leaves them alone when
// PerRate is false. It returns false when the numbers grow too large; callers then drop their
// copy.
bool InvoiceDraft::reprice(InvoiceTotals::Amounts& amounts, const InvoiceTotals::TaxSettings& tax,
                           Money labor) const {
    if (!PerRate(tax))
        return true;
    const auto groups = InvoiceTotals::VatBreakdown(partsWith(tax, labor));
    if (!groups)
        return false;
    try {
        Money sum;
        for (const InvoiceTotals::VatGroup& group : *groups)
            sum += group.tax;
        // The old tax must be taken out before it is overwritten. A total of 119 with tax 19 and a
        // new sum of 16 becomes 119 - 19 + 16 = 116.
        amounts.GrandTotal = amounts.GrandTotal - amounts.Tax + sum;
        amounts.Tax = sum;
    } catch (const MoneyOverflow&) {
        return false;
    }
    return true;
}

// Checks whether the amounts just stored fit their printed columns, and puts the draft back to
// `before` when one does not. Without a measure_ there is no check and the step stands.
bool InvoiceDraft::undoneForPaper(const InvoiceDraft& before, bool newLine) {
    if (!measure_)
        return false;
    // The amounts the step changed: the line it posted, and the totals. The lines before fit
    // already, so a post takes as long at line 50 as at line 1.
    InvoicePrintData paper;
    if (newLine && lineCount_ > 0) {
        const Line& line = LineAt(lineCount_);
        paper.rows.append(
            InvoicePrintRow{line.quantity, line.description, line.price, line.extension});
    }
    putAmountTexts(paper);
    std::optional<PrintLayout::Overprint> past = PrintLayout::AmountPastItsColumn(paper, measure_);
    if (!past)
        return false;
    *this = before;
    // Set after the draft is restored, because that assignment replaces this member as well.
    overprint_ = std::move(past);
    return true;
}

// Shared by the width check and PrintData, so the texts measured are made the same way as those
// printed. Labor is the accepted one, not the one last typed.
void InvoiceDraft::putAmountTexts(InvoicePrintData& paper) const {
    paper.subTotal = FormatCurrency(amounts_.Total);
    paper.labor = FormatCurrency(acceptedLabor_);
    paper.shipping = FormatCurrency(amounts_.Ship);
    paper.misc = FormatCurrency(amounts_.Misc);
    paper.tax = FormatCurrency(amounts_.Tax);
    paper.grandTotal = FormatCurrency(amounts_.GrandTotal);
}

InvoicePrintData InvoiceDraft::PrintData() const {
    InvoicePrintData data;
    for (int row = 1; row <= lineCount_; ++row) {
        const Line& line = LineAt(row);
        data.rows.append(
            InvoicePrintRow{line.quantity, line.description, line.price, line.extension});
    }
    putAmountTexts(data);
    data.discount = FormatCurrency(amounts_.Discount);
    // The exact amounts go by position, in the order sub-total, labor, shipping, miscellaneous,
    // tax, total, discount; changing the order would mix them up without an error.
    data.exact = {amounts_.Total, acceptedLabor_,      amounts_.Ship,    amounts_.Misc,
                  amounts_.Tax,   amounts_.GrandTotal, amounts_.Discount};
    return data;
}

InvoicePrintData InvoicePrintDataOf(const InvoiceDraft& draft,
                                    const BusinessIdentityRecord& business,
                                    const CustomerFields& customer, const InvoiceSettings& settings,
                                    const QString& number, const QString& reference,
                                    const QDate& date) {
    InvoicePrintData data = draft.PrintData();
    data.business = business;
    data.remittance = settings.remittance;
    data.colour = settings.colour;
    data.discountDays = settings.discountDays;
    data.customerName = customer.name;
    data.customerStreet = customer.street;
    data.customerSecondLine = customer.po;
    data.customerCity = customer.city;
    data.customerState = customer.st;
    data.customerZip = customer.zip;
    data.customerAccount = customer.tel;
    data.customerCountry = customer.country;
    data.customerVatId = customer.vatId;
    data.customerBuyerReference = customer.buyerReference;
    data.invoiceNumber = number;
    data.reference = reference;
    data.date = date;
    const BusinessDetailsRecord& details = settings.details;
    data.dueDate = DueDateOf(details, date);
    // Each identity line is added only when its field is filled, so the seller block has no label
    // without a value.
    if (!details.VatId.isEmpty())
        data.sellerLines.append(QStringLiteral("VAT ID: ") + details.VatId);
    if (!details.TaxNumber.isEmpty())
        data.sellerLines.append(QStringLiteral("Tax No.: ") + details.TaxNumber);
    data.iban = details.Iban;
    data.bic = details.Bic;
    // Without tax per rate, taxLines and rowRates stay empty and the single tax amount from the
    // draft stands alone.
    if (draft.PerRate(settings.tax)) {
        // The groups fitted when the draft took its amounts, so they fit here.
        const auto groups = InvoiceTotals::VatBreakdown(draft.VatParts(settings.tax));
        for (const InvoiceTotals::VatGroup& group :
             groups.value_or(QList<InvoiceTotals::VatGroup>{})) {
            InvoicePrintTaxLine line;
            line.label =
                QStringLiteral("VAT %1 % of %2")
                    .arg(InvoiceTotals::RateShown(group.rateText), FormatCurrency(group.base));
            line.amount = FormatCurrency(group.tax);
            // Only groups without standard tax carry a note giving the reason; an exemption uses
            // the business's own wording when there is one.
            switch (group.category) {
            case InvoiceTotals::VatCategory::Standard:
                break;
            case InvoiceTotals::VatCategory::Exempt:
                line.note = details.ExemptionReason.isEmpty() ? QStringLiteral("Exempt from VAT")
                                                              : details.ExemptionReason;
                break;
            case InvoiceTotals::VatCategory::Zero:
                line.note = QStringLiteral("Zero rated");
                break;
            case InvoiceTotals::VatCategory::Outside:
                line.note = QStringLiteral("Not subject to VAT");
                break;
            }
            data.taxLines.append(line);
        }
        // With two rates each row names its own.
        bool reduced = false;
        // PerRate can also be true through the settings alone, so the lines themselves are
        // searched for a reduced rate. If one is found and tax is on, rowRates gets one entry per
        // line in row order.
        for (int row = 1; row <= draft.LineCount(); ++row)
            reduced = reduced || draft.LineAt(row).reduced;
        if (reduced && settings.tax.mode != InvoiceTotals::TaxMode::None)
            for (int row = 1; row <= draft.LineCount(); ++row)
                data.rowRates.append(InvoiceTotals::RateShown(draft.LineAt(row).reduced
                                                                  ? settings.tax.reducedRateText
                                                                  : settings.tax.rateText) +
                                     QStringLiteral(" %"));
    }
    return data;
}
