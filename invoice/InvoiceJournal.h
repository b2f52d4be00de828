#pragma once
// The journal of printed invoices, "Invoices/journal.csv" below the program folder (RFC 4180,
// UTF-8, a header line first, one line per kept invoice), and the CSV routines that the
// program's files in the Invoices folder share: reading one whole, setting an unreadable one
// aside. The archive copy writes the journal (invoice/InvoiceArchive); the "Printed Invoices"
// window reads it through JournalEntries and adds up a period's invoices with JournalSums.
#include "app/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <optional>

namespace InvoiceArchive {

// The archive folder and the journal, named as the file routines take them.
inline const QString FolderName = QStringLiteral("/Invoices");
inline const QString JournalName = QStringLiteral("/Invoices/journal.csv");

// The journal's columns, its header line.
QStringList JournalHeader();
enum JournalColumn {
    NumberColumn,
    DateColumn,
    CustomerColumn,
    ReferenceColumn,
    SubTotalColumn,
    TaxColumn,
    LaborColumn,
    ShippingColumn,
    MiscellaneousColumn,
    TotalColumn,
    DiscountColumn,
    PdfFileColumn,
    JournalColumnCount
};

// An amount as a plain decimal number with a full stop and two places ("1234.50", "-5.00"),
// whatever the locale: rounded to the cent, halves away from zero.
QString PlainAmount(Money amount);

// The first name not yet taken in `folder` (a full path) for `base` and `suffix`: "352-1.pdf",
// then "352-1 (2).pdf", "352-1 (3).pdf" ...
QString FreeFileName(const QString& folder, const QString& base, const QString& suffix);

// One record of RFC 4180 CSV, CR LF at its end; fields holding a comma, a double quote, a line
// break or a blank at either end are quoted.
QByteArray CsvRecord(const QStringList& fields);
// The records of a CSV text in UTF-8 (a byte order mark is skipped); nullopt when the text is
// not UTF-8 or not well-formed CSV. A missing line break after the last record is accepted.
std::optional<QList<QStringList>> ParseCsv(const QByteArray& contents);

// One record of CSV as one text: its fields' texts (quotes undone) one after another, so that a
// journal of tens of thousands of lines costs one text a line, not one a field.
class CsvRecordText {
public:
    static CsvRecordText FromFields(const QStringList& fields);
    qsizetype size() const { return ends_.size(); }
    QStringView view(qsizetype field) const;
    QString field(qsizetype field) const { return view(field).toString(); }
    QStringList fields() const;

private:
    friend std::optional<QList<CsvRecordText>> ScanCsv(const QByteArray& contents);
    QString text_;
    QVarLengthArray<qsizetype, 16> ends_; // where each field ends in text_
};
// ParseCsv's records as record texts.
std::optional<QList<CsvRecordText>> ScanCsv(const QByteArray& contents);

// A CSV data file of the program in the Invoices folder and how the user knows it.
struct CsvDataFile {
    QString name;       // as the file routines take it: "/Invoices/journal.csv"
    QStringList header; // its first line
    QString noun;       // "journal"
    QString title;      // a message begins with it: "The invoice journal"
};
CsvDataFile JournalFile();

// A CSV data file as it stands: its bytes and its records, the header first.
struct CsvFileContents {
    QByteArray bytes;
    QList<CsvRecordText> records;
};
// Reads a CSV data file whole. It must be an ordinary file of well-formed CSV whose first
// record is the file's header and whose every other record has as many fields (an empty file
// has no records). nullopt, with the reason in *fault ("it is not well-formed CSV in UTF-8"),
// when it cannot be read or has another shape.
std::optional<CsvFileContents> ReadCsvDataFile(const CsvDataFile& file, QString* fault);
// Keeps an unreadable data file aside as "<name> unreadable.csv" (or the first free name after
// it) in its folder and says so in a message box: "<title> <file> could not be read: <fault>."
// and where it was kept. Throws LorvexFailure when it cannot be renamed.
void SetAsideUnreadable(const CsvDataFile& file, const QString& fault);

// A text field of the journal as the user typed it: the apostrophe that keeps a spreadsheet
// from taking a text beginning with "=", "+", "-", "@", a tab or a carriage return for a
// formula is dropped.
QStringView JournalText(QStringView field);

// An amount of the journal ("1234.50", "-5.00"; empty for none, which counts as zero); nullopt
// for any other text and for an amount too large for the money type.
std::optional<Money> JournalAmount(QStringView field);
// A date of the journal ("2026-02-14"); invalid for any other text.
QDate JournalDate(QStringView field);

// The added-up amounts, in the order of the sums under the table.
enum SumColumn { SubTotalSum, TaxSum, LaborSum, ShippingSum, MiscellaneousSum, TotalSum, SumCount };

// One invoice of the journal, read for showing.
struct JournalEntry {
    int line = 0;         // its line in the journal file (the header is line 1)
    CsvRecordText record; // the fields as stored, JournalColumnCount of them
    QDate date;           // invalid when the date field is not an ISO date
    std::array<Money, SumCount> amounts{};
    bool amountsRead = true; // false when an amount field is no plain amount (shown, not added)

    QStringView view(JournalColumn column) const { return record.view(column); }
    QString text(JournalColumn column) const { return JournalText(view(column)).toString(); }
};

// The full path of an invoice's PDF file, from the journal's path relative to the Invoices
// folder; empty when that path leads out of the folder (an absolute path, "..").
QString PdfFilePath(const JournalEntry& entry);

// The journal's invoices from its records (the header first), in the journal's order, and the
// lines whose date or amounts could not be read ("line 7").
struct JournalContents {
    QList<JournalEntry> entries;
    QStringList faults;
};
JournalContents JournalEntries(const QList<CsvRecordText>& records);

// A period of the "Printed Invoices" window: all, a year, a quarter (1-4) or a month (1-12).
struct Period {
    int year = 0; // 0: all
    int quarter = 0;
    int month = 0;
    bool contains(const QDate& date) const;
};

// The sums of a set of invoices, exact. A sum that does not fit the money type is nullopt, as
// is any sum that would have to leave out an invoice whose amounts could not be read.
class JournalSums {
public:
    void add(const JournalEntry& entry);
    std::optional<Money> sum(SumColumn column) const;
    int count() const { return count_; }

private:
    std::array<std::optional<Money>, SumCount> sums_{Money(), Money(), Money(),
                                                     Money(), Money(), Money()};
    int count_ = 0;
};

} // namespace InvoiceArchive
