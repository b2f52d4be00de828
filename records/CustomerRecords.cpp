/*
 * Keeps a list of customers in memory, newest first and with one record per name key, and moves it
 * to and from a CSV file. Loading passes the raw records through FromRecords and sets the whole
 * file aside when one of them does not fit; saving writes the whole list again. The two functions
 * at the end use the invoice store when one is open and turn to the file's list only without it,
 * so the two sources are never mixed in one call.
 */
#include "records/CustomerRecords.h"

#include "app/FileRoutines.h"
#include "app/Services.h"
#include "app/TrimSpaces.h"
#include "records/ProgramStore.h"

#include <QFileInfo>
#include <QSet>
#include <array>

namespace CustomerRecords {
namespace {

using namespace FileRoutines;

// Same order as FieldsOf and the first seven names of Header: FromRecords uses one index for all
// three, so a box added or moved must change in each.
constexpr std::array<int, 7> Limits{NameLength, StreetLength, POLength, CityLength,
                                    StLength,   ZipLength,    TelLength};

QStringList FieldsOf(const CustomerFields& c) {
    return {c.name, c.street, c.po, c.city, c.st, c.zip, c.tel};
}

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

QStringList Header() {
    return {QStringLiteral("Name"),
            QStringLiteral("Street"),
            QStringLiteral("Apt/PO Box"),
            QStringLiteral("City"),
            QStringLiteral("St"),
            QStringLiteral("Zip code"),
            QStringLiteral("Telephone Number"),
            QStringLiteral("Last used")};
}

InvoiceJournal::CsvDataFile CustomerFile() {
    return {FileName, Header(), QStringLiteral("customer list"),
            QStringLiteral("The customer list")};
}

QString NameKey(const QString& name) {
    // Upper case first, so that letters whose upper case is two letters meet their spelling in
    // capitals ("Groß" and "GROSS").
    return TrimSpaces(name).toUpper().toCaseFolded();
}

bool CustomerList::Remember(const CustomerFields& fields, const QDate& used) {
    const QString key = NameKey(fields.name);
    if (key.isEmpty())
        return false;
    // At most one record can match, since keys are unique in the list. It is taken out before the
    // new one goes to the front: [B, A] becomes [A, B] when A is printed again.
    for (qsizetype i = 0; i < records_.size(); ++i) {
        if (NameKey(records_[i].fields.name) == key) {
            records_.removeAt(i);
            break;
        }
    }
    records_.prepend({fields, used});
    return true;
}

bool CustomerList::Forget(const QString& name) {
    const QString key = NameKey(name);
    // An empty name finds nothing, because neither Remember nor FromRecords lets in a record with
    // an empty key.
    for (qsizetype i = 0; i < records_.size(); ++i) {
        if (NameKey(records_[i].fields.name) == key) {
            records_.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<qsizetype> CustomerList::Matching(const QString& text) const {
    QList<qsizetype> found;
    const QString wanted = TrimSpaces(text);
    if (wanted.isEmpty())
        return found;
    // The positions hold only until the list changes: Remember and Forget shift them.
    for (qsizetype i = 0; i < records_.size(); ++i)
        if (records_[i].fields.name.contains(wanted, Qt::CaseInsensitive))
            found << i;
    return found;
}

QByteArray CustomerList::ToCsv() const {
    QByteArray csv = InvoiceJournal::CsvRecord(Header());
    // A record without a valid day gets an empty last field, which FromRecords takes back as no
    // day.
    for (const CustomerRecord& record : records_)
        csv += InvoiceJournal::CsvRecord(FieldsOf(record.fields)
                                         << record.lastUsed.toString(Qt::ISODate));
    return csv;
}

std::optional<CustomerList> CustomerList::FromRecords(const QList<QStringList>& records,
                                                      QString* fault) {
    // The caller hands over records of eight fields each and a `fault` that is not null; both are
    // used as they come.
    CustomerList list;
    QSet<QString> keys;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList& r = records[i];
        const auto refuse = [&](const QString& why) {
            *fault = QStringLiteral("line %1 %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        for (int f = 0; f < int(Limits.size()); ++f) {
            if (Limits[f] > 0 && r[f].size() > Limits[f])
                return refuse(QStringLiteral("has more than %1 characters in %2")
                                  .arg(Limits[f])
                                  .arg(Header()[f]));
            if (HasControlCharacter(r[f]))
                return refuse(
                    QStringLiteral("has a line break or control character in %1").arg(Header()[f]));
        }
        const QDate used = QDate::fromString(r[7], Qt::ISODate);
        if (!r[7].isEmpty() && !used.isValid())
            return refuse(QStringLiteral("has no ISO date as its last use"));
        const QString key = NameKey(r[0]);
        // A record without a name is passed over without a fault, as Remember would not have kept
        // it either.
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.insert(key);
        list.records_ << CustomerRecord{{r[0], r[1], r[2], r[3], r[4], r[5], r[6]}, used};
    }
    return list;
}

CustomerList LoadCustomers() {
    const QFileInfo info(DataFilePath(FileName));
    // A link whose target is gone does not "exist" for Qt. It still goes on to the reading, so
    // that it is treated as an unreadable file and not as an empty list.
    if (!info.exists() && !info.isSymLink())
        return {};
    const InvoiceJournal::CsvDataFile file = CustomerFile();
    QString fault;
    if (const auto records = InvoiceJournal::ReadCsvDataFile(file, &fault)) {
        if (std::optional<CustomerList> list = CustomerList::FromRecords(*records, &fault))
            return *list;
    }
    // Reached both when the file cannot be read and when a record does not fit; `fault` holds the
    // reason of whichever step failed.
    InvoiceJournal::SetAsideUnreadable(file, fault);
    return {};
}

void SaveCustomers(const CustomerList& list) {
    MakeDataFolder(InvoiceJournal::FolderName);
    ReplaceDataFile(FileName, list.ToCsv());
}

QList<CustomerFields> OfferedCustomers(const QString& text, int limit) {
    QList<CustomerFields> offered;
    if (InvoiceStore* store = ProgramStore::Store()) {
        for (const StoredCustomer& c : store->matchingCustomers(text, limit))
            offered << c.fields;
        return offered;
    }
    // Without a store (one that could not be opened is named at start-up) the list the old
    // program kept is offered, as it was.
    const CustomerList list = LoadCustomers();
    for (const qsizetype i : list.Matching(text))
        offered << list.records()[i].fields;
    return offered;
}

void ForgetRememberedCustomer(const QString& name) {
    if (InvoiceStore* store = ProgramStore::Store()) {
        store->forgetCustomer(name);
        return;
    }
    CustomerList list = LoadCustomers();
    // The file is rewritten only when a record was really taken out.
    if (list.Forget(name))
        SaveCustomers(list);
}

} // namespace CustomerRecords
