#include "print/CustomerBlock.h"

#include "app/TrimSpaces.h"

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
    return block;
}
