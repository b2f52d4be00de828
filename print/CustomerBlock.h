#pragma once
// The customer block that the invoice window shows, built from the customer window's boxes.
#include <QString>

struct CustomerFields {
    QString name, street, po, city, st, zip, tel;
};

// The customer's place line: the city and the state joined by afterCity, then a blank and the zip.
// A side left empty takes its joining text with it, so a customer abroad with no state reads
// "Hamburg 20095", not "Hamburg,"; all three empty give an empty line. The texts are kept as given.
QString CustomerPlaceLine(const QString& city, const QString& st, const QString& zip,
                          QStringView afterCity);

// CR LF, name, street, the second address line when typed, "city,st zip", the telephone.
QString BuildCustomerBlockText(const CustomerFields& fields);
