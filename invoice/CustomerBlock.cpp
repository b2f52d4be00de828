#include "invoice/CustomerBlock.h"

#include "invoice/TrimSpaces.h"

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
    block += fields.city + u',' + fields.st + u' ' + TrimSpaces(fields.zip) + lineEnd;
    block += fields.tel;
    return block;
}
