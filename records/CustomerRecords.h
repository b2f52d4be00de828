#pragma once
// The remembered customers: after each confirmed print the customer window's seven boxes are
// kept in "Invoices/customers.csv" below the program folder (RFC 4180, UTF-8, a header line
// first), one record per customer, the most recently printed first. Two names are the same
// customer when they are equal ignoring case and surrounding spaces; the newest boxes win.
#include "print/CustomerBlock.h"
#include "records/InvoiceJournal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CustomerRecords {

inline const QString FileName = QStringLiteral("/Invoices/customers.csv");
// The file's columns, its header line: the seven boxes and the day of the last print.
QStringList Header();
InvoiceJournal::CsvDataFile CustomerFile();

// The typing limits of the customer window's boxes (0: none), in the order of CustomerFields.
inline constexpr int NameLength = 30;
inline constexpr int StreetLength = 35;
inline constexpr int POLength = 35;
inline constexpr int CityLength = 0;
inline constexpr int StLength = 2;
inline constexpr int ZipLength = 10;
inline constexpr int TelLength = 12;
// The boxes for invoices within Europe: a VAT identifier with room for the spaces, dots and
// hyphens it may be written with, and the buyer's reference.
inline constexpr int VatIdLength = 20;
inline constexpr int BuyerReferenceLength = 60;

struct CustomerRecord {
    CustomerFields fields;
    QDate lastUsed;
};

// The name by which customers are told apart: without surrounding spaces, case ignored.
QString NameKey(const QString& name);

class CustomerList {
public:
    // Most recently used first.
    const QList<CustomerRecord>& records() const { return records_; }
    // Keeps the boxes of a printed customer as the most recent record, replacing the one of the
    // same name. A customer without a name is not kept (answers false).
    bool Remember(const CustomerFields& fields, const QDate& used);
    // Forgets the customer of this name; false when there is none.
    bool Forget(const QString& name);
    // The positions of the records whose name contains the text (case ignored, surrounding
    // spaces of the text ignored), most recently used first; none for an empty text.
    QList<qsizetype> Matching(const QString& text) const;

    // The file's contents: the header and one record per customer.
    QByteArray ToCsv() const;
    // The list from the file's records (the header first); nullopt with the reason when a record
    // does not fit the boxes: a field longer than its box takes, a line break or another control
    // character, a day that is no ISO date. Should a name occur twice, its first (most recent)
    // record counts.
    static std::optional<CustomerList> FromRecords(const QList<QStringList>& records,
                                                   QString* fault);

private:
    QList<CustomerRecord> records_;
};

// The remembered customers as the file holds them; none when there is no file. A file that
// cannot be read is kept aside as "customers unreadable.csv" with a message, and the list
// starts empty.
CustomerList LoadCustomers();
// Writes the list whole, atomically, making the Invoices folder when it is missing. Throws
// LorvexFailure when it cannot be written.
void SaveCustomers(const CustomerList& list);
// The remembered customers whose name contains the text (case ignored, surrounding spaces of the
// text ignored), most recently used first, at most `limit`: a query of the invoice store, where
// they live since it moved in customers.csv; the file's list where no store is open.
QList<CustomerFields> OfferedCustomers(const QString& text, int limit = 200);
// Forgets the remembered customer of this name in the invoice store (in the file where no store
// is open). Throws LorvexFailure when it cannot be written.
void ForgetRememberedCustomer(const QString& name);

} // namespace CustomerRecords
