/*
 * Turns a confirmed invoice into its credit note by copying the stored record and giving its
 * amounts the other sign. Refusal decides whether that may happen, Question words the prompt, and
 * Make builds the record after asking Refusal itself. An amount lives twice, as an exact value and
 * as the text on paper, and Make negates both, so the two must stay in step. Nothing is saved or
 * printed here: a failure leaves as LorvexFailure, the half-made credit is dropped and the invoice
 * stays as it was.
 */
#include "records/CreditNote.h"

#include "app/FileRoutines.h"
#include "print/PrintLayout.h"
#include "records/EInvoice.h"

#include <QLocale>

namespace CreditNote {
namespace {

// A record whose shown total is empty falls back to its exact total, so the question names an
// amount either way.
QString ShownTotal(const StoredInvoice& invoice) {
    return invoice.data.grandTotal.isEmpty() ? FormatCurrency(invoice.data.exact.grandTotal)
                                             : invoice.data.grandTotal;
}

// Being noreturn, it lets Negated and Minus end in a refusal without a value to return.
[[noreturn]] void Refuse(const StoredInvoice& invoice, const QString& why) {
    throw LorvexFailure(
        QStringList{QStringLiteral("Invoice %1 could not be credited.").arg(invoice.key()), why,
                    QStringLiteral("Nothing was printed and no number was used.")}
            .join(QStringLiteral("\r\n")));
}

// The credit's form of an amount the paper shows: the same amount with the other sign, in the
// same form. The text must be what the locale shows for the amount (its exact value where one is
// kept), so that a locale changed since the print never shows another amount.
QString Negated(const StoredInvoice& invoice, const QString& text, std::optional<Money> exact) {
    // A box left blank on paper stays blank when no exact amount, or an exact zero, stands behind
    // it. A blank with a nonzero exact amount goes on and gets that amount's negative form.
    if (text.isEmpty() && (!exact || exact->isZero()))
        return text;
    Money amount;
    if (exact) {
        amount = *exact;
    } else {
        const MoneyReading reading = ReadLocaleMoney(text);
        if (!reading.ok())
            Refuse(invoice, QStringLiteral("Its amount \"%1\" cannot be read.").arg(text));
        amount = reading.value;
    }
    try {
        // The text is compared with what the locale shows now, first in the usual form, then in
        // the exact one, and the credit takes the form that matched. An invoice in EUR printed
        // under a German locale and credited under a French one passes the currency check in
        // Refusal, but "1.234,50" is not "1 234,50", so neither form matches and the credit is
        // refused.
        if (text.isEmpty() || FormatCurrency(amount) == text)
            return FormatCurrency(-amount);
        if (FormatCurrencyExact(amount) == text)
            return FormatCurrencyExact(-amount);
    } catch (const MoneyOverflow&) {
        Refuse(invoice, QStringLiteral("Its amount %1 is too large to negate.").arg(text));
    }
    Refuse(invoice, QStringLiteral("Its amount \"%1\" is not shown the way the system's locale "
                                   "shows it now; credit it under the locale it was printed in.")
                        .arg(text));
}

Money Minus(const StoredInvoice& invoice, Money amount) {
    try {
        return -amount;
    } catch (const MoneyOverflow&) {
        Refuse(invoice, QStringLiteral("An amount is too large to negate."));
    }
}

} // namespace

// Only the first reason found is told. An existing credit note is not looked up here: the caller
// must find its number and pass it.
QString Refusal(const StoredInvoice& invoice, const QString& creditNumber) {
    if (invoice.creditsId != 0)
        return QStringLiteral("%1 is a credit note: only an invoice can be credited.")
            .arg(invoice.key());
    if (invoice.state == InvoiceState::Printed)
        return QStringLiteral("Invoice %1 is not confirmed yet: only a confirmed invoice can be "
                              "credited.")
            .arg(invoice.key());
    if (!creditNumber.isEmpty())
        return QStringLiteral("Invoice %1 is credited already, by credit note %2; an invoice is "
                              "credited once.")
            .arg(invoice.key(), creditNumber);
    if (invoice.totalsOnly)
        return QStringLiteral("Invoice %1 was moved in from the journal and is known by its "
                              "totals only: without its lines it cannot be credited here.")
            .arg(invoice.key());
    const QLocale locale;
    const QString currency = locale.currencySymbol(QLocale::CurrencyIsoCode);
    // The decimals must match as well as the currency code, since Negated reads and writes the
    // amounts by the locale of now.
    if (invoice.currency != currency || invoice.currencyDecimals != CurrencyDecimals())
        return QStringLiteral("Invoice %1 is in %2, but the system's locale now shows amounts in "
                              "%3: credit it under the locale it was printed in.")
            .arg(invoice.key(),
                 invoice.currency.isEmpty() ? QStringLiteral("another currency") : invoice.currency,
                 currency);
    return {};
}

QStringList Question(const StoredInvoice& invoice) {
    // The four values go into one arg call, which replaces all the places at once: a customer name
    // that contains "%4" stays as it is.
    return {QStringLiteral("Credit invoice %1 of %2 to %3 over %4 in full?")
                .arg(invoice.key(), QLocale().toString(invoice.data.date, QLocale::ShortFormat),
                     invoice.data.customerName, ShownTotal(invoice)),
            QStringLiteral("The credit note is shown first; it takes the next invoice number when "
                           "it is printed and confirmed.")};
}

StoredInvoice Make(const StoredInvoice& invoice, const QString& number, const QDate& date) {
    // The empty number skips the test for an earlier credit note, so the caller must have asked
    // Refusal with the real one before.
    const QString refusal = Refusal(invoice, QString());
    if (!refusal.isEmpty())
        Refuse(invoice, refusal);
    StoredInvoice credit;
    credit.number = number;
    credit.creditsId = invoice.id;
    credit.currency = invoice.currency;
    credit.currencyDecimals = invoice.currencyDecimals;
    credit.options = invoice.options;
    credit.sheet = invoice.sheet;

    const InvoicePrintData& from = invoice.data;
    InvoicePrintData& p = credit.data;
    p = from; // the business, the options on paper, the customer, the reference, the rates
    // What is not overwritten from here on goes onto the credit as the invoice had it, so an
    // amount added to InvoicePrintData must be negated below too.
    p.invoiceNumber = number;
    p.date = date;
    p.dueDate = QDate();
    p.creditedNumber = invoice.key();
    p.creditedDate = from.date;
    const InvoicePrintData::Exact& e = from.exact;
    // The values are positional: their order must be that of the members of Exact.
    p.exact = {Minus(invoice, e.subTotal), Minus(invoice, e.labor), Minus(invoice, e.shipping),
               Minus(invoice, e.misc),     Minus(invoice, e.tax),   Minus(invoice, e.grandTotal),
               Minus(invoice, e.discount)};
    p.subTotal = Negated(invoice, from.subTotal, e.subTotal);
    p.labor = Negated(invoice, from.labor, e.labor);
    p.shipping = Negated(invoice, from.shipping, e.shipping);
    p.misc = Negated(invoice, from.misc, e.misc);
    p.tax = Negated(invoice, from.tax, e.tax);
    p.grandTotal = Negated(invoice, from.grandTotal, e.grandTotal);
    p.discount = Negated(invoice, from.discount, e.discount);

    for (qsizetype i = 0; i < from.rows.size(); ++i) {
        const InvoicePrintRow& row = from.rows[i];
        // The lists of exact amounts may be shorter than the rows. A row beyond their end is
        // negated from its text alone, and the credit's lists then stay as short.
        const std::optional<Money> price =
            i < invoice.linePrices.size() ? std::optional(invoice.linePrices[i]) : std::nullopt;
        const std::optional<Money> extension = i < invoice.lineExtensions.size()
                                                   ? std::optional(invoice.lineExtensions[i])
                                                   : std::nullopt;
        p.rows[i].price = Negated(invoice, row.price, price);
        p.rows[i].total = Negated(invoice, row.total, extension);
        if (price)
            credit.linePrices << Minus(invoice, *price);
        if (extension)
            credit.lineExtensions << Minus(invoice, *extension);
    }
    // The tax per rate: "VAT 19 % of <base>" and its tax, both negated; the note as it was.
    static const QString Of = QStringLiteral(" of ");
    for (InvoicePrintTaxLine& line : p.taxLines) {
        // In "VAT 19 % of 100.00" the last " of " is at 8, so the first 12 characters stay and
        // "100.00" is negated. The last one is taken because what follows it must be the bare
        // amount.
        const qsizetype at = line.label.lastIndexOf(Of);
        if (at < 0)
            Refuse(invoice, QStringLiteral("Its tax line \"%1\" cannot be read.").arg(line.label));
        line.label = line.label.left(at + Of.size()) +
                     Negated(invoice, line.label.mid(at + Of.size()), std::nullopt);
        line.amount = Negated(invoice, line.amount, std::nullopt);
    }

    // The e-invoice, where the invoice had one: its credit note, checked as every e-invoice is.
    if (!invoice.einvoice.isEmpty()) {
        const auto facts = EInvoice::FactsFromJson(invoice.einvoice);
        if (!facts)
            Refuse(invoice, QStringLiteral("The facts of its e-invoice in the invoice store are "
                                           "damaged."));
        // These facts keep their positive amounts, unlike the paper's: the document type 381 says
        // that they are credited. CreditsLine gets `p` only now, with its credited number and date
        // filled in.
        const EInvoice::Facts creditFacts =
            EInvoice::CreditNoteFacts(*facts, number, date, PrintLayout::CreditsLine(p));
        const QList<EInvoice::Problem> problems = EInvoice::Preflight(creditFacts);
        if (!problems.isEmpty())
            Refuse(invoice, EInvoice::PreflightMessage(problems));
        credit.einvoice = EInvoice::FactsToJson(creditFacts);
    }
    return credit;
}

} // namespace CreditNote
