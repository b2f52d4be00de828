/*
 * Gathers what an electronic invoice states into Facts, checks them, and writes them as Cross
 * Industry Invoice XML after EN 16931. FactsOf fills the Facts from the draft, the print data and
 * the settings; Preflight must find no problem in them before WriteCii runs, because WriteCii
 * refuses nothing itself. Both take their sums from ComputeTotals, so the totals checked are the
 * totals written. FactsToJson and FactsFromJson carry the same Facts through storage without the
 * totals, and CreditNoteFacts derives a credit note's facts from those of its invoice.
 */
#include "records/EInvoice.h"
#include "invoice/InvoiceDraft.h"
#include "invoice/InvoiceSettings.h"
#include "print/PrintData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

namespace EInvoice {
namespace {
using InvoiceTotals::VatCategory;

// The namespaces of the format. Rsm holds the outer frame of the document, Ram nearly everything
// inside it, Udt the dates and the charge indicator, and Qdt only the date of a credited invoice.
// A reader matches elements by these exact strings, not by the prefixes.
const QString Rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
const QString Ram = QStringLiteral(
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
const QString Udt = QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
const QString Qdt = QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100");

// A rate in percent as a plain decimal: "19.0" -> "19", "7.50" -> "7.5".
QString RateNumber(const QString& rateText) {
    QString text = rateText.trimmed();
    // Zeros are dropped only behind a decimal point; without this test "20" would become "2".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // An empty rate becomes "0" so that the XML never holds an empty number. Preflight reports a
    // taxed part without a rate before it gets this far.
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The one question behind every choice about rates here: only for this category is the part's own
// rate text used. The others are written with a rate of 0, or with none when outside VAT.
bool Taxed(VatCategory category) {
    return category == VatCategory::Standard;
}

// The form that the format code 102 announces wherever a date is written: 5 March 2026 gives
// "20260305". The pattern and that code must change together.
QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// A thin layer over the XML stream that puts its elements into the Ram namespace. Each open needs
// its close, in nested order, as nothing here checks the pairs. The format fixes the sequence of
// elements inside a parent, so calls must not be reordered for tidiness. The byte array given to
// the constructor is written to directly and must outlive the writer.
class Writer {
public:
    explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); }

    void element(const QString& name, const QString& text) {
        xml_.writeTextElement(Ram, name, text);
    }
    void amount(const QString& name, Money value) { element(name, XmlAmount(value)); }
    void open(const QString& name) { xml_.writeStartElement(Ram, name); }
    void close() { xml_.writeEndElement(); }
    // The value sits in an inner element of another namespace with a format attribute, so it
    // cannot go through element().
    void date(const QString& name, const QDate& value) {
        open(name);
        xml_.writeStartElement(Udt, QStringLiteral("DateTimeString"));
        xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("102"));
        xml_.writeCharacters(DateText(value));
        xml_.writeEndElement();
        close();
    }
    // The category and rate of a line or a charge: an untaxed category "not subject to VAT"
    // carries no rate, the others 0.
    void category(VatCategory category, const QString& rateText) {
        element(QStringLiteral("TypeCode"), QStringLiteral("VAT"));
        element(QStringLiteral("CategoryCode"), QString(InvoiceTotals::CategoryCode(category)));
        if (category != VatCategory::Outside)
            element(QStringLiteral("RateApplicablePercent"),
                    Taxed(category) ? RateNumber(rateText) : QStringLiteral("0"));
    }
    // Writes the seller or the buyer; `seller` decides which parts may appear. The register
    // number, the contact, the electronic address and the tax number are written for the seller
    // alone, so such a value in a buyer's Party has no effect on the XML. Optional parts are left
    // out when empty, since an empty element is not the same as an absent one.
    void party(const QString& role, const Party& party, bool seller) {
        open(role);
        element(QStringLiteral("Name"), party.name);
        if (seller && !party.legalId.isEmpty()) {
            open(QStringLiteral("SpecifiedLegalOrganization"));
            element(QStringLiteral("ID"), party.legalId);
            close();
        }
        // The contact's frame is opened only when at least one of its three parts has text, so
        // that no empty contact is written.
        if (seller && !(party.contactName.isEmpty() && party.contactPhone.isEmpty() &&
                        party.contactEmail.isEmpty())) {
            open(QStringLiteral("DefinedTradeContact"));
            if (!party.contactName.isEmpty())
                element(QStringLiteral("PersonName"), party.contactName);
            if (!party.contactPhone.isEmpty()) {
                open(QStringLiteral("TelephoneUniversalCommunication"));
                element(QStringLiteral("CompleteNumber"), party.contactPhone);
                close();
            }
            if (!party.contactEmail.isEmpty()) {
                open(QStringLiteral("EmailURIUniversalCommunication"));
                element(QStringLiteral("URIID"), party.contactEmail);
                close();
            }
            close();
        }
        open(QStringLiteral("PostalTradeAddress"));
        if (!party.zip.isEmpty())
            element(QStringLiteral("PostcodeCode"), party.zip);
        if (!party.street.isEmpty())
            element(QStringLiteral("LineOne"), party.street);
        if (!party.secondLine.isEmpty())
            element(QStringLiteral("LineTwo"), party.secondLine);
        if (!party.city.isEmpty())
            element(QStringLiteral("CityName"), party.city);
        // Written without a test, unlike its neighbours, because an address must name its country;
        // Preflight reports a missing one for both parties.
        element(QStringLiteral("CountryID"), party.country);
        if (!party.state.isEmpty())
            element(QStringLiteral("CountrySubDivisionName"), party.state);
        close();
        // The electronic address: the contact's e-mail.
        if (seller && !party.contactEmail.isEmpty()) {
            // The scheme EM marks the address as an e-mail address. The same e-mail therefore
            // appears twice for a seller: in the contact and here.
            open(QStringLiteral("URIUniversalCommunication"));
            xml_.writeStartElement(Ram, QStringLiteral("URIID"));
            xml_.writeAttribute(QStringLiteral("schemeID"), QStringLiteral("EM"));
            xml_.writeCharacters(party.contactEmail);
            xml_.writeEndElement();
            close();
        }
        // One registration per number, told apart by its scheme: FC for the tax number, VA for the
        // VAT identifier. A seller with both gets two, and an empty number writes nothing.
        const auto registration = [&](const QString& scheme, const QString& id) {
            if (id.isEmpty())
                return;
            open(QStringLiteral("SpecifiedTaxRegistration"));
            xml_.writeStartElement(Ram, QStringLiteral("ID"));
            xml_.writeAttribute(QStringLiteral("schemeID"), scheme);
            xml_.writeCharacters(id);
            xml_.writeEndElement();
            close();
        };
        if (seller)
            registration(QStringLiteral("FC"), party.taxNumber);
        registration(QStringLiteral("VA"), party.vatId);
        close();
    }

