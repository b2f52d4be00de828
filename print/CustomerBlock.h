#pragma once
// The customer block that the invoice window shows, built from the customer window's boxes.
#include <QList>
#include <QString>

struct CustomerFields {
    QString name, street, po, city, st, zip, tel;
    // For invoices within Europe, all optional: the customer's country (ISO 3166-1 alpha-2), VAT
    // identifier (with its country prefix) and the reference the buyer asked to be quoted.
    QString country{}, vatId{}, buyerReference{};
};

// Why the customer's country or VAT identifier cannot be kept, each naming its box ("country",
// "vatId"); none when both can. Read by the same rules as the business's own
// (TaxIdentifiers); an empty box is never refused.
struct CustomerRefusal {
    QString field;
    QString message;
};
QList<CustomerRefusal> CustomerDetailsRefusals(const CustomerFields& fields);
// The fields with the country and VAT identifier in their kept form (upper case, no spaces), the
// buyer reference trimmed; the seven boxes as typed.
CustomerFields NormalisedCustomer(const CustomerFields& fields);
// The line the paper prints below the customer's address when a VAT identifier is given.
QString CustomerVatLine(const QString& vatId);

// The customer's place line: the city and the state joined by afterCity, then a blank and the zip.
// A side left empty takes its joining text with it, so a customer abroad with no state reads
// "Hamburg 20095", not "Hamburg,"; all three empty give an empty line. The texts are kept as given.
QString CustomerPlaceLine(const QString& city, const QString& st, const QString& zip,
                          QStringView afterCity);

// CR LF, name, street, the second address line when typed, "city,st zip", the telephone, and
// the VAT identifier's line where one is given.
QString BuildCustomerBlockText(const CustomerFields& fields);
