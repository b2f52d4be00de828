#pragma once
// The invoice being built, free of widgets: the posted lines (their texts as the grid shows and
// the printer prints them, and their exact extensions), the amounts record, LineCount and the
// state of the add-on amount steps. Each operation answers what it changed, or why it was
// refused; a refused operation changes nothing. The invoice window reads its controls, calls the
// draft and shows what the draft holds.
#include "app/Money.h"
#include "invoice/InvoiceTotals.h"
#include "print/PrintData.h"

#include <QString>
#include <QtGlobal>
#include <array>

class InvoiceDraft {
public:
    static constexpr int MaxLines = 50;

    struct Line {
        QString quantity;     // as typed
        QString description;  // as typed or picked, not trimmed
        QString price;        // the unit price as currency
        QString extension;    // price × quantity as currency
        Money exactExtension; // what the line added to the sub-total, to the ten-thousandth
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
    };

    // A post answers the row (1 to MaxLines) it filled, a deletion the row it removed (the lines
    // below move up one row).
    struct LineAnswer {
        Refusal refusal = Refusal::None;
        int row = 0;
        bool ok() const { return refusal == Refusal::None; }
    };

    // An amount step answers the amount it took and the text its box shows afterwards: the amount
    // as currency, or, when refused, the text as it stands ("0" for an empty box, which counts
    // as 0).
    struct AmountAnswer {
        Refusal refusal = Refusal::None;
        Money amount;
        QString text;
        bool ok() const { return refusal == Refusal::None; }
    };

    // The two add-ons whose amounts are typed into their own box as the last steps.
    enum class AddOn { Shipping, Misc };

    const InvoiceTotals::Amounts& Amounts() const { return amounts_; }
    // Lines posted so far; the line being entered is number LineCount + 1. (A reference, so that
    // the window can name it as its own.)
    const qint16& LineCount() const { return lineCount_; }
    // A posted line by its row, 1 to LineCount.
    const Line& LineAt(int row) const { return lines_[row - 1]; }
    // The labor as accepted ("Enter"), the amount the labor box of the add-ons shows.
    Money AcceptedLabor() const { return acceptedLabor_; }

    // Empties the record: no lines, every amount 0. An amount box being entered stays so; its
    // leave step runs as usual.
    void Clear();

    // Posting a line from the texts of the entry boxes: the fields are checked in the order
    // description, price, quantity; then the line count, the price and the sizes.
    LineAnswer Post(const QString& description, const QString& quantity, const QString& price,
                    const InvoiceTotals::TaxSettings& tax);
    // Removing a posted line: the sub-total falls by exactly what the line added.
    LineAnswer Delete(int row, const InvoiceTotals::TaxSettings& tax);

    // The discount note of "Continue", when the discount add-on is chosen.
    AmountAnswer TakeDiscount(const QString& discountText);
    // "Calculate": labor = rate × hours.
    AmountAnswer CalculateLabor(const QString& rateText, const QString& hoursText);
    // Entering and leaving the labor total box: leaving takes its amount as the labor.
    void EnterLaborTotal() { laborPending_ = true; }
    AmountAnswer LeaveLaborTotal(const QString& text);
    // "Enter": the labor total's text is shown as the accepted labor; the labor is taxed when
    // material and labor are.
    AmountAnswer AcceptLabor(const QString& laborTotalText, const InvoiceTotals::TaxSettings& tax);

    // Entering an add-on's amount box: its amount is 0 until the box is left. Answers whether the
    // box was already being entered (entered again before its leave step ran).
    bool EnterAmount(AddOn addOn);
    // Back in the box after its text was refused: the box keeps its text; nothing else changes.
    void ResumeAmount(AddOn addOn) { pending(addOn) = true; }
    // Leaving the box with its text: the amount enters the total.
    AmountAnswer LeaveAmount(AddOn addOn, const QString& text);
    // An amount box holds text whose leave step (and its totals) has not run yet.
    bool AmountPending(AddOn addOn) const {
        return addOn == AddOn::Shipping ? shipPending_ : miscPending_;
    }

    // The invoice's part of what the printed invoice shows: the posted lines' texts and the
    // amounts as currency. The rest (business, customer, options, number, reference, date) is
    // the caller's.
    InvoicePrintData PrintData() const;

private:
    bool& pending(AddOn addOn) { return addOn == AddOn::Shipping ? shipPending_ : miscPending_; }

    std::array<Line, MaxLines> lines_;
    qint16 lineCount_ = 0;
    InvoiceTotals::Amounts amounts_;
    Money acceptedLabor_;
    bool shipPending_ = false;
    bool miscPending_ = false;
    bool laborPending_ = false;
};