    // Open to WriteCii, which uses it for elements in other namespaces or with attributes. Both
    // write to the same stream, so their starts and ends must nest as one sequence.
    QXmlStreamWriter xml_;
};

QString Missing(const QString& item) {
    return item;
}
} // namespace

// Case and surrounding spaces do not count, so " factur-x " is FacturX. Any other text, an empty
// one included, means no e-invoice format.
Format FormatNamed(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.compare(QLatin1String("Factur-X"), Qt::CaseInsensitive) == 0)
        return Format::FacturX;
    if (trimmed.compare(QLatin1String("XRechnung"), Qt::CaseInsensitive) == 0)
        return Format::XRechnung;
    return Format::None;
}

// Names the rule set the document claims to follow, which a receiver uses to choose its checks.
// XRechnung has an identifier of its own; the other formats, None included, get that of plain EN
// 16931.
QString GuidelineId(Format format) {
    if (format == Format::XRechnung)
        return QStringLiteral(
            "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    return QStringLiteral("urn:cen.eu:en16931:2017");
}

// Writes an amount with a point, without grouping and independent of the locale, with two to four
// decimals. An amount of 125000 units is 12 whole and 5000 ten-thousandths, so "5000" is cut to
// "50" and the result is "12.50"; -1005 units give "-0.1005".
QString XmlAmount(Money amount) {
    const std::int64_t units = amount.units();
    const bool negative = units < 0;
    // The magnitude as an unsigned number: the lowest value has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    // The padding to four digits carries the place value: 5 units must give "0005", as a bare "5"
    // would read as five tenths.
    QString fraction = QStringLiteral("%1").arg(magnitude % Money::Scale, 4, 10, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) +
           QString::number(magnitude / Money::Scale) + u'.' + fraction;
}

// Works out the sums from the lines and charges alone, the tax per VAT group and not per line. A
// line of 100.00, a charge of 10.00 and an allowance of 5.00, all at 19 %, give a tax basis of
// 105.00, a tax of 19.95 and a grand total of 124.95. The answer is nullopt when a sum overflows
// or no VAT breakdown can be made.
std::optional<Totals> ComputeTotals(const Facts& facts) {
    Totals totals;
    QList<InvoiceTotals::VatPart> parts;
    try {
        for (const Line& line : facts.lines) {
            totals.lineTotal += line.net;
            // An untaxed part goes in with an empty rate, so that a rate text left on it does not
            // reach the breakdown.
            parts.append(
                {line.net, line.category, Taxed(line.category) ? line.rateText : QString()});
        }
        for (const Charge& charge : facts.charges) {
            if (charge.isCharge)
                totals.chargeTotal += charge.amount;
            else
                totals.allowanceTotal += charge.amount;
            // A charge's amount is stored positive and isCharge gives its direction, so an
            // allowance needs the minus here to lower the base of its VAT group.
            parts.append({charge.isCharge ? charge.amount : Money() - charge.amount,
                          charge.category, Taxed(charge.category) ? charge.rateText : QString()});
        }
        totals.taxBasis = totals.lineTotal + totals.chargeTotal - totals.allowanceTotal;
        const auto groups = InvoiceTotals::VatBreakdown(parts);
        if (!groups)
            return std::nullopt;
        totals.groups = *groups;
        for (const InvoiceTotals::VatGroup& group : totals.groups)
            totals.tax += group.tax;
        totals.grandTotal = totals.taxBasis + totals.tax;
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
    return totals;
}

// Writes the XML in one pass from top to bottom. The facts must have passed Preflight: totals that
// cannot be worked out are replaced by zeros here and are not reported.
QByteArray WriteCii(const Facts& facts) {
    const Totals totals = ComputeTotals(facts).value_or(Totals{});
    QByteArray out;
    Writer w(&out);
    QXmlStreamWriter& xml = w.xml_;
    xml.writeStartDocument();
    // Declared before the first start element, the namespaces land on the root and hold for the
    // whole document.
    xml.writeNamespace(Rsm, QStringLiteral("rsm"));
    xml.writeNamespace(Ram, QStringLiteral("ram"));
    xml.writeNamespace(Udt, QStringLiteral("udt"));
    // Only the date of the preceding invoice uses this namespace, and only a credit note has one.
    if (facts.isCreditNote())
        xml.writeNamespace(Qdt, QStringLiteral("qdt"));
    xml.writeStartElement(Rsm, QStringLiteral("CrossIndustryInvoice"));

    xml.writeStartElement(Rsm, QStringLiteral("ExchangedDocumentContext"));
    w.open(QStringLiteral("GuidelineSpecifiedDocumentContextParameter"));
    w.element(QStringLiteral("ID"), GuidelineId(facts.format));
    w.close();
    xml.writeEndElement();

    xml.writeStartElement(Rsm, QStringLiteral("ExchangedDocument"));
    w.element(QStringLiteral("ID"), facts.number);
    // A commercial invoice, or a credit note.
    w.element(QStringLiteral("TypeCode"),
              facts.isCreditNote() ? QStringLiteral("381") : QStringLiteral("380"));
    w.date(QStringLiteral("IssueDateTime"), facts.issueDate);
    for (const QString& note : facts.notes) {
        w.open(QStringLiteral("IncludedNote"));
        w.element(QStringLiteral("Content"), note);
        w.close();
    }
    xml.writeEndElement();

    xml.writeStartElement(Rsm, QStringLiteral("SupplyChainTradeTransaction"));
    for (int i = 0; i < facts.lines.size(); ++i) {
        const Line& line = facts.lines.at(i);
        w.open(QStringLiteral("IncludedSupplyChainTradeLineItem"));
        w.open(QStringLiteral("AssociatedDocumentLineDocument"));
        // The lines are numbered from 1 in the order of the facts; the numbers are not stored
        // anywhere.
        w.element(QStringLiteral("LineID"), QString::number(i + 1));
        w.close();
        w.open(QStringLiteral("SpecifiedTradeProduct"));
        w.element(QStringLiteral("Name"), line.name);
        w.close();
        w.open(QStringLiteral("SpecifiedLineTradeAgreement"));
        w.open(QStringLiteral("NetPriceProductTradePrice"));
        // Price, quantity and net amount are written as the facts hold them. The net is not
        // multiplied out again, so whoever fills a Line must make the three agree.
        w.amount(QStringLiteral("ChargeAmount"), line.unitPrice);
        w.close();
        w.close();
        w.open(QStringLiteral("SpecifiedLineTradeDelivery"));
        xml.writeStartElement(Ram, QStringLiteral("BilledQuantity"));
        xml.writeAttribute(QStringLiteral("unitCode"), line.unitCode);
        xml.writeCharacters(line.quantity);
        xml.writeEndElement();
        w.close();
        w.open(QStringLiteral("SpecifiedLineTradeSettlement"));
        w.open(QStringLiteral("ApplicableTradeTax"));
        w.category(line.category, line.rateText);
        w.close();
        w.open(QStringLiteral("SpecifiedTradeSettlementLineMonetarySummation"));
        w.amount(QStringLiteral("LineTotalAmount"), line.net);
        w.close();
        w.close();
        w.close();
    }

    w.open(QStringLiteral("ApplicableHeaderTradeAgreement"));
    if (!facts.buyerReference.isEmpty())
        w.element(QStringLiteral("BuyerReference"), facts.buyerReference);
    // The last argument tells party which of the two it writes; it must match the role's name.
    w.party(QStringLiteral("SellerTradeParty"), facts.seller, true);
    w.party(QStringLiteral("BuyerTradeParty"), facts.buyer, false);
    if (!facts.orderReference.isEmpty()) {
        w.open(QStringLiteral("BuyerOrderReferencedDocument"));
        w.element(QStringLiteral("IssuerAssignedID"), facts.orderReference);
        w.close();
    }
    w.close();

    // The format demands this element even when there is nothing to say about the delivery, so it
    // is written empty.
    w.open(QStringLiteral("ApplicableHeaderTradeDelivery"));
    w.close();

    w.open(QStringLiteral("ApplicableHeaderTradeSettlement"));
    w.element(QStringLiteral("InvoiceCurrencyCode"), facts.currency);
    // The bank details hang on the IBAN: without one the whole block is left out, and a BIC alone
    // is not written.
    if (!facts.iban.isEmpty()) {
        w.open(QStringLiteral("SpecifiedTradeSettlementPaymentMeans"));
        w.element(QStringLiteral("TypeCode"), QStringLiteral("58")); // SEPA credit transfer
        w.open(QStringLiteral("PayeePartyCreditorFinancialAccount"));
        w.element(QStringLiteral("IBANID"), facts.iban);
        w.close();
        if (!facts.bic.isEmpty()) {
            w.open(QStringLiteral("PayeeSpecifiedCreditorFinancialInstitution"));
            w.element(QStringLiteral("BICID"), facts.bic);
            w.close();
        }
        w.close();
    }
    // One block per VAT group. Their taxes add up to the tax total written further down, as both
    // come from the same Totals.
    for (const InvoiceTotals::VatGroup& group : totals.groups) {
        w.open(QStringLiteral("ApplicableTradeTax"));
        w.amount(QStringLiteral("CalculatedAmount"), group.tax);
        w.element(QStringLiteral("TypeCode"), QStringLiteral("VAT"));
        // Zero is a rate of tax and not an exemption, so a zero-rated group carries no reason.
        if (!Taxed(group.category) && group.category != VatCategory::Zero)
            w.element(QStringLiteral("ExemptionReason"), facts.exemptionReason);
        w.amount(QStringLiteral("BasisAmount"), group.base);
        w.element(QStringLiteral("CategoryCode"),
                  QString(InvoiceTotals::CategoryCode(group.category)));
        // The same rule as in Writer::category: a group outside VAT has no rate element at all,
        // not a rate of 0.
        if (group.category != VatCategory::Outside)
            w.element(QStringLiteral("RateApplicablePercent"),
                      Taxed(group.category) ? RateNumber(group.rateText) : QStringLiteral("0"));
        w.close();
    }
    for (const Charge& charge : facts.charges) {
        w.open(QStringLiteral("SpecifiedTradeAllowanceCharge"));
        // The indicator alone tells a surcharge from a deduction; the amount that follows is
        // positive in both cases. A credit of 15.00 is written as "false" with 15.00, not with
        // -15.00.
        w.open(QStringLiteral("ChargeIndicator"));
        xml.writeTextElement(Udt, QStringLiteral("Indicator"),
                             charge.isCharge ? QStringLiteral("true") : QStringLiteral("false"));
        w.close();
        w.amount(QStringLiteral("ActualAmount"), charge.amount);
        w.element(QStringLiteral("Reason"), charge.reason);
        w.open(QStringLiteral("CategoryTradeTax"));
        w.category(charge.category, charge.rateText);
        w.close();
        w.close();
    }
    // The block appears when there are terms, a due date or both. A credit note has no due date
    // and gets it through its terms.
    if (!facts.paymentTerms.isEmpty() || facts.dueDate.isValid()) {
        w.open(QStringLiteral("SpecifiedTradePaymentTerms"));
        if (!facts.paymentTerms.isEmpty())
            w.element(QStringLiteral("Description"), facts.paymentTerms);
        if (facts.dueDate.isValid())
            w.date(QStringLiteral("DueDateDateTime"), facts.dueDate);
        w.close();
    }
    w.open(QStringLiteral("SpecifiedTradeSettlementHeaderMonetarySummation"));
    w.amount(QStringLiteral("LineTotalAmount"), totals.lineTotal);
    // The two optional sums are left out when zero, while the others are always written. The basis
    // is the line total plus charges less allowances, so the reader can add up what is shown.
    if (!totals.chargeTotal.isZero())
        w.amount(QStringLiteral("ChargeTotalAmount"), totals.chargeTotal);
    if (!totals.allowanceTotal.isZero())
        w.amount(QStringLiteral("AllowanceTotalAmount"), totals.allowanceTotal);
    w.amount(QStringLiteral("TaxBasisTotalAmount"), totals.taxBasis);
    // Written by hand because this sum must name its currency in an attribute.
    xml.writeStartElement(Ram, QStringLiteral("TaxTotalAmount"));
    xml.writeAttribute(QStringLiteral("currencyID"), facts.currency);
    xml.writeCharacters(XmlAmount(totals.tax));
    xml.writeEndElement();
    w.amount(QStringLiteral("GrandTotalAmount"), totals.grandTotal);
    // Nothing is counted as paid in advance, so the amount due is the grand total.
    w.amount(QStringLiteral("DuePayableAmount"), totals.grandTotal);
    w.close();
    // Comes after the sums because the format puts the reference to an earlier invoice there.
    if (facts.isCreditNote()) {
        w.open(QStringLiteral("InvoiceReferencedDocument"));
        w.element(QStringLiteral("IssuerAssignedID"), facts.precedingNumber);
        // The number alone is enough for the reference; the date is added when it is known.
        if (facts.precedingDate.isValid()) {
            w.open(QStringLiteral("FormattedIssueDateTime"));
            xml.writeStartElement(Qdt, QStringLiteral("DateTimeString"));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("102"));
            xml.writeCharacters(DateText(facts.precedingDate));
            xml.writeEndElement();
            w.close();
        }
        w.close();
    }
    w.close(); // settlement

    xml.writeEndElement(); // transaction
    xml.writeEndElement(); // invoice
    xml.writeEndDocument();
    return out;
}

// The names, addresses and invoice number come from the print data, so that the e-invoice says
// what the paper says; the lines and their VAT come from the draft, and the bank, contact and tax
// details from the settings. `draft` and `data` must therefore describe the same invoice. Nothing
// is refused here: gaps stay empty for Preflight to report.
Facts FactsOf(const InvoiceDraft& draft, const InvoicePrintData& data,
              const InvoiceSettings& settings, const QString& currency, int currencyDecimals) {
    const BusinessDetailsRecord& details = settings.details;
    Facts f;
    f.format = FormatNamed(details.Format);
    f.number = data.invoiceNumber.trimmed();
    f.issueDate = data.date;
    f.dueDate = DueDateOf(details, data.date);
    // Counted back from the due date, so that the terms and the date cannot disagree: an invoice
    // of 2 March due on 16 March gives 14 days.
    const qint64 days = f.dueDate.isValid() ? data.date.daysTo(f.dueDate) : 0;
    // A discount takes the place of the plain payment sentence, but the due date stays in the
    // facts and is written beside it. The amount is in the XML form with the currency code, not in
    // the locale's form.
    if (!data.exact.discount.isZero())
        f.paymentTerms = QStringLiteral("Deduct a discount of %1 %2 if paid in %3 days")
                             .arg(XmlAmount(data.exact.discount), currency, data.discountDays);
    else if (f.dueDate.isValid())
        f.paymentTerms = QStringLiteral("Payable within %1 days").arg(days);
    f.currency = currency;
    f.currencyDecimals = currencyDecimals;
    // The customer's buyer reference (for public buyers the Leitweg-ID); for XRechnung, without
    // one, the reference typed on the invoice.
    f.buyerReference = data.customerBuyerReference.trimmed();
    if (f.buyerReference.isEmpty() && f.format == Format::XRechnung)
        f.buyerReference = data.reference.trimmed();
    // The typed reference is the order reference in either format, even when it has just served as
    // the buyer reference too.
    f.orderReference = data.reference.trimmed();

    f.seller.name = data.business.Name.trimmed();
    f.seller.street = data.business.Address.trimmed();
    f.seller.secondLine = data.business.POBox.trimmed();
    f.seller.city = data.business.City.trimmed();
    f.seller.state = data.business.St.trimmed();
    f.seller.zip = data.business.Zip.trimmed();
    f.seller.country = details.Country;
    f.seller.vatId = details.VatId;
    f.seller.taxNumber = details.TaxNumber;
    f.seller.legalId = details.LegalId.trimmed();
    f.seller.contactName = details.ContactName;
    f.seller.contactPhone = details.ContactPhone;
    f.seller.contactEmail = details.ContactEmail;

    f.buyer.name = data.customerName.trimmed();
    f.buyer.street = data.customerStreet.trimmed();
    f.buyer.secondLine = data.customerSecondLine.trimmed();
    f.buyer.city = data.customerCity.trimmed();
    f.buyer.state = data.customerState.trimmed();
    f.buyer.zip = data.customerZip.trimmed();
    // A customer without a country of its own is taken to be in the seller's.
    f.buyer.country =
        data.customerCountry.isEmpty() ? details.Country : data.customerCountry.trimmed();
    f.buyer.vatId = data.customerVatId.trimmed();

    f.iban = details.Iban;
    f.bic = details.Bic;
    f.exemptionReason = details.ExemptionReason.trimmed();
    // Only the category outside VAT has a ready reason. For any other untaxed category an empty
    // reason stays empty, and Preflight asks for it where one is needed.
    if (f.exemptionReason.isEmpty() && settings.tax.untaxed == VatCategory::Outside)
        f.exemptionReason = QStringLiteral("Not subject to VAT");

    // The parts in the draft's order: each line, then labor, shipping and the charge or credit.
    const QList<InvoiceTotals::VatPart> parts = draft.VatParts(settings.tax);
    // An index past the end gives an empty part, whose base of zero means that no charge is added
    // for it below.
    const auto part = [&](int i) {
        return i < parts.size() ? parts.at(i) : InvoiceTotals::VatPart{};
    };
    // The draft counts its lines from 1 and the parts count from 0, hence the row - 1.
    for (int row = 1; row <= draft.LineCount(); ++row) {
        const InvoiceDraft::Line& line = draft.LineAt(row);
        const InvoiceTotals::VatPart p = part(row - 1);
        // The quantity as a plain number: the draft read it as a whole number.
        const auto count = InvoiceTotals::QuantityOf(line.quantity);
        // When the quantity cannot be read as a number, its text goes in as typed. C62 is the unit
        // code for a plain piece.
        f.lines.append({count ? QString::number(*count) : line.quantity, QStringLiteral("C62"),
                        line.description.trimmed(), line.exactPrice, line.exactExtension,
                        p.category, p.rateText});
    }
    // The place of labor in the parts: after three lines labor is part 3, shipping part 4 and the
    // misc amount part 5. The fixed offsets below depend on VatParts keeping these places.
    const int extra = draft.LineCount();
    const Money labor = draft.AcceptedLabor();
    // Labor becomes a line of its own, not a charge. With hours it is stated in hours (HUR) at the
    // hourly rate: 2 hours at 40.00 with a net of 80.00. Without hours it is one piece at the
    // whole amount, so that quantity times price still gives the net.
    if (!labor.isZero()) {
        const InvoiceTotals::VatPart p = part(extra);
        if (!draft.LaborHours().isEmpty())
            f.lines.append({draft.LaborHours(), QStringLiteral("HUR"), QStringLiteral("Labor"),
                            draft.LaborRate(), labor, p.category, p.rateText});
        else
            f.lines.append({QStringLiteral("1"), QStringLiteral("C62"), QStringLiteral("Labor"),
                            labor, labor, p.category, p.rateText});
    }
    const InvoiceTotals::VatPart ship = part(extra + 1);
    // Shipping has no item to sell, so it becomes a charge on the whole invoice. Its amount is
    // taken from the VAT part, which keeps it the same as the base that is taxed.
    if (!ship.base.isZero())
        f.charges.append({true, ship.base, QStringLiteral("Shipping and handling"), ship.category,
                          ship.rateText});
    const InvoiceTotals::VatPart misc = part(extra + 2);
    if (!misc.base.isZero()) {
        // The sign moves into the flag: -15.00 becomes an allowance of 15.00 named "Credit", and
        // 15.00 a charge of 15.00. ComputeTotals puts the minus back when it adds up.
        if (misc.base.isNegative())
            f.charges.append({false, Money() - misc.base, QStringLiteral("Credit"), misc.category,
                              misc.rateText});
        else
            f.charges.append({true, misc.base, QStringLiteral("Miscellaneous charge"),
                              misc.category, misc.rateText});
    }
    return f;
}

namespace {
// The keys are the stored form and must match those in PartyOf. A renamed key would make records
// already stored read as empty at that place, without an error.
QJsonObject PartyJson(const Party& p) {
    return {{"name", p.name},
            {"street", p.street},
            {"second", p.secondLine},
            {"city", p.city},
            {"zip", p.zip},
            {"state", p.state},
            {"country", p.country},
            {"vat", p.vatId},
            {"tax", p.taxNumber},
            {"legal", p.legalId},
            {"contact", p.contactName},
            {"phone", p.contactPhone},
            {"email", p.contactEmail}};
}
// A key that is missing or holds no text gives an empty field, so a damaged party shows up only as
// a gap that Preflight may report.
Party PartyOf(const QJsonObject& o) {
    Party p;
    p.name = o.value("name").toString();
    p.street = o.value("street").toString();
    p.secondLine = o.value("second").toString();
    p.city = o.value("city").toString();
    p.zip = o.value("zip").toString();
    p.state = o.value("state").toString();
    p.country = o.value("country").toString();
    p.vatId = o.value("vat").toString();
    p.taxNumber = o.value("tax").toString();
    p.legalId = o.value("legal").toString();
    p.contactName = o.value("contact").toString();
    p.contactPhone = o.value("phone").toString();
    p.contactEmail = o.value("email").toString();
    return p;
}
// Amounts as decimal text of whole ten-thousandths: exact past 2^53.
QString UnitsText(Money m) {
    // 12.50 is stored as "125000".
    return QString::number(qint64(m.units()));
}
std::optional<Money> UnitsOf(const QJsonValue& v) {
    bool ok = false;
    // The value must be a JSON string. A JSON number gives an empty text here, which does not
    // convert, and so counts as damaged.
    const qint64 units = v.toString().toLongLong(&ok);
    return ok ? std::optional<Money>(Money::fromUnits(units)) : std::nullopt;
}
// The enum's number is what is stored, so the order of VatCategory must not change once facts have
// been saved. Outside must stay the highest value, as CategoryOf takes it as the upper limit.
int CategoryNumber(VatCategory c) {
    return static_cast<int>(c);
}
std::optional<VatCategory> CategoryOf(const QJsonValue& v) {
    // A missing or non-numeric category becomes -1 and is refused by the same range test.
    const int n = v.toInt(-1);
    if (n < 0 || n > CategoryNumber(VatCategory::Outside))
        return std::nullopt;
    return static_cast<VatCategory>(n);
}
} // namespace

// Stores the facts but not their totals, which ComputeTotals works out again from the lines and
// charges. A date that is not set is stored as an empty text and comes back as not set.
QByteArray FactsToJson(const Facts& f) {
    QJsonArray lines, charges;
    for (const Line& l : f.lines)
        lines.append(QJsonObject{{"qty", l.quantity},
                                 {"unit", l.unitCode},
                                 {"name", l.name},
                                 {"price", UnitsText(l.unitPrice)},
                                 {"net", UnitsText(l.net)},
                                 {"cat", CategoryNumber(l.category)},
                                 {"rate", l.rateText}});
    for (const Charge& c : f.charges)
        charges.append(QJsonObject{{"charge", c.isCharge},
                                   {"amount", UnitsText(c.amount)},
                                   {"reason", c.reason},
                                   {"cat", CategoryNumber(c.category)},
                                   {"rate", c.rateText}});
    const QJsonObject o{{"format", static_cast<int>(f.format)},
                        {"number", f.number},
                        {"issued", f.issueDate.toString(Qt::ISODate)},
                        {"due", f.dueDate.toString(Qt::ISODate)},
                        {"terms", f.paymentTerms},
                        {"notes", QJsonArray::fromStringList(f.notes)},
                        {"currency", f.currency},
                        {"decimals", f.currencyDecimals},
                        {"buyerRef", f.buyerReference},
                        {"orderRef", f.orderReference},
                        {"seller", PartyJson(f.seller)},
                        {"buyer", PartyJson(f.buyer)},
                        {"lines", lines},
                        {"charges", charges},
                        {"exemption", f.exemptionReason},
                        {"iban", f.iban},
                        {"bic", f.bic}};
    QJsonObject out = o;
    // The two keys exist only in a credit note's record. For an invoice FactsFromJson finds
    // neither and leaves the preceding number empty and its date unset.
    if (f.isCreditNote()) {
        out.insert("credits", f.precedingNumber);
        out.insert("creditsDate", f.precedingDate.toString(Qt::ISODate));
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Strict where a wrong value would change the invoice's amounts or format, lenient with texts and
// dates. One unreadable amount or category refuses the whole record, so that no invoice comes back
// with a line less; a missing text just stays empty.
std::optional<Facts> FactsFromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Facts f;
    const int format = o.value("format").toInt(-1);
    // The format is stored as its enum number too, so XRechnung must stay the highest value and
    // the order must not change.
    if (format < 0 || format > static_cast<int>(Format::XRechnung))
        return std::nullopt;
    f.format = static_cast<Format>(format);
    f.number = o.value("number").toString();
    f.issueDate = QDate::fromString(o.value("issued").toString(), Qt::ISODate);
    f.dueDate = QDate::fromString(o.value("due").toString(), Qt::ISODate);
    f.paymentTerms = o.value("terms").toString();
    for (const QJsonValue& v : o.value("notes").toArray())
        f.notes << v.toString();
    f.currency = o.value("currency").toString();
    // A record without its decimals is taken to have two.
    f.currencyDecimals = o.value("decimals").toInt(2);
    f.buyerReference = o.value("buyerRef").toString();
    f.orderReference = o.value("orderRef").toString();
    f.seller = PartyOf(o.value("seller").toObject());
    f.buyer = PartyOf(o.value("buyer").toObject());
    for (const QJsonValue& v : o.value("lines").toArray()) {
        const QJsonObject l = v.toObject();
        const auto price = UnitsOf(l.value("price"));
        const auto net = UnitsOf(l.value("net"));
        const auto cat = CategoryOf(l.value("cat"));
        if (!price || !net || !cat)
            return std::nullopt;
        f.lines.append({l.value("qty").toString(), l.value("unit").toString(),
                        l.value("name").toString(), *price, *net, *cat,
                        l.value("rate").toString()});
    }
    for (const QJsonValue& v : o.value("charges").toArray()) {
        const QJsonObject c = v.toObject();
        const auto amount = UnitsOf(c.value("amount"));
        const auto cat = CategoryOf(c.value("cat"));
        if (!amount || !cat)
            return std::nullopt;
        f.charges.append({c.value("charge").toBool(), *amount, c.value("reason").toString(), *cat,
                          c.value("rate").toString()});
    }
    f.exemptionReason = o.value("exemption").toString();
    f.iban = o.value("iban").toString();
    f.bic = o.value("bic").toString();
    f.precedingNumber = o.value("credits").toString();
    f.precedingDate = QDate::fromString(o.value("creditsDate").toString(), Qt::ISODate);
    return f;
}

// Everything not set here is the invoice's: format, parties, lines, charges, bank details and
// exemption reason. The amounts keep their signs, because WriteCii marks the document as type 381
// and that alone makes them a credit. A negated amount here would turn the credit round again.
Facts CreditNoteFacts(const Facts& invoice, const QString& number, const QDate& date,
                      const QString& terms) {
    Facts credit = invoice;
    credit.number = number;
    credit.issueDate = date;
    credit.dueDate = QDate();
    // The amount is owed to the buyer: the terms say what it credits (a due payable amount needs
    // a due date or terms).
    credit.paymentTerms = terms;
    credit.precedingNumber = invoice.number;
    credit.precedingDate = invoice.issueDate;
    return credit;
}

// Collects every problem instead of stopping at the first, so that the user can mend them in one
// go; an empty list means that WriteCii may run. `paper` is optional: with it the totals are also
// compared with those on the printed invoice, while CreditNote::Make checks its facts without it.
QList<Problem> Preflight(const Facts& facts, const InvoicePrintData* paper) {
    QList<Problem> problems;
    // Adds a problem when the condition does not hold; `where` names the window and box in which
    // the user can put it right.
    const auto need = [&](bool ok, const QString& item, const QString& where) {
        if (!ok)
            problems.append({Missing(item), where});
    };
    const QString identity = QStringLiteral("Setup, Business Info: ");
    const QString details = QStringLiteral("Setup, European Details: ");
    const QString customer = QStringLiteral("Customer window: ");
    const Party& seller = facts.seller;
    need(!seller.name.trimmed().isEmpty(), QStringLiteral("the seller's name"),
         identity + QStringLiteral("Company Name"));
    // Either address line is enough, so a seller with only a PO box passes.
    need(!seller.street.trimmed().isEmpty() || !seller.secondLine.trimmed().isEmpty(),
         QStringLiteral("the seller's address"), identity + QStringLiteral("Street Address"));
    need(!seller.city.trimmed().isEmpty(), QStringLiteral("the seller's city"),
         identity + QStringLiteral("City"));
    need(!seller.zip.trimmed().isEmpty(), QStringLiteral("the seller's postcode"),
         identity + QStringLiteral("Zip Code"));
    need(!seller.country.isEmpty(), QStringLiteral("the seller's country"),
         details + QStringLiteral("Country"));
    need(!seller.vatId.isEmpty() || !seller.taxNumber.isEmpty(),
         QStringLiteral("the seller's VAT identifier or tax number"),
         details + QStringLiteral("VAT ID or Tax Number"));
    // Without a VAT identifier the buyer knows the seller by its trade register entry.
    need(!seller.vatId.isEmpty() || !seller.legalId.isEmpty(),
         QStringLiteral("the seller's trade register number (no VAT identifier)"),
         details + QStringLiteral("Legal Registration"));
    need(!facts.buyer.name.trimmed().isEmpty(), QStringLiteral("the customer's name"),
         customer + QStringLiteral("Name"));
    need(!facts.buyer.country.isEmpty(), QStringLiteral("the customer's country"),
         customer + QStringLiteral("Country"));
    need(!facts.lines.isEmpty(), QStringLiteral("at least one invoice line"),
         QStringLiteral("Invoice window: Post to Invoice"));

    // Flags for the whole invoice: ten lines with the same fault give one problem in the list, not
    // ten.
    bool rateMissing = false, outside = false, other = false, untaxed = false;
    bool subUnit = false;
    // Money::Scale is 10000 units to one whole, so a cent is 100. An amount of 12.34 has 123400
    // units and leaves no remainder; 12.345 has 123450, leaves 50 and is reported.
    const std::int64_t unit = Money::Scale / 100; // one cent
    // Looks at one line or charge and sets the flags that apply. Each part sets either `outside`
    // or `other`, so both are set only when the invoice mixes the two. The net amounts are tested
    // for whole cents, but the unit prices are not: they may have finer decimals.
    const auto look = [&](VatCategory category, const QString& rateText, Money amount) {
        if (Taxed(category) && rateText.trimmed().isEmpty())
            rateMissing = true;
        (category == VatCategory::Outside ? outside : other) = true;
        if (category == VatCategory::Exempt || category == VatCategory::Outside)
            untaxed = true;
        if (amount.units() % unit != 0)
            subUnit = true;
    };
    for (const Line& line : facts.lines)
        look(line.category, line.rateText, line.net);
    for (const Charge& charge : facts.charges)
        look(charge.category, charge.rateText, charge.amount);
    need(!rateMissing, QStringLiteral("a VAT rate for every taxed part"),
         QStringLiteral("Setup, Options: the tax rate, or European Details: Reduced VAT Rate (%)"));
    need(!untaxed || !facts.exemptionReason.trimmed().isEmpty(),
         QStringLiteral("the exemption reason of the untaxed parts"),
         details + QStringLiteral("Exemption Reason"));
    // EN 16931 lets the category O stand only alone, so one shipping charge with a taxed category
    // is enough to cause this conflict.
    need(!(outside && other),
         QStringLiteral("\"not subject to VAT\" (O) beside another VAT category"),
         details + QStringLiteral("Untaxed Parts (category)"));
    need(!(outside && !facts.buyer.vatId.isEmpty()),
         QStringLiteral("\"not subject to VAT\" (O) with a customer VAT identifier"),
         customer + QStringLiteral("VAT ID"));
    // Taken with the checks further up, a seller outside VAT needs both a tax number and a
    // register number: the VAT identifier that could replace either is ruled out here.
    need(!(outside && !seller.vatId.isEmpty()),
         QStringLiteral("\"not subject to VAT\" (O) with a seller VAT identifier"),
         details + QStringLiteral("Untaxed Parts (category) or VAT ID"));
    // A currency with three decimals could not be stated in whole cents, and the XML names the
    // currency by its three-letter code.
    need(facts.currencyDecimals <= 2 && facts.currency.size() == 3,
         QStringLiteral("a currency of at most two decimals"),
         QStringLiteral("the system's locale"));
    need(!subUnit, QStringLiteral("amounts in whole cents"), QStringLiteral("Invoice window"));
    // The same calculation that WriteCii uses. Reporting its failure here is what keeps the zeros
    // it would write in that case out of a document.
    const auto totals = ComputeTotals(facts);
    need(totals.has_value(), QStringLiteral("totals that fit the money type"),
         QStringLiteral("Invoice window"));
    // The paper and the XML must state the same tax and total to the last unit: 19.95 on paper
    // against 19.96 here is a problem. Without totals there is nothing to compare, and that has
    // been reported just above.
    if (paper && totals)
        need(totals->tax == paper->exact.tax && totals->grandTotal == paper->exact.grandTotal,
             QStringLiteral("a tax worked out per VAT rate (the paper's tax differs)"),
             details + QStringLiteral("Country or VAT ID"));
    // What the German XRechnung asks for beyond EN 16931; the other formats may leave these boxes
    // empty.
    if (facts.format == Format::XRechnung) {
        need(!facts.buyerReference.trimmed().isEmpty(),
             QStringLiteral("the buyer reference (Leitweg-ID)"),
             QStringLiteral(
                 "Customer window: the buyer reference, or the invoice's PO or Reference"));
        need(!seller.contactName.isEmpty(), QStringLiteral("the seller's contact name"),
             details + QStringLiteral("Contact Name"));
        need(!seller.contactPhone.isEmpty(), QStringLiteral("the seller's contact telephone"),
             details + QStringLiteral("Contact Phone"));
        need(!seller.contactEmail.isEmpty(), QStringLiteral("the seller's contact e-mail"),
             details + QStringLiteral("Contact E-mail"));
        need(!facts.iban.isEmpty(), QStringLiteral("an IBAN"), details + QStringLiteral("IBAN"));
        need(!facts.buyer.city.trimmed().isEmpty(), QStringLiteral("the customer's city"),
             customer + QStringLiteral("City"));
        need(!facts.buyer.zip.trimmed().isEmpty(), QStringLiteral("the customer's postcode"),
             customer + QStringLiteral("Zip code"));
    }
    return problems;
}

// Puts all problems into one message, a line for each, such as "- the seller's city (Setup,
// Business Info: City)". It is meant for a list that is not empty, as its first sentence already
// says that the e-invoice failed.
QString PreflightMessage(const QList<Problem>& problems) {
    QString text = QStringLiteral("The e-invoice cannot be made; no number was used. Missing or in "
                                  "conflict:");
    // Both texts go into one arg call, so a percent sign in them, as in "Reduced VAT Rate (%)", is
    // never taken for a place to fill.
    for (const Problem& problem : problems)
        text += QStringLiteral("\n- %1 (%2)").arg(problem.item, problem.where);
    return text;
}
} // namespace EInvoice
