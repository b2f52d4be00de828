#pragma once
// The invoice being built, free of widgets: the posted lines (their texts as the grid shows and
// the printer prints them, and their exact extensions), the amounts record, LineCount, the step
// the invoice is at and the add-ons chosen for it. Each operation answers what it changed (what
// the window shows, where the focus goes), or why it was refused; a refused operation changes
// nothing. Each call belongs to a step (lines are posted and deleted while the lines are
// entered, "Continue" runs while the add-ons are chosen or the labor is entered, the labor calls
// while the labor is entered, the amount boxes while the frame of the add-on amounts shows and
// their add-on is chosen); a call out of step is refused (OutOfStep, or, for a box left that
// was never entered, NotEntered) and changes nothing. The invoice window reads its controls,
// calls the draft, shows what the draft answers and moves the focus where it says.
#include "app/Money.h"
#include "invoice/InvoiceSettings.h"
#include "invoice/InvoiceTotals.h"
#include "print/AmountColumns.h"
#include "print/CustomerBlock.h"
#include "print/PrintData.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class InvoiceDraft {
public:
    static constexpr int MaxLines = 50;

    struct Line {
        QString quantity;     // the number as the locale writes it
        QString description;  // as typed or picked, not trimmed
        QString price;        // the unit price as currency
        QString extension;    // price × quantity as currency
        Money exactExtension; // what the line added to the sub-total, to the ten-thousandth
        bool reduced = false; // taxed at the reduced rate
        Money exactPrice;     // the unit price as read, to the ten-thousandth
    };

    // Why an operation changed nothing.
    enum class Refusal {
        None,
        NoDescription, // posting: a field left empty
        NoPrice,
        NoQuantity,
        Full,               // posting: MaxLines lines are posted already
        PriceNotANumber,    // posting: the price text reads as no amount
        QuantityNotANumber, // posting: the quantity text reads as no whole number
        TooLarge,           // an amount would not fit the money type
        NoSuchLine,         // deleting: no posted line in that row
        NoHours,            // calculating labor without hours
        NoLaborTotal,       // accepting labor with an empty total
        NotANumber,         // an amount's text reads as no amount
        Negative,           // hours, labor or shipping below zero (a credit is miscellaneous)
        NotEntered,         // leaving an amount box whose entry was not taken
        PastItsColumn,      // an amount would overprint its neighbours on paper (LastOverprint)
        OutOfStep,          // a call the step the invoice is at does not take
    };

    // A post answers the row (1 to MaxLines) it filled, a deletion the row it removed (the lines
    // below move up one row).
    struct LineAnswer {
        Refusal refusal = Refusal::None;
        int row = 0;
        bool ok() const { return refusal == Refusal::None; }
    };

    // Where the window puts the focus after a step: the control of that name, or nowhere new.
    enum class Focus {
        Stay,
        Hours,        // the labor hours box
        LaborTotal,   // the labor total box
        Enter,        // "Enter", accepting the labor
        Redo,         // "Redo" of the labor step
        Shipping,     // the shipping box
        Misc,         // the miscellaneous box
        Print,        // "&Print"
        StartInvoice, // "&Start Invoice"
    };

    // An amount step answers the amount it took, the text its box shows afterwards (the amount
    // as currency, or, when refused, the text as it stands: "0" for an empty box, which counts
    // as 0) and where the focus goes.
    struct AmountAnswer {
        Refusal refusal = Refusal::None;
        Money amount;
        QString text;
        Focus focus = Focus::Stay;
        // A refused "Calculate" took back the labor an earlier one had put in the labor total
        // box: the box is emptied with it.
        bool withdrawn = false;
        bool ok() const { return refusal == Refusal::None; }
    };

    // The two add-ons whose amounts are typed into their own box as the last steps.
    enum class AddOn { Shipping, Misc };

    // The add-ons chosen for the invoice, as its check boxes stand at "Continue".
    struct AddOns {
        bool labor = false;
        bool shipping = false;
        bool misc = false;
        bool discount = false;
        bool any() const { return labor || shipping || misc || discount; }
    };

    // The steps of an invoice: not started, its lines being entered, the add-ons being chosen
    // ("Items Complete"), the labor being entered, the amounts of shipping and miscellaneous.
    enum class Step { NotStarted, Lines, Choosing, Labor, Amounts };

    // What "Continue" answers: the frames the window shows (the add-on choice is hidden), the
    // texts of the rate and discount boxes where it fills them, and the focus.
    struct ContinueAnswer {
        Refusal refusal = Refusal::None;
        bool showCompletion = false;         // the frame of the add-on amounts
        bool showLabor = false;              // the labor frame
        std::optional<QString> rateText;     // calculated labor: the hourly rate as currency
        std::optional<QString> discountText; // the discount chosen: the discount note
        Focus focus = Focus::Stay;
        bool ok() const { return refusal == Refusal::None; }
    };

    // Entering an add-on's amount box answers whether it was being entered already (entered
    // again before its leave step ran) and whether it is left at once, its add-on not chosen (or
    // its frame not shown): then nothing is entered, the box shows `text` (the add-on's amount,
    // 0) and the focus goes on to `focus`.
    struct EntryAnswer {
        bool again = false;
        bool leaveAtOnce = false;
        QString text;
        Focus focus = Focus::Stay;
    };

    const InvoiceTotals::Amounts& Amounts() const { return amounts_; }
    // Lines posted so far; the line being entered is number LineCount + 1. (A reference, so that
    // the window can name it as its own.)
    const qint16& LineCount() const { return lineCount_; }
    // A posted line by its row, 1 to LineCount.
    const Line& LineAt(int row) const { return lines_[row - 1]; }
    // The labor as accepted ("Enter"), the amount the labor box of the add-ons shows.
    Money AcceptedLabor() const { return acceptedLabor_; }
    // The accepted labor's hours as a plain decimal ("2.5") and its hourly rate, when it was
    // calculated from hours; empty hours for a labor total typed in.
    QString LaborHours() const { return acceptedHours_; }
    Money LaborRate() const { return rate_.value; }

    // Empties the record: no lines, every amount 0, no labor taken. An amount box being entered
    // stays so; its leave step runs as usual. The step and the add-ons chosen stay.
    void Clear();

    Step CurrentStep() const { return step_; }
    const AddOns& Chosen() const { return chosen_; }
    // "&Print" can be used from "&Start Invoice" on.
    bool PrintEnabled() const { return step_ != Step::NotStarted; }
    // The frame of the add-on amounts shows from "Continue" on, when an add-on is chosen.
    bool CompletionShown() const {
        return (step_ == Step::Labor || step_ == Step::Amounts) && chosen_.any();
    }
    // Back to the start ("&ReDo", a new invoice): no step begun. The add-ons chosen stay, as
    // their check boxes do, until the next "Continue".
    void Restart();
    // "&Start Invoice": the lines are entered. Only before the invoice is started; false when
    // refused.
    bool StartLines();
    // "Items Complete": the add-ons are chosen next. Only while the lines are entered.
    bool CompleteItems();
    // "Continue" (and "Redo", which runs it again) with the add-ons chosen: the discount note
    // when the discount is chosen, then the labor step when labor is chosen (the rate, for
    // calculated labor, as the settings hold it), else the next amount box. An add-on no longer
    // chosen leaves the total (its amount 0). Only while the add-ons are chosen or the labor is
    // entered ("Redo").
    ContinueAnswer Continue(const AddOns& chosen, const InvoiceSettings& settings);

    // Posting a line from the texts of the entry boxes: the fields are checked in the order
    // description, price, quantity; then the line count, the price and the sizes.
    // A line may take the reduced rate where the settings have one and tax the material.
    LineAnswer Post(const QString& description, const QString& quantity, const QString& price,
                    const InvoiceTotals::TaxSettings& tax, bool reduced = false);
    // Removing a posted line: the sub-total falls by exactly what the line added.
    LineAnswer Delete(int row, const InvoiceTotals::TaxSettings& tax);

    // The discount note of "Continue", when the discount add-on is chosen; in the steps that
    // "Continue" runs in.
    AmountAnswer TakeDiscount(const QString& discountText);
    // "Calculate": labor = the hourly rate × hours, the rate exactly as the settings hold it
    // (not as currency shows it); refused in flat labor, where no rate was taken. A refusal
    // withdraws the labor of an earlier calculation, whose hours are no longer those in the box,
    // so that "Enter" cannot take it; a total typed into the labor total box stays.
    AmountAnswer CalculateLabor(const QString& hoursText);
    // Entering and leaving the labor total box: leaving takes its amount as the labor. Entering
    // counts only while the labor is entered (false otherwise); a box never entered is left with
    // NotEntered.
    bool EnterLaborTotal();
    AmountAnswer LeaveLaborTotal(const QString& text);
    // "Enter": the labor as calculated or as the labor total box was left is accepted, shown in
    // the add-ons' labor box; the labor is taxed when material and labor are. Refused while no
    // labor was taken (NoLaborTotal) or the box holds text whose leave step was refused.
    AmountAnswer AcceptLabor(const InvoiceTotals::TaxSettings& tax);

    // Where the focus goes once the labor step is done ("Enter", or "Continue" without labor):
    // the shipping box when shipping is chosen, else on as after the shipping box.
    Focus AfterLabor() const;
    // Where the focus goes once the shipping box is done: the miscellaneous box when it is
    // chosen, else "&Print" (or "&Start Invoice" before the invoice is started). A box goes only
    // while the frame of the add-on amounts shows.
    Focus AfterShipping() const;

    // Entering an add-on's amount box: its amount is 0 until the box is left.
    EntryAnswer EnterAmount(AddOn addOn);
    // Back in the box after its text was refused: the box keeps its text; nothing else changes.
    // Only for a box that can be entered (false otherwise).
    bool ResumeAmount(AddOn addOn);
    // Leaving the box with its text: the amount enters the total; the focus goes to the next box.
    AmountAnswer LeaveAmount(AddOn addOn, const QString& text);
    // An amount box holds text whose leave step (and its totals) has not run yet.
    bool AmountPending(AddOn addOn) const {
        return addOn == AddOn::Shipping ? shipPending_ : miscPending_;
    }

    // The tax is worked out per rate: the settings ask for it, or a line takes the reduced rate.
    // Each rate's tax is then rounded once over its whole base (lines and, taxed, labor).
    bool PerRate(const InvoiceTotals::TaxSettings& tax) const;
    // The invoice's parts for VAT: each line, the labor accepted, shipping and miscellaneous,
    // taxed or untaxed as the settings say.
    QList<InvoiceTotals::VatPart> VatParts(const InvoiceTotals::TaxSettings& tax) const;

    // The invoice's part of what the printed invoice shows: the posted lines' texts and the
    // amounts as currency. The rest (business, customer, options, number, reference, date) is
    // the caller's.
    InvoicePrintData PrintData() const;

    // The printing font's measure: with it, a post, an accepted labor or a shipping or
    // miscellaneous amount that would push an amount of the paper past its column is refused
    // (PastItsColumn). Without it (the default) nothing is measured.
    void SetMeasure(PrintLayout::TextMeasure measure) { measure_ = std::move(measure); }
    // The amount the last refusal PastItsColumn found, with the largest that fits its column.
    const std::optional<PrintLayout::Overprint>& LastOverprint() const { return overprint_; }

