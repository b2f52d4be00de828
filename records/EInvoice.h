#pragma once
// The European e-invoice of a printed invoice: the UN/CEFACT Cross Industry Invoice (CII D16B)
// in the EN 16931 core, for Factur-X (profile EN 16931) or the German XRechnung 3.0, written from
// the exact amounts of the invoice, and the check of what the rules need before a number is used.
#include "app/Money.h"
#include "invoice/InvoiceTotals.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class InvoiceDraft;
struct InvoicePrintData;
struct InvoiceSettings;

namespace EInvoice {

enum class Format { None, FacturX, XRechnung };
// "Factur-X" and "XRechnung" as the details file writes them; anything else is None.
Format FormatNamed(const QString& name);

struct Party {
    QString name;
    QString street, secondLine; // address lines
    QString city, zip, state;
    QString country; // ISO 3166-1 alpha-2
    QString vatId;   // with its country prefix
    QString taxNumber;
    QString legalId; // the registration in a trade register ("HRB 12345"), BT-30
    QString contactName, contactPhone, contactEmail;
};

// One line of the invoice: an item, or the labor.
struct Line {
    QString quantity; // the billed quantity as a plain decimal ("3", "2.5")
    QString unitCode; // "C62" pieces, "HUR" hours
    QString name;
    Money unitPrice; // the net price of one unit, exact
    Money net;       // the line's amount, exact
    InvoiceTotals::VatCategory category = InvoiceTotals::VatCategory::Standard;
    QString rateText; // the rate in percent ("19.0"); empty for an untaxed line
};

// A charge (shipping, a miscellaneous charge) or an allowance (a credit) on the whole invoice;
// the amount is positive either way.
struct Charge {
    bool isCharge = true;
    Money amount;
    QString reason;
    InvoiceTotals::VatCategory category = InvoiceTotals::VatCategory::Outside;
    QString rateText;
};

struct Facts {
    Format format = Format::FacturX;
    QString number;
    QDate issueDate;
    QDate dueDate;        // invalid: none
    QString paymentTerms; // the terms as text (the early-payment discount note); may be empty
    QStringList notes;
    QString currency; // ISO 4217
    int currencyDecimals = 2;
    QString buyerReference; // BT-10; XRechnung needs one
    QString orderReference; // the customer's order number
    Party seller, buyer;
    QList<Line> lines;
    QList<Charge> charges;
    QString exemptionReason; // the reason of every untaxed category
    QString iban, bic;
    // A credit note (type code 381) names the invoice it credits (BT-25, BT-26); its amounts
    // are that invoice's, positive. Empty: a commercial invoice (380).
    QString precedingNumber;
    QDate precedingDate;
    bool isCreditNote() const { return !precedingNumber.isEmpty(); }
};

// The breakdown per category and rate, by the same routine as the paper's tax lines.
struct Totals {
    Money lineTotal, chargeTotal, allowanceTotal, taxBasis, tax, grandTotal;
    QList<InvoiceTotals::VatGroup> groups;
};
// nullopt when an amount does not fit the money type.
std::optional<Totals> ComputeTotals(const Facts& facts);

// The invoice as CII XML, UTF-8. Written from the facts as they are: run Preflight first.
QByteArray WriteCii(const Facts& facts);

// One thing the rules need that is missing or in conflict, and where it is fixed.
struct Problem {
    QString item;  // "the seller's country"
    QString where; // "Setup, European Details: Country"
    friend bool operator==(const Problem&, const Problem&) = default;
};
// Every missing or conflicting item, in the order of the invoice; empty: the XML can be made.
// With the paper's data, also a tax or total of the paper that the VAT breakdown does not give.
QList<Problem> Preflight(const Facts& facts, const InvoicePrintData* paper = nullptr);
// The one message that names them all.
QString PreflightMessage(const QList<Problem>& problems);

// The facts of the invoice as it goes to paper: its lines with their exact prices and VAT parts,
// labor as a line (hours "HUR" where it was calculated), shipping and a charge as charges, a
// credit as an allowance, the seller's details and the buyer (a customer without a country of
// its own is taken to be in the seller's).
Facts FactsOf(const InvoiceDraft& draft, const InvoicePrintData& data,
              const InvoiceSettings& settings, const QString& currency, int currencyDecimals);

// The credit note of an invoice from the invoice's facts: the same lines, charges, parties,
// currency and format, positive; its own number and date, the invoice's as the preceding one, no
// due date, and the payment terms a sentence that says what it credits.
Facts CreditNoteFacts(const Facts& invoice, const QString& number, const QDate& date,
                      const QString& terms);

// The facts as the store keeps them (JSON, amounts as whole ten-thousandths) and back;
// nullopt for a text that is no such record.
QByteArray FactsToJson(const Facts& facts);
std::optional<Facts> FactsFromJson(const QByteArray& json);

// The profile the document declares it follows (its guideline identifier, BT-24).
QString GuidelineId(Format format);
// An amount as the XML writes it: a full stop, at least two decimals, no more than it has.
QString XmlAmount(Money amount);
} // namespace EInvoice
