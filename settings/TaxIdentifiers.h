#pragma once
// The readers of the identifiers a European invoice carries: the country code, the IBAN, the
// BIC and the VAT identifier. Each answers the identifier in its written form (upper case, no
// spaces) or why it is refused, as one sentence a message can show.
#include <QString>
#include <QStringList>

namespace TaxIdentifiers {

struct Reading {
    QString value;  // the identifier as kept: upper case, spaces taken out
    QString reason; // empty when the text is an identifier of its kind
    bool ok() const { return reason.isEmpty(); }
};

// Every ISO 3166-1 alpha-2 code this system knows, sorted.
const QStringList& CountryCodes();
// A country code: two letters of the list (any case).
Reading ReadCountry(const QString& text);
// An IBAN: its country's code and length, then the check digits that make the whole number
// leave 1 when divided by 97. Spaces between the groups are allowed.
Reading ReadIban(const QString& text);
// The length of an IBAN of that country, 0 when the country has none.
int IbanLength(const QString& country);
// A BIC: four letters (the bank), a country code, two letters or digits (the place) and
// optionally three more (the branch).
Reading ReadBic(const QString& text);
// A VAT identifier: the prefix of a country (EL for Greece, XI for Northern Ireland), then
// two to thirteen letters or digits. Spaces, dots and hyphens between them are allowed.
Reading ReadVatId(const QString& text);
// The VAT prefix of a country: its code, but EL for GR.
QString VatPrefixOf(const QString& country);

// An IBAN in groups of four, as it is printed ("DE89 3704 0044 0532 0130 00").
QString GroupedIban(const QString& iban);

} // namespace TaxIdentifiers
