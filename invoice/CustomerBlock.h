#pragma once
// The customer block that the invoice window shows, built from the customer window's boxes.
#include <QString>

struct CustomerFields {
    QString name, street, po, city, st, zip, tel;
};

// CR LF, name, street, the second address line when typed, "city,st zip", the telephone.
QString BuildCustomerBlockText(const CustomerFields& fields);