private:
    // The amounts' currency texts the paper shows (sub-total to grand total), for the paper and
    // for the column measure alike.
    void putAmountTexts(InvoicePrintData& paper) const;
    // After a step: when an amount it changed (the line it posted with `newLine`, a total) now
    // passes its column, the draft goes back to `before` and keeps what passed; answers whether
    // it did.
    bool undoneForPaper(const InvoiceDraft& before, bool newLine);
    // The labor "Calculate" gives for these hours, or why it gives none.
    AmountAnswer laborOfHours(const QString& hoursText) const;
    bool& pending(AddOn addOn) { return addOn == AddOn::Shipping ? shipPending_ : miscPending_; }
    // Worked out per rate: the tax of the lines and of this labor, the total moved by the
    // difference. False (nothing changed) when an amount would not fit.
    bool reprice(InvoiceTotals::Amounts& amounts, const InvoiceTotals::TaxSettings& tax,
                 Money labor) const;
    QList<InvoiceTotals::VatPart> partsWith(const InvoiceTotals::TaxSettings& tax,
                                            Money labor) const;
    // An add-on's amount box can be entered: its frame shows and its add-on is chosen.
    bool mayEnter(AddOn addOn) const;
    // The steps "Continue" runs in.
    bool continuing() const { return step_ == Step::Choosing || step_ == Step::Labor; }

    std::array<Line, MaxLines> lines_;
    qint16 lineCount_ = 0;
    InvoiceTotals::Amounts amounts_;
    Money acceptedLabor_;
    MoneyReading rate_;             // the hourly rate "Continue" took: none for flat labor
    QString hours_, acceptedHours_; // the hours "Calculate" took, and those of the accepted labor
    Step step_ = Step::NotStarted;
    AddOns chosen_;
    // Where the labor now in the draft came from: none yet, "Calculate", or the labor total box.
    enum class LaborFrom { Nothing, Hours, TotalBox };
    LaborFrom laborFrom_ = LaborFrom::Nothing;
    bool shipPending_ = false;
    bool miscPending_ = false;
    bool laborPending_ = false;
    PrintLayout::TextMeasure measure_;
    std::optional<PrintLayout::Overprint> overprint_;
};

// Everything the printed invoice shows: the draft's part (PrintData), the business identity, the
// print options of the settings, the customer's fields, the invoice number and reference as the
// window shows them, and the day it is printed.
InvoicePrintData InvoicePrintDataOf(const InvoiceDraft& draft,
                                    const BusinessIdentityRecord& business,
                                    const CustomerFields& customer, const InvoiceSettings& settings,
                                    const QString& number, const QString& reference,
                                    const QDate& date);
