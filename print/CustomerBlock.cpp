#include "print/CustomerBlock.h"

#include "app/TrimSpaces.h"
#include "settings/TaxIdentifiers.h"

QString CustomerPlaceLine(const QString& city, const QString& st, const QString& zip,
                          QStringView afterCity) {
    // A side of blanks only counts as empty: it would otherwise leave a dangling comma.
    const auto filled = [](const QString& text) { return !TrimSpaces(text).isEmpty(); };
    QString line;
    if (filled(city))
        line = city;
    if (filled(st)) {
        if (!line.isEmpty())
            line += afterCity;
        line += st;
    }
    if (filled(zip)) {
        if (!line.isEmpty())
            line += u' ';
        line += zip;
    }
    return line;
}

QString BuildCustomerBlockText(const CustomerFields& fields) {
    const QString lineEnd = QStringLiteral("\r\n");
    QString block = lineEnd;
    block += TrimSpaces(fields.name) + lineEnd;
    block += TrimSpaces(fields.street) + lineEnd;
    // The second address line is left out only when nothing at all was typed; a box of spaces
    // still gives its (empty) line.
    if (!fields.po.isEmpty())
        block += TrimSpaces(fields.po) + lineEnd;
    // City and state exactly as typed; no space after the comma.
    block += CustomerPlaceLine(fields.city, fields.st, TrimSpaces(fields.zip), u",") + lineEnd;
    block += fields.tel;
    // The buyer's VAT identifier, only where one is given, on a line of its own.
    if (!fields.vatId.isEmpty())
        block += lineEnd + CustomerVatLine(fields.vatId);
    return block;
}

QList<CustomerRefusal> CustomerDetailsRefusals(const CustomerFields& fields) {
    QList<CustomerRefusal> refusals;
    const auto check = [&refusals](const char* field, const QString& name, const QString& value,
                                   TaxIdentifiers::Reading (*reader)(const QString&)) {
        if (value.trimmed().isEmpty())
            return;
        const TaxIdentifiers::Reading reading = reader(value);
        if (!reading.ok())
            refusals.append({QLatin1String(field), name + QStringLiteral(": ") + reading.reason});
    };
    check("country", QStringLiteral("Country"), fields.country, TaxIdentifiers::ReadCountry);
    check("vatId", QStringLiteral("VAT identifier"), fields.vatId, TaxIdentifiers::ReadVatId);
    return refusals;
}

CustomerFields NormalisedCustomer(const CustomerFields& fields) {
    CustomerFields result = fields;
    const auto identifier = [](QString& value, TaxIdentifiers::Reading (*reader)(const QString&)) {
        if (value.trimmed().isEmpty()) {
            value.clear();
            return;
        }
        const TaxIdentifiers::Reading reading = reader(value);
        if (reading.ok())
            value = reading.value;
    };
    identifier(result.country, TaxIdentifiers::ReadCountry);
    identifier(result.vatId, TaxIdentifiers::ReadVatId);
    result.buyerReference = TrimSpaces(fields.buyerReference);
    return result;
}

QString CustomerVatLine(const QString& vatId) {
    return QStringLiteral("VAT ID: ") + vatId;
}
